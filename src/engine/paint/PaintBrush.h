#pragma once
// PaintBrush: the round cleaning stamp of the water jet. A stamp lowers the dirt of every texel
// within `radius` (world units) of the hit point whose normal faces the jet, by `strength` of full
// dirt at the centre and less towards the rim:
//
//   q = squared distance / squared radius (0 at the centre, 1 on the rim)
//   falloff(q) = 1 while q <= hardness^2, then a smoothstep down to 0 at q = 1
//   removed dirt = round(strength * falloff(q) * 255), never below 0
//
// The strength is per stamp: a jet held still stamps once a frame, a moving one once every
// `spacing` of the radius along its path (JetPainter), so the game sets it for its frame rate.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::paint {

struct PaintBrush {
    float radius = 0.15f;   // world units
    float strength = 0.35f; // 0..1, share of full dirt removed at the centre by one stamp
    float hardness = 0.5f;  // 0..1, share of the radius painted at full strength

    // Falloff for q = squared distance / squared radius, 1 at the centre, 0 at and past the rim.
    [[nodiscard]] float falloff(float q) const {
        const float h = std::clamp(hardness, 0.0f, 1.0f);
        const float h2 = h * h;
        if (q <= h2) return 1.0f;
        if (q >= 1.0f) return 0.0f;
        const float x = (1.0f - q) / (1.0f - h2);
        return x * x * (3.0f - 2.0f * x);
    }

    // Dirt removed (0..255) from a texel at q.
    [[nodiscard]] std::uint8_t erase_amount(float q) const {
        const float s = std::clamp(strength, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::lround(s * falloff(q) * 255.0f));
    }
};

} // namespace engine::paint
