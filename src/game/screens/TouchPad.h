#pragma once
// TouchPad: an invisible area of a game screen that hands the finger's presses, drags and
// releases to an on-screen joystick (the race steers with one). The wash game has none: its
// spray input reads the pointer itself, and a pad over the bay would take the touches away.
//
// The joystick is a set of callbacks in screen pixels (origin bottom-left); any may be empty, and
// an empty Joystick (the default) switches the pad off.

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"

#include <glm/vec2.hpp>

#include <functional>

namespace Common::BaseLogic::Game {

struct Joystick {
    std::function<void(glm::vec2)> OnPointerDown;
    std::function<void(glm::vec2)> OnDrag;
    std::function<void(glm::vec2)> OnPointerUp;
    [[nodiscard]] bool empty() const { return !OnPointerDown && !OnDrag && !OnPointerUp; }
};

class TouchPad : public engine::ui::UiBehaviour,
                 public engine::ui::PointerDownHandler,
                 public engine::ui::PointerUpHandler,
                 public engine::ui::DragHandler {
public:
    void SetJoystick(Joystick joystick) { _joystick = std::move(joystick); }
    [[nodiscard]] bool HasJoystick() const { return !_joystick.empty(); }

    void on_pointer_down(const engine::ui::PointerEventData& e) override;
    void on_pointer_up(const engine::ui::PointerEventData& e) override;
    [[nodiscard]] bool drag_immediately() const override { return true; }
    void on_begin_drag(const engine::ui::PointerEventData& e) override;
    void on_drag(const engine::ui::PointerEventData& e) override;
    void on_end_drag(const engine::ui::PointerEventData&) override {}

private:
    Joystick _joystick;
};

} // namespace Common::BaseLogic::Game
