#pragma once
// RealClock: the desktop clock. A frame lasts the real time since the previous one began (the
// first one a sixtieth of a second; the engine's Time caps what the game sees of a long one),
// and end_frame() waits out the rest of the frame at the target frame rate, so a display without
// vertical sync does not spin the machine.

#include "engine/time/FrameClock.h"

#include <chrono>

namespace engine {

class RealClock : public FrameClock {
public:
    [[nodiscard]] float begin_frame() override;
    void end_frame(int target_fps) override;

private:
    using clock = std::chrono::steady_clock;
    bool started_ = false;
    clock::time_point frame_start_{};
};

} // namespace engine
