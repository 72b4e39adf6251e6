#include "engine/physics/BoxCollider.h"

#include "engine/object/Transform.h"

namespace engine {

physics::Obb BoxCollider::world_box() const {
    const Transform& t = transform();
    const glm::mat4& m = t.local_to_world();
    glm::quat q = t.rotation();
    physics::Obb box;
    box.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        glm::vec3 unit(0.0f);
        unit[i] = 1.0f;
        box.axis[i] = q * unit;
        // The length of the matrix column is the world scale along this axis, parents included.
        box.half[i] = 0.5f * std::abs(size[i]) * glm::length(glm::vec3(m[i]));
    }
    return box;
}

} // namespace engine
