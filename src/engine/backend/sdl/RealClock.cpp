#include "engine/backend/sdl/RealClock.h"

#include <thread>

namespace engine {

float RealClock::begin_frame() {
    const auto now = clock::now();
    const float seconds = started_ ? std::chrono::duration<float>(now - frame_start_).count() : 1.0f / 60.0f;
    started_ = true;
    frame_start_ = now;
    return seconds;
}

void RealClock::end_frame(int target_fps) {
#if defined(__EMSCRIPTEN__)
    // In a web page the browser's animation callback paces the frames (the display's rate), and
    // a sleep would only stall the page.
    target_fps = 0;
#endif
    if (target_fps <= 0) return;
    const auto budget = std::chrono::duration<double>(1.0 / target_fps);
    const auto spent = clock::now() - frame_start_;
    if (spent < budget) {
        std::this_thread::sleep_for(budget - spent);
    }
}

} // namespace engine
