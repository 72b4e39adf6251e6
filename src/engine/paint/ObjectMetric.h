#pragma once
// ObjectMetric: how lengths in a surface's object space measure in world units, for a given
// object-to-world matrix (its 3x3 linear part: rotation, scale, shear). A brush's radius is in
// world units while a surface's texels are baked in object space; with this the stamp measures
// each texel's world distance without moving the texel into world space, and knows how far, in
// object units, the world-space sphere can reach at most (for the grid cells it must visit).
//
// Build one per surface and frame (the matrix turns with the turntable); cheap but not free.

#include <glm/glm.hpp>

namespace engine::paint {

class ObjectMetric {
public:
    ObjectMetric() = default;  // identity: object units are world units
    explicit ObjectMetric(const glm::mat3& object_to_world_linear);

    // World-space length squared of an object-space offset.
    [[nodiscard]] float world_length2(const glm::vec3& d) const {
        return d.x * (g_[0][0] * d.x + 2.0f * (g_[0][1] * d.y + g_[0][2] * d.z)) +
               d.y * (g_[1][1] * d.y + 2.0f * g_[1][2] * d.z) + d.z * d.z * g_[2][2];
    }

    // Largest object-space length of an offset whose world length is 1 (1 / smallest scale);
    // infinite when the matrix flattens space (no stamp is possible then).
    [[nodiscard]] float object_per_world() const { return object_per_world_; }
    [[nodiscard]] bool degenerate() const { return !(object_per_world_ < 1e30f); }

    // The metric tensor A^T A (symmetric), for loops that keep its entries in registers.
    [[nodiscard]] const glm::mat3& tensor() const { return g_; }

private:
    glm::mat3 g_{1.0f};  // metric tensor A^T A
    float object_per_world_ = 1.0f;
};

} // namespace engine::paint
