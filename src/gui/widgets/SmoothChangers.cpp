/*
 * Steps shown values towards their targets by a share of what is left, so they move fast at first
 * and slow down near the end. The integer follower and the plain float one take a fixed share per
 * call, while the others scale it by the frame time.
 */
#include "gui/widgets/SmoothChangers.h"

#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::UI {

namespace {
// Without a running engine this is 0: a speed-driven float then stays put, while a date still
// moves by its 1 s minimum.
float FrameDuration() { return engine::Engine::has_current() ? engine::Engine::current().time().delta_time() : 0.0f; }
} // namespace

bool SmoothInt64Changer::UpdateValue() {
    if (curValue == newValue) {
        return false;
    }
    // The distance is kept unsigned, so even the two ends of the 64-bit range are a valid step.
    const bool up = newValue > curValue;
    std::uint64_t distance = up ? static_cast<std::uint64_t>(newValue) - static_cast<std::uint64_t>(curValue)
                                : static_cast<std::uint64_t>(curValue) - static_cast<std::uint64_t>(newValue);
    // The division drops the remainder, so below 10 units the step is 1. Counting from 0 to 10
    // shows 2, 3, 4, 5, 6, 7, 8 and then 10, as the last single unit is snapped.
    std::uint64_t step = std::max<std::uint64_t>(distance / 5, 1);
    // The sum is done unsigned because signed overflow is undefined in C++.
    curValue = up ? static_cast<std::int64_t>(static_cast<std::uint64_t>(curValue) + step)
                  : static_cast<std::int64_t>(static_cast<std::uint64_t>(curValue) - step);
    std::uint64_t left = distance - step;
    if (left < 2) {
        curValue = newValue;
    }
    return true;
}

bool SmoothFloatChanger::Move(float factor) {
    if (curValue == newValue) {
        return false;
    }
    if (!std::isfinite(newValue) || !std::isfinite(curValue)) {
        curValue = newValue; // nothing sensible to count through
        return true;
    }
    factor = std::clamp(factor, 0.0f, 1.0f);
    curValue += (newValue - curValue) * factor;
    if (std::fabs(newValue - curValue) <= kSnap) {
        curValue = newValue;
    }
    return true;
}

bool SmoothFloatChanger::UpdateValue() { return Move(1.0f / 15.0f); }

// The sign of the speed is dropped, so a negative speed also moves towards the target. A 0.02 s
// frame at speed 5 covers 0.1 of the distance.
bool SmoothFloatChanger::UpdateValue(float speed) { return Move(FrameDuration() * std::fabs(speed)); }

bool SmoothTimeDateChanger::UpdateValue() {
    if (curValue == newValue) {
        return false;
    }
    auto diff = (newValue - curValue).count();
    double distance = std::fabs(static_cast<double>(diff));
    double factor = std::clamp(static_cast<double>(FrameDuration()), 0.0, 1.0);
    // At 0.02 s per frame, 100 s away gives a 2 s step; 10 s away gives 0.2, raised to 1 so that
    // the cut to whole seconds cannot stall it.
    auto step = static_cast<std::int64_t>(std::max(distance * factor, 1.0));
    curValue += std::chrono::seconds(diff > 0 ? step : -step);
    auto left = (newValue - curValue).count();
    if (left > -2 && left < 2) {
        curValue = newValue;
    }
    return true;
}

} // namespace Common::BaseLogic::UI
