#pragma once
// IUpdatable: an object ticked by the scene's UpdaterController instead of its own frame
// callbacks. Obj() is the scene object it lives on; it is skipped while that object is absent
// or inactive.

namespace engine {
class GameObject;
}

namespace Common::BaseLogic {

class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    [[nodiscard]] virtual engine::GameObject* Obj() = 0;
    // About every third frame while the game state is Game.
    virtual void OnManualUpdate() {}
    // Every frame while the game state is Game.
    virtual void OnUpdate() {}
    // Every physics step, in every state.
    virtual void OnFixedUpdate() {}
    // After every frame's updates while the game state is Game.
    virtual void OnLateUpdate() {}
    virtual void OnPause() {}
    virtual void OnContinue() {}
};

} // namespace Common::BaseLogic
