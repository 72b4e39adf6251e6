#include "scenes/Scenes.h"

#include "ads/AdmobController.h"
#include "ads/AdsConfig.h"
#include "boot/ManagersCreator.h"
#include "core/UpdaterController.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephLocalizeMe.h"
#include "game/screens/GameScreenTemplates.h"
#include "game/tutorial/TutorTemplates.h"
#include "menu/MenuTemplates.h"
#include "skins/SkinTemplates.h"
#include "policy/PolicyScene.h"
#include "scenes/GarageScene.h"
#include "scenes/CarScene.h"
#include "scenes/MainGame.h"
#include "scenes/RaceScene.h"
#include "meta/garage/GarageTemplates.h"
#include "scenes/SceneLooks.h"
#include "scenes/ScreenTemplates.h"
#include "gui/loading/ScreenLoadingScene.h"
#include "core/types/SceneNames.h"
#include "devtools/TakeScreenshot.h"

#include <utility>

namespace Common::BaseLogic::Scenes {

namespace {

bool& ClearProfileAtBoot() {
    static bool clear = false;
    return clear;
}

// Every scene carries the developer's screenshot key.
void AddDeveloperTools() { engine::GameObject::create("TakeScreenshot")->add_component<Tools::TakeScreenshot>(); }

void BuildLoading(const engine::Scene&) {
    AddDeveloperTools();
    BuildLoadingLook();
    // The advertising lives for the whole run; a later visit of this scene finds it and the
    // second one made here goes away at once.
    Ads::AdmobController::Create(Ads::AdsConfig::Load(Ads::AdsConfig::DefaultPath()));
    auto* boot = engine::GameObject::create("ManagersCreator");
    auto* creator = boot->add_component<ManagersCreator>();
    creator->musicAudioClip = "music_menu";
    creator->musicValue = 0.6f;
    creator->defaultProfile = "DefaultProfile";
    // Taken by the first visit, the one that boots.
    creator->clearProfile = std::exchange(ClearProfileAtBoot(), false);
    engine::GameObject::create("LoadingScreen")->add_component<UI::ScreenLoadingScene>();
}

} // namespace

void RegisterAll(engine::Engine& engine) {
    RegisterScreenTemplates(engine);
    Game::RegisterGameScreenTemplates(engine);
    Game::Tutorial::RegisterTutorTemplates(engine);
    MetaGarage::RegisterGarageTemplates(engine);
    Skins::RegisterSkinTemplates(engine);
    UI::MenuTemplates::Register(engine.assets());
    auto& scenes = engine.scenes();
    // The policy window comes first; accepting it goes on to the next scene in this order.
    scenes.register_scene(kPolicy, [](const engine::Scene&) {
        AddDeveloperTools();
        BuildSplash(&engine::ui::WidgetFactory::canvas("SplashCanvas", 0)->game_object());
        PolicyPopup::PolicySceneSetup setup;
        setup.orientation = PolicyPopup::PolicyViewOrientation::Portrait;
        PolicyPopup::BuildPolicyScene(setup);
    });
    scenes.register_scene(kLoading, BuildLoading);
    scenes.register_scene(kGameUniversal, [](const engine::Scene&) {
        AddDeveloperTools();
        BuildMainScene();
    });
    scenes.register_scene(kGameMetaGarage, [](const engine::Scene&) {
        AddDeveloperTools();
        BuildGarageScene();
    });
    RegisterCarScene(engine);
    RegisterRaceScene(engine);
}

const char* FirstScene() { return kPolicy; }

void SetClearProfile(bool clear) { ClearProfileAtBoot() = clear; }

} // namespace Common::BaseLogic::Scenes
