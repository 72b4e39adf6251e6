/*
 * Keeps the list of enabled colliders, works out which of them touch, tells their listeners and
 * answers ray casts against the same list. A step copies the colliders into proxies, sorts these
 * along one axis, collects the touching pairs in found_ and merges them with contacts_, the pairs
 * of the step before. The differences between the two lists become exit, enter and stay calls.
 * Those calls run last, because a handler may disable or destroy colliders and so change
 * colliders_ and contacts_ on the way.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// [SECTION] index
//   lifetime and registration
//   the pass: placing, sorting, sweeping, comparing, telling
//   ray casts

namespace {
// The constructor saves the old value in previous_ before it takes this place, so worlds made one
// inside the other unwind in reverse order.
PhysicsWorld* current_physics = nullptr;

// `kind` is an EventKind cast to int, so the cases must follow the order of that enum: Enter 0,
// Stay 1, Exit 2.
const char* event_name(int kind) {
    switch (kind) {
    case 0: return "on_trigger_enter";
    case 1: return "on_trigger_stay";
    default: return "on_trigger_exit";
    }
}
} // namespace

// A snapshot of one collider for the length of a pass, so that sorting and sweeping need not go
// back to the transforms for every pair. Only the box or the sphere is written, as `shape` says;
// the other may be left from an earlier pass and must not be read.
struct PhysicsWorld::Proxy {
    Collider* collider;
    const GameObject* object;
    const Rigidbody* body;
    std::uint64_t id;
    ColliderShape shape;
    bool trigger;
    bool gone; // destroy() asked for: takes no part
    physics::Aabb bounds;
    physics::Obb box;
    physics::Sphere sphere;
};

// [SECTION] lifetime and registration

PhysicsWorld::PhysicsWorld() : previous_(current_physics) { current_physics = this; }

PhysicsWorld::~PhysicsWorld() {
    // Colliders may outlive the world. With the back pointer cleared, their on_disable() and
    // destructor no longer call into it. No exits are sent.
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
    }
    colliders_.clear();
    contacts_.clear();
    // A world that is not the current one leaves the pointer alone, so a newer world stays in
    // place.
    if (current_physics == this) {
        current_physics = previous_;
    }
}

PhysicsWorld& PhysicsWorld::current() {
    if (!current_physics) {
        throw std::logic_error("No physics world exists. Create an engine::Engine (or engine::PhysicsWorld) first.");
    }
    return *current_physics;
}

bool PhysicsWorld::has_current() { return current_physics != nullptr; }

void PhysicsWorld::add(Collider& collider) {
    // A collider that is listed already, here or in another world, stays where it is and can't get
    // into the list twice.
    if (collider.physics_) {
        return;
    }
    collider.physics_ = this;
    colliders_.push_back(&collider);
}

// The silent form of remove(): the contacts go without an exit. Erasing keeps the order of the
// rest, so contacts_ stays sorted for find_contact().
void PhysicsWorld::forget(Collider& collider) {
    std::erase(colliders_, &collider);
    std::erase_if(contacts_, [&](const Contact& c) { return c.a == &collider || c.b == &collider; });
    collider.physics_ = nullptr;
}

void PhysicsWorld::remove(Collider& collider) {
    // Unlisted before the exits go out, so handlers find registered() false and a nested
    // on_disable() of this collider does nothing.
    std::erase(colliders_, &collider);
    collider.physics_ = nullptr;
    // Take its contacts out before telling anyone: an exit handler may disable more colliders,
    // which changes the list again.
    std::vector<Parting> partings;
    std::erase_if(contacts_, [&](const Contact& c) {
        if (c.a != &collider && c.b != &collider) {
            return false;
        }
        partings.push_back(Parting{c.a, c.b, c.told_a, c.told_b});
        return true;
    });
    for (const Parting& p : partings) {
        tell_parting(p);
    }
}

// [SECTION] the pass

void PhysicsWorld::step() {
    // Each stage feeds the next: the sort reads the bounds placed here, and the sweep relies on
    // the sorted order.
    place_colliders();
    sort_along_axis();
    find_overlaps();

    // Compare with the last pass. Both lists are sorted by id pair.
    std::vector<Parting> partings;
    // Ids, not pointers or indices into contacts_, because a handler may erase contacts and shift
    // the others.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touches;
    auto before = [](const Contact& x, const Contact& y) {
        return x.a_id < y.a_id || (x.a_id == y.a_id && x.b_id < y.b_id);
    };
    // A merge in which the smaller id pair moves on. With old pairs (1,2), (3,5) and new pairs
    // (1,2), (2,4), the pair (1,2) is kept, (2,4) is fresh and (3,5) is lost.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && before(contacts_[i], found_[j]))) {
            const Contact& lost = contacts_[i++];
            partings.push_back(Parting{lost.a, lost.b, lost.told_a, lost.told_b});
        } else if (i == contacts_.size() || before(found_[j], contacts_[i])) {
            const Contact& fresh = found_[j++];
            touches.emplace_back(fresh.a_id, fresh.b_id);
        } else {
            // Found contacts start with both flags false. Without this copy a kept pair would be
            // told enter again in every pass.
            Contact& kept = found_[j++];
            kept.told_a = contacts_[i].told_a;
            kept.told_b = contacts_[i].told_b;
            ++i;
            touches.emplace_back(kept.a_id, kept.b_id);
        }
    }
    // The new list must be in place before the first call: tell_touch() looks its pairs up there,
    // and a remove() from a handler has to erase from it.
    contacts_.swap(found_);
    found_.clear();
    stats_.contacts = contacts_.size();

    // Tell: exits first, then enters and stays, each in id order. Anything may change from here
    // on, so every call re-checks what it relies on.
    for (const Parting& p : partings) {
        tell_parting(p);
    }
    for (const auto& [a_id, b_id] : touches) {
        tell_touch(a_id, b_id);
    }
}

void PhysicsWorld::place_colliders() {
    const bool bodies = Rigidbody::live_count() > 0;
    // Old entries survive the resize, so each field that the pass reads has to be written again
    // below.
    proxies_.resize(colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        Proxy& p = proxies_[i];
        p.collider = c;
        p.object = &c->game_object();
        p.body = bodies ? body_of(*c) : nullptr;
        p.id = c->instance_id();
        p.shape = c->shape();
        p.trigger = c->is_trigger;
        p.gone = c->destroy_requested();
        // The casts rest on shape(): Box must mean a BoxCollider, and any other value a
        // SphereCollider.
        if (p.shape == ColliderShape::Box) {
            p.box = static_cast<const BoxCollider*>(c)->world_box();
            p.bounds = physics::bounds(p.box);
        } else {
            p.sphere = static_cast<const SphereCollider*>(c)->world_sphere();
            p.bounds = physics::bounds(p.sphere);
        }
    }
    stats_.colliders = colliders_.size();
}

void PhysicsWorld::sort_along_axis() {
    const std::size_t n = proxies_.size();
    // Fewer than two proxies make no pair; axis_ and the reported sweep axis keep their last
    // values.
    if (n < 2) {
        return;
    }
    // Sweep along the axis with the widest spread of centres; keep the current one unless
    // another is clearly wider, so that the kept order stays useful.
    glm::dvec3 sum(0.0);
    // Doubles, because the variance is a small difference of large numbers when the colliders lie
    // far from the origin.
    glm::dvec3 sum_sq(0.0);
    for (const Proxy& p : proxies_) {
        glm::dvec3 c = glm::dvec3(p.bounds.min + p.bounds.max) * 0.5;
        sum += c;
        sum_sq += c * c;
    }
    // Mean of the squares less the square of the mean. Centres at 0, 2 and 10 give 104/3 - 16,
    // about 18.7.
    glm::dvec3 variance = sum_sq / double(n) - (sum / double(n)) * (sum / double(n));
    int widest = 0;
    for (int a = 1; a < 3; ++a) {
        if (variance[a] > variance[widest]) {
            widest = a;
        }
    }
    // With a variance of 10 on the current axis, another one must exceed 12.5 to replace it.
    if (variance[widest] > variance[axis_] * 1.25) {
        axis_ = widest;
    }
    const int axis = axis_;
    stats_.sweep_axis = axis;

    // Insertion sort: near-linear for the order kept from the last pass. A shuffled order (the
    // first pass, an axis change) switches to a full sort once the moves pile up.
    auto key = [axis](const Proxy& p) { return p.bounds.min[axis]; };
    std::size_t moves = 0;
    // Eight moves per proxy on average: with 100 proxies, the 801st move ends the insertion sort.
    const std::size_t budget = 8 * n;
    bool sorted = true;
    for (std::size_t i = 1; i < n && sorted; ++i) {
        if (key(proxies_[i - 1]) <= key(proxies_[i])) {
            continue;
        }
        // Lifting the item out leaves a hole at k, which larger neighbours move into. Until the
        // hole is filled, one proxy is listed twice and the item is missing.
        Proxy item = proxies_[i];
        std::size_t k = i;
        while (k > 0 && key(proxies_[k - 1]) > key(item)) {
            proxies_[k] = proxies_[k - 1];
            --k;
            if (++moves > budget) {
                proxies_[k] = item; // keep the list whole, then sort it properly
                sorted = false;
                break;
            }
        }
        if (sorted) {
            proxies_[k] = item;
        }
    }
    if (!sorted) {
        // Proxies with equal keys may change places here. The sweep still meets them, and the
        // found pairs are sorted by id later.
        std::sort(proxies_.begin(), proxies_.end(), [&](const Proxy& x, const Proxy& y) { return key(x) < key(y); });
    }
    for (std::size_t i = 0; i < n; ++i) {
        colliders_[i] = proxies_[i].collider;
    }
}

void PhysicsWorld::find_overlaps() {
    found_.clear();
    stats_.bound_pairs = 0;
    stats_.exact_tests = 0;
    const int axis = axis_;
    const std::size_t n = proxies_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[i];
        // Its pairs are then missing from found_, so step() treats its old contacts as lost.
        if (p.gone) {
            continue;
        }
        const float reach = p.bounds.max[axis];
        // No later proxy starts before this one, so the first that starts beyond `reach` ends the
        // search. If p spans 0 to 4 and the next minima are 1, 3 and 6, two are looked at and the
        // third stops the loop.
        for (std::size_t j = i + 1; j < n && proxies_[j].bounds.min[axis] <= reach; ++j) {
            const Proxy& q = proxies_[j];
            if (q.gone || !p.bounds.overlaps(q.bounds)) {
                continue;
            }
            ++stats_.bound_pairs;
            // The cheap filters come before the exact test. The null check on p.body matters:
            // without it, two colliders that have no body would count as parts of the same one.
            if ((!p.trigger && !q.trigger) || p.object == q.object || (p.body && p.body == q.body)) {
                continue;
            }
            ++stats_.exact_tests;
            bool touching;
            if (p.shape == ColliderShape::Box) {
                touching =
                    q.shape == ColliderShape::Box ? physics::overlap(p.box, q.box) : physics::overlap(p.box, q.sphere);
            } else {
                // The mixed overlap() takes the box first, so the arguments change places here.
                touching = q.shape == ColliderShape::Box ? physics::overlap(q.box, p.sphere)
                                                         : physics::overlap(p.sphere, q.sphere);
            }
            if (touching) {
                // The smaller id goes first whatever the sweep order, so a pair has the same key
                // in every pass and the merge can match it. Ids 9 and 4 are stored as (4, 9).
                if (p.id < q.id) {
                    found_.push_back({p.id, q.id, p.collider, q.collider, false, false});
                } else {
                    found_.push_back({q.id, p.id, q.collider, p.collider, false, false});
                }
            }
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Contact& x, const Contact& y) {
        return x.a_id < y.a_id || (x.a_id == y.a_id && x.b_id < y.b_id);
    });
}

// Null means that the pair has left the list. The pointer holds only until contacts_ next changes,
// so don't use it after a listener call.
PhysicsWorld::Contact* PhysicsWorld::find_contact(std::uint64_t a_id, std::uint64_t b_id) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(a_id, b_id),
                               [](const Contact& c, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return c.a_id < k.first || (c.a_id == k.first && c.b_id < k.second);
                               });
    if (it != contacts_.end() && it->a_id == a_id && it->b_id == b_id) {
        return &*it;
    }
    return nullptr;
}

void PhysicsWorld::tell_touch(std::uint64_t a_id, std::uint64_t b_id) {
    for (int side = 0; side < 2; ++side) {
        // Looked up again for each side: the first side's handlers may have broken the pair up
        // (then both sides that heard the enter have heard the exit too, and nothing follows).
        Contact* contact = find_contact(a_id, b_id);
        if (!contact) {
            return;
        }
        bool& told = side == 0 ? contact->told_a : contact->told_b;
        Collider& self = side == 0 ? *contact->a : *contact->b;
        Collider& other = side == 0 ? *contact->b : *contact->a;
        EventKind kind = told ? EventKind::Stay : EventKind::Enter;
        // Set before the call, since a handler may disable a collider and remove() then reads this
        // flag to decide on the exit. After the call the reference may point at an erased entry.
        told = true;
        tell_side(kind, self, other);
    }
}

// Both colliders must still exist, as each is handed to the other's listeners. The second test is
// not redundant: handlers of the first side may have destroyed either one.
void PhysicsWorld::tell_parting(const Parting& p) {
    if (p.told_a && p.a.valid() && p.b.valid()) {
        tell_side(EventKind::Exit, *p.a, *p.b);
    }
    if (p.told_b && p.a.valid() && p.b.valid()) {
        tell_side(EventKind::Exit, *p.b, *p.a);
    }
}

Rigidbody* PhysicsWorld::body_of(Collider& c) {
    if (Rigidbody::live_count() == 0) {
        // The cache may stay stale here, as the next body to wake changes the epoch and forces a
        // new lookup.
        return nullptr;
    }
    // Any move or change of parent bumps the transform's version (since it was last read).
    const std::uint64_t version = c.transform().version();
    if (c.body_transform_version_ != version || c.body_epoch_ != Rigidbody::epoch()) {
        c.body_ = c.attached_rigidbody();
        c.body_transform_version_ = version;
        c.body_epoch_ = Rigidbody::epoch();
    }
    return c.body_.get();
}

void PhysicsWorld::tell_side(EventKind kind, Collider& self, Collider& other) {
    // A copy of the listeners: a handler may add components or cause calls to this same collider
    // (through exits), which rebuilds the caches.
    // Brings a listener cache up to date with the object's components. Component instance ids
    // are never reused, so an unchanged list of ids means an unchanged list of components.
    auto refresh = [](Collider::ListenerCache& cache, const GameObject& go) {
        const auto& components = go.components();
        // Ids are compared in order, so an added, removed or moved component leads to a rebuild.
        // The dynamic_cast over the components runs only then.
        bool same = cache.object == &go && cache.component_ids.size() == components.size();
        for (std::size_t i = 0; same && i < components.size(); ++i) {
            same = cache.component_ids[i] == components[i]->instance_id();
        }
        if (same) {
            return;
        }
        cache.object = &go;
        cache.component_ids.clear();
        cache.listeners.clear();
        for (const auto& c : components) {
            cache.component_ids.push_back(c->instance_id());
            if (auto* l = dynamic_cast<TriggerListener*>(c.get())) {
                cache.listeners.emplace_back(c.get(), l);
            }
        }
    };
    std::vector<std::pair<Ref<Component>, TriggerListener*>> listeners;
    const GameObject& own = self.game_object();
    refresh(self.own_listeners_, own);
    listeners = self.own_listeners_.listeners;
    // A body on the collider's own object adds nothing: its listeners are in the list already and
    // would be called twice.
    if (Rigidbody* body = body_of(self); body && &body->game_object() != &own) {
        refresh(self.body_listeners_, body->game_object());
        listeners.insert(listeners.end(), self.body_listeners_.listeners.begin(), self.body_listeners_.listeners.end());
    }
    if (listeners.empty()) {
        return;
    }
    // A handler may destroy the other collider; the listeners after it are then skipped instead of
    // getting a dead reference.
    Ref<Collider> other_ref(&other);
    for (auto& [component, listener] : listeners) {
        Component* c = component.get();
        if (!c || c->destroy_requested() || !other_ref.valid()) {
            continue;
        }
        // Exits sent by remove() come through here too, so a throwing handler does not break out
        // of on_disable().
        try {
            switch (kind) {
            case EventKind::Enter: listener->on_trigger_enter(other); break;
            case EventKind::Stay: listener->on_trigger_stay(other); break;
            case EventKind::Exit: listener->on_trigger_exit(other); break;
            }
        } catch (const std::exception& e) {
            Log::error(std::string("Exception in ") + event_name(static_cast<int>(kind)) + " of a component on '" +
                       c->game_object().name() + "': " + e.what());
        } catch (...) {
            Log::error(std::string("Unknown exception in ") + event_name(static_cast<int>(kind)) +
                       " of a component on '" + c->game_object().name() + "'");
        }
    }
}

// [SECTION] ray casts

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                                std::uint32_t layer_mask, bool hit_triggers) const {
    float length = glm::length(direction);
    // Negated comparisons, so that a NaN length or distance also ends here.
    if (!(length > 0.0f) || !(max_distance >= 0.0f)) {
        return std::nullopt;
    }
    // Unit length makes distances along the ray world units, comparable with max_distance. A
    // direction of (0, 0, 5) becomes (0, 0, 1).
    physics::Ray ray{origin, direction / length};
    std::optional<RaycastHit> best;
    float reach = max_distance;
    for (Collider* c : colliders_) {
        if (c->destroy_requested() || (!hit_triggers && c->is_trigger)) {
            continue;
        }
        int layer = c->game_object().layer();
        // Shifting by a negative count or by 32 and more is undefined, hence the range test first.
        // Layer 3 tests the mask against 8.
        if (layer < 0 || layer > 31 || !(layer_mask & (1u << layer))) {
            continue;
        }
        std::optional<physics::RayContact> contact;
        // Shapes are placed afresh and not read from proxies_, so a cast sees moves made since the
        // last pass.
        if (c->shape() == ColliderShape::Box) {
            contact = physics::ray_cast(ray, static_cast<const BoxCollider*>(c)->world_box(), reach);
        } else {
            contact = physics::ray_cast(ray, static_cast<const SphereCollider*>(c)->world_sphere(), reach);
        }
        if (contact && (!best || contact->distance < best->distance)) {
            best = RaycastHit{c, contact->point, contact->normal, contact->distance};
            // A shorter reach lets ray_cast() reject farther volumes. An equal distance can still
            // come back, and the strict comparison above then keeps the earlier collider.
            reach = contact->distance;
        }
    }
    return best;
}

} // namespace engine
