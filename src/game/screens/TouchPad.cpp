/*
 * Hands pointer positions to the joystick's callbacks, testing each one first because calling an
 * empty std::function throws.
 */
#include "game/screens/TouchPad.h"

namespace Common::BaseLogic::Game {

void TouchPad::on_pointer_down(const engine::ui::PointerEventData& e) {
    if (_joystick.OnPointerDown) _joystick.OnPointerDown(e.position);
}

void TouchPad::on_pointer_up(const engine::ui::PointerEventData& e) {
    if (_joystick.OnPointerUp) _joystick.OnPointerUp(e.position);
}

// The position where a drag begins already counts as a move.
void TouchPad::on_begin_drag(const engine::ui::PointerEventData& e) { on_drag(e); }

void TouchPad::on_drag(const engine::ui::PointerEventData& e) {
    if (_joystick.OnDrag) _joystick.OnDrag(e.position);
}

} // namespace Common::BaseLogic::Game
