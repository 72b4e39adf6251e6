#include "meta/race/TrackMath.h"

#include <cmath>

namespace Common::BaseLogic::MetaRace::LevelSystem::TrackMath {

float ClampBetween(float value, float a, float b) {
    if (std::isnan(a)) a = b;
    if (std::isnan(b)) b = a;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    if (std::isnan(lo)) return std::isnan(value) ? 0.0f : value;
    if (!(value >= lo)) return lo; // below, or not a number
    if (value > hi) return hi;
    return value;
}

float RandomBetween(Utilities::IRandomSource& random, float a, float b) {
    if (!std::isfinite(a)) a = std::isfinite(b) ? b : 0.0f;
    if (!std::isfinite(b)) b = a;
    const double u = static_cast<double>(random.Value());
    // In double, so that bounds far apart do not overflow on the way.
    const double drawn = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * u;
    return ClampBetween(static_cast<float>(drawn), a, b);
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem::TrackMath
