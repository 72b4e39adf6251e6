/*
 * Builds the garage scene: screen canvas, sky and light, the lot, one parent object per stage, the
 * camera rig and the game object with its controllers. The stage catalogue is loaded once and
 * drives the icons, the stage parents and MetaGarageGame alike. The centre object ties the camera
 * to the garage, being both its target and the parent of the fireworks point, so it has to exist
 * before BuildCamera runs.
 */
#include "scenes/GarageScene.h"

#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "core/types/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderMath.h"
#include "engine/render/SceneComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "game/camera/CameraController.h"
#include "game/tutorial/TutorController.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "meta/MetaController.h"
#include "meta/MetaGameConfig.h"
#include "meta/car/CarModelBuilder.h"
#include "meta/car/UpgradeController.h"
#include "meta/garage/GarageAssets.h"
#include "meta/garage/MetaGarageGame.h"
#include "meta/garage/StageController.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace Common::BaseLogic::Scenes {

namespace {

namespace Garage = MetaGarage;

// The garage's middle, which the camera follows: the slab's centre, a little above the floor.
constexpr glm::vec3 kCentre{0.0f, 1.4f, 4.0f};

// The rotation of a camera at `offset` from the centre that looks at it, tipped `lookDown`
// degrees further down, so that the garage stands in the upper part of the window, which the
// garage screen leaves free.
glm::vec3 LookingAt(const glm::vec3& offset, float lookDown) {
    // The offset runs from the centre to the camera, so its negative is the direction of view.
    const glm::vec3 to = -offset;
    // Yaw is measured from +Z towards +X. The menu offset (14, 11, -26) gives the direction (-14,
    // -11, 26) and a yaw of about -28.3 degrees.
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    // Positive pitch looks down, so a camera above the centre gets a positive angle. The height is
    // set against the full horizontal distance, not z alone, or the pitch would be wrong for a
    // camera off to the side. For the menu offset that is atan(11 / 29.5), about 20.4 degrees,
    // plus a lookDown of 10, so about 30.4.
    const float pitch = glm::degrees(std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z))) + lookDown;
    return {pitch, yaw, 0.0f};
}

// Takes 0xRRGGBB and ignores higher bits: 0x4A9BEF becomes 74/255, 155/255, 239/255, about (0.29,
// 0.61, 0.94).
glm::vec3 Hex(unsigned rgb) { return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f}; }

void SetEnvironment() {
    // A reference to the environment SceneDrawing holds, not an object of this scene: the values
    // stay after this function returns, and fields not set here keep what they had.
    auto& env = engine::render::SceneDrawing::environment();
    env.sky.top = Hex(0x4A9BEF);
    env.sky.horizon = Hex(0xDDF1FF);
    env.sky.bottom = Hex(0xB9D79A);
    env.sky.softness = 0.4f;
    env.fog.enabled = true;
    env.fog.color = Hex(0xD8EDFB);
    // The garage stands at the near edge of the fog: its middle is about 31.5 units from the menu
    // camera and 25.4 from the garage camera. The end at 90 lies well inside the camera's far
    // plane of 160, so distant shapes fade out before they are cut off.
    env.fog.start = 30.0f;
    env.fog.end = 90.0f;
    env.light.direction = glm::normalize(glm::vec3(0.45f, -0.85f, 0.35f));
    env.light.intensity = 1.05f;
    env.ambient = {0.52f, 0.56f, 0.62f};
    env.ground_ambient = {0.34f, 0.33f, 0.30f};
}

// The lot round the garage, from its model file; nothing (logged) when it cannot be read.
void BuildLot() {
    engine::DataIssues issues;
    const auto lot = Garage::GarageModelReader::Load(Garage::StageInforationConfig::DefaultFolder() / "models" / "Lot.json", issues);
    // The lot is scenery that nothing else in this builder refers to, so the scene goes on without
    // it.
    if (!lot) return;
    auto* root = engine::GameObject::create("Lot");
    // The lot goes through the car model's mesh path, whose calls want bounds and a list to fill;
    // neither is used afterwards.
    engine::render::Aabb bounds;
    std::vector<engine::Ref<engine::render::MeshRenderer>> painted;
    MetaCar::AddCarPieceRenderers(*root, MetaCar::MergeCarPieces(lot->pieces, bounds), lot->paint, painted);
}

