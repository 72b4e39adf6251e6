/*
 * Hashes integer lattice points into pseudo-random values and blends smoothly between neighbouring
 * points. The 2D form wraps its lattice coordinates before hashing and the 3D form does not. The
 * fractal sums call these at doubling frequency and halving weight, then divide by the total
 * weight to stay in range.
 */
#include "engine/paint/ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace engine::paint::noise {

namespace {

// Runs from 0 to 1 with zero slope and curvature at both ends, so no creases show where cells
// meet.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

std::int32_t wrap(std::int32_t i, std::int32_t period) {
    if (i >= 0 && i < period) return i;  // the usual case: no division
    if (i == period) return 0;
    // The remainder of a negative number is not positive in C++, so it is shifted up: -1 with
    // period 8 gives -1, then 7.
    const std::int32_t m = i % period;
    return m < 0 ? m + period : m;
}

} // namespace

float hash01(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products
    // give the same bits everywhere.
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 12)) * 0x297A2D39u;
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x85EBCA6Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just
    // below 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float tiled(float x, float y, int period_x, int period_y, std::uint32_t seed) {
    const std::int32_t px = std::max(1, period_x), py = std::max(1, period_y);
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float tx = fade(x - fx), ty = fade(y - fy);
    const std::int32_t x0 = wrap(ix, px), x1 = wrap(ix + 1, px);
    const std::int32_t y0 = wrap(iy, py), y1 = wrap(iy + 1, py);
    const float a = hash01(x0, y0, 0, seed), b = hash01(x1, y0, 0, seed);
    const float c = hash01(x0, y1, 0, seed), d = hash01(x1, y1, 0, seed);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

float tiled_fbm(float u, float v, int frequency_x, int frequency_y, int octaves, std::uint32_t seed) {
    octaves = std::clamp(octaves, 1, 12);
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    int fx = std::max(1, frequency_x), fy = std::max(1, frequency_y);
    for (int k = 0; k < octaves; ++k) {
        // The period equals the octave's frequency, which closes the seam: at frequency 8, u = 1
        // lands on lattice point 8, which wraps to 0. The seed step gives octaves different
        // lattice values.
        sum += weight * tiled(u * static_cast<float>(fx), v * static_cast<float>(fy), fx, fy,
                              seed + static_cast<std::uint32_t>(k) * 1013u);
        total += weight;
        weight *= 0.5f;
        fx *= 2;
        fy *= 2;
    }
    return sum / total;
}

float value3(const glm::vec3& p, std::uint32_t seed) {
    // Floor comes before the integer conversion, which would truncate towards zero: -0.3 belongs
    // to cell -1 with fraction 0.7.
    const glm::vec3 f = glm::floor(p);
    const glm::ivec3 i(f);
    const glm::vec3 t(fade(p.x - f.x), fade(p.y - f.y), fade(p.z - f.z));
    float corners[2][2][2];
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) corners[dz][dy][dx] = hash01(i.x + dx, i.y + dy, i.z + dz, seed);
    const float y0 = glm::mix(glm::mix(corners[0][0][0], corners[0][0][1], t.x),
                              glm::mix(corners[0][1][0], corners[0][1][1], t.x), t.y);
    const float y1 = glm::mix(glm::mix(corners[1][0][0], corners[1][0][1], t.x),
                              glm::mix(corners[1][1][0], corners[1][1][1], t.x), t.y);
    return glm::mix(y0, y1, t.z);
}

float fbm3(const glm::vec3& p, int octaves, std::uint32_t seed) {
    // The cap limits the cost and the growth of scale: the twelfth octave samples at 2048 times p.
    octaves = std::clamp(octaves, 1, 12);
    float sum = 0.0f, weight = 1.0f, total = 0.0f, scale = 1.0f;
    for (int k = 0; k < octaves; ++k) {
        sum += weight * value3(p * scale, seed + static_cast<std::uint32_t>(k) * 1013u);
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    return sum / total;
}

} // namespace engine::paint::noise
