#pragma once
// ScreenLoadingScene: the component of the "loading" scene. When it first runs it waits a frame,
// puts the game manager back into the menu state (which also arms the start of the next scene's
// game object), and loads, asynchronously, the game scene of the current game type. The loading
// scene's look is static; no progress is shown.

#include "core/GameTypes.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"

#include <memory>

namespace engine {
class AsyncSceneLoad;
}

namespace Common::BaseLogic::UI {

// The game scene for a game type ("game_tutorial" for the wash game while the tutorial runs).
// Throws std::out_of_range for a value outside TypeGameEnum.
[[nodiscard]] const char* GameSceneFor(TypeGameEnum type, bool isTutorial);

class ScreenLoadingScene : public engine::Component {
public:
    static constexpr const char* kTutorialScene = "game_tutorial";

    // The running load; kept from its start until the frame after.
    [[nodiscard]] const std::shared_ptr<engine::AsyncSceneLoad>& AsyncLoad() const { return asyncLoad; }

protected:
    void start() override;

private:
    engine::Routine LoadScene();

    std::shared_ptr<engine::AsyncSceneLoad> asyncLoad;
};

} // namespace Common::BaseLogic::UI
