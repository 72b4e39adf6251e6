#pragma once
// GameObject: a named node of a scene, with a transform, child objects and components.
//
// Objects are made with GameObject::create() (in the active scene of the running engine) and
// owned by the engine's World; destroy() takes effect at the end of the frame, and from then on
// every Ref to the object or its components reads empty. Objects belong to the scene that was
// active when their root was made, unless dont_destroy_on_load() moved their root to the
// persistent set that survives scene loads.

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class World;

class GameObject final : public Object {
public:
    // Makes an object in the active scene of the running engine, optionally under a parent.
    static GameObject* create(std::string name = "GameObject", GameObject* parent = nullptr);
    // The same with a transform of a derived kind (the UI's rect transform).
    template <class TransformT>
    static GameObject* create_with(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    [[nodiscard]] int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    [[nodiscard]] bool active_self() const { return active_self_; }
    [[nodiscard]] bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    [[nodiscard]] Transform& transform() const { return *transform_; }
    template <class TransformT>
    [[nodiscard]] TransformT* transform_as() const { return dynamic_cast<TransformT*>(transform_.get()); }
    [[nodiscard]] GameObject* parent() const;
    [[nodiscard]] int scene_id() const;
    [[nodiscard]] bool persistent() const;

    // [SECTION] components
    template <class T, class... Args>
    T* add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "add_component<T>: T must derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    // The first component that is (or derives from, or implements) T; nullptr when none.
    template <class T>
    [[nodiscard]] T* get_component() const {
        for (auto& c : components_) {
            if (!c->destroy_requested()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (!c->destroy_requested()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    [[nodiscard]] T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) {
            return nullptr;
        }
        if (T* t = get_component<T>()) {
            return t;
        }
        for (Transform* child : transform_->children()) {
            if (T* t = child->game_object().get_component_in_children<T>(include_inactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    template <class T>
    [[nodiscard]] T* get_component_in_parent() const {
        for (const GameObject* g = this; g; g = g->parent()) {
            if (T* t = g->get_component<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first active object with this name in the loaded scenes, or nullptr.
    static GameObject* find(std::string_view name);

private:
    friend class World;
    friend class Transform;
    friend class Component;

    GameObject(World& world, std::string name);
    void attach(std::unique_ptr<Component> component);
    void on_parent_changed();
    int root_index() const;
    void set_root_index(int index);
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) {
            return;
        }
        for (auto* t : get_components<T>()) {
            out.push_back(t);
        }
        for (Transform* child : transform_->children()) {
            child->game_object().collect_in_children<T>(out, include_inactive);
        }
    }
    static GameObject* make(std::string name, GameObject* parent, std::unique_ptr<Transform> (*make_transform)(GameObject&));

    World* world_;
    std::size_t world_index_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_id_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class TransformT>
GameObject* GameObject::create_with(std::string name, GameObject* parent) {
    return make(std::move(name), parent, [](GameObject& go) -> std::unique_ptr<Transform> {
        return std::make_unique<TransformT>(go);
    });
}

// Destroys an object (with its children and components) or a single component at the end of
// the frame. Null is ignored.
void destroy(GameObject* object);
void destroy(Component* component);
// Moves the object's root to the set that survives scene loads.
void dont_destroy_on_load(GameObject* object);

} // namespace engine
