#pragma once
// TexelBaker: finds the mask texels a surface's triangles cover in uv space and the object-space
// position and normal each of them shows. PaintSurface bakes once at creation; the result never
// changes afterwards, whatever the surface's object-to-world matrix does.
//
// A texel is covered when its centre ((x + 0.5) / width, (y + 0.5) / height in uv) lies in a
// triangle; a centre on an edge shared by two triangles goes to the first of them. With a dilation
// above 0, texels whose centre lies within that many texels of a triangle are covered too and show
// the nearest point of the nearest triangle, so the renderer's bilinear sampling along a chart's
// edge reads texels that get painted like their neighbours instead of a rim that never cleans.
// Triangles of zero uv area cover nothing; texels whose normal cannot be found (zero vertex
// normals on a zero-area triangle) are left out, since no jet could ever face them.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/paint/PaintMesh.h"

namespace engine::paint {

// One covered texel. Normals are unit vectors scaled to -127..127 (a quarter of the memory of
// floats; the brush only needs their sign against the jet).
struct BakedTexel {
    glm::vec3 position{0.0f};  // object space
    std::int8_t normal[3] = {0, 0, 0};
    std::uint8_t unused = 0;
    std::uint16_t x = 0;  // texel column and row in the mask
    std::uint16_t y = 0;
};

struct BakeResult {
    std::vector<BakedTexel> texels;  // row by row, then column by column
    float object_area = 0.0f;        // summed object-space area of the triangles that cover texels
};

class TexelBaker {
public:
    // The mesh must be valid (PaintMesh::validate) and width, height in 1..65535.
    [[nodiscard]] static BakeResult bake(const PaintMesh& mesh, int width, int height, float dilation_texels);
};

} // namespace engine::paint
