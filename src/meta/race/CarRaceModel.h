#pragma once
// CarRaceModel: the race car, the driving component on the root of the player's race model
// (fitted by RaceCarFitter, spawned by the car controller). It waits at the start until the first
// sideways steering, then drives along +z every physics step until EndGame; its x follows the
// finger's drag since touch-down, from where the car stood then (x = start + _sizeRoad x
// steering, held within [_minX, _maxX]); the visible model turns about the up axis into the side
// it moves to and straightens when it moves straight. Driving through a money pickup collects it
// (its amount goes to OnGetMoneyAction, with the pickup sound and a light haptic); the finish line
// knows the car as an IRaceCar.
//
//     car->Init(inputs, addMoney, onStart);      // the car controller does this when it spawns it
//     car->SetRoadHalfWidth(12.0f);             // the level's road: the bounds keep the car on it
//     updater->AddUpdatable(car);                // OnUpdate feeds the input, OnFixedUpdate drives
//     car->SoundCar(false);                      // the idle engine becomes audible
//     car->EndGame();                            // at the finish: it stops
//
// The trigger test is swept: in every step that moves the car, its box trigger is stretched back
// over the whole way it came in that step, so a swipe across the road or any speed still meets
// every pickup and the finish line on the way. From standstill the car reaches _moveSpeedZ over
// _accelerationSeconds (0: at once). The engine is three loops of the engine clip: idle, and two
// running pitches whose mix follows the speed (SoundCar picks idle or running, as the design
// has it). Between physics steps the visible model is drawn where the car stands at that moment
// of the step (interpolated), so the drive glides at any frame rate; the camera follows the
// visible model (CameraTarget).
//
// Values that are not numbers never reach the car's place: a steering value that is not a
// number counts as 0 and bounds or speeds that are not numbers are replaced by 0 (logged).
// Main thread only; the car belongs to the race scene.

#include "core/GameTypes.h"
#include "core/IUpdatable.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "meta/car/CarModel.h"
#include "meta/car/ICarRaceModel.h"
#include "meta/race/IRaceCar.h"
#include "meta/race/TriggerEventReceiver.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace Common::BaseLogic::MetaRace {

