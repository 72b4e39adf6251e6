#include "scenes/Scenes.h"

#include "core/ManagersCreator.h"
#include "core/UpdaterController.h"
#include "engine/app/Engine.h"
#include "engine/object/GameObject.h"
#include "scenes/PlaceholderGame.h"
#include "scenes/SceneLooks.h"
#include "scenes/ScreenTemplates.h"
#include "ui/loading/ScreenLoadingScene.h"
#include "scenes/SceneNames.h"
#include "tools/TakeScreenshot.h"

namespace Common::BaseLogic::Scenes {

namespace {

// Every scene carries the developer's screenshot key.
void AddDeveloperTools() { engine::GameObject::create("TakeScreenshot")->add_component<Tools::TakeScreenshot>(); }

void BuildLoading(const engine::Scene&) {
    AddDeveloperTools();
    BuildLoadingLook();
    auto* boot = engine::GameObject::create("ManagersCreator");
    auto* creator = boot->add_component<ManagersCreator>();
    creator->musicAudioClip = "music_menu";
    creator->musicValue = 0.6f;
    creator->defaultProfile = "DefaultProfile";
    engine::GameObject::create("LoadingScreen")->add_component<UI::ScreenLoadingScene>();
}

void BuildPlaceholderGame(const char* scene, bool returnsToWash) {
    AddDeveloperTools();
    auto* game = engine::GameObject::create("Game");
    game->add_component<UpdaterController>();
    game->add_component<PlaceholderGame>(scene, returnsToWash);
}

} // namespace

void RegisterAll(engine::Engine& engine) {
    RegisterScreenTemplates(engine);
    auto& scenes = engine.scenes();
    scenes.register_scene(kLoading, BuildLoading);
    scenes.register_scene(kGameUniversal, [](const engine::Scene&) { BuildPlaceholderGame(kGameUniversal, false); });
    scenes.register_scene(kGameMetaGarage, [](const engine::Scene&) { BuildPlaceholderGame(kGameMetaGarage, true); });
    scenes.register_scene(kGameMetaCar, [](const engine::Scene&) { BuildPlaceholderGame(kGameMetaCar, true); });
    scenes.register_scene(kGameMetaRace, [](const engine::Scene&) { BuildPlaceholderGame(kGameMetaRace, true); });
}

const char* FirstScene() { return kLoading; }

} // namespace Common::BaseLogic::Scenes
