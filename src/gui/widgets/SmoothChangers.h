#pragma once
// Value followers: a shown value that moves towards a target a little every frame. The money
// counter, the progress bars and the timers use them; the owner calls UpdateValue() once a
// frame and redraws when it returns true.
//
// Each one lands exactly on its target: the money counter steps in whole units (never through a
// float, so a balance in the billions is shown to the unit), and the float and date followers
// snap once they are within a hair of the target. Per-frame factors are clamped to 1, so a long
// frame never overshoots.

#include <chrono>
#include <cstdint>

namespace Common::BaseLogic::UI {

class SmoothInt64Changer {
public:
    void Init(std::int64_t value) { curValue = newValue = value; }
    void SetNewValue(std::int64_t value) { newValue = value; }
    [[nodiscard]] std::int64_t CurValue() const { return curValue; }
    [[nodiscard]] std::int64_t NewValue() const { return newValue; }
    // A fifth of the remaining distance (at least 1), snapping when less than 2 remain.
    bool UpdateValue();

private:
    std::int64_t curValue = 0;
    std::int64_t newValue = 0;
};

class SmoothFloatChanger {
public:
    // Closer than this to the target counts as there.
    static constexpr float kSnap = 1e-4f;

    void Init(float value) { curValue = newValue = value; }
    void SetNewValue(float value) { newValue = value; }
    [[nodiscard]] float CurValue() const { return curValue; }
    [[nodiscard]] float NewValue() const { return newValue; }
    // A fifteenth of the remaining distance per call.
    bool UpdateValue();
    // frame duration x speed of the remaining distance per call (at most all of it).
    bool UpdateValue(float speed);

private:
    bool Move(float factor);
    float curValue = 0.0f;
    float newValue = 0.0f;
};

class SmoothTimeDateChanger {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = std::chrono::time_point<Clock, std::chrono::seconds>;

    void Init(TimePoint value) { curValue = newValue = value; }
    void SetNewValue(TimePoint value) { newValue = value; }
    [[nodiscard]] TimePoint CurValue() const { return curValue; }
    // The remaining seconds x frame duration (at least 1 s) per call, snapping within 2 s.
    bool UpdateValue();

private:
    TimePoint curValue{};
    TimePoint newValue{};
};

} // namespace Common::BaseLogic::UI
