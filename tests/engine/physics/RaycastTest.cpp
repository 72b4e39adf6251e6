/*
 * Raycasts through the physics world of a running engine, with scenes built from game objects that
 * carry one sphere or box collider each. The tests check which collider a ray meets first and at
 * what distance, under reach, layer mask and trigger filters. They also change transforms, enabled
 * flags and active state between casts and expect the next cast to follow at once. Destruction is
 * the exception with two stages: the object stops being hit immediately, but its collider is only
 * expected to be gone after an engine step.
 */
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

#include <string>

using engine::GameObject;

namespace {

class Raycasts : public test::EngineFixture {
protected:
    GameObject* ball(const std::string& name, glm::vec3 at, float radius, int layer = 0, bool trigger = false) {
        GameObject* go = GameObject::create(name);
        go->set_layer(layer);
        go->transform().set_position(at);
        auto* c = go->add_component<engine::SphereCollider>();
        c->radius = radius;
        c->is_trigger = trigger;
        return go;
    }
    GameObject* crate(const std::string& name, glm::vec3 at, glm::vec3 size, int layer = 0) {
        GameObject* go = GameObject::create(name);
        go->set_layer(layer);
        go->transform().set_position(at);
        go->add_component<engine::BoxCollider>()->size = size;
        return go;
    }
    // Reduces a cast to the name of the collider hit, so that a table can list plain strings. A
    // miss becomes "nothing", so no test object may carry that name.
    std::string first_hit(glm::vec3 origin, glm::vec3 direction, float max_distance = 1000.0f,
                          std::uint32_t mask = engine::PhysicsWorld::kAllLayers, bool triggers = true) {
        auto hit = eng().physics().raycast(origin, direction, max_distance, mask, triggers);
        return hit ? hit->collider->name() : "nothing";
    }
};

TEST_F(Raycasts, TheClosestColliderAlongTheRayWins) {
    // Along +Z from the origin the surfaces come in the order Zone 7.5, Near 9, Crate 14.5, Far
    // 19. They are created out of that order, so returning the first collider added would fail.
    ball("Far", {0, 0, 20}, 1);
    ball("Near", {0, 0, 10}, 1);
    crate("Crate", {0, 0, 15}, {4, 4, 1});
    ball("Aside", {5, 0, 5}, 1);
    ball("Zone", {0, 0, 8}, 0.5f, 3, true);
    ball("Behind", {0, 0, -5}, 1);

    // A reach of 7.4 stops just short of the Zone at 7.5. Starting at z = 12 puts Near behind the
    // ray, so the Crate wins. A zero direction must give no hit.
    struct Case {
        glm::vec3 origin, direction;
        float max_distance;
        std::uint32_t mask;
        bool triggers;
        std::string expected;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 1000, engine::PhysicsWorld::kAllLayers, true, "Zone"},
        {{0, 0, 0}, {0, 0, 1}, 1000, engine::PhysicsWorld::kAllLayers, false, "Near"},
        {{0, 0, 0}, {0, 0, 1}, 1000, ~(1u << 3), true, "Near"},
        {{0, 0, 0}, {0, 0, 5}, 1000, 1u << 3, true, "Zone"}, // the length of the direction does not matter
        {{0, 0, 0}, {0, 0, 1}, 7.4f, engine::PhysicsWorld::kAllLayers, true, "nothing"},
        {{0, 0, 12}, {0, 0, 1}, 1000, engine::PhysicsWorld::kAllLayers, false, "Crate"},
        {{0, 0, 0}, {1, 0, 1}, 1000, engine::PhysicsWorld::kAllLayers, true, "Aside"},
        {{0, 0, 0}, {0, 0, -1}, 1000, engine::PhysicsWorld::kAllLayers, true, "Behind"},
        {{0, 0, 0}, {0, 1, 0}, 1000, engine::PhysicsWorld::kAllLayers, true, "nothing"},
        {{0, 0, 0}, {0, 0, 0}, 1000, engine::PhysicsWorld::kAllLayers, true, "nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_hit(c.origin, c.direction, c.max_distance, c.mask, c.triggers), c.expected)
            << "from " << c.origin.z << " along " << c.direction.x << "," << c.direction.y << "," << c.direction.z;
    }
    auto hit = eng().physics().raycast({0, 0, 0}, {0, 0, 1}, 1000, engine::PhysicsWorld::kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
}

TEST_F(Raycasts, ScaleAndTurnOfTheObjectCount) {
    GameObject* big = ball("Big", {0, 0, 10}, 0.5f);
    big->transform().set_local_scale({1, 4, 1}); // radius 2 by its largest scale
    auto hit = eng().physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.0f, 1e-4f);

    // Half of the length 4 is 2, so once turned the plank covers z = 1.5, where the ray passes.
    // Unturned it reaches only 0.5 along z. No step runs between the casts, so each must use the
    // current rotation.
    GameObject* plank = crate("Plank", {10, 0, 0}, {4, 1, 1});
    plank->transform().set_euler_angles({0, 90, 0}); // now long along z
    EXPECT_EQ(first_hit({0, 0, 1.5f}, {1, 0, 0}), "Plank");
    plank->transform().set_euler_angles({0, 0, 0});
    EXPECT_EQ(first_hit({0, 0, 1.5f}, {1, 0, 0}), "nothing");
}

TEST_F(Raycasts, OnlyActiveEnabledLiveCollidersAreHit) {
    GameObject* target = ball("Target", {0, 0, 10}, 1);
    EXPECT_EQ(first_hit({0, 0, 0}, {0, 0, 1}), "Target");
    target->get_component<engine::Collider>()->set_enabled(false);
    EXPECT_EQ(first_hit({0, 0, 0}, {0, 0, 1}), "nothing");
    // Enabled again before the object is deactivated, so that each miss has a single cause.
    target->get_component<engine::Collider>()->set_enabled(true);
    target->set_active(false);
    EXPECT_EQ(first_hit({0, 0, 0}, {0, 0, 1}), "nothing");
    target->set_active(true);
    engine::destroy(target);
    EXPECT_EQ(first_hit({0, 0, 0}, {0, 0, 1}), "nothing") << "asked to be destroyed";
    // The step carries out the requested destruction; only then must the collider have left the
    // world.
    step();
    EXPECT_EQ(eng().physics().collider_count(), 0u);
}

} // namespace
