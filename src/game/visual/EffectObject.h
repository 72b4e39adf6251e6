#pragma once
// EffectObject: the component on an effect template (the win fireworks). Effects come from the
// scene's pool: VisualController takes a copy, calls Init with the pool's way back, and the
// effect returns itself after _duration seconds of game time, whatever screen is up by then.
// Taken back early (the pool's Deactivate), it forgets its lifetime, so a copy handed out again
// is never sent back by an older lifetime.

#include "core/PoolController.h"

#include "engine/async/Scheduler.h"
#include "engine/object/Component.h"

#include <functional>

namespace Common::BaseLogic::Game::VisualSystem {

class EffectObject : public engine::Component, public IPoolObject {
public:
    using DestroyAction = std::function<void(engine::GameObject*)>;

    float _duration = 3.0f; // seconds the effect lives
    DestroyAction OnDestroyAction;

    // Starts the lifetime; at its end `onDestroyAction` receives this effect's object.
    void Init(DestroyAction onDestroyAction);
    [[nodiscard]] bool IsLiving() const;

    [[nodiscard]] engine::GameObject& Obj() const { return game_object(); }
    [[nodiscard]] engine::Transform& Transform() const { return transform(); }

    // [SECTION] pool
    [[nodiscard]] bool IsPooledObject() const override { return _isPooledObject; }
    void SetIsPooledObject(bool pooled) override { _isPooledObject = pooled; }
    void Activate(const engine::TemplatePtr&) override {}
    void Deactivate() override { StopLifetime(); }

protected:
    void on_destroy() override { StopLifetime(); }

private:
    engine::Routine Lifetime();
    void StopLifetime();

    bool _isPooledObject = false;
    engine::RoutineId _lifetime = 0;
};

} // namespace Common::BaseLogic::Game::VisualSystem
