#pragma once
// Lighting: the light on a lit mesh, on the CPU, as the renderer's mesh shader computes it
// (GlesRenderer, kMeshFragment): hemisphere ambient by the normal's height, one directional light,
// and on clean paint a Blinn-Phong highlight with a rim of sky light. For tools and tests that
// judge how a surface looks in a scene's light; change the two together.
//
// Colours are as the screen shows them (the renderer writes its results unconverted), 0..1.

#include "engine/render/Environment.h"

#include <glm/glm.hpp>

namespace engine::render {

struct SurfacePoint {
    glm::vec3 albedo{1.0f};            // the paint, or the paint mixed with grime where dirty
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, world space
    glm::vec3 to_eye{0.0f, 0.0f, 1.0f};  // unit, from the point towards the camera
    float gloss = 0.0f;
    float shininess = 48.0f;
    float clean = 1.0f;                // 1 - the grime's cover: the highlight shows on clean paint only
};

// The lit colour of the point (before the material's tint and emission, and without fog).
[[nodiscard]] glm::vec3 lit_color(const SurfacePoint& point, const Environment& environment);

// How different two screen colours look: the distance of their CIELAB forms (CIE 1976 delta E,
// D65 white); about 2 is barely seen, 10 is clear, 25 and more is a different colour.
[[nodiscard]] float color_difference(const glm::vec3& a, const glm::vec3& b);

} // namespace engine::render
