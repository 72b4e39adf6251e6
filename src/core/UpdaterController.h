#pragma once
// UpdaterController: ticks the scene's controllers and screens from one place. Registered items
// get frame and late-frame ticks only while the game state is Game, a throttled tick about every
// third frame, and physics-step ticks in every state.
//
// A pass walks the live list by index, re-reading its length, so items may register or
// unregister during a pass: an item appended is reached in that pass; removing one moves the
// following items down, so the item right after it misses that pass. An item that has been
// destroyed is never called.

#include "core/GameTypes.h"
#include "core/IUpdatable.h"
#include "engine/object/Component.h"

#include <limits>
#include <memory>
#include <vector>

namespace Common::BaseLogic {

class UpdaterController : public engine::Component, public IChangeState {
public:
    void Init();
    void InitActions() {}
    void AddUpdatable(IUpdatable* behaviour);
    void RemoveBehaviour(IUpdatable* behaviour);
    void ChangeListenerUpdatable(IUpdatable* behaviour, bool isAdd);
    void ClearBehaviours();
    void OnChangeState(StateGameEnum newState) override;

    [[nodiscard]] std::size_t Count() const { return _updatableBehaviours.size(); }
    [[nodiscard]] StateGameEnum LastStateGame() const { return _lastStateGame; }

protected:
    void update() override;
    void fixed_update() override;
    void late_update() override;

private:
    struct Item {
        IUpdatable* item;
        std::shared_ptr<engine::LifeToken> life; // set when the item is an engine object
    };
    template <class F>
    void Pass(F&& tick);

    std::vector<Item> _updatableBehaviours;
    double _lastUpdateTime = -std::numeric_limits<double>::infinity();
    StateGameEnum _lastStateGame = StateGameEnum::Menu;
};

} // namespace Common::BaseLogic
