/*
 * Runs the life of game objects and their components: creation, activation, per-frame callbacks
 * and deferred destruction. A component is listed by attach_component(), gets awake and on_enable
 * through activate_component(), waits in start_queue_ for run_start(), and is ticked after that.
 * Destruction is first asked for, by marking and queueing, and then carried out by
 * flush_destroyed(). Gone components leave null holes and gone objects stay listed as dead until
 * compact(), so index walks in progress keep their positions.
 */
#include "engine/object/World.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <stdexcept>

namespace engine {

namespace {
World* current_world = nullptr;
}

// Worlds nest: making B while A is current stores A in previous_, and destroying B makes A current
// again.
World::World() : previous_(current_world) { current_world = this; }

World::~World() {
    // Comes before the pointer changes, so the callbacks run by clear() still get the same
    // World::current().
    clear();
    if (current_world == this) {
        current_world = previous_;
    }
}

World& World::current() {
    if (!current_world) {
        throw std::logic_error("No engine world exists. Create an engine::Engine (or engine::World) before making game objects.");
    }
    return *current_world;
}

bool World::has_current() { return current_world != nullptr; }

// Keeps one failing component from ending the whole walk. Callers set their flags (awoken_,
// started_, enable_called_) before coming here, so a callback that throws still counts as done and
// is not retried.
template <class F>
void World::invoke(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in ") + what + " of a component on '" + c.game_object().name() + "': " + e.what());
    } catch (...) {
        Log::error(std::string("Unknown exception in ") + what + " of a component on '" + c.game_object().name() + "'");
    }
}

// [SECTION] creation

GameObject* World::create_object(std::string name, GameObject* parent,
                                 std::unique_ptr<Transform> (*make_transform)(GameObject&)) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = object.get();
    if (make_transform) {
        go->transform_ = make_transform(*go);
    }
    go->world_index_ = objects_.size();
    objects_.push_back(std::move(object));
    // Every object starts as a root of the active scene, even one with a parent; reparented() is
    // the step that takes an object off roots_ and gives it its parent's scene.
    go->scene_id_ = active_scene_;
    roots_.push_back(go);
    if (parent) {
        go->transform_->set_parent(&parent->transform(), false);
    }
    return go;
}

// go.components_ takes ownership; components_ and the type lists only borrow the pointer. Listing
// comes before activation, so queries made from the component's own awake can already find it.
void World::attach_component(GameObject& go, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->game_object_ = &go;
    go.components_.push_back(std::move(component));
    c->world_index_ = components_.size();
    components_.push_back(c);
    add_to_type_lists(*c);
    if (go.active_in_hierarchy_) {
        activate_component(*c);
    }
}

// Brings a component as far as its state allows and may be called repeatedly: awoken_ limits awake
// to one run, enable_called_ pairs on_enable with a later on_disable, and started_ with
// start_queued_ prevents a second start. A component that is disabled from the beginning still
// gets awake, but neither on_enable nor a place in the start queue.
void World::activate_component(Component& c) {
    if (batch_depth_ > 0) {
        batch_pending_.emplace_back(&c);
        return;
    }
    if (c.destroy_requested() || !c.game_object_->active_in_hierarchy_) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        invoke(c, "awake", [&] { c.awake(); });
        // awake may have destroyed the component or switched its object off; on_enable must not
        // follow then.
        if (c.destroy_requested() || !c.game_object_->active_in_hierarchy_) {
            return;
        }
    }
    if (c.enabled_ && !c.enable_called_) {
        // Set before the call, so that a set_enabled(false) from inside on_enable sees the flag
        // and runs on_disable.
        c.enable_called_ = true;
        invoke(c, "on_enable", [&] { c.on_enable(); });
    }
    if (c.enabled_ && !c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        start_queue_.push_back(&c);
    }
}

void World::begin_batch() { ++batch_depth_; }

// Only the outermost close does the work: with two batches open, the first end_batch() takes
// batch_depth_ from 2 to 1 and returns. A close without an open is ignored.
void World::end_batch() {
    if (batch_depth_ == 0) {
        return;
    }
    if (--batch_depth_ > 0) {
        return;
    }
    // Moved out because a callback may open a batch of its own and append to batch_pending_ during
    // the walk. The depth is 0 here, so activate_component() acts instead of queueing again.
    auto pending = std::move(batch_pending_);
    batch_pending_.clear();
    for (auto& ref : pending) {
        if (Component* c = ref.get()) {
            activate_component(*c);
        }
    }
}

// [SECTION] activity

void World::set_active(GameObject& go, bool active) {
    if (go.active_self_ == active) {
        return;
    }
    go.active_self_ = active;
    GameObject* parent = go.parent();
    refresh_active(go, parent ? parent->active_in_hierarchy_ : true);
}

