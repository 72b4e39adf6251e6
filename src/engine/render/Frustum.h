#pragma once
// Frustum: the six planes of a camera's view volume, each facing inwards, taken from a
// view-projection matrix (OpenGL clip space). Used to skip objects outside the view and to answer
// "is this in view" questions from game code.

#include "engine/render/Geometry.h"

#include <array>

namespace engine::render {

class Frustum {
public:
    enum Side { Left = 0, Right, Bottom, Top, Near, Far };

    Frustum() = default;
    explicit Frustum(const glm::mat4& view_projection);

    [[nodiscard]] bool contains(const glm::vec3& point) const;
    // True when any part of the sphere may be inside (conservative near the corners).
    [[nodiscard]] bool intersects_sphere(const glm::vec3& center, float radius) const;
    // True when the box touches the view volume (conservative near the edges).
    [[nodiscard]] bool intersects(const Aabb& box) const;

    [[nodiscard]] const Plane& plane(Side side) const { return planes_[side]; }

private:
    std::array<Plane, 6> planes_{};
};

} // namespace engine::render
