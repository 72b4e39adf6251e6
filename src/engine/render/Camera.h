#pragma once
// Camera: a point of view in the world, as plain data: position, rotation, projection and the
// part of the screen it draws to. The camera looks along its local +Z with +Y up (left-handed).
//
// Screen points are in pixels of the drawable with the origin at the bottom-left corner;
// viewport points are 0..1 across the camera's own rectangle. In both, z is the depth in world
// units along the camera's forward axis (0 at the camera, negative behind it).
//
// The owner keeps the screen size current (set_screen_size) before asking for conversions; a
// renderer drawing into a render texture uses the texture's aspect instead.

#include "engine/render/Frustum.h"
#include "engine/render/Geometry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

enum class Projection { Perspective, Orthographic };

class Camera {
public:
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Projection projection = Projection::Perspective;
    float fov_y_degrees = 60.0f;   // vertical field of view of a perspective camera
    float ortho_size = 5.0f;       // half the view height of an orthographic camera, world units
    float near_plane = 0.3f;
    float far_plane = 1000.0f;
    // Part of the screen drawn to, normalised (x, y from the bottom-left, width, height).
    glm::vec4 viewport_rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Colour the target is cleared to before drawing; seen only where no sky is drawn.
    glm::vec4 clear_color{0.0f, 0.0f, 0.0f, 1.0f};

    void set_screen_size(int width_pixels, int height_pixels);
    [[nodiscard]] glm::ivec2 screen_size() const { return screen_size_; }
    // The camera's rectangle in screen pixels (x, y from the bottom-left, width, height).
    [[nodiscard]] glm::vec4 pixel_rect() const;
    [[nodiscard]] float aspect() const;

    [[nodiscard]] glm::mat4 view_matrix() const;
    [[nodiscard]] glm::mat4 projection_matrix() const { return projection_matrix(aspect()); }
    [[nodiscard]] glm::mat4 projection_matrix(float aspect) const;
    [[nodiscard]] glm::mat4 view_projection() const { return projection_matrix() * view_matrix(); }
    [[nodiscard]] Frustum frustum() const { return Frustum(view_projection()); }

    [[nodiscard]] glm::vec3 forward() const;
    [[nodiscard]] glm::vec3 up() const;
    [[nodiscard]] glm::vec3 right() const;

    [[nodiscard]] glm::vec3 world_to_viewport(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 viewport_to_world(const glm::vec3& viewport) const;
    [[nodiscard]] glm::vec3 world_to_screen(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 screen_to_world(const glm::vec3& screen) const;
    [[nodiscard]] glm::vec3 screen_to_viewport(const glm::vec3& screen) const;
    [[nodiscard]] glm::vec3 viewport_to_screen(const glm::vec3& viewport) const;

    // Ray from the near plane through the screen point (pixels, bottom-left origin).
    [[nodiscard]] Ray screen_point_to_ray(const glm::vec2& screen) const;
    [[nodiscard]] Ray viewport_point_to_ray(const glm::vec2& viewport) const;

    // In view: viewport x and y strictly inside 0..1 and in front of the camera.
    [[nodiscard]] bool in_view(const glm::vec3& world) const;

private:
    glm::ivec2 screen_size_{0, 0};
};

} // namespace engine::render
