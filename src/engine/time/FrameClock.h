#pragma once
// FrameClock: how long each frame lasts, as the platform runner tells the engine. A real clock
// (backend/sdl) measures the time between frames and may hold a frame rate; the fixed clock
// (backend/headless) gives every frame the same length, so a run plays the same every time and
// as fast as the machine allows.
//
// Per frame: begin_frame() once before the engine's tick, end_frame() once after the frame was
// shown.

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds of real time the frame that begins now stands for.
    [[nodiscard]] virtual float begin_frame() = 0;
    // After the frame was shown. A clock that holds a frame rate waits out the rest of a frame of
    // 1 / `target_fps` seconds here; 0 means as fast as possible.
    virtual void end_frame(int target_fps) { (void)target_fps; }
};

} // namespace engine
