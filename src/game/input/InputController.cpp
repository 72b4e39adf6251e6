/*
 * Turns the first mouse button into spray and aim callbacks. OnUpdate runs Move, which compares
 * the button with _activeInput to find the start, hold and end of a spray. Each held frame goes
 * through OnUpdateRotate, which adds the drag since _oldScreenPosition to a target angle and lets
 * the reported angle close in on it. Empty callbacks are skipped.
 */
#include "game/input/InputController.h"

#include "engine/runtime/Engine.h"
#include "engine/render/RenderMath.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Game {

void InputController::InitActions(std::function<void(bool)> onActivateInputAction,
                                  std::function<void(const glm::quat&)> onRotateInputAction,
                                  std::function<void()> onPressedInputAction, std::function<void()> onRotateBaseInputAction) {
    OnActivateInputAction = std::move(onActivateInputAction);
    OnRotateInputAction = std::move(onRotateInputAction);
    OnPressedInputAction = std::move(onPressedInputAction);
    OnRotateBaseInputAction = std::move(onRotateBaseInputAction);
}

void InputController::Blocked(bool block) {
    _isBlocked = block;
    // Unblocking only clears the flag, as the reset was done when the block began. A block reports
    // false even if no spray was running, so the receiver must accept repeats.
    if (!block) return;
    _activeInput = false;
    _activeAuto = false;
    // Target and damped angles are reset together; otherwise the next spray would first glide away
    // from the old aim.
    _currentPitch = _pitch = _settings.basePitch;
    _currentYaw = _yaw = _settings.baseYaw;
    if (OnActivateInputAction) OnActivateInputAction(false);
}

void InputController::OnUpdate() {
    if (_isBlocked) return;
    Move();
    // _activeAuto is set by a press and cleared by a block, so after each block the idle turn
    // waits for a new spray.
    if (_activeAuto && !_activeInput && OnRotateBaseInputAction) OnRotateBaseInputAction();
}

void InputController::Move() {
    const engine::Input& input = engine::Engine::current().input();
    if (input.mouse_button(0)) {
        if (IsPointerOverInterface()) {
            if (_activeInput) {
                _activeInput = false;
                if (OnActivateInputAction) OnActivateInputAction(false);
            }
            return;
        }
        // The hold is handled before the press, so the frame of the press sends no rotation; by
        // the next one _oldScreenPosition holds the press point and the aim doesn't jump.
        if (_activeInput) {
            OnUpdateRotate();
            if (OnPressedInputAction) OnPressedInputAction();
        }
    }
    if (input.mouse_button_down(0) && !_activeInput && !IsPointerOverInterface()) {
        _activeInput = true;
        if (OnActivateInputAction) OnActivateInputAction(true);
        _oldScreenPosition = input.mouse_position();
        _activeAuto = true;
    }
    if (input.mouse_button_up(0) && _activeInput) {
        _activeInput = false;
        if (OnActivateInputAction) OnActivateInputAction(false);
    }
}

void InputController::OnUpdateRotate() {
    engine::Engine& engine = engine::Engine::current();
    const glm::vec2 position = engine.input().mouse_position();
    const glm::vec2 delta = position - _oldScreenPosition;
    // Dragging up lowers the pitch: from 15, 20 pixels at 0.1 give 13, and 60 pixels would give 9
    // but stop at the minimum of 10.
    _pitch = std::clamp(_pitch - delta.y * _settings.pitchSensitivity, _settings.pitchMin, _settings.pitchMax);
    _yaw = std::clamp(_yaw + delta.x * _settings.yawSensitivity, _settings.yawMin, _settings.yawMax);
    const float f = DampenFactor(_settings.dampening, engine.time().delta_time());
    // This also runs when the finger rests, so the aim keeps closing in while held; a release
    // leaves it partway and the next press goes on from there.
    _currentPitch += (_pitch - _currentPitch) * f;
    _currentYaw += (_yaw - _currentYaw) * f;
    if (OnRotateInputAction) OnRotateInputAction(engine::render::euler_degrees(_currentPitch, _currentYaw, 0.0f));
    _oldScreenPosition = position;
}

bool InputController::IsPointerOverInterface() const {
    if (IsPointerOverInterfaceFunc) return IsPointerOverInterfaceFunc();
    return PointerOverRunningInterface();
}

bool InputController::PointerOverRunningInterface() {
    if (!engine::ui::UiSystem::has_current()) return false;
    const engine::ui::UiSystem& ui = engine::ui::UiSystem::current();
    const engine::Input& input = engine::Engine::current().input();
    for (const engine::Touch& touch : input.touches()) {
        if (ui.is_pointer_over_ui(touch.finger_id)) return true;
    }
    // The desktop mouse with its button held is the finger (touch 0 unless a real finger is down).
    return input.mouse_button(0) && ui.is_pointer_over_ui(engine::ui::kMousePointerId);
}

float InputController::DampenFactor(float dampening, float elapsed) {
    // A negative rate jumps straight to the target, and zero gives a share of 0, which freezes the
    // aim. At rate 10, 0.1 s closes 1 - e^-1, about 0.63, and two steps of 0.05 s close the same,
    // so the frame rate doesn't change the feel.
    if (dampening < 0.0f) return 1.0f;
    return 1.0f - std::exp(-dampening * elapsed);
}

} // namespace Common::BaseLogic::Game
