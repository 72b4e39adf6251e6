/*
 * Picks a game scene and starts loading it in the background. start() launches LoadScene, which
 * restores the menu state, asks GameSceneFor for the scene name and hands that name to the scene
 * manager. When no name can be found it logs an error and stops, and no load is started.
 */
#include "gui/loading/ScreenLoadingScene.h"

#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Log.h"
#include "core/types/SceneNames.h"

#include <stdexcept>
#include <string>

namespace Common::BaseLogic::UI {

const char* GameSceneFor(TypeGameEnum type, bool isTutorial) {
    switch (type) {
    case TypeGameEnum::Default: return isTutorial ? ScreenLoadingScene::kTutorialScene : Scenes::kGameUniversal;
    case TypeGameEnum::MetaGarage: return Scenes::kGameMetaGarage;
    case TypeGameEnum::MetaCar: return Scenes::kGameMetaCar;
    case TypeGameEnum::MetaRace: return Scenes::kGameMetaRace;
    }
    // Each case above returns, so this is reached just by a value that has no case, such as a
    // number cast to the enum.
    throw std::out_of_range("No game scene for game type " + std::to_string(static_cast<int>(type)) +
                            "; add it to the loading scene's table.");
}

void ScreenLoadingScene::start() { engine::start_routine(this, LoadScene()); }

engine::Routine ScreenLoadingScene::LoadScene() {
    co_await engine::next_frame();
    auto& game = GameManager::Instance();
    game.RestoreMenu();
    // Read after RestoreMenu: the tutorial flag is cleared by now, so the wash game loads its
    // ordinary scene.
    std::string scene;
    // The throw is turned into a log line here, so it does not leave the coroutine.
    try {
        scene = GameSceneFor(game.CurrentTypeGame(), game.IsTutorial());
    } catch (const std::out_of_range& e) {
        engine::Log::error(e.what());
        co_return;
    }
    if (scene.empty()) {
        engine::Log::error("Loading scene is empty! Stopped.");
        co_return;
    }
    asyncLoad = engine::Engine::current().scenes().load_scene_async(scene);
    co_await engine::next_frame();
    // This gives up the component's own share of the load; a caller that copied the pointer keeps
    // its share.
    asyncLoad.reset();
}

} // namespace Common::BaseLogic::UI
