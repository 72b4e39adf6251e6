#pragma once
// SphereCollider: a sphere of `radius` (object space) around `center`. A sphere stays round
// under any scale: its world radius is the radius times the largest scale of the object.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    [[nodiscard]] ColliderShape shape() const override { return ColliderShape::Sphere; }
    [[nodiscard]] physics::Aabb world_bounds() const override { return physics::bounds(world_sphere()); }
    [[nodiscard]] physics::Sphere world_sphere() const;
};

} // namespace engine
