/*
 * Connects a game object to the world that owns it. Instance methods pass activity, attachment and
 * root order to the stored world, while creation, lookup by name and destruction of an object go
 * through the current one. Parent links live in the transforms, which report changes back here for
 * the world to handle.
 */
#include "engine/object/GameObject.h"

#include "engine/object/World.h"

namespace engine {

// The transform receives this object before construction has finished; its constructor only stores
// the address.
GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the transform.
    components_.clear();
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    return World::current().create_object(std::move(name), parent);
}

GameObject* GameObject::make(std::string name, GameObject* parent,
                             std::unique_ptr<Transform> (*make_transform)(GameObject&)) {
    return World::current().create_object(std::move(name), parent, make_transform);
}

void GameObject::set_active(bool active) { world_->set_active(*this, active); }

GameObject* GameObject::parent() const {
    Transform* p = transform_->parent();
    return p ? &p->game_object() : nullptr;
}

int GameObject::scene_id() const { return scene_id_; }

bool GameObject::persistent() const { return scene_id_ == World::kPersistentScene; }

void GameObject::attach(std::unique_ptr<Component> component) { world_->attach_component(*this, std::move(component)); }

void GameObject::on_parent_changed() { world_->reparented(*this); }

int GameObject::root_index() const { return world_->root_index(*this); }

void GameObject::set_root_index(int index) { world_->set_root_index(*this, index); }

GameObject* GameObject::find(std::string_view name) { return World::current().find(name); }

// Does nothing for null or when no world is current.
void destroy(GameObject* object) {
    if (object && World::has_current()) {
        World::current().destroy(object);
    }
}

// Unlike an object, a component is destroyed through its own object's world, so it must already be
// attached.
void destroy(Component* component) {
    if (component) {
        component->destroy_self();
    }
}

void dont_destroy_on_load(GameObject* object) {
    if (object) {
        World::current().dont_destroy_on_load(object);
    }
}

} // namespace engine
