#pragma once
// CarStage: the 3D stage of the car scene: a turntable (CarTurntable) whose spawn point carries
// the car, and the garage camera rig (MainMetaGarageCamera on a 60-degree CameraView that keeps
// its width on any phone) following that spawn point. The showroom round it (sky, light, floor
// and props) is scenery data, applied by the scene's VisualController.
//
// The rig's framings: the menu framing (behind the loading bar) stands back and high, the
// overview ("garage") looks at the car from its front right; both put the car in the upper part
// of the screen, above the car screen's card (kCarScreenY of the height, from the bottom). The
// categories' framings are the car model's own camera settings (offsets from the spawn point,
// in the car's rest pose: nose along +Z).
//
//     CarStage stage = CarStage::Build();
//     carController->_contentCar = stage.spawn;
//     cameras->_mainCamera = stage.rig;  cameras->_camera = stage.view;

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/SceneComponents.h"

#include <glm/glm.hpp>

namespace Common::BaseLogic::MetaGarage::CameraSystem {
class MainMetaGarageCamera;
}

namespace Common::BaseLogic::MetaCar {

class CarTurntable;

// Where the car's middle shows on screen in the overview, as a share of the height from the bottom.
inline constexpr float kCarScreenY = 0.74f;
inline constexpr float kCarSceneFov = 60.0f;
// Where the car models' camera settings show what they frame (a share of the height from the bottom).
inline constexpr float kCarSettingScreenY = 0.6f;

struct CarStage {
    engine::Ref<engine::GameObject> root;
    engine::Ref<CarTurntable> turntable;
    engine::Ref<engine::GameObject> spawn;   // the car's parent, on the turntable's top
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::render::CameraView> view;
    engine::Ref<MetaGarage::CameraSystem::MainMetaGarageCamera> rig;

    // Builds the stage in the active scene; `drawing` false leaves out the meshes and the camera's
    // view (tests that only play the rules).
    [[nodiscard]] static CarStage Build(bool drawing = true);

    // The rotation (Euler degrees, pitch down positive) of a camera at `offset` from the spawn
    // point that shows `focus` (also from the spawn point) at `screenY` of the screen's height
    // from the bottom, straight ahead across.
    // Degrees to look lower than a camera that shows its focus at `fromY` of the height, to show
    // it at `toY` instead.
    [[nodiscard]] static float ShiftPitch(float fromY, float toY, float fovDegrees = kCarSceneFov);

    [[nodiscard]] static glm::vec3 FramingRotation(const glm::vec3& offset, const glm::vec3& focus, float screenY,
                                                   float fovDegrees = kCarSceneFov);
};

} // namespace Common::BaseLogic::MetaCar
