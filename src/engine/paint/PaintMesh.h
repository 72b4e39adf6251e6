#pragma once
// PaintMesh: the triangles of one paintable surface as the painting kit sees them, independent of
// the renderer's mesh type. Positions and normals are in the surface's object space (the frame the
// object-to-world matrix of a PaintTarget maps from); uvs address the surface's dirt mask, (0,0) the
// first texel row's left edge, (1,1) the last row's right edge (the OpenGL upload order, so the
// mask bytes go to the GPU as they are). Three indices a triangle, wound so that (b - a) x (c - a) points
// the way the normals do. The kit's ray casts are two-sided, so the winding only matters to the
// renderer.
//
// A surface made of several primitives is first put together with AtlasPacker, which gives every
// primitive's charts their own cell of the mask.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::paint {

struct PaintMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    [[nodiscard]] std::size_t vertex_count() const { return positions.size(); }
    [[nodiscard]] std::size_t triangle_count() const { return indices.size() / 3; }

    // Empty string when the mesh is well formed; otherwise what is wrong with it, e.g.
    // "normals: 3 entries for 4 positions". Checked: equal attribute counts, a whole number of
    // triangles, indices in range, finite numbers.
    [[nodiscard]] std::string validate() const;

    // Appends another mesh's vertices and triangles (indices are offset).
    void append(const PaintMesh& other);

    // The mesh moved by an affine transform; normals go through the inverse transpose and are
    // renormalised, and the winding is kept facing the normals when the transform mirrors.
    [[nodiscard]] PaintMesh transformed(const glm::mat4& transform) const;
};

// Simple primitives, for the kit's tests and tools and for content that has no mesh of its own.
// Every flat face (and a cylinder's side) is a separate chart with uvs over the whole unit square,
// so the charts overlap until AtlasPacker spreads them out.
namespace shapes {

// A plane in the XZ plane at y = 0, centred on the origin, facing +Y; uvs (0,0) at (-x, -z).
[[nodiscard]] PaintMesh plane(float size_x, float size_z, int segments = 1);

// An axis-aligned box centred on the origin with six faces of flat normals.
[[nodiscard]] PaintMesh box(const glm::vec3& size);

// A cylinder along the Y axis centred on the origin, its side split into `segments` quads (one
// chart, u around the axis), and with caps (one chart each) unless caps is false.
[[nodiscard]] PaintMesh cylinder(float radius, float height, int segments = 16, bool caps = true);

} // namespace shapes
} // namespace engine::paint
