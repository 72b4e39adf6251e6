#pragma once
// TestBackend: the headless backend with a test's hand on it. What the test asks for (a tap, a
// press, a drag, a key) is queued and fed into the Input by the frames that follow, one step a
// frame, as the SDL backend feeds a window's events; everything else is the headless backend's.
// Positions are window pixels from the top-left corner, as on a screenshot.
//
//     auto backend = std::make_unique<test::TestBackend>();
//     test::TestBackend& hand = *backend;
//     auto platform = engine::Platform::start(options, std::move(backend));
//     hand.tap({270, 658});          // down on the next frame, up on the one after
//     platform->step(); platform->step();

#include "engine/backend/headless/HeadlessBackend.h"

#include <deque>
#include <functional>

namespace test {

class TestBackend : public engine::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    void tap(glm::vec2 at) {
        press(at);
        release(at);
    }
    void press(glm::vec2 at) {
        queue_.push_back([this, at](engine::Input& in) {
            in.set_mouse_position(flip(at));
            in.set_mouse_button(0, true);
        });
    }
    // One frame a point, the pointer held down.
    void drag(glm::vec2 from, glm::vec2 to, int frames) {
        for (int i = 0; i <= frames; ++i) {
            const float t = frames == 0 ? 1.0f : static_cast<float>(i) / static_cast<float>(frames);
            const glm::vec2 at = from + t * (to - from);
            queue_.push_back([this, at](engine::Input& in) {
                in.set_mouse_position(flip(at));
                in.set_mouse_button(0, true);
            });
        }
    }
    void release(glm::vec2 at) {
        queue_.push_back([this, at](engine::Input& in) {
            in.set_mouse_position(flip(at));
            in.set_mouse_button(0, false);
        });
    }
    // Down for one frame, up on the next.
    void key(engine::Key k) {
        queue_.push_back([k](engine::Input& in) { in.set_key(k, true); });
        queue_.push_back([k](engine::Input& in) { in.set_key(k, false); });
    }
    [[nodiscard]] bool idle() const { return queue_.empty(); }

    bool poll(engine::Input& input) override {
        if (!queue_.empty()) {
            auto next = std::move(queue_.front());
            queue_.pop_front();
            next(input);
        }
        return HeadlessBackend::poll(input);
    }

private:
    [[nodiscard]] glm::vec2 flip(glm::vec2 at) const { return {at.x, static_cast<float>(window_size().y) - at.y}; }

    std::deque<std::function<void(engine::Input&)>> queue_;
};

} // namespace test
