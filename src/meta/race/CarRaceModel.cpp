/*
 * Drives the race car in fixed steps and keeps its trigger box, drawn model and engine sound in
 * line with them. OnUpdate stores the steering, whose first sideways value lifts _block;
 * OnFixedUpdate then runs Move, which sets the position, stretches the trigger through Sweep and
 * mixes the loops. late_update uses _stepFrom, left by Sweep, to draw the model between steps.
 * Init must come first, as it records the trigger's own box, creates the loops and subscribes
 * CheckCollider to the relay.
 */
#include "meta/race/CarRaceModel.h"

#include "core/VibrationManager.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "meta/race/WorldObstacleMoney.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Common::BaseLogic::MetaRace {

namespace {

engine::SoundService* Sound() { return engine::Engine::has_current() ? &engine::Engine::current().sound() : nullptr; }

// `value` when it is a number, else `fallback`, with one log line naming the field.
float Finite(float value, float fallback, const char* field) {
    if (std::isfinite(value)) return value;
    engine::Log::warning(std::string("CarRaceModel.") + field + " is not a number; it is taken as " +
                         std::to_string(fallback));
    return fallback;
}

} // namespace

// [SECTION] set-up

void CarRaceModel::SanitizeValues() {
    _sizeRoad = Finite(_sizeRoad, 0.0f, "_sizeRoad");
    _minX = Finite(_minX, 0.0f, "_minX");
    _maxX = Finite(_maxX, 0.0f, "_maxX");
    // std::clamp in Move needs the low bound not to exceed the high one, so bounds of 7 and -7
    // become -7 and 7.
    if (_minX > _maxX) std::swap(_minX, _maxX);
    _moveSpeedZ = Finite(_moveSpeedZ, 0.0f, "_moveSpeedZ");
    _moveSpeedX = std::max(0.0f, Finite(_moveSpeedX, 0.0f, "_moveSpeedX"));
    _angelRotate = std::max(0.0f, Finite(_angelRotate, 0.0f, "_angelRotate"));
    _accelerationSeconds = std::max(0.0f, Finite(_accelerationSeconds, 0.0f, "_accelerationSeconds"));
}

// Gives the id of a silent, paused loop, or a negative id when there is no sound service or clip,
// which the callers test for. SoundCar resumes the loop later and MixEngine sets its volume.
int CarRaceModel::StartLoop(const std::string& clip, float pitch) const {
    engine::SoundService* sound = Sound();
    if (!sound || clip.empty()) return -1;
    const int id = sound->play_sound(clip, engine::SoundOptions{.volume = 0.0f, .pitch = pitch, .loop = true});
    if (id >= 0) sound->pause(id);
    return id;
}

void CarRaceModel::Init(InputsFunc onGetInputs, MoneyAction onAddMoneyAction, StartAction onStartAction) {
    OnGetInputs = std::move(onGetInputs);
    OnGetMoneyAction = std::move(onAddMoneyAction);
    OnStartAction = std::move(onStartAction);
    // A repeated Init keeps the first subscription; a second one would run CheckCollider twice for
    // one contact.
    if (auto* relay = _triggerEventReceiver.get(); relay && _enterHandler == 0) {
        _enterHandler = relay->OnTriggerEnterAction.subscribe([this](engine::Collider& other) { CheckCollider(other); });
    }
    SanitizeValues();

    engine::SoundService* sound = Sound();
    for (int id : {_runAudio, _runLowAudio, _idleAudio}) {
        if (sound && id >= 0) sound->stop(id);
    }
    _runAudio = StartLoop(_runAudioClip, _runPitch);
    _runLowAudio = StartLoop(_runAudioClip, _runLowPitch);
    _idleAudio = StartLoop(_idleAudioClip, _idlePitch);

    _moveDirection = glm::vec3(0.0f);
    _needMoveX = false;
    _block = true;
    _isEndGame = false;
    _isInitSound = false;
    _isRunSound = false;
    _speed = 0.0f;
    _curPos = transform().position().x;
    _lastPosition = transform().position();
    _currentAngelRotate = 0.0f;
    // Taken once only: after a drive the collider may hold a box stretched by Sweep, which must
    // not be recorded as the car's own.
    if (auto* collider = _collider.get(); collider && !_triggerTaken) {
        _triggerTaken = true;
        _triggerCenter = collider->center;
        _triggerSize = collider->size;
    }
    if (engine::GameObject* model = CameraTarget()) _modelRest = model->transform().local_position();
    _stepped = false;
}

void CarRaceModel::SetRoadHalfWidth(float halfWidth) {
    if (!std::isfinite(halfWidth) || halfWidth < 0.0f) {
        engine::Log::warning("CarRaceModel.SetRoadHalfWidth(" + std::to_string(halfWidth) +
                             "): not a width; the car keeps its bounds");
        return;
    }
    // The recorded box is preferred because a sideways step stretches the collider's size.x.
    // Without a collider, half the car counts as 1 m. A road half width of 12 and a box 2 wide
    // give 12 - 1 - 0.4 = 10.6, so x stays within [-10.6, 10.6].
    const float halfCar = _collider ? 0.5f * std::abs(_triggerTaken ? _triggerSize.x : _collider->size.x) : 1.0f;
    const float reach = std::max(0.0f, halfWidth - halfCar - kEdgeClearance);
    _minX = -reach;
    _maxX = reach;
}

