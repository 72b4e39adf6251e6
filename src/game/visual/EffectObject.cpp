/*
 * Runs one timed coroutine per use of an effect and hands the object to a callback when the time
 * is up.
 */
#include "game/visual/EffectObject.h"

#include "engine/runtime/Engine.h"

namespace Common::BaseLogic::Game::VisualSystem {

void EffectObject::Init(DestroyAction onDestroyAction) {
    StopLifetime();
    OnDestroyAction = std::move(onDestroyAction);
    _lifetime = engine::start_routine(this, Lifetime());
}

bool EffectObject::IsLiving() const {
    return _lifetime != 0 && engine::Engine::current().scheduler().is_running(_lifetime);
}

void EffectObject::StopLifetime() {
    if (_lifetime != 0 && engine::Engine::has_current()) {
        engine::Engine::current().scheduler().stop(_lifetime);
    }
    _lifetime = 0;
}

engine::Routine EffectObject::Lifetime() {
    co_await engine::wait_seconds(_duration);
    // Cleared before the action runs: the action may call Init, and clearing afterwards would wipe
    // the id of the new lifetime.
    _lifetime = 0;
    if (OnDestroyAction) {
        // A copy: the action may hand this object out again, which calls Init.
        DestroyAction action = OnDestroyAction;
        action(&game_object());
    }
}

} // namespace Common::BaseLogic::Game::VisualSystem
