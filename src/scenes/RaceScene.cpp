#include "scenes/RaceScene.h"

#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "core/types/SceneNames.h"
#include "devtools/TakeScreenshot.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderMath.h"
#include "engine/render/SceneComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "game/camera/CameraController.h"
#include "game/camera/MainCamera.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "meta/MetaGameConfig.h"
#include "meta/car/CarConfig.h"
#include "meta/car/CarController.h"
#include "meta/car/UpgradeCarConfig.h"
#include "meta/car/UpgradeController.h"
#include "meta/race/CarRaceModel.h"
#include "meta/race/InputsController.h"
#include "meta/race/LevelController.h"
#include "meta/race/MetaRaceGame.h"
#include "meta/race/RaceCameraFeel.h"
#include "meta/race/RaceContent.h"
#include "meta/race/RaceScreenTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>

namespace Common::BaseLogic::Scenes {

namespace {

namespace Race = MetaRace::LevelSystem;

// The race's content of the run, read once for the assets folder in use.
struct RaceAssets {
    std::filesystem::path folder;
    std::shared_ptr<const Race::RaceContent> content;
    std::shared_ptr<const MetaCar::CarConfig> cars;
    std::shared_ptr<const MetaCar::UpgradeCarConfig> upgrades;
};

const RaceAssets& SharedRaceAssets() {
    static RaceAssets assets;
    const std::filesystem::path folder = engine::Paths::assets_dir();
    if (!assets.content || assets.folder != folder) {
        assets.folder = folder;
        engine::DataIssues issues;  // each problem is logged as it is found
        assets.content = std::make_shared<const Race::RaceContent>(Race::RaceContent::Load(folder, issues));
        assets.cars = MetaCar::CarConfig::LoadDefault(MetaRace::FitRaceCar);
        assets.upgrades = MetaCar::UpgradeCarConfig::LoadDefault();
    }
    return assets;
}

// Where the camera stands for a framing and where it looks: the turn of a look from `offset`
// (from the car) at `at` (on the car).
glm::vec3 Looking(const glm::vec3& offset, const glm::vec3& at) {
    return engine::render::to_euler_degrees(glm::quatLookAtLH(glm::normalize(at - offset), glm::vec3(0, 1, 0)));
}

// The chase camera: behind and above the car for the race, the car's front three-quarter while
// the loading bar fills, and in front of it looking back at it and the finish arch.
void BuildCamera(engine::GameObject& game) {
    auto* rig = engine::GameObject::create("MainCamera");
    auto* view = rig->add_component<engine::render::CameraView>();
    view->camera.fov_y_degrees = 58.0f;
    view->camera.near_plane = 0.3f;
    view->camera.far_plane = 450.0f;
    rig->add_component<MetaRace::RaceCameraFeel>();
    auto* camera = rig->add_component<Game::CameraSystem::MainCamera>();
    const glm::vec3 car(0.0f, 0.8f, 0.0f);
    camera->_gameOffset = {0.0f, 4.4f, -8.4f};
    camera->_gameRotation = Looking(camera->_gameOffset, car + glm::vec3(0.0f, 0.0f, 9.0f));
    camera->_smoothGameSpeed = 1.1f;
    camera->_menuOffset = {4.6f, 2.3f, 6.4f};
    camera->_menuRotation = Looking(camera->_menuOffset, car);
    camera->_smoothMenuSpeed = 0.8f;
    // Straight in front of the car: it stops under the finish arch, and the way there passes
    // over the car, so through the arch's opening wherever on the road the car is.
    camera->_winOffset = {0.0f, 3.0f, 9.0f};
    camera->_winRotation = Looking(camera->_winOffset, car);
    camera->_smoothWinSpeed = 1.4f;
    camera->_smoothSpeed = 7.0f;
    auto* cameras = game.add_component<Game::CameraSystem::CameraController>();
    cameras->_mainCamera = camera;
    cameras->_camera = view;
}

} // namespace

void BuildRaceScene() {
    using engine::ui::WidgetFactory;
    engine::GameObject::create("TakeScreenshot")->add_component<Tools::TakeScreenshot>();
    auto* canvas = WidgetFactory::canvas("GameCanvas", 0);
    auto* guiObject = engine::GameObject::create("GUIController", &canvas->game_object());
    auto* gui = guiObject->add_component<UI::GUIController>();
    gui->CanvasObject = &canvas->game_object();

    const RaceAssets& assets = SharedRaceAssets();
    auto* track = engine::GameObject::create("Track");
    auto* spawn = engine::GameObject::create("SpawnLocationObjects", track);
    auto* carParent = engine::GameObject::create("Car");

    auto* game = engine::GameObject::create("MetaRaceGame");
    game->add_component<UpdaterController>();
    game->add_component<UI::FakeLoadingController>();
    game->add_component<PoolController>();
    BuildCamera(*game);
    auto* cars = game->add_component<MetaCar::CarController>();
    cars->_contentCar = carParent;
    game->add_component<MetaCar::UpgradeController>();
    auto* level = game->add_component<Race::LevelController>();
    level->_spawnLocationObjectsTransform = spawn;
    level->_locations = assets.content->BuildLocations(track);
    auto* inputs = game->add_component<MetaRace::Inputs::InputsController>();
    inputs->_deadZonePercent = 0.25f;
    auto* race = game->add_component<MetaRace::MetaRaceGame>();
    race->_levelsInforationConfig = assets.content->Levels;
    race->_levelObjectsConfig = assets.content->Objects;
    race->_carConfig = assets.cars;
    race->_upgradeCarConfig = assets.upgrades;
    race->_metaGameConfig = Meta::MetaGameConfig::LoadDefault();
    race->_menuMusicAudioClip = "music_menu";
    race->_winAudioClip = "win";
}

void RegisterRaceScene(engine::Engine& engine) {
    MetaRace::RegisterRaceScreenTemplates(engine);
    engine.scenes().register_scene(kGameMetaRace, [](const engine::Scene&) { BuildRaceScene(); });
}

} // namespace Common::BaseLogic::Scenes
