#pragma once
// Input: the state of the pointer, the touches and the keys for the current frame.
//
// Backends write into it at the start of each frame (SDL events on the desktop, a script in
// headless runs and tests); game code reads it anywhere in the frame. The mouse's left button
// doubles as the primary pointer and as touch 0 when no real touch is down, as phones and the
// desktop build expect. Coordinates are window pixels with the origin at the bottom left.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : int {
    Escape, Back, Space, Enter, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Left, Right, Up, Down, S, P, R, M, F, Count
};

class Input {
public:
    // [SECTION] reading
    [[nodiscard]] bool mouse_button(int button) const { return button >= 0 && button < 3 && mouse_down_[button]; }
    [[nodiscard]] bool mouse_button_down(int button) const { return button >= 0 && button < 3 && mouse_pressed_[button]; }
    [[nodiscard]] bool mouse_button_up(int button) const { return button >= 0 && button < 3 && mouse_released_[button]; }
    [[nodiscard]] glm::vec2 mouse_position() const { return mouse_position_; }
    [[nodiscard]] int touch_count() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] bool key(Key k) const { return keys_[static_cast<int>(k)]; }
    [[nodiscard]] bool key_down(Key k) const { return keys_pressed_[static_cast<int>(k)]; }
    // The phone's back key, or Escape on the desktop, pressed this frame.
    [[nodiscard]] bool back_pressed() const { return key_down(Key::Back) || key_down(Key::Escape); }
    // Takes this frame's back-key press (Back and Escape) for whoever covers the game: from then
    // on back_pressed() is false for the rest of the frame, as on a phone, where the back key goes
    // to the window in front. Returns whether there was a press to take. Call it in the
    // AfterInput phase, before the game's components read the keys.
    bool take_back_press();

    // When false, only the first finger is reported.
    bool multi_touch_enabled = true;
    // Whether the mouse pointer acts as touch 0 while no real finger is down.
    bool mouse_as_touch = true;
    // Whether a real finger acts as the mouse's left button, as on a phone: the first finger down
    // while the mouse's button is up presses it, moves the mouse with it and lets go as it lifts.
    bool touch_as_mouse = true;

    // [SECTION] writing (backends and test scripts)
    // Clears the per-frame edges; call at the start of each frame before feeding events.
    void begin_frame();
    void set_mouse_position(glm::vec2 p);
    void set_mouse_button(int button, bool down);
    void set_key(Key k, bool down);
    // Real touches: a finger goes down, moves or lifts.
    void touch_down(int finger, glm::vec2 p);
    void touch_move(int finger, glm::vec2 p);
    void touch_up(int finger, glm::vec2 p);
    // Settles the touch list after the events of the frame.
    void end_events();
    // Forgets everything (window lost focus).
    void reset();

private:
    void finger_to_mouse();

    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 last;
        bool began;
        bool ended;
        bool moved;
    };
    std::array<bool, 3> mouse_down_{};
    std::array<bool, 3> mouse_pressed_{};
    std::array<bool, 3> mouse_released_{};
    glm::vec2 mouse_position_{0.0f};
    glm::vec2 mouse_last_{0.0f};
    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(Key::Count)> keys_pressed_{};
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    bool mouse_touch_active_ = false;
    static constexpr int kNoFinger = -2;
    int finger_mouse_ = kNoFinger; // the real finger acting as the mouse's left button
};

} // namespace engine
