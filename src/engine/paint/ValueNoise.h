#pragma once
// ValueNoise: seeded lattice value noise and its fractal sums (fbm), for the dirt look. The 2D
// form tiles: the lattice wraps after a whole number of cells, so a texture made from it repeats
// without a seam. The 3D form is for dirt laid over a surface by object-space position.
//
// Every function is pure: the same arguments give the same value on every machine (integer hash,
// no global random state). Values are in 0..1.

#include <cstdint>

#include <glm/glm.hpp>

namespace engine::paint::noise {

// A well-mixed 32-bit hash of three lattice coordinates and a seed, as 0..1.
[[nodiscard]] float hash01(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed);

// Value noise at (x, y) in lattice cells, the lattice wrapping every period_x by period_y cells
// (periods of 1 or more); smooth (quintic) interpolation between lattice values.
[[nodiscard]] float tiled(float x, float y, int period_x, int period_y, std::uint32_t seed);

// Fractal sum over texture coordinates u, v in 0..1: octave k has 2^k times the base frequency
// (cells across the texture) and half the weight of the one before; normalised to 0..1. Tiles over
// the unit square.
[[nodiscard]] float tiled_fbm(float u, float v, int frequency_x, int frequency_y, int octaves, std::uint32_t seed);

// 3D value noise at p in lattice cells (not tiled), and its fractal sum.
[[nodiscard]] float value3(const glm::vec3& p, std::uint32_t seed);
[[nodiscard]] float fbm3(const glm::vec3& p, int octaves, std::uint32_t seed);

} // namespace engine::paint::noise
