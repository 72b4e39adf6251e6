#pragma once
// MeshData: a triangle mesh on the CPU. Positions are in object space; normals are unit length;
// uvs are 0..1; colours are optional (empty means white); triangles are index triples wound
// clockwise when seen from their front side (the left-handed convention the renderer culls by).
// Meshes are built by the primitive generators or by hand and handed to a Mesh.

#include "engine/render/Geometry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine::render {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors; // empty, or one a vertex
    std::vector<std::uint32_t> indices;

    [[nodiscard]] std::size_t vertex_count() const { return positions.size(); }
    [[nodiscard]] std::size_t triangle_count() const { return indices.size() / 3; }
    [[nodiscard]] Aabb bounds() const;

    // True when every array has one entry a vertex and every index is in range; `why` (when given)
    // receives the first problem found.
    [[nodiscard]] bool valid(const char** why = nullptr) const;

    // Appends another mesh, moved by `transform` (normals follow the inverse transpose).
    void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Gives every vertex the same colour (fills the colour array).
    void set_color(const glm::vec4& color);
    // Recomputes smooth normals from the triangles (area weighted).
    void recompute_normals();
};

} // namespace engine::render
