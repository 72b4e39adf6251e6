#pragma once
// CameraController: the small holder of a scene's camera rig and its engine camera, with the
// "is this in view" questions the game asks (is the vehicle part on screen, is the coin ahead).
// One class per family: Game::CameraSystem::CameraController holds a MainCamera,
// MetaGarage::CameraSystem::CameraController a MainMetaGarageCamera. Init and InitActions do
// nothing; the scene builder sets both fields.
//
// The tests place the engine camera where its object stands and use the screen size of its last
// drawing (before the first drawing, a square view): a point is in view when its viewport
// coordinates lie strictly inside 0..1 and it is in front of the camera; a box when it touches the
// view frustum.

#include "game/camera/MainCamera.h"
#include "game/camera/MainMetaGarageCamera.h"

#include "engine/render/Geometry.h"
#include "engine/render/SceneComponents.h"

namespace Common::BaseLogic::Game::CameraSystem {

class CameraFrustumChecks : public engine::Component {
public:
    engine::Ref<engine::render::CameraView> _camera;

    [[nodiscard]] engine::render::CameraView* Camera() const { return _camera.get(); }
    void Init() {}
    void InitActions() {}

    // False when there is no camera.
    [[nodiscard]] bool CheckInCameraFrustum(const glm::vec3& point) const;
    [[nodiscard]] bool CheckInCameraFrustum(const engine::render::Aabb& bounds) const;

    // The engine camera placed at its object, as the checks see it.
    [[nodiscard]] static engine::render::Camera Placed(const engine::render::CameraView& view);
};

class CameraController : public CameraFrustumChecks {
public:
    engine::Ref<CameraSystem::MainCamera> _mainCamera;
    [[nodiscard]] CameraSystem::MainCamera* MainCamera() const { return _mainCamera.get(); }
};

} // namespace Common::BaseLogic::Game::CameraSystem

namespace Common::BaseLogic::MetaGarage::CameraSystem {

class CameraController : public Game::CameraSystem::CameraFrustumChecks {
public:
    engine::Ref<MainMetaGarageCamera> _mainCamera;
    [[nodiscard]] MainMetaGarageCamera* MainCamera() const { return _mainCamera.get(); }
};

} // namespace Common::BaseLogic::MetaGarage::CameraSystem
