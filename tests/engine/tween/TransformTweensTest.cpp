// Tweens of transforms: world and local placement, the shortest turn, shakes, and objects that
// are destroyed while they move.

#include "engine/object/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <string>

using engine::GameObject;
using engine::Transform;
using namespace engine::tween;

namespace {

// Adds nothing to its base, from which step() and tweens() come; it only gives the suite its name.
class TransformTweens : public test::EngineFixture {};

float distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

// Angle in degrees between two rotations.
float angle_between(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the abs. Rounding can push the
    // dot product just above 1, where acos gives NaN, hence the min. For a quarter turn the dot is
    // 0.7071, acos gives 45 degrees, and doubling gives 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

} // namespace

TEST_F(TransformTweens, PlacementTweensMoveHalfWayAndEndOnTheirTargets) {
    struct Case {
        const char* name;
        // Start and read are functions, so one body can drive tweens of different properties and
        // read back the property each one animates.
        std::function<Tween(Transform&)> start;
        std::function<glm::vec3(const Transform&)> read;
        glm::vec3 half_way;
        glm::vec3 end;
    };
    // The object sits under a parent at (10, 0, 0) scaled by 2, at local (1, 0, 0).
    const Case cases[] = {
        {"world position", [](Transform& t) { return move(t, glm::vec3(12.0f, 4.0f, 0.0f), 1.0f); },
         [](const Transform& t) { return t.position(); }, {12.0f, 2.0f, 0.0f}, {12.0f, 4.0f, 0.0f}},
        {"local position", [](Transform& t) { return move_local(t, glm::vec3(1.0f, 0.0f, 4.0f), 1.0f); },
         [](const Transform& t) { return t.local_position(); }, {1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 4.0f}},
        {"uniform scale", [](Transform& t) { return scale(t, 0.0f, 1.0f); },
         [](const Transform& t) { return t.local_scale(); }, glm::vec3(0.5f), glm::vec3(0.0f)},
        {"scale", [](Transform& t) { return scale(t, glm::vec3(3.0f, 1.0f, 1.0f), 1.0f); },
         [](const Transform& t) { return t.local_scale(); }, {2.0f, 1.0f, 1.0f}, {3.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::create("parent");
        parent->transform().set_position({10.0f, 0.0f, 0.0f});
        parent->transform().set_local_scale(glm::vec3(2.0f));
        auto* go = GameObject::create("moved", parent);
        // The world position is now 10 + 2 * 1 = 12 along x. The world tween to (12, 4, 0)
        // therefore only climbs and passes (12, 2, 0), while the local row counts in the parent's
        // doubled units.
        go->transform().set_local_position({1.0f, 0.0f, 0.0f});
        int completes = 0;
        c.start(go->transform()).set_ease(Ease::Linear).on_complete([&] { ++completes; });
        // Thirty frames are half of the one-second tween.
        step(30);
        EXPECT_LT(distance(c.read(go->transform()), c.half_way), 1e-3f);
        // One frame more than the remaining thirty, so rounding in the summed frame times cannot
        // leave the tween just short of its end.
        step(31);
        EXPECT_LT(distance(c.read(go->transform()), c.end), 1e-5f);
        EXPECT_EQ(completes, 1);
        engine::destroy(parent);
        step();
    }
}

TEST_F(TransformTweens, RotationsTurnTheShortestWayToEulerAngles) {
    struct Case {
        const char* name;
        bool local;
        glm::vec3 start;
        glm::vec3 end;
        glm::vec3 half_way;
    };
    const Case cases[] = {
        {"a quarter turn", false, {0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.0f, 45.0f, 0.0f}},
        {"270 degrees is 90 the other way", false, {0.0f, 0.0f, 0.0f}, {0.0f, 270.0f, 0.0f}, {0.0f, -45.0f, 0.0f}},
        {"across north", true, {0.0f, 350.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = GameObject::create("turntable");
        Transform& t = go->transform();
        // The object has no parent, so its world and local rotations agree and this start serves
        // the local row too.
        t.set_euler_angles(c.start);
        // From 0 to 270 the short way is a quarter turn backwards, so half way is -45 and not 135.
        // From 350 to 10 it is 20 degrees through 0, where blending the plain numbers would pass
        // through 180.
        Tween tween = c.local ? rotate_local(t, c.end, 1.0f) : rotate(t, c.end, 1.0f);
        tween.set_ease(Ease::Linear);
        step(30);
        // Compares rotations and not Euler angles, because different triples can describe the same
        // rotation.
        EXPECT_LT(angle_between(t.rotation(), engine::quat_from_euler(c.half_way)), 0.05f);
        step(31);
        EXPECT_LT(angle_between(t.rotation(), engine::quat_from_euler(c.end)), 1e-3f);
        engine::destroy(go);
        step();
    }
}

TEST_F(TransformTweens, ShakesStayWithinTheirStrengthAndReturnHome) {
    struct Case {
        const char* name;
        bool rotation;
        glm::vec3 strength;
    };
    const Case cases[] = {
        {"position", false, {0.5f, 0.25f, 0.0f}},
        {"rotation", true, {3.0f, 3.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed makes every run shake the same way, so the check on the farthest point
        // below cannot fail by chance.
        tweens().set_random_seed(11);
        auto* go = GameObject::create("camera");
        Transform& t = go->transform();
        t.set_local_position({1.0f, 2.0f, 3.0f});
        t.set_local_euler_angles({20.0f, 40.0f, 0.0f});
        // Home is read back before the shake starts, since afterwards the transform holds shaken
        // values.
        const glm::vec3 home_position = t.local_position();
        const glm::quat home_rotation = t.local_rotation();
        Tween shake = c.rotation ? shake_rotation(t, 0.5f, c.strength, 10, 90.0f, true)
                                 : shake_position(t, 0.5f, c.strength, 10, 90.0f, true);
        float farthest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            step();
            if (c.rotation) {
                const float turned = angle_between(t.local_rotation(), home_rotation);
                // Offsets about two axes combine into a single turn, so the limit is the length of
                // the strength vector, about 4.24 degrees for (3, 3, 0). Positions are checked
                // axis by axis instead.
                EXPECT_LE(turned, glm::length(c.strength) + 1e-3f);
                farthest = std::max(farthest, turned);
                EXPECT_LT(distance(t.local_position(), home_position), 1e-6f);
            } else {
                const glm::vec3 off = t.local_position() - home_position;
                EXPECT_LE(std::abs(off.x), c.strength.x + 1e-5f);
                EXPECT_LE(std::abs(off.y), c.strength.y + 1e-5f);
                // Strength 0 on an axis must leave it untouched, so this is an exact comparison.
                EXPECT_EQ(off.z, 0.0f);
                farthest = std::max(farthest, glm::length(off));
            }
        }
        // Two frames past the thirty that make up the half second, so the shake has surely ended.
        step(2);
        EXPECT_FALSE(shake.is_active());
        // Without a lower limit a shake that never moved would pass every check above. For the
        // position row it is 0.3 * 0.559, about 0.17.
        EXPECT_GT(farthest, 0.3f * glm::length(c.strength)) << "it did shake";
        // Both properties are checked in both rows, so a shake that disturbed the other one would
        // be caught as well.
        EXPECT_LT(distance(t.local_position(), home_position), 1e-5f);
        EXPECT_LT(angle_between(t.local_rotation(), home_rotation), 0.05f);
        engine::destroy(go);
        step();
    }
}

TEST_F(TransformTweens, KillingTheTransformsTweensLeavesItWhereItIs) {
    auto* hose = GameObject::create("hose");
    auto* other = GameObject::create("other");
    int completes = 0;
    move(hose->transform(), glm::vec3(2.0f, 0.0f, 0.0f), 1.0f).set_ease(Ease::Linear).on_complete([&] { ++completes; });
    scale(hose->transform(), 2.0f, 1.0f);
    Tween others = move(other->transform(), glm::vec3(0.0f, 1.0f, 0.0f), 1.0f);
    step(30);
    EXPECT_TRUE(tweens().is_tweening_target(&hose->transform()));
    // Counts the move and the scale of this transform. The tween of the other object has a
    // different target and keeps running.
    EXPECT_EQ(tweens().kill_target(&hose->transform()), 2);
    const glm::vec3 stopped_at = hose->transform().position();
    // Forty frames outlast the thirty that were left, so a tween that had survived would have
    // moved the hose or completed.
    step(40);
    EXPECT_EQ(hose->transform().position(), stopped_at);
    // Killing is not completing, so on_complete stays silent.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tweens().is_tweening_target(&hose->transform()));
    EXPECT_FALSE(others.is_active()) << "the other object's tween played to its end meanwhile";
    EXPECT_LT(distance(other->transform().position(), {0.0f, 1.0f, 0.0f}), 1e-6f);
}

TEST_F(TransformTweens, ADestroyedObjectsTransformIsNeverTouchedAgain) {
    auto* parent = GameObject::create("turntable");
    auto* part = GameObject::create("part", parent);
    int updates = 0;
    int completes = 0;
    Tween spin = rotate(part->transform(), glm::vec3(0.0f, 180.0f, 0.0f), 1.0f)
                     .on_update([&] { ++updates; })
                     .on_complete([&] { ++completes; });
    // Due to start at frame 120 and to end at frame 180, so it is still waiting when its target is
    // destroyed.
    Tween delayed = move(part->transform(), glm::vec3(1.0f), 1.0f).set_delay(2.0f).on_complete([&] { ++completes; });
    step(10);
    engine::destroy(parent); // the part goes with its parent
    step();
    // Read after the frame that follows the destruction, so only updates from here on count as a
    // failure.
    const int seen = updates;
    // Brings the total to 191 frames, past the end of both tweens, so either would have shown
    // itself by now.
    step(180); // both the running and the delayed tween would reach into freed memory
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(spin.is_active());
    EXPECT_FALSE(delayed.is_active());
}
