/*
 * Registers the car scene and, when that scene is loaded, builds its objects and wires them
 * together. The canvas and scenery come first, then the stage, whose parts are handed to the
 * controllers, and last MetaCarGame with its configs. The controllers sit together on one game
 * object.
 */
#include "scenes/CarScene.h"

#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "core/types/SceneNames.h"
#include "devtools/TakeScreenshot.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "game/camera/CameraController.h"
#include "game/tutorial/TutorController.h"
#include "game/visual/VisualConfig.h"
#include "game/visual/VisualController.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "meta/MetaController.h"
#include "meta/MetaGameConfig.h"
#include "meta/car/CarAssets.h"
#include "meta/car/CarController.h"
#include "meta/car/CarScreenTemplates.h"
#include "meta/car/CarStage.h"
#include "meta/car/MetaCarGame.h"
#include "meta/car/UpgradeController.h"

namespace Common::BaseLogic::Scenes {

void RegisterCarScene(engine::Engine& engine) {
    MetaCar::RegisterCarTemplates(engine);
    // This one address answers for the whole set: when it exists, none of the car assets are
    // registered again.
    if (!engine.assets().exists(MetaCar::CarConfig::kAddress)) MetaCar::RegisterCarAssets(engine.assets());
    // Registering only stores the builder; no object of the scene is made until the scene is
    // built.
    engine.scenes().register_scene(kGameMetaCar, [](const engine::Scene&) { BuildCarScene(); });
}

void BuildCarScene() {
    // Every scene carries the developer's screenshot key.
    engine::GameObject::create("TakeScreenshot")->add_component<Tools::TakeScreenshot>();
    auto* canvas = engine::ui::WidgetFactory::canvas("CarCanvas", 0);
    auto* guiObject = engine::GameObject::create("GUIController", &canvas->game_object());
    guiObject->add_component<UI::GUIController>()->CanvasObject = &canvas->game_object();

    // The showroom round the turntable comes from scenery data, like the wash bay's.
    namespace Visual = Game::VisualSystem;
    // Left at its default placement, whereas the wash scene lowers and turns its own Visual
    // object.
    engine::GameObject::create("Visual")->add_component<Visual::VisualController>();
    auto sceneries = Visual::LoadSceneries(engine::Paths::assets_dir() / "cars" / "showroom.json");
    Visual::RegisterSceneries(engine::Engine::current().assets(), sceneries);

    // Built before the controllers because they need its parts: the rig and view go to the camera
    // controller, the spawn point to the car controller and the turntable to MetaCarGame.
    const MetaCar::CarStage stage = MetaCar::CarStage::Build();

    auto* game = engine::GameObject::create("MetaCarGame");
    game->add_component<UpdaterController>();
    game->add_component<UI::FakeLoadingController>();
    game->add_component<PoolController>();
    auto* cameras = game->add_component<MetaGarage::CameraSystem::CameraController>();
    cameras->_mainCamera = stage.rig;
    cameras->_camera = stage.view;
    game->add_component<MetaCar::CarController>()->_contentCar = stage.spawn;
    game->add_component<MetaCar::UpgradeController>();
    // The tips are looked up by the same name the scene is registered under, so a renamed scene
    // needs its tips file to follow.
    game->add_component<Game::Tutorial::TutorController>()->Load(Game::Tutorial::TutorController::TipsPath(kGameMetaCar));
    // No config is given to MetaController here; the meta config is set on MetaCarGame below.
    game->add_component<Meta::MetaController>();
    auto* car = game->add_component<MetaCar::MetaCarGame>();
    car->_metaGameConfig = Meta::MetaGameConfig::LoadDefault();
    car->_carConfig = MetaCar::CarConfig::LoadDefault();
    car->_upgradeCarConfig = MetaCar::UpgradeCarConfig::LoadDefault();
    // sceneries is a local of this function, so the game gets a shared object built from its
    // config rather than a reference into it.
    car->_visualsConfig = std::make_shared<const Visual::VisualsConfig>(sceneries.config);
    car->_turntable = stage.turntable;
    // A category's close-up shows its part where the overview shows the car: above the card.
    car->_categoryPitch = MetaCar::CarStage::ShiftPitch(MetaCar::kCarSettingScreenY, MetaCar::kCarScreenY);
}

} // namespace Common::BaseLogic::Scenes
