/*
 * Checks rotation conversion, world placement through parents, reparenting, sibling order and
 * aiming. Tests build small hierarchies, change them through transform() and read the result
 * straight back; no frame is stepped, so changes must show at the next read. Positions and
 * directions are compared with a tolerance, hierarchy links exactly.
 */
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::GameObject;

namespace {

class TransformTest : public test::EngineFixture {};

// The tolerance is absolute and applies to each axis separately, so much larger coordinates than
// those used here would need a larger eps.
void expect_near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, EulerAnglesFollowTheGameConvention) {
    // +90 about Y turns forward (+Z) to the right (+X); Euler order Z, then X, then Y.
    auto q = engine::quat_from_euler({0, 90, 0});
    expect_near(q * glm::vec3(0, 0, 1), {1, 0, 0});
    struct Case {
        glm::vec3 euler;
    };
    for (Case c : {Case{{10, 20, 30}}, Case{{350, 45, 5}}, Case{{0, 270, 0}}, Case{{80, 10, 200}}}) {
        glm::vec3 back = engine::euler_from_quat(engine::quat_from_euler(c.euler));
        glm::quat a = engine::quat_from_euler(c.euler), b = engine::quat_from_euler(back);
        // Rotations are compared instead of angles, because different Euler triples can describe
        // the same rotation. A quaternion and its negative also rotate alike, hence the absolute
        // value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    auto* parent = GameObject::create("p");
    parent->transform().set_position({10, 0, 0});
    parent->transform().set_euler_angles({0, 90, 0});
    parent->transform().set_local_scale({2, 2, 2});
    auto* child = GameObject::create("c", parent);
    child->transform().set_local_position({0, 0, 1});
    // Scale first, then rotation, then translation: (0,0,1) becomes (0,0,2), turns to (2,0,0) and
    // lands at (12,0,0).
    expect_near(child->transform().position(), {12, 0, 0});
    // Still of unit length, although the parent scales by 2.
    expect_near(child->transform().forward(), {1, 0, 0});
    expect_near(child->transform().inverse_transform_point({12, 0, 0}), {0, 0, 0});
    parent->transform().set_position({0, 0, 0});
    expect_near(child->transform().position(), {2, 0, 0}); // the cache follows the parent
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    auto* a = GameObject::create("a");
    a->transform().set_position({5, 1, 0});
    auto* b = GameObject::create("b");
    b->transform().set_position({1, 1, 1});
    b->transform().set_parent(&a->transform(), true);
    // To stay in place under a parent at (5,1,0), b's local position has to become (-4,0,1).
    expect_near(b->transform().position(), {1, 1, 1});
    b->transform().set_parent(nullptr, false);
    // With no parent, local and world position must be the same thing.
    expect_near(b->transform().position(), b->transform().local_position());
}

TEST_F(TransformTest, CyclesAreRefusedAndSiblingOrderIsKept) {
    auto* a = GameObject::create("a");
    auto* b = GameObject::create("b", a);
    engine::LogCapture log;
    // b is already a child of a, so this would close a loop. The call leaves a without a parent
    // and logs one error.
    a->transform().set_parent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(log.errors(), 1);
    auto* c = GameObject::create("c", a);
    c->transform().set_as_first_sibling();
    EXPECT_EQ(a->transform().child(0), &c->transform());
    // b was the only child, at index 0; c moving to the front pushes it to 1.
    EXPECT_EQ(b->transform().sibling_index(), 1);
    EXPECT_EQ(a->transform().find("b"), &b->transform());
    auto* d = GameObject::create("d", b);
    // A slash steps down one level, so the path reaches a grandchild.
    EXPECT_EQ(a->transform().find("b/d"), &d->transform());
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto* go = GameObject::create("cam");
    go->transform().set_position({0, 5, -10});
    go->transform().look_at({0, 0, 0});
    expect_near(go->transform().forward(), glm::normalize(glm::vec3(0, -5, 10)));
    // An upside-down camera would have the same forward vector; this rules it out.
    EXPECT_GT(go->transform().up().y, 0.0f);
}

} // namespace
