/*
 * Each stepped rounding first makes the step usable, then scales the value, rounds it to a whole
 * float and scales back. The integer forms end in a saturating conversion; the float forms stay in
 * float throughout.
 */
#include "core/utilities/MathfExt.h"

#include "engine/services/Log.h"

#include <cmath>
#include <limits>
#include <string>

namespace Utilities {
namespace {

int CheckedStep(int step, const char* operation) {
    if (step >= 1) {
        return step;
    }
    engine::Log::error(std::string("MathfExt.") + operation + ": step " + std::to_string(step) +
                       " is not a positive integer; using 1");
    return 1;
}

// The steps-times-multiple in double, saturated into the int range.
int SaturatedTimes(float multiple, int step) {
    // Tested first because NaN fails both limit comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(multiple)) {
        return 0;
    }
    // Double holds both int limits exactly; float would round the upper one to 2^31.
    const double product = static_cast<double>(multiple) * step;
    if (product >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (product <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(product);
}

} // namespace

float MathfExt::RoundHalfEven(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const float floor = std::floor(value);
    const float difference = value - floor;
    if (difference < 0.5f) {
        return floor;
    }
    if (difference > 0.5f) {
        return floor + 1.0f;
    }
    // Exactly half: 2.5 has floor 2, which is even, and gives 2; -2.5 has floor -3, which is odd,
    // and goes up to -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int MathfExt::RoundBy(float value, int step) {
    step = CheckedStep(step, "RoundBy");
    return SaturatedTimes(RoundHalfEven(value / static_cast<float>(step)), step);
}

float MathfExt::RoundFloatBy(float value, int step) {
    step = CheckedStep(step, "RoundFloatBy");
    // 1.25 by 10 becomes 12.5, rounds to 12 and returns 1.2.
    return RoundHalfEven(value * static_cast<float>(step)) / static_cast<float>(step);
}

int MathfExt::CeilBy(float value, int step) {
    step = CheckedStep(step, "CeilBy");
    return SaturatedTimes(std::ceil(value / static_cast<float>(step)), step);
}

float MathfExt::CeilFloatBy(float value, int step) {
    step = CheckedStep(step, "CeilFloatBy");
    return std::ceil(value * static_cast<float>(step)) / static_cast<float>(step);
}

int MathfExt::FloorBy(float value, int step) {
    step = CheckedStep(step, "FloorBy");
    // Floor goes toward negative infinity, so -21 by 10 gives -30, not -20.
    return SaturatedTimes(std::floor(value / static_cast<float>(step)), step);
}

} // namespace Utilities
