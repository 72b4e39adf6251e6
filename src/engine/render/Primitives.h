#pragma once
// Primitives: generators of the simple solids the game's models are composed of. Each returns a
// MeshData centred on the origin (Y up) with unit normals and clockwise fronts facing outwards.
//
// UV layout: every primitive lays its faces out WITHOUT OVERLAP inside 0..1, with a small gap
// between islands, so a dirt mask painted over the uvs maps each texel to one place on the
// surface (the texture-painting kit bakes positions from the uvs):
//   box, rounded box, wedge: a 3 x 2 grid of cells, one face a cell
//       (+X, -X, +Y / -Y, +Z, -Z; the wedge uses five of the cells);
//   cylinder, cone: the side in the lower half (u around the axis, v up), the caps as discs in
//       the upper half (top cap left, bottom cap right);
//   sphere, torus: u around the Y axis, v from bottom to top (the sphere's poles pinch);
//   plane: the whole square (u along +X, v along +Z).

#include "engine/render/MeshData.h"

namespace engine::render::primitives {

// Full size along each axis.
[[nodiscard]] MeshData box(const glm::vec3& size = {1, 1, 1});
// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
// with `segments` steps across each rounded edge.
[[nodiscard]] MeshData rounded_box(const glm::vec3& size, float radius, int segments = 4);
// Axis along Y, from -height/2 to +height/2.
[[nodiscard]] MeshData cylinder(float radius, float height, int segments = 24, bool caps = true);
[[nodiscard]] MeshData cone(float radius, float height, int segments = 24);
[[nodiscard]] MeshData sphere(float radius, int segments = 24, int rings = 16);
// A ramp: full height at the back (-Z), falling to nothing at the front (+Z).
[[nodiscard]] MeshData wedge(const glm::vec3& size = {1, 1, 1});
// A flat square in the XZ plane facing +Y, split into subdivisions x subdivisions cells.
[[nodiscard]] MeshData plane(const glm::vec2& size = {1, 1}, int subdivisions = 1);
// A ring around the Y axis.
[[nodiscard]] MeshData torus(float major_radius, float minor_radius, int segments = 32, int sides = 12);

// The uv rectangle (min, max) of cell `index` of the 3 x 2 grid used by boxes and wedges.
[[nodiscard]] glm::vec4 grid_cell(int index);

} // namespace engine::render::primitives
