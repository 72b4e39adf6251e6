#pragma once
// World: owns every game object of the running engine and drives the component lifecycle.
//
// The frame loop calls the phases in order (run_start, run_update, run_fixed_update as the fixed
// steps come, run_late_update) and flush_destroyed() at the end of the frame. Lists are walked by
// index and re-read their length, so components may be added or destroyed from any callback:
// additions are ticked from the next frame on, destructions happen in flush_destroyed().
//
// Batches: while a batch is open (a scene being built, a template being instantiated), awake and
// on_enable of new components wait until the batch closes, so that every object of the batch
// exists before the first awake runs.

#include "engine/object/GameObject.h"
#include "engine/util/Event.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class World {
public:
    // Scene id of the objects that survive scene loads.
    static constexpr int kPersistentScene = -1;

    World();
    ~World();

    // The world of the running engine (the last one made that still lives).
    [[nodiscard]] static World& current();
    [[nodiscard]] static bool has_current();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* create_object(std::string name, GameObject* parent,
                              std::unique_ptr<Transform> (*make_transform)(GameObject&) = nullptr);
    void destroy(GameObject* object);
    void destroy(Component* component);
    void dont_destroy_on_load(GameObject* object);

    // [SECTION] frame phases
    void run_start();
    void run_update();
    void run_fixed_update();
    void run_late_update();
    // Destroys what was asked for during the frame (repeats while on_destroy asks for more).
    void flush_destroyed();
    // Destroys every root object of the scene at once (the scene switch, at the end of a frame).
    void destroy_scene(int scene_id);
    // Tells every live component that the application quits.
    void application_quit();
    // Destroys everything, persistent objects included.
    void clear();

    void begin_batch();
    void end_batch();

    // [SECTION] queries
    [[nodiscard]] int active_scene() const { return active_scene_; }
    void set_active_scene(int scene_id) { active_scene_ = scene_id; }

    // The first component of type T (or implementing T) in creation order; objects inactive in
    // the hierarchy are skipped unless asked for. Served by the type's list when one is kept
    // (see for_each_of_type), otherwise by a walk over every component.
    template <class T>
    [[nodiscard]] T* find_object_of_type(bool include_inactive = false) const {
        T* found = nullptr;
        visit_of_type<T>([&](T& t) {
            found = &t;
            return false;
        }, include_inactive, false);
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        visit_of_type<T>([&](T& t) {
            out.push_back(&t);
            return true;
        }, include_inactive, false);
        return out;
    }
    // Calls f(T&) for every live component of type T (or implementing T) in creation order,
    // skipping objects inactive in the hierarchy unless asked for. The world keeps a list of the
    // type's components from the first call on (one dynamic_cast per component then, and one per
    // component added later), so the frame's queries walk only the components of that type:
    // use it for what is looked up every frame (cameras, renderers). Components added by f are
    // visited in the same walk.
    template <class T, class F>
    void for_each_of_type(F&& f, bool include_inactive = false) const {
        visit_of_type<T>([&](T& t) {
            f(t);
            return true;
        }, include_inactive, true);
    }
    // The first active object with this name, in creation order.
    [[nodiscard]] GameObject* find(std::string_view name) const;
    // The first root object with this name (active or not).
    [[nodiscard]] GameObject* find_root(std::string_view name) const;
    // Root objects in sibling order (dead ones may stand in it until the end of the frame).
    [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
    [[nodiscard]] std::size_t object_count() const;
    [[nodiscard]] std::size_t component_count() const;

    // Raised for every game object just before it is deleted (after its components' on_destroy).
    Event<const GameObject&> object_destroyed;

private:
    friend class GameObject;
    friend class Component;

    // [SECTION] per-type lists
    struct TypedEntry {
        Component* component; // null once it is gone
        void* typed;          // the same component as a T*
    };
    struct TypeList {
        void* (*cast)(Component*) = nullptr;
        std::vector<TypedEntry> entries; // creation order
        std::size_t dead = 0;
    };
    // One slot a C++ type, numbered as types are first asked for.
    static std::size_t next_type_slot();
    template <class T>
    static std::size_t type_slot() {
        static const std::size_t slot = next_type_slot();
        return slot;
    }
    TypeList& type_list(std::size_t slot, void* (*cast)(Component*)) const;
    // Walks the components of type T; f returns false to stop. `keep` makes the type's list when
    // there is none yet.
    template <class T, class F>
    void visit_of_type(F&& f, bool include_inactive, bool keep) const {
        auto wanted = [include_inactive](const Component* c) {
            return c && !c->destroy_requested() && (include_inactive || c->game_object().active_in_hierarchy());
        };
        const std::size_t slot = type_slot<T>();
        const TypeList* list = slot < type_lists_.size() ? type_lists_[slot].get() : nullptr;
        if (!list && keep) {
            list = &type_list(slot, [](Component* c) -> void* { return dynamic_cast<T*>(c); });
        }
        if (list) {
            // Index walk: f may add components of the type, which are appended.
            for (std::size_t i = 0; i < list->entries.size(); ++i) {
                const TypedEntry e = list->entries[i];
                if (wanted(e.component) && !f(*static_cast<T*>(e.typed))) return;
            }
            return;
        }
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!wanted(c)) continue;
            if (auto* t = dynamic_cast<T*>(c)) {
                if (!f(*t)) return;
            }
        }
    }
    void add_to_type_lists(Component& c);
    void remove_from_type_lists(Component& c);

    void attach_component(GameObject& go, std::unique_ptr<Component> component);
    void set_active(GameObject& go, bool active);
    void set_enabled(Component& c, bool enabled);
    void refresh_active(GameObject& go, bool parent_active);
    void activate_component(Component& c);
    void reparented(GameObject& go);
    void set_scene_recursive(GameObject& go, int scene_id);
    void mark_destroy_requested(GameObject& go);
    void destroy_now(GameObject& go);
    void destroy_component_now(Component& c);
    void unlist(Component& c);
    void compact();
    int root_index(const GameObject& go) const;
    void set_root_index(GameObject& go, int index);

    template <class F>
    void invoke(Component& c, const char* what, F&& f);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    mutable std::vector<std::unique_ptr<TypeList>> type_lists_; // by type slot; null: not kept
    std::size_t dead_components_ = 0;
    std::size_t dead_objects_ = 0;
    std::vector<std::unique_ptr<Component>> graveyard_;
    std::vector<Component*> start_queue_;
    std::vector<GameObject*> destroy_queue_;
    std::vector<Component*> destroy_component_queue_;
    std::vector<Ref<Component>> batch_pending_;
    int batch_depth_ = 0;
    int active_scene_ = 0;
    World* previous_ = nullptr;
};

// RAII batch: awake/on_enable of the components made while it lives run when it ends.
class WorldBatch {
public:
    explicit WorldBatch(World& world) : world_(world) { world_.begin_batch(); }
    ~WorldBatch() { world_.end_batch(); }
    WorldBatch(const WorldBatch&) = delete;
    WorldBatch& operator=(const WorldBatch&) = delete;

private:
    World& world_;
};

} // namespace engine