class CarRaceModel : public engine::Component,
                     public IUpdatable,
                     public IChangeState,
                     public MetaCar::ICarRaceModel,
                     public LevelSystem::IRaceCar {
public:
    enum class State : std::int32_t { None = 0, Move = 1, Pause = 2, RoundEnd = 3 };

    // Metres the car must cover in a step to count as moving (running engine), else idling.
    static constexpr float kMoveThreshold = 0.01f;
    // The least room (metres) left between the car's side and the road's edge.
    static constexpr float kEdgeClearance = 0.4f;

    // [SECTION] set by Init
    MoneyAction OnGetMoneyAction;
    StartAction OnStartAction;
    InputsFunc OnGetInputs;

    // [SECTION] editor values
    float _sizeRoad = 10.0f;         // metres sideways for a steering value of 1
    float _minX = -7.0f;             // bounds of the car's x (SetRoadHalfWidth sets them)
    float _maxX = 7.0f;
    float _moveSpeedZ = 18.0f;       // metres a second forward
    float _moveSpeedX = 110.0f;      // degrees a second the model turns
    float _angelRotate = 14.0f;      // largest turn of the model, degrees (the name is spelt so)
    float _accelerationSeconds = 0.9f; // from standstill to _moveSpeedZ; 0: at once
    engine::Ref<MetaCar::CarModel> _carModel;  // the visible car, a child
    engine::Ref<LevelSystem::TriggerEventReceiver> _triggerEventReceiver;
    engine::Ref<engine::BoxCollider> _collider;  // the car's trigger, swept along each step
    std::string _getMoneyAudioClip = "pickup";   // empty: none
    std::string _idleAudioClip = "engine_loop";
    std::string _runAudioClip = "engine_loop";
    float _idlePitch = 0.8f;
    float _runLowPitch = 1.0f;       // the running loop at standstill ...
    float _runPitch = 1.3f;          // ... and at full speed
    float _engineVolume = 0.5f;

    // [SECTION] ICarRaceModel
    // Stores the callbacks, listens to the trigger relay (once), starts the engine loops paused
    // and puts the car in its waiting state where it stands.
    void Init(InputsFunc onGetInputs, MoneyAction onAddMoneyAction, StartAction onStartAction) override;
    // Running (true) or idle engine becomes the audible one; nothing when it already is.
    void SoundCar(bool isRun) override;

    // [SECTION] driving
    // Keeps the car on a road of that half width (metres from its middle): the bounds are the
    // half width less half the car's width and kEdgeClearance (0 when that leaves no room).
    void SetRoadHalfWidth(float halfWidth);
    void UpdateMoveDirection(const glm::vec3& newDirection);
    // One physics step of driving (see the class comment).
    virtual void Move();
    virtual void OnMove() { SoundCar(true); }
    virtual void OnIdle() { SoundCar(false); }
    virtual void EndGame();
    // Blocks the car again, with no steering, and idles.
    void TutorOn();
    void SetState(State state) { _currentCharacterState = state; }
    // The trigger relay's contact: pays a pickup not yet collected.
    void CheckCollider(engine::Collider& col);

    // [SECTION] IChangeState
    void OnChangeState(StateGameEnum newState) override { _isPause = newState != StateGameEnum::Game; }

    // [SECTION] IUpdatable
    [[nodiscard]] engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override;
    void OnFixedUpdate() override;

    // [SECTION] state
    [[nodiscard]] MetaCar::CarModel* CarModel() const { return _carModel.get(); }
    [[nodiscard]] engine::Transform& Transform() { return transform(); }
    // What the camera follows: the visible model (drawn where the car is between steps).
    [[nodiscard]] engine::GameObject* CameraTarget() const;
    [[nodiscard]] bool IsBlock() const { return _block; }
    [[nodiscard]] bool IsEndGame() const { return _isEndGame; }
    [[nodiscard]] bool IsPause() const { return _isPause; }
    [[nodiscard]] float CurPos() const { return _curPos; }
    [[nodiscard]] float CurrentAngelRotate() const { return _currentAngelRotate; }
    [[nodiscard]] const glm::vec3& MoveDirection() const { return _moveDirection; }
    [[nodiscard]] float Speed() const { return _speed; }
    // The speed as a share of _moveSpeedZ, 0 to 1.
    [[nodiscard]] float SpeedShare() const;
    [[nodiscard]] bool IsRunSound() const { return _isRunSound; }
    [[nodiscard]] int RunAudio() const { return _runAudio; }
    [[nodiscard]] int RunLowAudio() const { return _runLowAudio; }
    [[nodiscard]] int IdleAudio() const { return _idleAudio; }
    [[nodiscard]] State CurrentCharacterState() const { return _currentCharacterState; }
    // The trigger's box as the last step left it (object space).
    [[nodiscard]] glm::vec3 SweptCenter() const;
    [[nodiscard]] glm::vec3 SweptSize() const;

protected:
    void late_update() override;
    void on_destroy() override;

private:
    [[nodiscard]] int StartLoop(const std::string& clip, float pitch) const;
    void MixEngine();
    void Sweep(const glm::vec3& from);
    void RestoreTrigger();
    void SanitizeValues();

    State _currentCharacterState = State::None;
    int _runAudio = -1;
    int _runLowAudio = -1;
    int _idleAudio = -1;
    bool _isPause = false;
    bool _isEndGame = false;
    glm::vec3 _moveDirection{0.0f};
    glm::vec3 _lastPosition{0.0f};
    bool _needMoveX = false;
    float _curPos = 0.0f;
    float _startPosX = 0.0f;
    float _currentAngelRotate = 0.0f;
    bool _block = true;
    bool _isRunSound = false;
    bool _isInitSound = false;
    float _speed = 0.0f;
    int _enterHandler = 0;
    // The trigger's own box, before any sweep.
    bool _triggerTaken = false;
    glm::vec3 _triggerCenter{0.0f};
    glm::vec3 _triggerSize{1.0f};
    // Where the visible model rests on the car, and the way of the last step (for drawing).
    glm::vec3 _modelRest{0.0f};
    glm::vec3 _stepFrom{0.0f};
    bool _stepped = false;
};

} // namespace Common::BaseLogic::MetaRace

namespace Common::BaseLogic::MetaRace {

// The race layer's fitter of the car catalogue (MetaCar::RaceCarFitter): puts a trigger relay on
// the race model's root, beside the trigger the model builder put there, and the driving
// component with the shipped tuning, wired to the visible car `model`.
void FitRaceCar(engine::GameObject& root, MetaCar::CarModel& model);

} // namespace Common::BaseLogic::MetaRace
