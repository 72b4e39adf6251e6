#pragma once
// BoxCollider: a box of `size` (full edge lengths, object space) around `center`. In the world
// it is an oriented box that turns and scales with the object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    [[nodiscard]] ColliderShape shape() const override { return ColliderShape::Box; }
    [[nodiscard]] physics::Aabb world_bounds() const override { return physics::bounds(world_box()); }
    // The box as placed in the world right now. Under a parent that skews (a non-uniform scale
    // above a rotation) it is the nearest box without the skew.
    [[nodiscard]] physics::Obb world_box() const;
};

} // namespace engine
