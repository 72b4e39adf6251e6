/*
 * Turns a view-projection matrix into six inward-facing planes and tests points, spheres and boxes
 * against them. Each test stops at the first plane that has the whole shape behind it, so a pass
 * means only that no single plane rules the shape out.
 */
#include "engine/render/Frustum.h"

namespace engine::render {

Frustum::Frustum(const glm::mat4& m) {
    // Gribb-Hartmann: each plane is row 3 +- row i of the matrix (clip space -w..w on all axes).
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 n(p[i]);
        const float len = glm::length(n);
        // Normal and offset are divided by the same length, so distance() comes out in plain
        // length units that intersects_sphere() can compare with a radius. A zero normal is kept
        // undivided.
        planes_[i] = len > 0.0f ? Plane{n / len, p[i].w / len} : Plane{n, p[i].w};
    }
}

bool Frustum::contains(const glm::vec3& point) const {
    for (const Plane& pl : planes_) {
        if (pl.distance(point) < 0.0f) return false;
    }
    return true;
}

bool Frustum::intersects_sphere(const glm::vec3& center, float radius) const {
    for (const Plane& pl : planes_) {
        if (pl.distance(center) < -radius) return false;
    }
    return true;
}

bool Frustum::intersects(const Aabb& box) const {
    if (box.empty()) return false;
    for (const Plane& pl : planes_) {
        // The box corner furthest along the plane normal.
        const glm::vec3 v(pl.normal.x >= 0 ? box.max.x : box.min.x,
                          pl.normal.y >= 0 ? box.max.y : box.min.y,
                          pl.normal.z >= 0 ? box.max.z : box.min.z);
        // If even this corner is behind, the whole box is: for normal (1, 0, 0) only max.x
        // decides.
        if (pl.distance(v) < 0.0f) return false;
    }
    return true;
}

} // namespace engine::render
