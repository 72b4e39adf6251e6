#pragma once
// Collider: a volume of an object, seen by the trigger pass and by ray casts.
//
// The concrete kinds are BoxCollider and SphereCollider. A collider takes part while it is
// enabled and its object is active in the hierarchy: it joins the physics world of the running
// engine in on_enable() and leaves it in on_disable(), sending the exits of its contacts then.
// Contacts are reported between two colliders when at least one of them is a trigger, they sit
// on different objects and they do not belong to the same Rigidbody. Two solid colliders pass
// through each other without a report: there are no collisions.
//
// The volume is described in the object's own space (centre, size or radius) and placed in the
// world with the object's full transform, scale and rotation included. The fields may be
// changed at any time; the next fixed step sees the new values.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Shapes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class PhysicsWorld;
class Rigidbody;
class TriggerListener;

enum class ColliderShape { Box, Sphere };

class Collider : public Component {
public:
    ~Collider() override;

    // Centre of the volume in the object's own space.
    glm::vec3 center{0.0f};
    // A trigger reports contacts with everything; a solid collider only with triggers.
    bool is_trigger = false;

    [[nodiscard]] virtual ColliderShape shape() const = 0;
    // Bounds of the volume in the world, as placed right now.
    [[nodiscard]] virtual physics::Aabb world_bounds() const = 0;
    // The nearest Rigidbody on this object or above it, or nullptr.
    [[nodiscard]] Rigidbody* attached_rigidbody() const;
    // True while the collider is listed in a physics world (enabled and active).
    [[nodiscard]] bool registered() const { return physics_ != nullptr; }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;

    // What the physics world remembers of the objects around the collider, so that a pass
    // does not search the hierarchy and the component lists again while nothing changed.
    struct ListenerCache {
        const GameObject* object = nullptr;
        std::vector<std::uint64_t> component_ids; // the object's components when last looked at
        std::vector<std::pair<Ref<Component>, TriggerListener*>> listeners;
    };

    PhysicsWorld* physics_ = nullptr;
    ListenerCache own_listeners_;
    ListenerCache body_listeners_;
    Ref<Rigidbody> body_;
    std::uint64_t body_transform_version_ = ~std::uint64_t(0);
    std::uint64_t body_epoch_ = ~std::uint64_t(0);
};

} // namespace engine
