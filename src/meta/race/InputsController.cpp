/*
 * Polls the pointer once per update and turns a sideways drag into a steering number. Move finds
 * the press, hold and release; Steering divides the travel by _maxPosX, which UpdateMaxPosX
 * refreshes first. Blocked and Move share two flags: _activeInput says a drag is running,
 * _saveTouch that blocking broke one off.
 */
#include "meta/race/InputsController.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputController.h"

#include <cmath>
#include <string>

namespace Common::BaseLogic::MetaRace::Inputs {

void InputsController::Init() {
    UpdateMaxPosX();
    _saveTouch = false;
}

float InputsController::ScreenWidth() const {
    if (OnGetScreenWidthFunc) return OnGetScreenWidthFunc();
    return engine::ui::UiSystem::has_current() ? engine::ui::UiSystem::current().screen_size().x : 0.0f;
}

bool InputsController::PointerOverInterface() const {
    if (IsPointerOverInterfaceFunc) return IsPointerOverInterfaceFunc();
    return Game::InputController::PointerOverRunningInterface();
}

void InputsController::UpdateMaxPosX() {
    float share = _deadZonePercent;
    // Infinity, NaN, zero and negative shares all fail this test; _toldDeadZone keeps the warning
    // from repeating every frame.
    if (!(std::isfinite(share) && share > 0.0f)) {
        if (!_toldDeadZone) {
            _toldDeadZone = true;
            engine::Log::warning("Race steering: the dead zone " + std::to_string(share) +
                                 " is not a share of the screen above 0; it steers with " +
                                 std::to_string(kDefaultDeadZonePercent) + " instead");
        }
        share = kDefaultDeadZonePercent;
    }
    const float width = ScreenWidth();
    const float distance = share * width;
    // A share of 0.25 on a 1080 pixel wide screen gives 270 pixels, so a travel of 135 steers 0.5.
    _maxPosX = std::isfinite(distance) && distance > 0.0f ? distance : 0.0f;
}

float InputsController::Steering(float pixels) {
    UpdateMaxPosX();
    if (_maxPosX <= 0.0f) return 0.0f;
    const float value = pixels / _maxPosX;
    return std::isfinite(value) ? value : 0.0f;
}

void InputsController::OnUpdate() {
    // Blocked leaves the steering values alone; they fall to 0 here, at the next update.
    if (_isBlocked) {
        _moveDirectHorizontal = 0.0f;
        _moveDirectVertical = 0.0f;
        return;
    }
    Move();
}

void InputsController::StartDrag(glm::vec2 pointer) {
    _currentPos = pointer;
    _startPos = pointer.x;
    _activeInput = true;
}

void InputsController::Move() {
    const engine::Input& input = engine::Engine::current().input();
    const glm::vec2 pointer = input.mouse_position();
    // A press on a button (the back button, the top bar) is not a drag of the road.
    if (input.mouse_button_down(0) && !_activeInput && !PointerOverInterface()) StartDrag(pointer);
    if (input.mouse_button(0) && _activeInput) {
        _moveDirectHorizontal = Steering(pointer.x - _startPos);
        _currentPos = pointer;
    }
    // Release is handled after the hold, so its 0 wins if both are reported in one frame.
    if (input.mouse_button_up(0) && _activeInput) {
        _moveDirectHorizontal = 0.0f;
        _activeInput = false;
        _saveTouch = false;
    }
}

void InputsController::Blocked(bool block) {
    _isBlocked = block;
    if (block) {
        // Only a running drag is remembered; a repeated block finds _activeInput false and leaves
        // _saveTouch as it was.
        if (_activeInput) {
            _saveTouch = true;
            _activeInput = false;
        }
        return;
    }
    // Without an interrupted drag, a finger already down does not begin steering.
    if (!_saveTouch) return;
    _saveTouch = false;
    // The drag goes on only when the finger is still down; one lifted meanwhile has ended it.
    const engine::Input& input = engine::Engine::current().input();
    // Starting anew at the present pointer makes the travel 0, so the car does not jerk sideways.
    if (input.mouse_button(0)) StartDrag(input.mouse_position());
}

void InputsController::SetPointerUpAction(std::function<void(glm::vec2)> action) {
    if (auto* pad = _touchPad.get()) pad->SetJoystick({{}, {}, std::move(action)});
}

} // namespace Common::BaseLogic::MetaRace::Inputs
