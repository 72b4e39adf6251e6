/*
 * Turns the collider's object-space sphere into the world-space one that its bounds are taken
 * from.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/object/Transform.h"

#include <algorithm>

namespace engine {

physics::Sphere SphereCollider::world_sphere() const {
    const glm::mat4& m = transform().local_to_world();
    float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    // A negative radius counts as its size, keeping the result >= 0.
    return physics::Sphere{glm::vec3(m * glm::vec4(center, 1.0f)), std::abs(radius) * scale};
}

} // namespace engine
