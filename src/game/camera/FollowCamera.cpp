/*
 * Picks the object to follow once, at start, and then passes the frame time to the rig's
 * FollowTarget from one of the two frame phases, whichever updatePhase names at that moment.
 */
#include "game/camera/FollowCamera.h"

#include "engine/runtime/Engine.h"
#include "engine/object/World.h"

namespace Common::BaseLogic::Game::CameraSystem {

engine::Transform* FollowCamera::Target() const {
    engine::GameObject* target = _target.get();
    return target ? &target->transform() : nullptr;
}

void FollowCamera::start() {
    // A target that is already set wins over the tag search, so one given through SetFollowTarget
    // before start is kept.
    if (!autoTargetPlayer || _target.valid()) {
        return;
    }
    for (engine::Component* c : engine::World::current().find_objects_of_type<engine::Component>()) {
        if (c->game_object().tag() == "Player") {
            _target = engine::Ref<engine::GameObject>(&c->game_object());
            return;
        }
    }
}

void FollowCamera::update() {
    if (updatePhase == UpdatePhase::Update) {
        FollowTarget(engine::Engine::current().time().delta_time());
    }
}

void FollowCamera::late_update() {
    if (updatePhase == UpdatePhase::LateUpdate) {
        FollowTarget(engine::Engine::current().time().delta_time());
    }
}

} // namespace Common::BaseLogic::Game::CameraSystem
