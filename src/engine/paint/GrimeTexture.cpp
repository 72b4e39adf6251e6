#include "engine/paint/GrimeTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/ValueNoise.h"

namespace engine::paint {

namespace {

// noise::tiled_fbm with every octave's lattice hashed once into a table: the same values, without
// four hashes an octave a texel (a 256 x 256 texture is a few milliseconds instead of tens).
class TiledFbm {
public:
    TiledFbm(int frequency_x, int frequency_y, int octaves, std::uint32_t seed) {
        int fx = std::max(1, frequency_x), fy = std::max(1, frequency_y);
        octaves = std::clamp(octaves, 1, 12);
        float weight = 1.0f;
        for (int k = 0; k < octaves && fx <= kMaxPeriod && fy <= kMaxPeriod; ++k) {
            Octave o;
            o.px = fx;
            o.py = fy;
            o.weight = weight;
            o.values.resize(static_cast<std::size_t>(fx) * static_cast<std::size_t>(fy));
            for (int y = 0; y < fy; ++y)
                for (int x = 0; x < fx; ++x)
                    o.values[static_cast<std::size_t>(y) * fx + x] =
                        noise::hash01(x, y, 0, seed + static_cast<std::uint32_t>(k) * 1013u);
            total_ += weight;
            octaves_.push_back(std::move(o));
            weight *= 0.5f;
            fx *= 2;
            fy *= 2;
        }
    }

    // u, v in 0..1.
    [[nodiscard]] float at(float u, float v) const {
        float sum = 0.0f;
        for (const Octave& o : octaves_) {
            const float x = u * static_cast<float>(o.px), y = v * static_cast<float>(o.py);
            // u, v in 0..1 keep the cell inside the lattice (so truncation is the floor, and cheaper
            // than std::floor on a baseline x86-64 build); the clamp only guards the far edge.
            const int x0 = std::clamp(static_cast<int>(x), 0, o.px - 1), y0 = std::clamp(static_cast<int>(y), 0, o.py - 1);
            const float fx = static_cast<float>(x0), fy = static_cast<float>(y0);
            const int x1 = x0 + 1 == o.px ? 0 : x0 + 1, y1 = y0 + 1 == o.py ? 0 : y0 + 1;
            const float tx = fade(x - fx), ty = fade(y - fy);
            const float* row0 = &o.values[static_cast<std::size_t>(y0) * o.px];
            const float* row1 = &o.values[static_cast<std::size_t>(y1) * o.px];
            sum += o.weight * glm::mix(glm::mix(row0[x0], row0[x1], tx), glm::mix(row1[x0], row1[x1], tx), ty);
        }
        return sum / total_;
    }

private:
    static constexpr int kMaxPeriod = 4096;
    static float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
    struct Octave {
        int px = 1, py = 1;
        float weight = 1.0f;
        std::vector<float> values;
    };
    std::vector<Octave> octaves_;
    float total_ = 0.0f;
};

} // namespace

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

    // Blotches: the broad variation of thick and thin dirt. Streaks: many cells across, few down,
    // so the noise runs in vertical bands. Colour shift: a slower pattern moves the tint between
    // light and dark.
    const TiledFbm blotch_noise(blotch, blotch, style.octaves, seed);
    const TiledFbm streak_noise(blotch * 16, std::max(1, blotch / 2), 3, seed ^ 0x5bd1e995u);
    const TiledFbm hue_noise(std::max(1, blotch / 2), std::max(1, blotch / 2), 2, seed ^ 0x1b873593u);

    for (int y = 0; y < image.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
        for (int x = 0; x < image.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
            const float blotches = blotch_noise.at(u, v);
            const float streak = streak_noise.at(u, v);
            const float hue = hue_noise.at(u, v);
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
                px[k] = static_cast<std::uint8_t>(std::clamp(colour[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = static_cast<std::uint8_t>(opacity * 255.0f + 0.5f);
        }
    }
    return image;
}

} // namespace engine::paint