// [SECTION] input and driving

void CarRaceModel::OnUpdate() {
    if (OnGetInputs) UpdateMoveDirection(OnGetInputs());
}

void CarRaceModel::UpdateMoveDirection(const glm::vec3& newDirection) {
    _moveDirection = newDirection;
    // A steering value that is not a number steers nowhere (and never starts the car).
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(_moveDirection[i])) _moveDirection[i] = 0.0f;
    }
    if (_moveDirection.x != 0.0f && _block) {
        // Cleared before the callback, so a TutorOn called from inside it still leaves the car
        // blocked.
        _block = false;
        if (OnStartAction) OnStartAction();
    }
}

void CarRaceModel::OnFixedUpdate() {
    if (!_isEndGame && !_block) Move();
}

float CarRaceModel::SpeedShare() const {
    if (!(_moveSpeedZ != 0.0f)) return 0.0f;
    return std::clamp(std::abs(_speed / _moveSpeedZ), 0.0f, 1.0f);
}

void CarRaceModel::Move() {
    const float step = engine::Engine::current().time().fixed_delta_time();
    // 1. the sideways move: begins with a steering value, ends when it returns to 0
    if (_needMoveX && _moveDirection.x == 0.0f) {
        _needMoveX = false;
    } else if (!_needMoveX && _moveDirection.x != 0.0f) {
        _needMoveX = true;
        // Steering is an offset from this place, not from the road's middle: with _startPosX 2 and
        // _sizeRoad 10, a value of 0.3 gives x = 5, and 0.8 gives 10, which a _maxX of 7 cuts to
        // 7.
        _startPosX = _curPos;
    }
    // 2.
    _lastPosition = transform().position();
    // The speed builds up from standstill.
    if (_accelerationSeconds > 0.0f && _moveSpeedZ != 0.0f) {
        // For 18 m/s over 0.9 s and a step of 0.02 s the gain is 0.4 m/s, so full speed takes 45
        // steps; min and max keep it from overshooting.
        const float gain = std::abs(_moveSpeedZ) * step / _accelerationSeconds;
        _speed = _moveSpeedZ > 0.0f ? std::min(_moveSpeedZ, _speed + gain) : std::max(_moveSpeedZ, _speed - gain);
    } else {
        _speed = _moveSpeedZ;
    }
    glm::vec3 next = _lastPosition;
    next.z += step * _speed;
    const float turn = step * _moveSpeedX;
    if (_needMoveX) {
        // 3. x follows the finger, within the road; the model turns towards the side it moves to
        _curPos = std::clamp(_startPosX + _sizeRoad * _moveDirection.x, _minX, _maxX);
        next.x = _curPos;
        const float dx = next.x - _lastPosition.x;
        // x grew: towards the right turn; x fell or stayed: towards the left one (a change of
        // side first snaps the turn to 0)
        if (dx > 0.0f) {
            // With 110 degrees a second and a 0.02 s step, turn is 2.2. Coming from -14 the sum is
            // -11.8, which the clamp lifts to 0; the next step gives 2.2.
            _currentAngelRotate = std::clamp(_currentAngelRotate + turn, 0.0f, _angelRotate);
        } else {
            _currentAngelRotate = std::clamp(_currentAngelRotate - turn, -_angelRotate, 0.0f);
        }
    } else {
        // 4. straight on, the model straight
        _currentAngelRotate = 0.0f;
    }
    transform().set_position(next);
    // 5.
    if (engine::GameObject* model = CameraTarget()) model->transform().set_local_euler_angles({0.0f, _currentAngelRotate, 0.0f});
    // Follows set_position, because Sweep converts the old place into the car's space at its new
    // one.
    Sweep(_lastPosition);
    // Needed in each step: SoundCar returns early while its state is unchanged, so the mix would
    // not follow the speed.
    MixEngine();
    // 6.
    if (glm::distance(_lastPosition, next) > kMoveThreshold) {
        OnMove();
    } else {
        OnIdle();
    }
}

void CarRaceModel::Sweep(const glm::vec3& from) {
    _stepFrom = from;
    _stepped = true;
    engine::BoxCollider* collider = _collider.get();
    if (!collider || !_triggerTaken) return;
    // Where the car stood at the start of the step, in its own space: the box reaches back there.
    const glm::vec3 back = transform().inverse_transform_point(from);
    // For an unrotated, unscaled car that went 0.36 m along +z, back.z is -0.36: the centre shifts
    // back by 0.18 and the length grows by 0.36. The front face stays put and the rear one reaches
    // back by the whole step.
    collider->center = _triggerCenter + 0.5f * back;
    collider->size = _triggerSize + glm::abs(back);
}

