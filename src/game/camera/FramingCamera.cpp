/*
 * Moves the camera between framings and then keeps it at the reached offset. MoveTo starts two
 * tweens and a routine: one tween changes _curOffset, the other turns the rig, and MoveRoutine
 * steps the position after target + _curOffset. The camera trails that moving goal, so a move ends
 * only when the tween has finished and the camera has caught up. FollowTarget later reads the same
 * _curOffset, which is how the follow holds the last framing.
 */
#include "game/camera/FramingCamera.h"

#include "engine/runtime/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/SceneComponents.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Game::CameraSystem {

namespace {
// How close the camera must stand to its framing, on each axis, for a move to count as arrived.
constexpr float kSettleDistance = 0.0001f;

bool Settled(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= kSettleDistance && d.y <= kSettleDistance && d.z <= kSettleDistance;
}

// The cap at 1 stops a long frame from overshooting: speed 5 closes 0.1 of the gap in 0.02 s,
// while 0.3 s would give 1.5 and lands exactly on the goal instead.
float StepShare(float smoothSpeed, float deltaTime) { return std::clamp(smoothSpeed * deltaTime, 0.0f, 1.0f); }
} // namespace

void FramingCamera::awake() {
    // _curOffset is still zero here, so an unlocked follow would pull the camera into the target
    // itself; a move has to set the offset first.
    _isLock = true;
    _offsetFactorCamera = 1.0f;
    _offsetBattleCamera = 0.0f;
}

glm::vec3 FramingCamera::TargetPosition() const {
    engine::Transform* target = Target();
    return target ? target->position() : glm::vec3(0.0f);
}

engine::render::CameraView* FramingCamera::View() const {
    return game_object().get_component_in_children<engine::render::CameraView>(true);
}

bool FramingCamera::IsMoving() const {
    return _moveRoutine != 0 && engine::Engine::current().scheduler().is_running(_moveRoutine);
}

void FramingCamera::ToMenuPosition(EndAction onEndAction) {
    MoveTo(_menuOffset, _menuRotation, _smoothMenuSpeed, MoveIds::kMenuPosition, MoveIds::kMenuRotation, true,
           std::move(onEndAction));
}

void FramingCamera::SetTarget(engine::GameObject* target) {
    // The target changes before MoveTo, which measures the starting offset from it. The zero
    // duration covers the offset and rotation tweens; the position still closes in MoveRoutine's
    // steps.
    SetFollowTarget(target);
    MoveTo(_menuOffset, _menuRotation, 0.0f, MoveIds::kMenuPosition, MoveIds::kMenuRotation, true, {});
}

void FramingCamera::StopMoveTweens() {
    auto& tweens = engine::tween::tweens();
    // The next move may use another pair of ids than the running one (win after menu), and two
    // live tweens would both write _curOffset.
    for (const char* id : {MoveIds::kGamePosition, MoveIds::kGameRotation, MoveIds::kMenuPosition,
                           MoveIds::kMenuRotation, MoveIds::kWinPosition, MoveIds::kWinRotation}) {
        tweens.kill_id(id);
    }
}

void FramingCamera::StopMove() {
    if (_moveRoutine != 0) {
        engine::Engine::current().scheduler().stop(_moveRoutine);
        _moveRoutine = 0;
    }
}

void FramingCamera::MoveTo(const glm::vec3& offset, const glm::vec3& rotation, float duration, const char* positionId,
                           const char* rotationId, bool lock, EndAction onEndAction) {
    _isLock = lock;
    // Cleared before the new tween exists: a flag left true by the last move would let the routine
    // finish while the offset is still changing.
    _isEndAnim = false;
    StopMove();
    StopMoveTweens();

    engine::Transform& self = transform();
    // The tween starts from where the camera stands, so nothing jumps: a camera at (0, 6, -9) with
    // its target at (0, 0, 2) starts from (0, 6, -11).
    _curOffset = self.position() - TargetPosition();
    const float seconds = std::max(0.0f, duration);
    auto& tweens = engine::tween::tweens();
    tweens.to([this] { return _curOffset; }, [this](glm::vec3 v) { _curOffset = v; }, offset, seconds)
        .set_ease(_animType)
        .set_id(positionId)
        .set_owner(*this)
        .on_complete([this] { _isEndAnim = true; });
    engine::tween::rotate(tweens, self, rotation, seconds).set_ease(_animType).set_id(rotationId);

    _moveRoutine = engine::start_routine(this, MoveRoutine(std::move(onEndAction)));
}

engine::Routine FramingCamera::MoveRoutine(EndAction onEndAction) {
    co_await engine::end_of_frame();
    co_await engine::next_frame();
    for (;;) {
        engine::Transform& self = transform();
        const glm::vec3 goal = TargetPosition() + _curOffset;
        const float dt = engine::Engine::current().time().delta_time();
        self.set_position(self.position() + (goal - self.position()) * StepShare(_smoothSpeed, dt));
        if (_isEndAnim && Settled(self.position(), TargetPosition() + _curOffset)) {
            break;
        }
        co_await engine::next_frame();
    }
    co_await engine::next_frame();
    // Unlocked and forgotten before the action, so that a move started by the action keeps its
    // own lock and routine.
    _isLock = false;
    // With the id at 0, StopMove in a move started by the action leaves this routine alone while
    // it is still running that action.
    _moveRoutine = 0;
    if (onEndAction) {
        onEndAction();
    }
}

void FramingCamera::FollowTarget(float deltaTime) {
    engine::Transform* target = Target();
    // Without a target the follow stays put; the fallback to the world origin applies to moves,
    // through TargetPosition.
    if (!target || _isLock) {
        return;
    }
    engine::Transform& self = transform();
    // The factors stretch the offset along its own line: (0, 4, -8) with factor 1 and battle
    // offset 0.5 becomes (0, 6, -12).
    const glm::vec3 goal = target->position() + _curOffset * (_offsetFactorCamera + _offsetBattleCamera);
    self.set_position(self.position() + (goal - self.position()) * StepShare(_smoothSpeed, deltaTime));
}

void FramingCamera::ShowFireworks(const VisualSystem::ShowEffectAction& onEffectAction) {
    if (onEffectAction) {
        engine::Transform* point = FireworksPoint();
        const glm::vec3 where = point ? point->position() : transform().position();
        // The callback keeps a Ref instead of the raw pointer, so a point destroyed before the
        // effect is spawned reads as null and the effect stays unparented.
        engine::Ref<engine::GameObject> pointObject(point ? &point->game_object() : nullptr);
        onEffectAction(VisualSystem::TypeEffectVisualEnum::EffectFireworks, where,
                       [pointObject](engine::GameObject* spawned) {
                           engine::GameObject* parent = pointObject.get();
                           if (!spawned || !parent) {
                               return;
                           }
                           spawned->transform().set_parent(&parent->transform(), true);
                           spawned->transform().set_local_position(glm::vec3(0.0f));
                           spawned->transform().set_local_euler_angles(glm::vec3(0.0f));
                       });
    }
    if (!_fireworksAudioClip.empty()) {
        engine::Engine::current().sound().play_sound(_fireworksAudioClip);
    }
}

} // namespace Common::BaseLogic::Game::CameraSystem
