#pragma once
// MenuGame: the game object of the wash game's scene while the wash itself is not in the build:
// it runs the scene's start-up as the wash game will (the fake loading bar, then the menu under
// the top bar with its settings popup) so every screen of the menu can be used.

#include "core/GameTypes.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"

namespace Common::BaseLogic::Scenes {

class MenuGame : public engine::Component, public IGame {
public:
    // Seconds the loading bar takes, and where it holds until the screens are made.
    float fakeTimeValue = 2.0f;
    float timeStop = 1.2f;

    void StartGame() override;
    [[nodiscard]] bool Ready() const { return _ready; }

private:
    engine::Routine Run();
    void ShowMenu();
    bool _ready = false;
};

// Builds the scene: its screen manager on a canvas over a wash-bay backdrop, the fake loading,
// the game object and the developer tools.
void BuildMenuScene();

} // namespace Common::BaseLogic::Scenes
