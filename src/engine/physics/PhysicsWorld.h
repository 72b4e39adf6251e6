#pragma once
// PhysicsWorld: the colliders of the running engine, the trigger pass and ray casts.
//
// The engine owns one and runs step() after the fixed_update of every fixed step (so there is
// no pass while the time scale is 0). A pass:
//   1. places every listed collider in the world (transforms as they are now),
//   2. finds the pairs whose bounds overlap by sort-and-sweep along the axis on which the
//      colliders are spread the most (the order of the last pass is kept, so a scene that moves
//      a little costs a near-linear sort),
//   3. tests those pairs exactly (oriented boxes and spheres),
//   4. compares the overlapping pairs with those of the last pass and tells the listeners:
//      enter for new pairs, stay for kept ones, exit for lost ones (see TriggerListener.h).
// The calls of a pass are made after all the pairs are known: the exits first, then the enters
// and stays, each in the order of the colliders' instance ids, so a run is repeatable. A call
// that throws is logged and the pass goes on.
// A collider whose destroy() has been asked for counts as gone from the next pass on.
//
// Colliders list themselves (Collider::on_enable / on_disable); nothing else is needed.

#include "engine/object/Ref.h"
#include "engine/physics/Shapes.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct RaycastHit {
    // Valid during the frame of the cast; hold it longer only through a Ref.
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of the running engine (the last one made that still lives).
    [[nodiscard]] static PhysicsWorld& current();
    [[nodiscard]] static bool has_current();

    // The trigger pass (the engine calls it after each fixed step).
    void step();

    // The closest collider that the ray meets within max_distance, or nothing. `direction` need
    // not be of unit length (a zero direction meets nothing). Only colliders whose object's
    // layer is in `layer_mask` count; triggers count unless `hit_triggers` is false. A ray that
    // starts inside a volume meets it at distance 0.
    [[nodiscard]] std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float max_distance = std::numeric_limits<float>::infinity(),
                                                    std::uint32_t layer_mask = kAllLayers,
                                                    bool hit_triggers = true) const;

    // Colliders listed (enabled and active).
    [[nodiscard]] std::size_t collider_count() const { return colliders_.size(); }
    // Pairs overlapping as of the last pass, less those whose collider has left since.
    [[nodiscard]] std::size_t contact_count() const { return contacts_.size(); }

    // Figures of the last pass, for benchmarks and tuning.
    struct PassStats {
        std::size_t colliders = 0;
        std::size_t bound_pairs = 0; // pairs whose bounds overlap (after the sweep)
        std::size_t exact_tests = 0; // pairs that passed the filters and were tested exactly
        std::size_t contacts = 0;
        int sweep_axis = 0;
    };
    [[nodiscard]] const PassStats& last_pass() const { return stats_; }

private:
    friend class Collider;

    enum class EventKind { Enter, Stay, Exit };
    struct Proxy;
    struct Contact {
        std::uint64_t a_id;
        std::uint64_t b_id;
        Collider* a; // valid while the contact is listed: a collider leaves before it dies
        Collider* b;
        bool told_a; // a's side has heard the enter
        bool told_b;
    };
    struct Parting {
        Ref<Collider> a;
        Ref<Collider> b;
        bool told_a;
        bool told_b;
    };

    // Called by Collider::on_enable / on_disable / its destructor.
    void add(Collider& collider);
    void remove(Collider& collider);
    void forget(Collider& collider);

    void place_colliders();
    void sort_along_axis();
    void find_overlaps();
    Contact* find_contact(std::uint64_t a_id, std::uint64_t b_id);
    // Enter (to a side that has not heard it yet) or stay, to both sides of a listed contact.
    void tell_touch(std::uint64_t a_id, std::uint64_t b_id);
    // Exit, to the sides that heard the enter.
    static void tell_parting(const Parting& parting);
    static void tell_side(EventKind kind, Collider& self, Collider& other);
    // The collider's body, from its cache while its transform and the set of bodies are unchanged.
    static Rigidbody* body_of(Collider& collider);

    std::vector<Collider*> colliders_; // in the order of the last sweep
    std::vector<Proxy> proxies_;       // scratch of a pass, same order as colliders_
    std::vector<Contact> contacts_;    // sorted by (a_id, b_id), a_id < b_id
    std::vector<Contact> found_;       // scratch: the pairs found by this pass
    PassStats stats_;
    int axis_ = 0;
    PhysicsWorld* previous_ = nullptr;
};

} // namespace engine