// Stops where the result does not change, since descendants depend on this object only through
// active_in_hierarchy_. Switching off a child of an inactive parent, for example, changes
// active_self_ and calls nothing.
void World::refresh_active(GameObject& go, bool parent_active) {
    bool now = parent_active && go.active_self_;
    if (now == go.active_in_hierarchy_) {
        return;
    }
    go.active_in_hierarchy_ = now;
    // Index walk: a callback may add components to this object.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (now) {
            activate_component(c);
        } else if (c.enable_called_) {
            c.enable_called_ = false;
            invoke(c, "on_disable", [&] { c.on_disable(); });
        }
    }
    auto children = go.transform_->children();
    for (Transform* child : children) {
        refresh_active(child->game_object(), go.active_in_hierarchy_);
    }
}

void World::set_enabled(Component& c, bool enabled) {
    // Stored even when the object is inactive; refresh_active() applies it once the object becomes
    // active.
    c.enabled_ = enabled;
    if (!c.game_object_->active_in_hierarchy_) {
        return;
    }
    if (enabled) {
        activate_component(c);
    } else if (c.enable_called_) {
        c.enable_called_ = false;
        invoke(c, "on_disable", [&] { c.on_disable(); });
    }
}

// Brings roots_, scene ids and activity in line with go's new parent. An object that becomes a
// root keeps its scene id and goes to the end of roots_. Moving an active object below an inactive
// one runs on_disable through its subtree.
void World::reparented(GameObject& go) {
    GameObject* parent = go.parent();
    auto it = std::find(roots_.begin(), roots_.end(), &go);
    if (parent) {
        if (it != roots_.end()) {
            roots_.erase(it);
        }
        set_scene_recursive(go, parent->scene_id_);
    } else if (it == roots_.end()) {
        roots_.push_back(&go);
    }
    refresh_active(go, parent ? parent->active_in_hierarchy_ : true);
}

void World::set_scene_recursive(GameObject& go, int scene_id) {
    go.scene_id_ = scene_id;
    for (Transform* child : go.transform_->children()) {
        set_scene_recursive(child->game_object(), scene_id);
    }
}

void World::dont_destroy_on_load(GameObject* object) {
    // The whole tree has to move: destroy_scene() looks at the scene id of the root and takes all
    // children along.
    GameObject& root = object->transform().root()->game_object();
    set_scene_recursive(root, kPersistentScene);
}

int World::root_index(const GameObject& go) const {
    auto it = std::find(roots_.begin(), roots_.end(), &go);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void World::set_root_index(GameObject& go, int index) {
    auto it = std::find(roots_.begin(), roots_.end(), &go);
    if (it == roots_.end()) {
        return;
    }
    // Erasing comes before clamping, so index is a position in the list without go: with roots A,
    // B, C, moving A to 2 or to 9 gives B, C, A.
    roots_.erase(it);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, &go);
}

// [SECTION] frame phases

void World::run_start() {
    // start may queue more components; the size is read again each time, so they are started in
    // this same pass.
    for (std::size_t i = 0; i < start_queue_.size(); ++i) {
        Component* c = start_queue_[i];
        if (!c) continue;
        // Cleared even when start is skipped below, so activate_component() can queue the
        // component again later.
        c->start_queued_ = false;
        if (c->destroy_requested() || c->started_ || !c->is_active_and_enabled()) {
            continue;
        }
        c->started_ = true;
        invoke(*c, "start", [&] { c->start(); });
    }
    start_queue_.clear();
}

// Components added by an update are appended and reached by this walk, but skipped because
// run_start() has not yet set started_.
void World::run_update() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && c->game_object_->active_in_hierarchy_ && !c->destroy_requested()) {
            invoke(*c, "update", [&] { c->update(); });
        }
    }
}

void World::run_fixed_update() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && c->game_object_->active_in_hierarchy_ && !c->destroy_requested()) {
            invoke(*c, "fixed_update", [&] { c->fixed_update(); });
        }
    }
}

void World::run_late_update() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && c->game_object_->active_in_hierarchy_ && !c->destroy_requested()) {
            invoke(*c, "late_update", [&] { c->late_update(); });
        }
    }
}

// Tests awoken_ rather than started_ or enabled_, so disabled components hear of it too once their
// awake has run.
void World::application_quit() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroy_requested()) {
            invoke(*c, "on_application_quit", [&] { c->on_application_quit(); });
        }
    }
}

// [SECTION] destruction

