#pragma once
// InputController: the player's finger in the wash game. A press outside the interface switches
// the water on; dragging turns the aim (pitch and yaw, within limits, with exponential damping);
// every frame of spraying is reported; lifting the finger, or moving it onto the interface,
// switches the water off; while the finger is up after the first spray, the turntable turns idly.
// The wash controller blocks the input while the hose is out of place, the main game when the
// level is won; a block switches the water off.
//
// The primary pointer is the mouse's first button (the first touch maps onto it on phones); the
// interface test asks the UI about every current touch (the mouse counts as touch 0 while its
// button is down) and about the mouse pointer itself.
//
// Calling order: Init() (blocks), InitActions(...), then register with the update dispatcher,
// which calls OnUpdate every frame while the game state is Game. Angles in degrees; pointer
// positions in window pixels from the bottom left.

#include "core/IUpdatable.h"
#include "engine/object/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace Common::BaseLogic::Game {

class InputController : public engine::Component, public IUpdatable {
public:
    // Aim settings (the editor's values); defaults as shipped.
    struct Settings {
        float basePitch = 15.0f;
        float pitchSensitivity = 0.1f;  // degrees a pixel of vertical drag
        float pitchMin = 10.0f, pitchMax = 30.0f;
        float baseYaw = 180.0f;
        float yawSensitivity = 0.1f;    // degrees a pixel of horizontal drag
        float yawMin = 160.0f, yawMax = 190.0f;
        float dampening = 10.0f;        // rate a second; negative: no damping
    };

    std::function<void(bool)> OnActivateInputAction;
    std::function<void(const glm::quat&)> OnRotateInputAction;
    std::function<void()> OnRotateBaseInputAction;
    std::function<void()> OnPressedInputAction;
    // Replaces the interface test (tools and tests); empty asks the running UI.
    std::function<bool()> IsPointerOverInterfaceFunc;

    void Configure(const Settings& settings) { _settings = settings; }
    void Init() { Blocked(true); }
    void InitActions(std::function<void(bool)> onActivateInputAction,
                     std::function<void(const glm::quat&)> onRotateInputAction, std::function<void()> onPressedInputAction,
                     std::function<void()> onRotateBaseInputAction);
    void Blocked(bool block);

    // [SECTION] IUpdatable
    engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override;

    void Move();
    virtual void OnUpdateRotate();
    [[nodiscard]] bool IsPointerOverInterface() const;
    // The running UI's answer alone: any current touch, or the mouse with its button down, over
    // an interface element (false without a UI). The race's steering asks the same.
    [[nodiscard]] static bool PointerOverRunningInterface();
    [[nodiscard]] static float DampenFactor(float dampening, float elapsed);

    // [SECTION] state
    [[nodiscard]] bool IsBlocked() const { return _isBlocked; }
    [[nodiscard]] bool ActiveInput() const { return _activeInput; }
    [[nodiscard]] bool ActiveAuto() const { return _activeAuto; }
    [[nodiscard]] float Pitch() const { return _pitch; }
    [[nodiscard]] float Yaw() const { return _yaw; }
    [[nodiscard]] float CurrentPitch() const { return _currentPitch; }
    [[nodiscard]] float CurrentYaw() const { return _currentYaw; }
    [[nodiscard]] const Settings& AimSettings() const { return _settings; }

private:
    Settings _settings;
    float _currentPitch = 25.0f;
    float _pitch = 25.0f;
    float _currentYaw = 180.0f;
    float _yaw = 180.0f;
    glm::vec2 _oldScreenPosition{0.0f};
    bool _isBlocked = false;
    bool _activeInput = false;
    bool _activeAuto = false;
};

} // namespace Common::BaseLogic::Game
