#pragma once
// GrimeTexture: makes the dirt's look, an RGBA8 texture the renderer lays over a vehicle's paint
// where the dirt mask says there is dirt (colour by the texture, opacity by the texture's alpha
// times the mask). Generated at load from a seed, so every vehicle's dirt differs and nothing is
// stored: tiled fractal value noise for blotches, stretched noise for vertical streaks (rain and
// drips), and scattered speckles, tinted between a light and a dark colour of the vehicle's
// grime (muddy browns, dusty greys). The texture tiles seamlessly.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::paint {

struct GrimeStyle {
    int width = 256;  // texels, 1..4096
    int height = 256;
    std::uint32_t seed = 1;
    glm::vec3 light{0.55f, 0.42f, 0.28f};  // linear 0..1 colours the grime varies between
    glm::vec3 dark{0.25f, 0.17f, 0.10f};
    int blotch_frequency = 4;   // noise cells across the texture at the coarsest octave
    int octaves = 5;
    float streaks = 0.35f;      // 0..1, weight of the vertical streaks
    float speckles = 0.25f;     // 0..1, share of texels that may carry a speckle
    float min_opacity = 0.55f;  // alpha varies between this and 1

    // Presets: wet mud (brown, strong streaks) and road dust (grey, fine speckles).
    [[nodiscard]] static GrimeStyle mud(std::uint32_t seed);
    [[nodiscard]] static GrimeStyle dust(std::uint32_t seed);
};

struct GrimeImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row 0 first
};

class GrimeTexture {
public:
    // The same style gives the same bytes. Sizes out of range are clamped to 1..4096.
    [[nodiscard]] static GrimeImage generate(const GrimeStyle& style);
};

} // namespace engine::paint