Garage::CameraSystem::MainMetaGarageCamera* BuildCamera(engine::GameObject* centre) {
    auto* object = engine::GameObject::create("GarageCamera");
    auto* view = object->add_component<engine::render::CameraView>();
    view->camera.fov_y_degrees = 60.0f;
    view->camera.near_plane = 0.3f;
    view->camera.far_plane = 160.0f;
    auto* camera = object->add_component<Garage::CameraSystem::MainMetaGarageCamera>();
    camera->_menuOffset = {14.0f, 11.0f, -26.0f};
    // Worked out from the offset set just above, so the order matters, and a changed offset
    // re-aims the camera by itself.
    camera->_menuRotation = LookingAt(camera->_menuOffset, 10.0f);
    camera->_smoothMenuSpeed = 0.01f;
    // The screen's card covers the lower 60 % of the window: the garage stands in the band above it.
    camera->_garageOffset = {9.5f, 8.5f, -22.0f};
    // The larger tilt lifts the garage higher in the picture than the menu framing does: about
    // 19.5 degrees to face the centre plus 17, so about 36.5.
    camera->_garageRotation = LookingAt(camera->_garageOffset, 17.0f);
    camera->_smoothGarageSpeed = 1.3f;
    camera->_smoothCarSpeed = 0.9f;
    camera->_smoothSpeed = 6.0f;
    camera->_fireworksAudioClip = "firework";
    auto* fireworks = engine::GameObject::create("FireworksPoint", centre);
    // Relative to the centre at (0, 1.4, 4), so the fireworks go off at (0, 6.4, 4).
    fireworks->transform().set_local_position({0.0f, 5.0f, 0.0f});
    camera->_fireworkSpawnObject = engine::Ref<engine::GameObject>(fireworks);
    camera->SetTarget(centre);
    return camera;
}

} // namespace

void BuildGarageScene() {
    using engine::ui::WidgetFactory;
    auto* canvas = WidgetFactory::canvas("GarageCanvas", 0);
    auto* guiObject = engine::GameObject::create("GUIController", &canvas->game_object());
    auto* gui = guiObject->add_component<UI::GUIController>();
    gui->CanvasObject = &canvas->game_object();

    // The catalogues are held by shared pointers, so MetaGarageGame keeps them alive after this
    // local is gone.
    const std::shared_ptr<const Garage::GarageContent> content = Garage::LoadGarageContent();
    Garage::RegisterGarageIcons(engine::Engine::current().assets(), *content->stages);
    SetEnvironment();
    BuildLot();

    auto* garage = engine::GameObject::create("Garage");
    auto* centre = engine::GameObject::create("GarageCentre", garage);
    centre->transform().set_position(kCentre);
    std::vector<engine::Ref<engine::GameObject>> parents;
    // The parent at index i belongs to stage i of the catalogue. StageController receives the list
    // in this order, so a stage left out here would shift all those after it.
    for (int i = 0; i < content->stages->Count(); ++i) {
        const Garage::StageData& stage = *content->stages->Stage(i);
        auto* parent = engine::GameObject::create("Stage" + std::to_string(i), garage);
        // Placed relative to the Garage object, which is never moved here, so the catalogue's
        // positions are world positions too.
        parent->transform().set_local_position(stage._position);
        parent->transform().set_local_euler_angles(stage._rotation);
        parents.emplace_back(engine::Ref<engine::GameObject>(parent));
    }

    auto* game = engine::GameObject::create("MetaGarageGame");
    game->add_component<UpdaterController>();
    game->add_component<UI::FakeLoadingController>();
    game->add_component<PoolController>();
    auto* cameras = game->add_component<Garage::CameraSystem::CameraController>();
    // The rig lives on an object of its own; the controller on the game object is given both the
    // rig and its view.
    auto* camera = BuildCamera(centre);
    cameras->_mainCamera = engine::Ref<Garage::CameraSystem::MainMetaGarageCamera>(camera);
    cameras->_camera = engine::Ref<engine::render::CameraView>(camera->View());
    auto* stages = game->add_component<Garage::StageController>();
    stages->_stageContents = parents;
    auto* tips = game->add_component<Game::Tutorial::TutorController>();
    tips->Load(Game::Tutorial::TutorController::TipsPath(kGameMetaGarage));
    game->add_component<MetaCar::UpgradeController>();
    game->add_component<Meta::MetaController>();
    auto* main = game->add_component<Garage::MetaGarageGame>();
    main->_stageInforationConfig = content->stages;
    main->_upgradeCarConfig = content->upgrades;
    main->_metaGameConfig = Meta::MetaGameConfig::LoadDefault();
}

} // namespace Common::BaseLogic::Scenes
