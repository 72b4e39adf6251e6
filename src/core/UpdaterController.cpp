/*
 * Keeps a list of registered items and sends every kind of tick through Pass(), which skips items
 * that are dead, being destroyed or inactive. Frame and late-frame ticks first ask the game
 * manager for the current state. Pause and continue calls instead depend on the state remembered
 * from earlier OnChangeState() calls.
 */
#include "core/UpdaterController.h"

#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"

#include <algorithm>

namespace Common::BaseLogic {

void UpdaterController::Init() { _lastStateGame = StateGameEnum::Menu; }

void UpdaterController::AddUpdatable(IUpdatable* behaviour) {
    if (!behaviour) {
        return;
    }
    // Refusing duplicates keeps an item to one tick per pass and lets RemoveBehaviour() stop at
    // the first match.
    for (auto& i : _updatableBehaviours) {
        if (i.item == behaviour) {
            return;
        }
    }
    std::shared_ptr<engine::LifeToken> life;
    if (auto* obj = dynamic_cast<engine::Object*>(behaviour)) {
        life = obj->life_token();
    }
    _updatableBehaviours.push_back(Item{behaviour, std::move(life)});
}

void UpdaterController::RemoveBehaviour(IUpdatable* behaviour) {
    for (auto it = _updatableBehaviours.begin(); it != _updatableBehaviours.end(); ++it) {
        if (it->item == behaviour) {
            _updatableBehaviours.erase(it);
            return;
        }
    }
}

void UpdaterController::ChangeListenerUpdatable(IUpdatable* behaviour, bool isAdd) {
    if (isAdd) {
        AddUpdatable(behaviour);
    } else {
        RemoveBehaviour(behaviour);
    }
}

void UpdaterController::ClearBehaviours() { _updatableBehaviours.clear(); }

template <class F>
void UpdaterController::Pass(F&& tick) {
    for (std::size_t i = 0; i < _updatableBehaviours.size(); ++i) {
        // A copy, not a reference: a tick that registers another item may reallocate the list.
        Item entry = _updatableBehaviours[i];
        // The token has to be tested before Obj(), which is itself a call on the item. An item
        // that is no engine object has no token and relies on the Obj() checks alone.
        if (!entry.item || (entry.life && !entry.life->alive)) {
            continue;
        }
        engine::GameObject* obj = entry.item->Obj();
        if (!obj || !obj->alive() || obj->destroy_requested() || !obj->active_in_hierarchy()) {
            continue;
        }
        tick(*entry.item);
    }
}

static bool InGame() {
    // IsAwake() comes first because Instance() would create a game manager where none exists.
    return GameManager::IsAwake() && GameManager::Instance().CurrentStateGame() == StateGameEnum::Game;
}

void UpdaterController::update() {
    if (!InGame()) {
        return;
    }
    auto& time = engine::Engine::current().time();
    double now = time.time();
    // At a steady 60 frames per second the threshold is 3 x 16.7 = 50 ms, so about every third
    // frame passes. The start value of minus infinity lets the first frame through.
    if (now - _lastUpdateTime >= 3.0 * static_cast<double>(time.delta_time())) {
        Pass([](IUpdatable& u) { u.OnManualUpdate(); });
        _lastUpdateTime = now;
    }
    Pass([](IUpdatable& u) { u.OnUpdate(); });
}

void UpdaterController::fixed_update() {
    Pass([](IUpdatable& u) { u.OnFixedUpdate(); });
}

void UpdaterController::late_update() {
    if (!InGame()) {
        return;
    }
    Pass([](IUpdatable& u) { u.OnLateUpdate(); });
}

void UpdaterController::OnChangeState(StateGameEnum newState) {
    // Leaving Menu for Game is a start, not a resume, so OnContinue() is not called, and a Pause
    // arriving in Menu is ignored. Later changes to Menu leave the remembered state alone; Init()
    // resets it.
    if (_lastStateGame == StateGameEnum::Menu) {
        if (newState == StateGameEnum::Game) {
            _lastStateGame = StateGameEnum::Game;
        }
        return;
    }
    if (newState == StateGameEnum::Game && _lastStateGame == StateGameEnum::Pause) {
        _lastStateGame = StateGameEnum::Game;
        Pass([](IUpdatable& u) { u.OnContinue(); });
    }
    if (newState == StateGameEnum::Pause && _lastStateGame == StateGameEnum::Game) {
        _lastStateGame = StateGameEnum::Pause;
        Pass([](IUpdatable& u) { u.OnPause(); });
    }
}

} // namespace Common::BaseLogic
