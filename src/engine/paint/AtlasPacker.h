#pragma once
// AtlasPacker: puts the charts of several primitive meshes into one UV atlas, so that a surface
// made of several boxes and cylinders (a vehicle's body) has a single dirt mask.
//
// A chart is a set of triangles joined by shared vertex indices (a box face, a cylinder's side or
// cap). The mask is split into a grid of equal cells, one chart a cell, in input order (mesh by
// mesh, charts by their first triangle); a chart's uv bounding box is stretched over its cell less
// a gutter of `gutter_texels` on every side, so two charts are two gutters apart and a bilinear
// sample inside one chart never reads a texel of another, also when PaintSurface grows its
// coverage past the triangle edges (PaintSurfaceSettings::dilation_texels; keep that below
// 2 x gutter - 1 texels, e.g. 1.5 with the default gutter of 2).
//
// Usage: place every primitive in the surface's object space (PaintMesh::transformed), pack them
// with the mask size the surface will use, then bake the result with PaintSurface::create.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/paint/PaintMesh.h"

namespace engine::paint {

struct AtlasSettings {
    int width = 256;        // texels, the size of the mask the atlas is made for
    int height = 256;
    int gutter_texels = 2;  // empty texels on each side of a chart inside its cell
};

// Where one chart went: its source mesh, the cell and the texel rectangle its uvs now span.
struct AtlasChart {
    std::size_t mesh = 0;
    int cell_x = 0;
    int cell_y = 0;
    int texel_x0 = 0, texel_y0 = 0, texel_x1 = 0, texel_y1 = 0;  // half-open, in mask texels
};

struct AtlasResult {
    PaintMesh mesh;  // all input meshes, with remapped uvs
    int columns = 0;
    int rows = 0;
    std::vector<AtlasChart> charts;
};

class AtlasPacker {
public:
    // Packs the meshes. A mesh that fails PaintMesh::validate is left out with a warning naming
    // `label` and its index ("<label>: meshes[2].normals: ..."). Fails (empty result, error logged)
    // when no triangle is left or the cells are too small for the gutters.
    [[nodiscard]] static std::optional<AtlasResult> pack(std::span<const PaintMesh> meshes,
                                                         const AtlasSettings& settings,
                                                         std::string_view label);
};

} // namespace engine::paint
