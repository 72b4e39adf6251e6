#pragma once
// VisibleSet: the CPU half of drawing a scene, shared by every renderer: the camera's matrices,
// the draw items inside its view (opaque ones front to back, so the depth test rejects hidden
// pixels early; transparent ones back to front, so they blend right) and the particle systems
// with live particles in view. Rebuilt for every draw_scene call.

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace engine::render {

class VisibleSet {
public:
    // aspect: of the target being drawn (the camera's own when drawing to the screen).
    void build(const Camera& camera, float aspect, const DrawList& list);

    [[nodiscard]] const std::vector<const DrawItem*>& opaque() const { return opaque_; }
    [[nodiscard]] const std::vector<const DrawItem*>& transparent() const { return transparent_; }
    [[nodiscard]] const std::vector<const ParticleSystem*>& particles() const { return particles_; }
    [[nodiscard]] int culled() const { return culled_; }

    glm::mat4 view{1.0f}, projection{1.0f}, view_projection{1.0f};
    glm::vec3 camera_position{0.0f}, camera_forward{0, 0, 1}, camera_right{1, 0, 0}, camera_up{0, 1, 0};

private:
    struct Keyed {
        const DrawItem* item;
        float depth;
    };
    std::vector<Keyed> opaque_keyed_, transparent_keyed_;
    std::vector<const DrawItem*> opaque_, transparent_;
    std::vector<const ParticleSystem*> particles_;
    int culled_ = 0;
};

} // namespace engine::render
