/*
 * Keeps recipes in a map by name and runs them to build object trees. Both instantiate overloads
 * open a world batch, create the root, then let the builder fill it in.
 */
#include "engine/object/Template.h"

#include "engine/object/World.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so it is ready whenever it is called. The transparent comparator allows
// lookup by string_view without building a string.
std::map<std::string, TemplatePtr, std::less<>>& registry() {
    static std::map<std::string, TemplatePtr, std::less<>> r;
    return r;
}
} // namespace

GameObject* Template::instantiate(GameObject* parent) const {
    World& world = World::current();
    WorldBatch batch(world);
    GameObject* root = world.create_object(name_ + "(Clone)", parent);
    if (builder_) {
        builder_(*root);
    }
    return root;
}

GameObject* Template::instantiate(const glm::vec3& position, const glm::quat& rotation, GameObject* parent) const {
    World& world = World::current();
    WorldBatch batch(world);
    GameObject* root = world.create_object(name_ + "(Clone)", parent);
    if (builder_) {
        builder_(*root);
    }
    // Placement comes after the builder and overrides any position or rotation it gave the root.
    // Both values are in world space, even under a parent.
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    return root;
}

TemplatePtr Templates::add(std::string name, Template::Builder builder) {
    auto t = std::make_shared<const Template>(name, std::move(builder));
    // Replacing an entry leaves the old recipe alive for whoever still holds its pointer.
    registry()[std::move(name)] = t;
    return t;
}

TemplatePtr Templates::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void Templates::remove(std::string_view name) {
    auto it = registry().find(name);
    if (it != registry().end()) {
        registry().erase(it);
    }
}

void Templates::clear() { registry().clear(); }

} // namespace engine
