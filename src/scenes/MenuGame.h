#pragma once
// MenuGame: the game object of the wash game's scene. It runs the scene's start-up (the fake
// loading bar while the level's vehicle loads and the bay is built), then the menu under the top
// bar; Play washes the level: the jet through the spray input, step after step, and a won level
// pays its reward, counts the level and plays the next one. The win and skin screens, the side
// games and the shop come with the full main game.

#include "core/GameTypes.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "game/LevelTypes.h"
#include "game/wash/WashBay.h"

namespace Common::BaseLogic::Game::LevelSystem {
class LevelController;
}

namespace Common::BaseLogic::Scenes {

class MenuGame : public engine::Component, public IGame {
public:
    // Seconds the loading bar takes, and where it holds until the level is ready.
    float fakeTimeValue = 2.0f;
    float timeStop = 1.2f;
    // Seconds between the level's last step and the next level.
    float nextLevelDelay = 2.5f;

    void StartGame() override;
    [[nodiscard]] bool Ready() const { return _ready; }
    [[nodiscard]] bool Playing() const { return _playing; }
    [[nodiscard]] bool Won() const { return _won; }
    [[nodiscard]] const Game::WashBay& Bay() const { return _bay; }
    // The level number the player sees (and analytics gets).
    [[nodiscard]] static int LevelNumber();

    // Starts washing (the menu's Play).
    void Play();

private:
    engine::Routine Run();
    engine::Task<bool> BuildLevel();
    engine::Task<void> DressBay(Game::LevelSystem::TypeVisualEnum type);
    void ShowMenu();
    void StepWashed();
    void Win();

    Game::LevelSystem::LevelController* _level = nullptr;
    Game::WashBay _bay;
    int _configuredLevels = 0;
    bool _ready = false;
    bool _playing = false;
    bool _won = false;
};

// Builds the scene: its screen manager on a canvas, the fake loading, the game object and the
// developer tools; the game object builds the bay.
void BuildMenuScene();

} // namespace Common::BaseLogic::Scenes
