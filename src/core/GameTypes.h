#pragma once
// The global game state and game type, and the two interfaces through which the game manager
// meets the game objects and state listeners.

#include <cstdint>

namespace Common::BaseLogic {

enum class StateGameEnum : std::int32_t { Menu = 0, Pause = 1, Game = 2 };

enum class TypeGameEnum : std::int32_t { Default = 0, MetaGarage = 1, MetaCar = 2, MetaRace = 3 };

// The one game object of a game scene; StartGame() is called once after its scene has loaded.
class IGame {
public:
    virtual ~IGame() = default;
    virtual void StartGame() = 0;
};

class IChangeState {
public:
    virtual ~IChangeState() = default;
    virtual void OnChangeState(StateGameEnum newState) = 0;
};

} // namespace Common::BaseLogic