void World::destroy(GameObject* object) {
    if (!object || object->destroy_requested_ || !object->alive()) {
        return;
    }
    // Marks the whole subtree now, so queries and frame phases pass over it at once, while its
    // callbacks wait for flush_destroyed(). A later request for a child of it is ignored.
    mark_destroy_requested(*object);
    destroy_queue_.push_back(object);
}

void World::mark_destroy_requested(GameObject& go) {
    go.destroy_requested_ = true;
    for (auto& c : go.components_) {
        c->destroy_requested_ = true;
    }
    for (Transform* child : go.transform_->children()) {
        mark_destroy_requested(child->game_object());
    }
}

void World::destroy(Component* component) {
    if (!component || component->destroy_requested_ || !component->alive()) {
        return;
    }
    component->destroy_requested_ = true;
    destroy_component_queue_.push_back(component);
}

void World::flush_destroyed() {
    // on_destroy may ask for more destruction: repeat until nothing is left (bounded, in case a
    // component keeps making and destroying objects from its on_destroy).
    for (int round = 0; round < 64 && (!destroy_queue_.empty() || !destroy_component_queue_.empty()); ++round) {
        // Moved out so that requests made by the callbacks below fill a fresh queue for the next
        // round instead of growing the one being walked.
        auto components = std::move(destroy_component_queue_);
        destroy_component_queue_.clear();
        for (Component* c : components) {
            // A component whose object is going too is handled with the object.
            if (c->alive() && !c->game_object_->destroy_requested_) {
                destroy_component_now(*c);
            }
        }
        auto objects = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (GameObject* go : objects) {
            // An object can have died with an ancestor earlier in this walk; it stays allocated
            // until compact(), so alive() can still be read.
            if (go->alive()) {
                destroy_now(*go);
            }
        }
    }
    compact();
}

// Closes the gaps, which moves entries, so it must not run during a walk over these lists.
// world_index_ is renumbered after a move because unlist() finds a component by it.
void World::compact() {
    if (dead_objects_ > 0) {
        // roots_ goes first, because its test reads objects that the next erase deletes.
        std::erase_if(roots_, [](GameObject* go) { return !go->alive(); });
        // Deleting an object deletes its components; they were unlisted when they died.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            objects_[i]->world_index_ = i;
        }
        dead_objects_ = 0;
    }
    for (auto& list : type_lists_) {
        // Waits until the holes are worth a pass: more than 16, and more than a quarter of the
        // list. With 17 holes, a list of 67 entries is compacted (68 > 67) and one of 68 is not.
        if (list && list->dead > 16 && list->dead * 4 > list->entries.size()) {
            std::erase_if(list->entries, [](const TypedEntry& e) { return e.component == nullptr; });
            list->dead = 0;
        }
    }
    if (dead_components_ > 64 && dead_components_ * 4 > components_.size()) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) {
            components_[i]->world_index_ = i;
        }
        dead_components_ = 0;
    }
    graveyard_.clear();
}

// on_disable runs only if on_enable did, and on_destroy only if awake did, so a component that was
// never activated goes without a callback.
void World::destroy_component_now(Component& c) {
    if (c.enable_called_) {
        c.enable_called_ = false;
        invoke(c, "on_disable", [&] { c.on_disable(); });
    }
    if (c.awoken_) {
        invoke(c, "on_destroy", [&] { c.on_destroy(); });
    }
    c.mark_dead();
    unlist(c);
    auto& own = c.game_object_->components_;
    for (auto cit = own.begin(); cit != own.end(); ++cit) {
        if (cit->get() == &c) {
            // Deleted at the end of the flush: a caller up the stack may still hold it.
            graveyard_.push_back(std::move(*cit));
            own.erase(cit);
            break;
        }
    }
}

// Destroys a subtree bottom up: children, last to first, before the object's own components. It
// marks again because destroy_scene() and clear() come here without a request.
void World::destroy_now(GameObject& go) {
    mark_destroy_requested(go);
    auto children = go.transform_->children();
    for (auto rit = children.rbegin(); rit != children.rend(); ++rit) {
        destroy_now((*rit)->game_object());
    }
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.enable_called_) {
            c.enable_called_ = false;
            invoke(c, "on_disable", [&] { c.on_disable(); });
        }
    }
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.awoken_) {
            invoke(c, "on_destroy", [&] { c.on_destroy(); });
        }
    }
    // Waits for both passes above, so during on_destroy the sibling components are still listed
    // and not yet marked dead.
    for (auto& c : go.components_) {
        c->mark_dead();
        unlist(*c);
    }
    // Raised while the object is still alive and attached, so a listener can still follow its
    // parent.
    object_destroyed.emit(go);
    // Detach from the parent; a dead root stays listed (and the object stays allocated) until
    // compact() at the end of the flush, so pointers held up the stack stay valid meanwhile.
    if (Transform* parent = go.transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go.transform_.get()), siblings.end());
        go.transform_->parent_ = nullptr;
    }
    go.mark_dead();
    ++dead_objects_;
}

