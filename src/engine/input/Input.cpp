/*
 * Collects a frame's mouse, key and finger events and turns them into press and release edges and
 * a touch list. A frame runs begin_frame(), which clears the previous edges, then the event
 * setters, then end_events(), which rebuilds touches_ from fingers_. Mouse and touch can each
 * stand in for the other: a mouse press becomes a finger with id -1, and a real finger can drive
 * mouse button 0.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::begin_frame() {
    mouse_pressed_.fill(false);
    mouse_released_.fill(false);
    keys_pressed_.fill(false);
    // A finger that went down and up within one frame is reported as Ended once more.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended && !f.began; });
    for (auto& f : fingers_) {
        f.began = false;
        f.moved = false;
        f.last = f.position;
    }
    mouse_last_ = mouse_position_;
}

void Input::set_mouse_position(glm::vec2 p) { mouse_position_ = p; }

void Input::set_mouse_button(int button, bool down) {
    // A repeated state is ignored, so an edge marks a real change; a press and release within one
    // frame set both edges.
    if (button < 0 || button >= 3 || mouse_down_[button] == down) {
        return;
    }
    mouse_down_[button] = down;
    (down ? mouse_pressed_ : mouse_released_)[button] = true;
}

void Input::set_key(Key k, bool down) {
    int i = static_cast<int>(k);
    if (i < 0 || i >= static_cast<int>(Key::Count)) {
        return;
    }
    // Key repeat sends more downs while a key is held; the first one alone counts as a press.
    if (down && !keys_[i]) {
        keys_pressed_[i] = true;
    }
    keys_[i] = down;
}

bool Input::take_back_press() {
    const bool pressed = back_pressed();
    // Only the press edges are consumed; a key still held stays down in keys_, so its repeats
    // don't bring the press back.
    keys_pressed_[static_cast<int>(Key::Back)] = false;
    keys_pressed_[static_cast<int>(Key::Escape)] = false;
    return pressed;
}

void Input::touch_down(int finger, glm::vec2 p) {
    for (auto& f : fingers_) {
        // An ended finger may still be listed for its final report, so a reused id starts a new
        // entry rather than reviving the old one.
        if (f.id == finger && !f.ended) {
            f.position = p;
            return;
        }
    }
    fingers_.push_back(Finger{finger, p, p, true, false, false});
}

void Input::touch_move(int finger, glm::vec2 p) {
    for (auto& f : fingers_) {
        if (f.id == finger && !f.ended) {
            f.position = p;
            f.moved = true;
            return;
        }
    }
}

void Input::touch_up(int finger, glm::vec2 p) {
    for (auto& f : fingers_) {
        if (f.id == finger && !f.ended) {
            f.position = p;
            f.ended = true;
            return;
        }
    }
}

void Input::end_events() {
    // The mouse acts as touch 0 while no real finger is down.
    constexpr int kMouseFinger = -1;
    bool real_fingers = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id != kMouseFinger; });
    if (mouse_as_touch && !real_fingers) {
        if (mouse_pressed_[0] && !mouse_touch_active_) {
            fingers_.push_back(Finger{kMouseFinger, mouse_position_, mouse_position_, true, false, false});
            mouse_touch_active_ = true;
        }
        for (auto& f : fingers_) {
            if (f.id == kMouseFinger && !f.ended) {
                if (f.position != mouse_position_) {
                    f.moved = true;
                }
                f.position = mouse_position_;
                if (!mouse_down_[0]) {
                    f.ended = true;
                    mouse_touch_active_ = false;
                }
            }
        }
    }
    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.finger_id = f.id == kMouseFinger ? 0 : f.id;
        t.position = f.position;
        t.delta = f.position - f.last;
        // Began wins over Ended: a tap within one frame gives Began now and Ended in the next,
        // once begin_frame() has cleared began.
        t.phase = f.began ? TouchPhase::Began
                          : f.ended ? TouchPhase::Ended : f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        touches_.push_back(t);
        if (!multi_touch_enabled) {
            break;
        }
    }
    finger_to_mouse();
}

// Lets one real finger at a time hold mouse button 0, going through set_mouse_button() so the
// edges are set as for a real mouse. A finger that lands while another holds the button isn't
// adopted later, since a finger is picked up only in the frame it began.
void Input::finger_to_mouse() {
    constexpr int kMouseFinger = -1;
    if (!touch_as_mouse) return;
    if (finger_mouse_ == kNoFinger) {
        if (mouse_down_[0]) return; // the real mouse has the button
        auto first = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id != kMouseFinger && f.began; });
        if (first == fingers_.end()) return;
        finger_mouse_ = first->id;
        mouse_position_ = first->position;
        set_mouse_button(0, true);
        return; // a finger that also lifted in this frame lets go in the next, as its touch ends there
    }
    auto finger = std::find_if(fingers_.begin(), fingers_.end(), [this](const Finger& f) { return f.id == finger_mouse_; });
    if (finger == fingers_.end()) {
        finger_mouse_ = kNoFinger;
        set_mouse_button(0, false);
        return;
    }
    mouse_position_ = finger->position;
    if (finger->ended) {
        finger_mouse_ = kNoFinger;
        set_mouse_button(0, false);
    }
}

// Held state simply disappears: no release edge and no Ended touch is reported. The mouse position
// is kept.
void Input::reset() {
    mouse_down_.fill(false);
    mouse_pressed_.fill(false);
    mouse_released_.fill(false);
    keys_.fill(false);
    keys_pressed_.fill(false);
    fingers_.clear();
    touches_.clear();
    mouse_touch_active_ = false;
    finger_mouse_ = kNoFinger;
}

} // namespace engine
