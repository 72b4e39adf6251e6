#pragma once
// FixedClock: the headless clock. Every frame lasts `seconds` (1/60 s unless told), whatever the
// machine takes to compute it, and nothing waits: a minute of play costs what its frames cost,
// and two runs with the same input play the same.

#include "engine/time/FrameClock.h"

namespace engine {

class FixedClock : public FrameClock {
public:
    explicit FixedClock(float seconds = 1.0f / 60.0f) : seconds_(seconds) {}
    [[nodiscard]] float begin_frame() override { return seconds_; }
    [[nodiscard]] float seconds() const { return seconds_; }

private:
    float seconds_;
};

} // namespace engine
