#pragma once
// Environment: the lighting, fog and sky a scene is drawn with. Plain data; a scenery sets it
// (fog colour, sky colours) and the renderer reads it once per draw_scene call.

#include <glm/glm.hpp>

namespace engine::render {

struct DirectionalLight {
    glm::vec3 direction{-0.35f, -0.8f, 0.45f}; // the way the light travels, world space
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
};

// Linear fog by distance from the camera: none before `start`, full colour from `end` on.
struct Fog {
    bool enabled = false;
    glm::vec3 color{0.75f, 0.85f, 0.95f};
    float start = 20.0f;
    float end = 80.0f;
};

// A vertical gradient behind everything, by the height of the view direction: `bottom` below the
// horizon, `horizon` at it, `top` straight up. `horizon_height` (-1..1, 0 = at the horizon) moves
// the middle colour; `softness` widens the band around it.
struct Sky {
    bool enabled = true;
    glm::vec3 top{0.33f, 0.62f, 0.95f};
    glm::vec3 horizon{0.80f, 0.90f, 0.98f};
    glm::vec3 bottom{0.55f, 0.62f, 0.70f};
    float horizon_height = 0.0f;
    float softness = 0.35f;
};

struct Environment {
    DirectionalLight light;
    glm::vec3 ambient{0.45f, 0.50f, 0.58f};        // from above
    glm::vec3 ground_ambient{0.30f, 0.28f, 0.26f}; // from below; normals blend between the two
    Fog fog;
    Sky sky;
};

} // namespace engine::render
