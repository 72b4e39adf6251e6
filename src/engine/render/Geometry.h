#pragma once
// Small geometric value types shared by the camera, culling and picking: a ray, a plane and an
// axis-aligned box. All in world units; frames of reference are the caller's.

#include <glm/glm.hpp>

#include <limits>
#include <optional>

namespace engine::render {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length

    [[nodiscard]] glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

// Points p with dot(normal, p) + d == 0; dot(normal, p) + d > 0 is the plane's front side.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float d = 0.0f;

    [[nodiscard]] float distance(const glm::vec3& p) const { return glm::dot(normal, p) + d; }
    // Distance along the ray to the plane, when the ray meets it in front of its origin.
    [[nodiscard]] std::optional<float> raycast(const Ray& ray) const;
    [[nodiscard]] static Plane from_point_normal(const glm::vec3& point, const glm::vec3& normal);
};

// Axis-aligned box; an empty box has min > max and contains nothing.
struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    [[nodiscard]] static Aabb from_center_extents(const glm::vec3& center, const glm::vec3& extents) {
        return {center - extents, center + extents};
    }
    [[nodiscard]] bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    [[nodiscard]] glm::vec3 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] glm::vec3 extents() const { return (max - min) * 0.5f; }
    void expand(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    [[nodiscard]] bool contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    // The box around this box after an affine transform (used for world-space culling bounds).
    [[nodiscard]] Aabb transformed(const glm::mat4& m) const;
};

} // namespace engine::render
