/*
 * Converts points between world, viewport and screen, and builds the rays for picking. World and
 * screen meet in viewport space: the world side goes through the view and projection matrices, the
 * screen side through the camera's pixel rectangle. Depth along the forward axis is carried
 * through in z, which is what lets a screen point be turned back into a world point.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderMath.h"

#include <cmath>

namespace engine::render {

void Camera::set_screen_size(int width_pixels, int height_pixels) {
    // Negative sizes become 0, which the functions below handle as an empty rectangle.
    screen_size_ = {width_pixels > 0 ? width_pixels : 0, height_pixels > 0 ? height_pixels : 0};
}

glm::vec4 Camera::pixel_rect() const {
    const glm::vec2 s(screen_size_);
    return {viewport_rect.x * s.x, viewport_rect.y * s.y, viewport_rect.z * s.x,
            viewport_rect.w * s.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixel_rect();
    // An empty rectangle, as before the first set_screen_size(), gives a square aspect instead of
    // a division by zero.
    if (r.z <= 0.0f || r.w <= 0.0f) return 1.0f;
    return r.z / r.w;
}

glm::mat4 Camera::view_matrix() const { return render::view_matrix(position, rotation); }

glm::mat4 Camera::projection_matrix(float a) const {
    // Written as a negation so that NaN is replaced too.
    if (!(a > 0.0f)) a = 1.0f;
    if (projection == Projection::Orthographic) {
        return orthographic_projection(ortho_size, a, near_plane, far_plane);
    }
    return perspective_projection(fov_y_degrees, a, near_plane, far_plane);
}

glm::vec3 Camera::forward() const { return forward_of(rotation); }
glm::vec3 Camera::up() const { return up_of(rotation); }
glm::vec3 Camera::right() const { return right_of(rotation); }

glm::vec3 Camera::world_to_viewport(const glm::vec3& world) const {
    const glm::vec4 view = view_matrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection_matrix() * view;
    // A point in the camera's plane has no projection; send it far off screen.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 to 0..1. z is the view-space depth in world units, not the projected depth, as
    // viewport_to_world() expects.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::viewport_to_world(const glm::vec3& viewport) const {
    // The line through the near and far points of the viewport point, cut at the wanted depth.
    const glm::mat4 inv_proj = glm::inverse(projection_matrix());
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec4 a = inv_proj * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv_proj * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 va = glm::vec3(a) / a.w;
    const glm::vec3 vb = glm::vec3(b) / b.w;
    glm::vec3 view_point;
    // With near and far at the same depth there is no line to cut, and the division below would
    // fail.
    if (std::abs(vb.z - va.z) < 1e-12f) {
        view_point = va;
    } else {
        // With near 1 and far 11, depth 6 gives t = 0.5. t is not clamped, so depths outside the
        // planes extend the line.
        const float t = (viewport.z - va.z) / (vb.z - va.z);
        view_point = va + (vb - va) * t;
    }
    return position + rotation * view_point;
}

glm::vec3 Camera::viewport_to_screen(const glm::vec3& viewport) const {
    const glm::vec4 r = pixel_rect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::screen_to_viewport(const glm::vec3& screen) const {
    const glm::vec4 r = pixel_rect();
    // A rectangle without width or height divides by 1, keeping the result finite.
    const float w = r.z > 0.0f ? r.z : 1.0f;
    const float h = r.w > 0.0f ? r.w : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world) const {
    return viewport_to_screen(world_to_viewport(world));
}

glm::vec3 Camera::screen_to_world(const glm::vec3& screen) const {
    return viewport_to_world(screen_to_viewport(screen));
}

Ray Camera::viewport_point_to_ray(const glm::vec2& viewport) const {
    // Going through two depths serves both projections: perspective rays spread out, orthographic
    // ones stay parallel.
    const glm::vec3 a = viewport_to_world({viewport, near_plane});
    const glm::vec3 b = viewport_to_world({viewport, far_plane});
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    return {a, len > 0.0f ? d / len : forward()};
}

Ray Camera::screen_point_to_ray(const glm::vec2& screen) const {
    return viewport_point_to_ray(glm::vec2(screen_to_viewport({screen, 0.0f})));
}

bool Camera::in_view(const glm::vec3& world) const {
    const glm::vec3 v = world_to_viewport(world);
    // The depth test is needed because a point behind a perspective camera can project, mirrored,
    // into 0..1. The near and far planes are not tested.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

} // namespace engine::render
