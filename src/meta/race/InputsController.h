#pragma once
// InputsController (race): turns the player's finger into the race's steering value. A press
// (outside the interface) starts a drag; while the finger is held the steering is its sideways
// travel since the press over the full-deflection distance (_maxPosX pixels = _deadZonePercent
// of the screen's width), unclamped, so dragging past full deflection reads more than 1; lifting
// the finger reads 0. The vertical value is always 0.
//
//     inputs->Init();                                 // blocked until the race starts
//     updater->AddUpdatable(inputs);                  // OnUpdate every frame while in Game
//     inputs->Blocked(false);                         // the race begins
//     glm::vec3 steer{inputs->MoveDirectHorizontal(), 0.0f, inputs->MoveDirectVertical()};
//
// Blocking during a drag keeps the drag in mind (SaveTouch); unblocking while the finger is still
// down takes the drag up again from where the finger is then.
//
// The steering is a number at every moment: a dead-zone share that is not a number above 0 is
// replaced by kDefaultDeadZonePercent (logged once), and while the screen's width is unknown or
// 0 the steering reads 0 instead of a division by zero. The width is read afresh every frame, so
// a window that changes size keeps its feel. Pointer positions in window pixels from the bottom
// left; main thread only.

#include "core/IUpdatable.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/screens/TouchPad.h"

#include <glm/glm.hpp>

#include <functional>

namespace Common::BaseLogic::MetaRace::Inputs {

class InputsController : public engine::Component, public IUpdatable {
public:
    static constexpr float kDefaultDeadZonePercent = 0.25f;

    // [SECTION] editor values
    engine::Ref<Game::TouchPad> _touchPad;  // may be absent; the steering does not read it
    float _deadZonePercent = kDefaultDeadZonePercent;
    // Replace the interface test and the screen's width (tools and tests); empty asks the
    // running UI (no UI: nothing is over it, and the width is unknown).
    std::function<bool()> IsPointerOverInterfaceFunc;
    std::function<float()> OnGetScreenWidthFunc;

    // Works out the full-deflection distance; no drag is kept.
    void Init();
    void Blocked(bool block);
    // The touch pad's pointer-up callback (nothing without a pad).
    void SetPointerUpAction(std::function<void(glm::vec2)> action);

    [[nodiscard]] Game::TouchPad* Touchpad() const { return _touchPad.get(); }
    [[nodiscard]] float MoveDirectHorizontal() const { return _moveDirectHorizontal; }
    [[nodiscard]] float MoveDirectVertical() const { return _moveDirectVertical; }

    // [SECTION] IUpdatable
    [[nodiscard]] engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override;

    // One frame of pointer handling: press, drag, release, in that order.
    void Move();
    // The steering value of a sideways travel of `pixels` with the present screen: 0 while the
    // full-deflection distance is unknown.
    [[nodiscard]] float Steering(float pixels);

    // [SECTION] state
    [[nodiscard]] bool IsBlocked() const { return _isBlocked; }
    [[nodiscard]] bool ActiveInput() const { return _activeInput; }
    [[nodiscard]] bool SaveTouch() const { return _saveTouch; }
    [[nodiscard]] float MaxPosX() const { return _maxPosX; }
    [[nodiscard]] float StartPos() const { return _startPos; }
    [[nodiscard]] glm::vec2 CurrentPos() const { return _currentPos; }

private:
    void UpdateMaxPosX();
    [[nodiscard]] bool PointerOverInterface() const;
    [[nodiscard]] float ScreenWidth() const;
    void StartDrag(glm::vec2 pointer);

    bool _isBlocked = true;
    float _moveDirectVertical = 0.0f;
    float _moveDirectHorizontal = 0.0f;
    float _maxPosX = 0.0f;
    bool _saveTouch = false;
    glm::vec2 _currentPos{0.0f};
    float _startPos = 0.0f;
    bool _activeInput = false;
    bool _toldDeadZone = false;
};

} // namespace Common::BaseLogic::MetaRace::Inputs
