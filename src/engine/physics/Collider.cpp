#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // A collider deleted without on_disable (its world torn down around it) must not stay
    // listed; nothing is told, as its object is half gone by now.
    if (physics_) {
        physics_->forget(*this);
    }
}

Rigidbody* Collider::attached_rigidbody() const { return game_object().get_component_in_parent<Rigidbody>(); }

void Collider::on_enable() {
    if (PhysicsWorld::has_current()) {
        PhysicsWorld::current().add(*this);
    }
}

void Collider::on_disable() {
    if (physics_) {
        physics_->remove(*this);
    }
}

} // namespace engine
