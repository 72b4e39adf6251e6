/*
 * Rewrites a camera's vertical angle or orthographic size from settings recorded once. Capture
 * stores the scene's values, and Apply works from those, not from the camera's present ones, so
 * repeated frames do not drift. late_update passes Apply the camera's own pixel rectangle; a
 * direct Apply captures first, so it may come before start.
 */
#include "game/camera/CameraConstantWidth.h"

#include "engine/object/GameObject.h"
#include "engine/services/Log.h"

#include <glm/glm.hpp>

#include <cmath>

namespace Utilities {

float CameraConstantWidth::VerticalFov(float horizontalDegrees, float aspect) {
    const float half = glm::radians(horizontalDegrees) * 0.5f;
    return glm::degrees(2.0f * std::atan(std::tan(half) / aspect));
}

void CameraConstantWidth::Capture() {
    // Apply overwrites these same camera fields, so a second capture would take adjusted values
    // for the scene's own. Without a view the flag stays false and the next Apply tries again.
    if (captured) {
        return;
    }
    auto* view = game_object().get_component<engine::render::CameraView>();
    if (!view) {
        engine::Log::warning("CameraConstantWidth on '" + name() +
                             "' has no CameraView on its object; add one or remove this component");
        return;
    }
    componentCamera = engine::Ref<engine::render::CameraView>(view);
    initialSize = view->camera.ortho_size;
    initialFov = view->camera.fov_y_degrees;
    targetAspect = DefaultResolution.y > 0.0f ? DefaultResolution.x / DefaultResolution.y : 1.0f;
    // The inverse aspect runs the formula backwards, from vertical to horizontal angle.
    horizontalFov = VerticalFov(initialFov, 1.0f / targetAspect);
    captured = true;
}

void CameraConstantWidth::start() { Capture(); }

void CameraConstantWidth::late_update() {
    if (const auto* view = componentCamera.get()) {
        const glm::vec4 rect = view->camera.pixel_rect();
        Apply(static_cast<int>(rect.z), static_cast<int>(rect.w));
    }
}

void CameraConstantWidth::Apply(int pixelWidth, int pixelHeight) {
    Capture();
    engine::render::CameraView* view = componentCamera.get();
    if (!view || pixelWidth <= 0 || pixelHeight <= 0) {
        return;
    }
    engine::render::Camera& camera = view->camera;
    const float aspect = static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
    if (camera.projection == engine::render::Projection::Orthographic) {
        // Size grows as the screen narrows: 5 at aspect 0.5625 becomes 5.625 at 720 x 1440 (aspect
        // 0.5).
        const float size = initialSize * targetAspect / aspect;
        camera.ortho_size = glm::mix(size, initialSize, WidthOrHeight);
    } else {
        camera.fov_y_degrees = glm::mix(VerticalFov(horizontalFov, aspect), initialFov, WidthOrHeight);
    }
}

} // namespace Utilities
