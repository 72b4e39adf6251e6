/*
 * Answers visibility questions on a copy of the view's camera, moved to its object's transform, so
 * the scene's own camera stays unchanged.
 */
#include "game/camera/CameraController.h"

#include "engine/object/Transform.h"

namespace Common::BaseLogic::Game::CameraSystem {

engine::render::Camera CameraFrustumChecks::Placed(const engine::render::CameraView& view) {
    engine::render::Camera camera = view.camera;
    camera.position = view.transform().position();
    camera.rotation = view.transform().rotation();
    return camera;
}

bool CameraFrustumChecks::CheckInCameraFrustum(const glm::vec3& point) const {
    const engine::render::CameraView* view = _camera.get();
    if (!view) {
        return false;
    }
    const glm::vec3 v = Placed(*view).world_to_viewport(point);
    // The z test matters because a point behind the camera can still project to x and y within
    // 0..1.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

bool CameraFrustumChecks::CheckInCameraFrustum(const engine::render::Aabb& bounds) const {
    const engine::render::CameraView* view = _camera.get();
    // With no view, && stops before the pointer is dereferenced.
    return view && Placed(*view).frustum().intersects(bounds);
}

} // namespace Common::BaseLogic::Game::CameraSystem
