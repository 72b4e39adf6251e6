#include "engine/paint/GrimeTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/ValueNoise.h"

namespace engine::paint {

GrimeStyle GrimeStyle::mud(std::uint32_t seed) {
    GrimeStyle s;
    s.seed = seed;
    s.light = {0.52f, 0.39f, 0.24f};
    s.dark = {0.22f, 0.14f, 0.08f};
    s.streaks = 0.45f;
    s.speckles = 0.2f;
    return s;
}

GrimeStyle GrimeStyle::dust(std::uint32_t seed) {
    GrimeStyle s;
    s.seed = seed;
    s.light = {0.66f, 0.64f, 0.60f};
    s.dark = {0.36f, 0.35f, 0.33f};
    s.blotch_frequency = 6;
    s.streaks = 0.2f;
    s.speckles = 0.4f;
    s.min_opacity = 0.45f;
    return s;
}

GrimeImage GrimeTexture::generate(const GrimeStyle& style) {
    GrimeImage image;
    image.width = std::clamp(style.width, 1, 4096);
    image.height = std::clamp(style.height, 1, 4096);
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);

    const std::uint32_t seed = style.seed;
    const float streaks = std::clamp(style.streaks, 0.0f, 1.0f);
    const float speckles = std::clamp(style.speckles, 0.0f, 1.0f);
    const float min_opacity = std::clamp(style.min_opacity, 0.0f, 1.0f);
    const int blotch = std::max(1, style.blotch_frequency);

    for (int y = 0; y < image.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
        for (int x = 0; x < image.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
            // Blotches: the broad variation of thick and thin dirt.
            const float blotches = noise::tiled_fbm(u, v, blotch, blotch, style.octaves, seed);
            // Streaks: many cells across, few down, so the noise runs in vertical bands.
            const float streak = noise::tiled_fbm(u, v, blotch * 16, std::max(1, blotch / 2), 3, seed ^ 0x5bd1e995u);
            // Colour shift: a second, slower pattern moves the tint between light and dark.
            const float hue = noise::tiled_fbm(u, v, std::max(1, blotch / 2), std::max(1, blotch / 2), 2,
                                               seed ^ 0x1b873593u);
            float darkness = glm::mix(blotches, streak, streaks * 0.6f);
            darkness = glm::mix(darkness, hue, 0.3f);
            darkness = std::clamp((darkness - 0.5f) * 1.8f + 0.5f, 0.0f, 1.0f);  // more contrast

            float opacity = glm::mix(min_opacity, 1.0f, std::clamp(blotches * 1.3f - 0.15f, 0.0f, 1.0f));
            // Speckles: single texels of grit, darker and fully opaque, or lighter dried spots.
            const float grit = noise::hash01(x, y, 7, seed);
            if (grit < speckles * 0.25f) {
                const bool dark_spot = noise::hash01(x, y, 11, seed) < 0.7f;
                darkness = dark_spot ? std::min(1.0f, darkness + 0.45f) : std::max(0.0f, darkness - 0.35f);
                opacity = 1.0f;
            }
            const glm::vec3 colour = glm::mix(style.light, style.dark, darkness);
            std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                            static_cast<std::size_t>(x)) * 4];
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[k], 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<std::uint8_t>(std::lround(opacity * 255.0f));
        }
    }
    return image;
}

} // namespace engine::paint