void CarRaceModel::RestoreTrigger() {
    if (engine::BoxCollider* collider = _collider.get(); collider && _triggerTaken) {
        collider->center = _triggerCenter;
        collider->size = _triggerSize;
    }
}

glm::vec3 CarRaceModel::SweptCenter() const { return _collider ? _collider->center : glm::vec3(0.0f); }
glm::vec3 CarRaceModel::SweptSize() const { return _collider ? _collider->size : glm::vec3(0.0f); }

void CarRaceModel::EndGame() {
    _isEndGame = true;
    _speed = 0.0f;
    RestoreTrigger();
}

void CarRaceModel::TutorOn() {
    _block = true;
    _moveDirection = glm::vec3(0.0f);
    OnIdle();
}

engine::GameObject* CarRaceModel::CameraTarget() const {
    MetaCar::CarModel* model = _carModel.get();
    return model ? &model->game_object() : nullptr;
}

void CarRaceModel::late_update() {
    engine::GameObject* model = CameraTarget();
    if (!model) return;
    if (!_stepped || _isEndGame || _block) {
        // Clears the offset of the last drawn frame, which would otherwise remain while the car
        // stands.
        model->transform().set_local_position(_modelRest);
        return;
    }
    // Drawn where the car is at this moment between its last step and the next one.
    const float alpha = engine::Engine::current().fixed_step_fraction();
    const glm::vec3 now = transform().position();
    const glm::vec3 drawn = _stepFrom + (now - _stepFrom) * alpha;
    // If the step went from z = 10 to 10.36 and alpha is 0.25, drawn.z is 10.09, so the model of
    // an unrotated, unscaled car sits 0.27 m behind its root.
    model->transform().set_local_position(_modelRest + transform().inverse_transform_point(drawn));
}

// [SECTION] pickups

void CarRaceModel::CheckCollider(engine::Collider& col) {
    auto* money = col.game_object().get_component_in_parent<LevelSystem::WorldObstacleMoney>();
    if (!money || money->IsDead()) return;
    if (engine::SoundService* sound = Sound(); sound && !_getMoneyAudioClip.empty()) sound->play_sound(_getMoneyAudioClip);
    const std::int64_t amount = money->GetMoney();
    if (OnGetMoneyAction) OnGetMoneyAction(amount);
    if (VibrationManager::IsAwake()) VibrationManager::Instance().TriggerLightImpact();
}

// [SECTION] engine sound

void CarRaceModel::SoundCar(bool isRun) {
    // _isInitSound lets the first call after Init through: _isRunSound starts as false, so
    // SoundCar(false) would otherwise return here and leave the idle loop paused.
    if (_isInitSound && _isRunSound == isRun) return;
    _isRunSound = isRun;
    _isInitSound = true;
    engine::SoundService* sound = Sound();
    if (!sound) return;
    for (int id : {_runAudio, _runLowAudio}) {
        if (id < 0) continue;
        if (isRun) {
            sound->resume(id);
        } else {
            sound->pause(id);
        }
    }
    if (_idleAudio >= 0) {
        if (isRun) {
            sound->pause(_idleAudio);
        } else {
            sound->resume(_idleAudio);
        }
    }
    MixEngine();
}

void CarRaceModel::MixEngine() {
    engine::SoundService* sound = Sound();
    if (!sound) return;
    // The running loop climbs from its low pitch to its high one with the speed.
    const float share = SpeedShare();
    // At half speed share is 0.5, so an _engineVolume of 0.5 gives each running loop 0.25. The
    // idle loop needs no share, since SoundCar pauses it while the car runs.
    if (_runLowAudio >= 0) sound->set_volume(_runLowAudio, _engineVolume * (1.0f - share));
    if (_runAudio >= 0) sound->set_volume(_runAudio, _engineVolume * share);
    if (_idleAudio >= 0) sound->set_volume(_idleAudio, _engineVolume);
}

void CarRaceModel::on_destroy() {
    if (engine::SoundService* sound = Sound()) {
        for (int id : {_runAudio, _runLowAudio, _idleAudio}) {
            if (id >= 0) sound->stop(id);
        }
    }
    // The subscribed lambda captures this, so it must not outlive the component.
    if (auto* relay = _triggerEventReceiver.get(); relay && _enterHandler != 0) relay->OnTriggerEnterAction.unsubscribe(_enterHandler);
}

} // namespace Common::BaseLogic::MetaRace

namespace Common::BaseLogic::MetaRace {

// Relay and car get the same root collider, so the box that Sweep stretches is the one the relay
// holds. Init must still follow to supply the callbacks and the engine loops.
void FitRaceCar(engine::GameObject& root, MetaCar::CarModel& model) {
    auto* relay = root.add_component<LevelSystem::TriggerEventReceiver>();
    relay->_collider = root.get_component<engine::BoxCollider>();
    auto* car = root.add_component<CarRaceModel>();
    car->_carModel = &model;
    car->_triggerEventReceiver = relay;
    car->_collider = root.get_component<engine::BoxCollider>();
}

} // namespace Common::BaseLogic::MetaRace
