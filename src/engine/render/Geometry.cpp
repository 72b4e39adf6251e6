/*
 * Finds where rays meet planes, builds planes from a point and a normal, and re-fits boxes after a
 * transform.
 */
#include "engine/render/Geometry.h"

#include <cmath>

namespace engine::render {

std::optional<float> Plane::raycast(const Ray& ray) const {
    const float denom = glm::dot(normal, ray.direction);
    // A ray almost parallel to the plane counts as a miss, even when it lies in it, as the
    // division below would blow up.
    if (std::abs(denom) < 1e-8f) return std::nullopt;
    // For the plane y = 0, an origin at y = 5 and direction (0, -1, 0), denom is -1 and t is 5.
    const float t = -distance(ray.origin) / denom;
    if (t < 0.0f) return std::nullopt;
    return t;
}

Plane Plane::from_point_normal(const glm::vec3& point, const glm::vec3& normal) {
    const glm::vec3 n = glm::normalize(normal);
    return {n, -glm::dot(n, point)};
}

Aabb Aabb::transformed(const glm::mat4& m) const {
    // The inverted float limits of a default box would turn into infinities or NaN below.
    if (empty()) return *this;
    // Arvo's method: the new extents are |M| * extents.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extents();
    glm::vec3 ne(0.0f);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) ne[row] += std::abs(m[col][row]) * e[col];
    }
    return {c - ne, c + ne};
}

} // namespace engine::render
