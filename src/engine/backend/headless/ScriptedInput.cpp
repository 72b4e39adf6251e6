/*
 * Turns scripted drags and taps into the pointer position and button state of one frame. It has to
 * be fed frame by frame: if the frame of a release is skipped, the button stays down.
 */
#include "engine/backend/headless/ScriptedInput.h"

#include <algorithm>

namespace engine {

void ScriptedInput::feed(Input& input, long long frame, int window_height) const {
    for (const auto& d : drags_) {
        if (frame < d.from || frame > d.to + 1) continue;
        if (frame == d.to + 1) {
            input.set_mouse_button(0, false);
            continue;
        }
        // A drag from frame 10 to 20 has t = 0.5 at frame 15; one with equal ends goes straight to
        // its end point instead of dividing by zero.
        float t = d.to == d.from ? 1.0f : static_cast<float>(frame - d.from) / static_cast<float>(d.to - d.from);
        glm::vec2 at(static_cast<float>(d.x0) + t * static_cast<float>(d.x1 - d.x0),
                     static_cast<float>(window_height - d.y0) - t * static_cast<float>(d.y1 - d.y0));
        input.set_mouse_position(at);
        input.set_mouse_button(0, true);
    }
    for (const auto& t : taps_) {
        glm::vec2 at(static_cast<float>(t.x), static_cast<float>(window_height - t.y));
        if (t.frame == frame) {
            input.set_mouse_position(at);
            input.set_mouse_button(0, true);
        } else if (t.frame + 1 == frame) {
            input.set_mouse_position(at);
            input.set_mouse_button(0, false);
        }
    }
}

long long ScriptedInput::end_frame() const {
    long long last = 0;
    // A tap at frame 7 is released at 8, so it gives 9.
    for (const auto& t : taps_) last = std::max(last, t.frame + 2);
    for (const auto& d : drags_) last = std::max(last, d.to + 2);
    return last;
}

} // namespace engine