void World::unlist(Component& c) {
    // The slot is blanked, not erased: erasing would shift later components under a running walk
    // and put their world_index_ out of step.
    if (c.world_index_ < components_.size() && components_[c.world_index_] == &c) {
        components_[c.world_index_] = nullptr;
        ++dead_components_;
    }
    remove_from_type_lists(c);
    // A component enabled in the frame its scene goes waits for a start it will never get: it
    // leaves the queue too (emptied in place, the queue may be walked right now).
    if (c.start_queued_) {
        std::replace(start_queue_.begin(), start_queue_.end(), &c, static_cast<Component*>(nullptr));
        c.start_queued_ = false;
    }
}

void World::destroy_scene(int scene_id) {
    // A copy, because callbacks may add or reorder roots while the loop runs.
    auto roots = roots_;
    for (GameObject* go : roots) {
        if (go->alive() && go->scene_id_ == scene_id) {
            destroy_now(*go);
        }
    }
    flush_destroyed();
    compact();
}

void World::clear() {
    auto roots = roots_;
    for (auto rit = roots.rbegin(); rit != roots.rend(); ++rit) {
        if ((*rit)->alive()) {
            destroy_now(**rit);
        }
    }
    destroy_queue_.clear();
    destroy_component_queue_.clear();
    graveyard_.clear();
    objects_.clear();
    roots_.clear();
    components_.clear();
    // Only the entries go; each list keeps its cast, so add_to_type_lists() goes on serving it.
    for (auto& list : type_lists_) {
        if (list) {
            list->entries.clear();
            list->dead = 0;
        }
    }
    start_queue_.clear();
    dead_components_ = 0;
}

// [SECTION] per-type lists

std::size_t World::next_type_slot() {
    // Shared by all worlds, so a type has the same slot number in each of them.
    static std::size_t next = 0;
    return next++;
}

World::TypeList& World::type_list(std::size_t slot, void* (*cast)(Component*)) const {
    if (slot >= type_lists_.size()) type_lists_.resize(slot + 1);
    auto& list = type_lists_[slot];
    if (!list) {
        list = std::make_unique<TypeList>();
        list->cast = cast;
        // Records in the component which lists hold it: slot 3 gives the value 8. From slot 64 on
        // no bit is left, and shifting that far would be undefined.
        const std::uint64_t bit = slot < 64 ? std::uint64_t{1} << slot : 0;
        for (Component* c : components_) {
            if (!c) continue;
            if (void* t = cast(c)) {
                // Both pointers are stored because t can differ from c when T is not the first
                // base class.
                list->entries.push_back({c, t});
                c->type_lists_ |= bit;
            }
        }
    }
    return *list;
}

void World::add_to_type_lists(Component& c) {
    for (std::size_t slot = 0; slot < type_lists_.size(); ++slot) {
        TypeList* list = type_lists_[slot].get();
        if (!list) continue;
        if (void* t = list->cast(&c)) {
            list->entries.push_back({&c, t});
            if (slot < 64) c.type_lists_ |= std::uint64_t{1} << slot;
        }
    }
}

void World::remove_from_type_lists(Component& c) {
    for (std::size_t slot = 0; slot < type_lists_.size(); ++slot) {
        TypeList* list = type_lists_[slot].get();
        // Slots past 64 have no bit: their lists are searched for every component that goes.
        if (!list || (slot < 64 && !(c.type_lists_ & (std::uint64_t{1} << slot)))) continue;
        // Most often the newest entries go first (a scene's objects in reverse), so search from the back.
        for (auto it = list->entries.rbegin(); it != list->entries.rend(); ++it) {
            if (it->component == &c) {
                // Blanked, not erased, as visit_of_type() may be walking this list by index.
                it->component = nullptr;
                ++list->dead;
                break;
            }
        }
    }
    c.type_lists_ = 0;
}

// [SECTION] queries

GameObject* World::find(std::string_view name) const {
    for (auto& o : objects_) {
        if (o->alive() && o->active_in_hierarchy_ && !o->destroy_requested_ && o->name_ == name) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* World::find_root(std::string_view name) const {
    // Follows roots_ order, which set_root_index() can change, not creation order.
    for (GameObject* go : roots_) {
        if (go->alive() && !go->destroy_requested_ && go->name_ == name) {
            return go;
        }
    }
    return nullptr;
}

std::size_t World::component_count() const { return components_.size() - dead_components_; }

std::size_t World::object_count() const { return objects_.size() - dead_objects_; }

} // namespace engine
