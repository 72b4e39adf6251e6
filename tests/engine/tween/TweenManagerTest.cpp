/*
 * Drives a tween manager by hand with fixed frame times and checks what its setters, getters and
 * callbacks did. Tests create a tween through the manager, chain settings on the returned handle,
 * then call update, which moves time on; nothing here waits for a real clock. Frame times are
 * mostly binary fractions such as 0.25, so their sums land exactly on pass ends and delays.
 * Callbacks capture test locals by reference, so those locals have to outlive the last update that
 * can reach them. The later tests cover callbacks that change the manager during an update, owners
 * that die, stale handles and times that make no sense.
 */
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine::tween;

namespace {

// A value the tests animate, with a count of how often the setter ran.
struct Animated {
    float value = 0.0f;
    int sets = 0;
    // Getter and setter capture the address of this object, so it must stay where it is for as
    // long as a tween may call them.
    auto get() {
        return [this] { return value; };
    }
    auto set() {
        return [this](float v) {
            value = v;
            ++sets;
        };
    }
};

// Members are destroyed in reverse order, so a and b go before tweens while unfinished tweens
// still hold their getters and setters. That works only because the manager does not call them as
// it is destroyed.
class TweenManagerTest : public ::testing::Test {
protected:
    // Game time and real time get the same dt here. Tests in which the two differ call update
    // themselves.
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) tweens.update(dt, dt);
    }

    // With a linear ease the expected value is plain arithmetic: start + (end - start) * time /
    // duration. The start is not a parameter; it comes from the getter, so a test sets the value
    // first.
    Tween linear(Animated& a, float end, float duration) {
        return tweens.to(a.get(), a.set(), end, duration).set_ease(Ease::Linear);
    }

    TweenManager tweens;
    Animated a;
    Animated b;
};

} // namespace

// [SECTION] values and timing

TEST_F(TweenManagerTest, EndsExactlyOnTheEndValueAndThenReadsInactive) {
    int completes = 0;
    int kills = 0;
    a.value = 0.1f;
    Tween t = linear(a, 0.7f, 1.0f).on_complete([&] { ++completes; }).on_kill([&] { ++kills; });
    EXPECT_EQ(a.sets, 0) << "nothing is shown before the first update";
    step(0.25f);
    // A quarter of the way from 0.1 to 0.7 is 0.1 + 0.6 * 0.25 = 0.25.
    EXPECT_NEAR(a.value, 0.25f, 1e-6f);
    EXPECT_TRUE(t.is_active());
    step(0.25f, 3);
    // The comparison is exact on purpose. Computing 0.1f + (0.7f - 0.1f) may be off by a rounding
    // error, so the last step has to hand over the end value itself.
    EXPECT_EQ(a.value, 0.7f);
    EXPECT_FALSE(t.is_active());
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    // The value alone could not show a setter that keeps writing 0.7 after the end, so the number
    // of calls is compared over four more updates.
    const int sets = a.sets;
    step(0.25f, 4);
    EXPECT_EQ(a.sets, sets);
}

TEST_F(TweenManagerTest, ValuesNameNoEaseUseTheDefaultEase) {
    tweens.to(a.get(), a.set(), 1.0f, 1.0f);
    step(0.5f);
    EXPECT_NEAR(a.value, evaluate_ease(kDefaultEase, 0.5f), 1e-6f);
    // The tween on a is still running when the default changes, but from here only b is checked:
    // InCubic at half time gives 0.5 * 0.5 * 0.5 = 0.125.
    tweens.set_default_ease(Ease::InCubic);
    tweens.to(b.get(), b.set(), 1.0f, 1.0f);
    step(0.5f);
    EXPECT_NEAR(b.value, 0.125f, 1e-6f);
}

TEST_F(TweenManagerTest, LoopValuesAtExactTimes) {
    // Every time is a multiple of 0.25, which a float holds exactly, so a case such as 2.0 tests
    // the boundary itself and not a moment just beside it.
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        Ease ease;
        float time;
        // At 5.75 s a yoyo is in its sixth pass, which runs back, with 0.25 s left: 2.5. OutQuad
        // at 1.25 s is 0.25 s into the way back, so the ease is read at 0.75: 1 - 0.25 * 0.25 =
        // 0.9375, times 10. An incremental second pass starts from 10, so 1.5 s gives 15.
        float expected;
        bool active_after;
    };
    // A pass goes from 0 to 10 in 1 s.
    const Case cases[] = {
        {"restart mid pass", LoopType::Restart, 3, Ease::Linear, 1.25f, 2.5f, true},
        {"restart on an inner boundary starts over", LoopType::Restart, 3, Ease::Linear, 2.0f, 0.0f, true},
        {"restart last pass", LoopType::Restart, 3, Ease::Linear, 2.75f, 7.5f, true},
        {"restart end", LoopType::Restart, 3, Ease::Linear, 3.0f, 10.0f, false},
        {"yoyo forward", LoopType::Yoyo, 2, Ease::Linear, 0.5f, 5.0f, true},
        {"yoyo turning point", LoopType::Yoyo, 2, Ease::Linear, 1.0f, 10.0f, true},
        {"yoyo back", LoopType::Yoyo, 2, Ease::Linear, 1.25f, 7.5f, true},
        {"yoyo ends at the start", LoopType::Yoyo, 2, Ease::Linear, 2.0f, 0.0f, false},
        {"yoyo forever, sixth pass", LoopType::Yoyo, -1, Ease::Linear, 5.75f, 2.5f, true},
        {"yoyo runs the ease backwards", LoopType::Yoyo, 2, Ease::OutQuad, 1.25f, 9.375f, true},
        {"incremental second pass", LoopType::Incremental, 3, Ease::Linear, 1.5f, 15.0f, true},
        {"incremental end", LoopType::Incremental, 3, Ease::Linear, 3.0f, 30.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own manager because some tweens are still running when the case ends.
        // In a shared manager they would go on writing to a value that no longer exists.
        TweenManager m;
        float value = 0.0f;
        Tween t = m.from_to([&](float v) { value = v; }, 0.0f, 10.0f, 1.0f).set_ease(c.ease).set_loops(c.loops, c.type);
        // A time of 1.25 takes five updates. The loop stops as soon as the sum equals c.time, so
        // the tween has received exactly that much time.
        for (float time = 0.0f; time < c.time; time += 0.25f) m.update(0.25f, 0.25f);
        EXPECT_NEAR(value, c.expected, 1e-5f);
        EXPECT_EQ(t.is_active(), c.active_after);
    }
}

TEST_F(TweenManagerTest, CallbacksComeInOrderWithOneStepPerPass) {
    std::vector<std::string> events;
    tweens.from_to(a.set(), 0.0f, 1.0f, 1.0f)
        .set_loops(2)
        .on_update([&] { events.push_back("update"); })
        .on_step([&] { events.push_back("step"); })
        .on_complete([&] { events.push_back("complete"); })
        .on_kill([&] { events.push_back("kill"); });
    // Four half-second frames cover two passes of 1 s. Frames two and four each end a pass, and
    // the last one also completes and ends the tween, so it reports update, step, complete and
    // kill in that order.
    step(0.5f, 4);
    const std::vector<std::string> expected = {"update", "update", "step", "update",
                                               "update", "step",   "complete", "kill"};
    EXPECT_EQ(events, expected);

    // One long frame over several pass ends reports each of them.
    int steps = 0;
    // Passes of 0.1 s end at 0.1, 0.2 and 0.3 s, so a frame of 0.35 s owes three step calls.
    // Stopping in the middle of the fourth pass keeps the count clear of rounding at a boundary.
    tweens.from_to(a.set(), 0.0f, 1.0f, 0.1f).set_loops(5).on_step([&] { ++steps; });
    step(0.35f);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenManagerTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    a.value = 1.0f;
    linear(a, 10.0f, 1.0f).set_delay(0.5f);
    step(0.25f);
    EXPECT_EQ(a.sets, 0) << "the object is left alone during the delay";
    a.value = 4.0f; // the game moves it meanwhile
    step(0.25f);
    EXPECT_EQ(a.value, 4.0f) << "start value read when the delay ran out";
    // The start is now 4, so half of the second gives 4 + (10 - 4) * 0.5 = 7. A start read at
    // creation would have given 1 + 9 * 0.5 = 5.5.
    step(0.5f);
    EXPECT_NEAR(a.value, 7.0f, 1e-5f);

    // The part of a frame beyond the delay already counts.
    b.value = 0.0f;
    linear(b, 1.0f, 1.0f).set_delay(0.5f);
    // 0.75 s minus the delay of 0.5 s leaves 0.25 s of play in this same frame.
    step(0.75f);
    EXPECT_NEAR(b.value, 0.25f, 1e-6f);
}

TEST_F(TweenManagerTest, RealTimeTweensPlayWhileGameTimeIsStopped) {
    Tween game = tweens.from_to(a.set(), 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear);
    Tween real = tweens.from_to(b.set(), 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear).set_real_time();
    // The first argument is game time, the second is real time. With 0 and 0.5 only the tween set
    // to real time moves on.
    tweens.update(0.0f, 0.5f);
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_NEAR(b.value, 0.5f, 1e-6f);
    tweens.update(0.0f, 0.5f);
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_TRUE(game.is_active());
    EXPECT_FALSE(real.is_active());
    // The game tween kept its place during the stop and did not catch up: it has played 0.5 s,
    // although 1.5 s of real time have passed.
    tweens.update(0.5f, 0.5f);
    EXPECT_NEAR(a.value, 0.5f, 1e-6f);
}

TEST_F(TweenManagerTest, RelativeEndIsAnOffsetFromTheStart) {
    a.value = 2.0f;
    // The 3 counts from the value read by the getter, 2 + 3 = 5. For from_to below it counts from
    // the given start, 1 + 2 = 3.
    tweens.to(a.get(), a.set(), 3.0f, 1.0f).set_relative();
    tweens.from_to(b.set(), 1.0f, 2.0f, 1.0f).set_relative();
    step(1.0f);
    EXPECT_EQ(a.value, 5.0f);
    EXPECT_EQ(b.value, 3.0f);
}

TEST_F(TweenManagerTest, IntegersAreRoundedAndVectorsAndColoursMoveTogether) {
    int count = 0;
    glm::vec3 position(0.0f);
    tweens.from_to([&](int v) { count = v; }, 0, 10, 1.0f).set_ease(Ease::Linear);
    tweens.to([&] { return position; }, [&](glm::vec3 p) { position = p; }, glm::vec3(2.0f, -4.0f, 8.0f), 1.0f)
        .set_ease(Ease::Linear);
    // A fade moves the alpha only; the other channels are whatever the colour has at each step.
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    tweens.fade_alpha([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.0f, 1.0f).set_ease(Ease::Linear);
    step(0.25f);
    EXPECT_EQ(count, 3); // 2.5 rounds away from zero
    // Green changes between two steps and has to survive the next one. A fade that stored the
    // whole colour at its start would write the old green back.
    colour.g = 0.5f;
    step(0.25f);
    EXPECT_EQ(count, 5);
    EXPECT_NEAR(glm::distance(position, glm::vec3(1.0f, -2.0f, 4.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 0.5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-6f);
}

TEST_F(TweenManagerTest, RotationsTurnTheShortestWayAndStackWhenIncremental) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    // Compares where the rotation takes a vector, not the quaternion's components, because q and
    // -q are the same rotation and a component check could fail on a right result.
    auto same_rotation = [&](const glm::quat& q, float degrees) {
        const glm::vec3 expected = glm::angleAxis(glm::radians(degrees), up) * forward;
        return glm::length(q * forward - expected) < 1e-4f;
    };
    // The first argument is w, so this is the identity and the turn starts from 0 degrees.
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    // 270 degrees one way is 90 the other: the turn goes through -45 at half time.
    tweens.to([&] { return q; }, [&](glm::quat v) { q = v; }, glm::angleAxis(glm::radians(270.0f), up), 1.0f)
        .set_ease(Ease::Linear);
    step(0.5f);
    EXPECT_TRUE(same_rotation(q, -45.0f));
    step(0.5f);
    EXPECT_TRUE(same_rotation(q, 270.0f));

    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    tweens.from_to([&](glm::quat v) { r = v; }, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::angleAxis(glm::radians(90.0f), up), 1.0f)
        .set_ease(Ease::Linear)
        .set_loops(3, LoopType::Incremental);
    // Five half-second frames are two and a half passes of 90 degrees: 180 + 45 = 225. The
    // shortest way applies to the turn of one pass; the stacked total may go past 180.
    step(0.5f, 5);
    EXPECT_TRUE(same_rotation(r, 225.0f));
    step(0.5f);
    EXPECT_TRUE(same_rotation(r, 270.0f));
}

TEST_F(TweenManagerTest, ShakeStaysWithinItsStrengthAndReturnsToWhereItBegan) {
    // Each run has a manager and a seed of its own, so nothing left from an earlier run can
    // influence the path and two runs can be compared point by point.
    auto run = [](std::uint32_t seed, std::vector<glm::vec3>* path) {
        TweenManager m;
        m.set_random_seed(seed);
        glm::vec3 p(1.0f, 2.0f, 3.0f);
        m.shake([&] { return p; }, [&](glm::vec3 v) { p = v; }, 1.0f, glm::vec3(0.5f, 2.0f, 0.0f), 10, 90.0f, true);
        for (int i = 0; i < 60; ++i) {
            m.update(1.0f / 60.0f, 1.0f / 60.0f);
            path->push_back(p);
        }
        // Sixty frames of 1/60 s may add up to slightly less than 1 s. This extra update carries
        // the shake past its end, so the last point in the path is the finished position.
        m.update(0.1f, 0.1f);
        path->push_back(p);
    };
    std::vector<glm::vec3> path;
    run(7, &path);
    bool moved = false;
    for (const glm::vec3& p : path) {
        EXPECT_LE(std::abs(p.x - 1.0f), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(p.y - 2.0f), 2.0f + 1e-5f);
        EXPECT_EQ(p.z, 3.0f) << "an axis of no strength never moves";
        // Without this a shake that did nothing at all would pass every limit above.
        moved = moved || glm::distance(p, glm::vec3(1.0f, 2.0f, 3.0f)) > 0.1f;
    }
    EXPECT_TRUE(moved);
    // Exact equality: no rest of the shake may remain, or repeated shakes would make an object
    // drift.
    EXPECT_EQ(path.back(), glm::vec3(1.0f, 2.0f, 3.0f));
    std::vector<glm::vec3> again;
    run(7, &again);
    EXPECT_EQ(path, again) << "the same seed shakes the same way";
}

// [SECTION] control

TEST_F(TweenManagerTest, KillByTargetOrIdWithAndWithoutCompleting) {
    // Each case ends some of three tweens in its own way and names the ones that must be hit; the
    // others have to go on as if nothing had happened.
    struct Case {
        const char* name;
        std::function<int(TweenManager&)> kill;
        bool complete;
        std::vector<bool> killed; // of the three tweens below
    };
    int owner_a = 0;
    int owner_b = 0;
    // Targets can be given as a pointer or as a key made from it. The first two cases use one form
    // each and must find the same tweens.
    const TargetKey key_a = target_key(&owner_a);
    const std::vector<Case> cases = {
        {"target", [&](TweenManager& m) { return m.kill_target(&owner_a); }, false, {true, true, false}},
        {"target, completing", [&](TweenManager& m) { return m.kill_target(key_a, true); }, true, {true, true, false}},
        {"string id", [](TweenManager& m) { return m.kill_id("fade"); }, false, {true, false, false}},
        {"string id, completing", [](TweenManager& m) { return m.kill_id("fade", true); }, true, {true, false, false}},
        {"int id", [](TweenManager& m) { return m.kill_id(7); }, false, {false, true, false}},
        {"int id, completing", [](TweenManager& m) { return m.kill_id(7, true); }, true, {false, true, false}},
        {"all", [](TweenManager& m) { return m.kill_all(); }, false, {true, true, true}},
        {"all, completing", [](TweenManager& m) { return m.kill_all(true); }, true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        float values[3] = {0.0f, 0.0f, 0.0f};
        int completes[3] = {0, 0, 0};
        int kills[3] = {0, 0, 0};
        Tween t[3];
        for (int i = 0; i < 3; ++i) {
            t[i] = m.from_to([&values, i](float v) { values[i] = v; }, 0.0f, 1.0f, 1.0f)
                       .set_ease(Ease::Linear)
                       .on_complete([&completes, i] { ++completes[i]; })
                       .on_kill([&kills, i] { ++kills[i]; });
        }
        // The target of the first two is shared while all ids differ, so a kill by target hits two
        // tweens and a kill by id only one.
        t[0].set_target(&owner_a).set_id("fade");
        t[1].set_target(&owner_a).set_id(7);
        t[2].set_target(&owner_b).set_id("move");
        m.update(0.25f, 0.25f);

        int expected_count = 0;
        for (bool k : c.killed) expected_count += k ? 1 : 0;
        EXPECT_EQ(c.kill(m), expected_count);
        // This second update separates the outcomes: survivors go on from 0.25 to 0.5, killed
        // tweens stay at 0.25, and completed ones stay at 1.
        m.update(0.25f, 0.25f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            if (!c.killed[i]) {
                EXPECT_TRUE(t[i].is_active());
                EXPECT_NEAR(values[i], 0.5f, 1e-6f);
                continue;
            }
            EXPECT_FALSE(t[i].is_active());
            EXPECT_EQ(kills[i], 1);
            EXPECT_EQ(completes[i], c.complete ? 1 : 0);
            EXPECT_NEAR(values[i], c.complete ? 1.0f : 0.25f, 1e-6f) << "killed tweens stay put";
        }
    }
}

TEST_F(TweenManagerTest, PauseAndResumeByHandleIdAndTarget) {
    int owner = 0;
    // Manager and handle are passed in because every case makes new ones; a lambda that captured
    // them could not be written before the loop.
    struct Case {
        const char* name;
        std::function<void(TweenManager&, Tween&)> pause;
        std::function<void(TweenManager&, Tween&)> resume;
    };
    const Case cases[] = {
        {"handle", [](TweenManager&, Tween& t) { t.pause(); }, [](TweenManager&, Tween& t) { t.resume(); }},
        {"id", [](TweenManager& m, Tween&) { m.pause_id("slider"); }, [](TweenManager& m, Tween&) { m.resume_id("slider"); }},
        {"target", [&](TweenManager& m, Tween&) { m.pause_target(target_key(&owner)); },
         [&](TweenManager& m, Tween&) { m.resume_target(target_key(&owner)); }},
        {"all", [](TweenManager& m, Tween&) { m.pause_all(); }, [](TweenManager& m, Tween&) { m.resume_all(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        float value = 0.0f;
        Tween t = m.from_to([&](float v) { value = v; }, 0.0f, 1.0f, 1.0f)
                      .set_ease(Ease::Linear)
                      .set_id("slider")
                      .set_target(&owner);
        m.update(0.25f, 0.25f);
        c.pause(m, t);
        EXPECT_TRUE(t.is_active());
        EXPECT_FALSE(t.is_playing());
        // A paused tween still counts as tweening. Passing true narrows the question to tweens
        // that are playing.
        EXPECT_TRUE(m.is_tweening_id("slider"));
        EXPECT_FALSE(m.is_tweening_id("slider", true));
        // These 0.5 s must be lost to the tween, not saved up: after resuming, one frame of 0.25 s
        // leads to 0.5 and not to 1.
        m.update(0.5f, 0.5f);
        EXPECT_NEAR(value, 0.25f, 1e-6f);
        c.resume(m, t);
        EXPECT_TRUE(t.is_playing());
        m.update(0.25f, 0.25f);
        EXPECT_NEAR(value, 0.5f, 1e-6f) << "goes on from where it stopped";
    }

    // A paused delay does not run out either.
    Tween delayed = tweens.from_to(a.set(), 0.0f, 1.0f, 1.0f).set_delay(0.5f);
    delayed.pause();
    // One second would be enough to use up the delay of 0.5 s. After resuming it still takes both
    // frames of 0.25 s before the setter runs for the first time.
    step(1.0f);
    delayed.resume();
    step(0.25f);
    EXPECT_EQ(a.sets, 0);
    step(0.25f);
    EXPECT_EQ(a.sets, 1);
}

TEST_F(TweenManagerTest, CompleteJumpsToTheEndEvenFromTheDelay) {
    a.value = 3.0f;
    int completes = 0;
    Tween t = linear(a, 8.0f, 1.0f).set_delay(2.0f).on_complete([&] { ++completes; });
    step(0.5f);
    // Only 0.5 s of the 2 s delay have passed, so the tween has shown nothing yet. Completing
    // skips the rest of the delay and the whole second of play, and does so before the call
    // returns.
    t.complete();
    EXPECT_EQ(a.value, 8.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.is_active());
    // The handle is inactive by now, so a second call must neither set the value nor report
    // completion again.
    t.complete();
    EXPECT_EQ(completes, 1);

    // A tween that loops forever completes at the end of its pass: a yoyo on its way back
    // ends at its start value.
    Tween slider = tweens.from_to(b.set(), 0.0f, 1.0f, 1.0f).set_loops(-1, LoopType::Yoyo);
    // 1.5 s puts the yoyo halfway through its second pass, the one that runs back to 0.
    step(0.5f, 3);
    slider.complete();
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_FALSE(slider.is_active());
}

// [SECTION] reentrancy

TEST_F(TweenManagerTest, ACallbackKillingALaterTweenStopsItInTheSameUpdate) {
    Tween victim;
    int victim_updates = 0;
    int victim_kills = 0;
    int victim_completes = 0;
    int frame = 0;
    // This tween is made before the victim and so steps before it. On frame two the kill therefore
    // arrives while the victim is still waiting for its turn in that update.
    linear(a, 1.0f, 1.0f).on_update([&] {
        if (++frame == 2) victim.kill();
    });
    victim = linear(b, 1.0f, 1.0f)
                 .on_update([&] { ++victim_updates; })
                 .on_kill([&] { ++victim_kills; })
                 .on_complete([&] { ++victim_completes; });
    step(0.25f);
    EXPECT_EQ(victim_updates, 1);
    step(0.25f);
    EXPECT_FALSE(victim.is_active());
    EXPECT_EQ(victim_updates, 1) << "killed before its turn in the update";
    EXPECT_NEAR(b.value, 0.25f, 1e-6f);
    step(0.25f, 8);
    EXPECT_EQ(victim_updates, 1);
    EXPECT_EQ(victim_kills, 1);
    EXPECT_EQ(victim_completes, 0);
}

TEST_F(TweenManagerTest, ATweenKillingItselfRunsNoLaterCallbacks) {
    Tween self;
    int updates = 0;
    int steps = 0;
    int completes = 0;
    self = linear(a, 1.0f, 0.5f)
               .on_update([&] {
                   ++updates;
                   self.kill();
               })
               .on_step([&] { ++steps; })
               .on_complete([&] { ++completes; });
    // The update callback comes before step and complete, so a kill made there has to cancel both,
    // although the value has already arrived.
    step(1.0f); // reaches its end in the same step as it kills itself
    EXPECT_FALSE(self.is_active());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenManagerTest, CompletingItselfFromACallbackFinishesOnceWhenTheCallbackReturns) {
    Tween self;
    int completes = 0;
    int kills = 0;
    self = linear(a, 1.0f, 1.0f)
               .on_update([&] {
                   // The first frame gives 0.1 and does nothing, the second gives 0.35 and
                   // completes. Should finishing run on_update again, the value is 1 and
                   // complete() is called once more; the counts below still allow only one
                   // completion.
                   if (a.value > 0.2f) self.complete();
               })
               .on_complete([&] { ++completes; })
               .on_kill([&] { ++kills; });
    step(0.1f);
    EXPECT_TRUE(self.is_active());
    step(0.25f);
    EXPECT_FALSE(self.is_active());
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenManagerTest, TweensMadeByCallbacksStartInTheNextUpdate) {
    Tween made;
    // The new tween is added while the manager is walking its tweens. It is active at once but
    // gets no share of the frame that made it, which is why b.sets stays 0.
    linear(a, 1.0f, 0.5f).on_complete([&] { made = linear(b, 1.0f, 1.0f); });
    step(0.5f);
    EXPECT_TRUE(made.is_active());
    EXPECT_EQ(b.sets, 0);
    step(0.5f);
    EXPECT_NEAR(b.value, 0.5f, 1e-6f);

    // kill_target leaves alone what its own callbacks make for the same target.
    int owner = 0;
    Tween replacement;
    // The replacement has the same target, so a kill that looked again after each callback would
    // find it, kill it, and could go on without end. The returned count of 1 covers the first
    // tween only.
    tweens.from_to(a.set(), 0.0f, 1.0f, 1.0f).set_target(&owner).on_kill([&] {
        replacement = tweens.from_to(a.set(), 1.0f, 0.0f, 1.0f).set_target(&owner);
    });
    EXPECT_EQ(tweens.kill_target(&owner), 1);
    EXPECT_TRUE(replacement.is_active());
}

TEST_F(TweenManagerTest, CallbacksThatKillAndMakeTweensMidWalkSkipNoOne) {
    // Ten tweens log who stepped in each update. On the second update tween 3 kills itself, a
    // later tween (7) and an earlier one (1), pauses 5, completes 8 and makes two new tweens.
    constexpr int kCount = 10;
    std::vector<int> stepped;
    int completes_of_8 = 0;
    Tween t[kCount];
    std::vector<Tween> made;
    int frame = 0;
    for (int i = 0; i < kCount; ++i) {
        t[i] = tweens.from_to([](float) {}, 0.0f, 1.0f, 10.0f).on_update([&, i] {
            stepped.push_back(i);
            if (i != 3 || frame != 2) return;
            // The callback goes on after killing its own tween and still uses its captures, so the
            // manager must keep a running callback alive until it returns.
            t[3].kill();
            t[7].kill();
            t[1].kill();
            t[5].pause();
            t[8].complete();
            for (int k = 0; k < 2; ++k)
                made.push_back(tweens.from_to([](float) {}, 0.0f, 1.0f, 10.0f).on_update([&, k] {
                    stepped.push_back(100 + k);
                }));
        });
    }
    // Only tween 8 gets this callback, to show that being completed from within another tween's
    // callback reports completion exactly once.
    t[8].on_complete([&] { ++completes_of_8; });
    // The frame number has to go up before the step, since the callbacks compare it with 2 while
    // the step runs.
    auto update = [&] {
        ++frame;
        stepped.clear();
        step(0.1f);
        return stepped;
    };
    EXPECT_EQ(update(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // 8 shows its end value once as it completes (an update), then is gone; 5 is paused before
    // its turn and 7 killed before it.
    EXPECT_EQ(update(), (std::vector<int>{0, 1, 2, 3, 8, 4, 6, 9}));
    EXPECT_EQ(completes_of_8, 1);
    // The two new tweens step for the first time here, after the older ones and in the order they
    // were made.
    EXPECT_EQ(update(), (std::vector<int>{0, 2, 4, 6, 9, 100, 101}));
    for (int i : {1, 3, 7, 8}) EXPECT_FALSE(t[i].is_active()) << i;
    EXPECT_TRUE(t[5].is_active());
    // Left are 0, 2, 4, 5, 6, 9 and the two new ones. The paused 5 counts as active.
    EXPECT_EQ(tweens.active_count(), 8u);
}

TEST_F(TweenManagerTest, KillAllFromACallbackSparesOnlyWhatItMakes) {
    int later_updates = 0;
    Tween made;
    // kill_all also ends the tween whose callback is running, so this body runs once. A second run
    // would replace made and spoil the value of b checked at the end.
    linear(a, 1.0f, 1.0f).on_update([&] {
        tweens.kill_all();
        made = linear(b, 1.0f, 1.0f);
    });
    Tween later = linear(b, 1.0f, 1.0f).on_update([&] { ++later_updates; });
    step(0.25f);
    EXPECT_EQ(later_updates, 0);
    EXPECT_FALSE(later.is_active());
    EXPECT_TRUE(made.is_active());
    step(0.25f);
    EXPECT_NEAR(b.value, 0.25f, 1e-6f);
}

TEST_F(TweenManagerTest, LoopsCountTheirPassesAndCompleteOnce) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float end_value;
    };
    const Case cases[] = {
        {"once", 1, LoopType::Restart, 2.0f},
        {"restart three times", 3, LoopType::Restart, 2.0f},
        {"yoyo four passes", 4, LoopType::Yoyo, 0.0f},
        {"yoyo three passes ends away", 3, LoopType::Yoyo, 2.0f},
        {"incremental twice", 2, LoopType::Incremental, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        // -1 is not an end value of any case, so a setter that never ran cannot pass for the yoyo
        // that ends at 0.
        float value = -1.0f;
        int steps = 0;
        int completes = 0;
        int kills = 0;
        std::vector<float> at_pass_end;
        Tween t = m.from_to([&](float v) { value = v; }, 0.0f, 2.0f, 0.5f)
                      .set_ease(Ease::InOutSine)
                      .set_loops(c.loops, c.type)
                      .on_step([&] {
                          ++steps;
                          at_pass_end.push_back(value);
                      })
                      .on_complete([&] { ++completes; })
                      .on_kill([&] { ++kills; });
        // 60 frames of 1/30 s make 2 s, just what the longest case needs: four passes of 0.5 s. A
        // case with more passes needs more frames here.
        for (int frame = 0; frame < 60; ++frame) m.update(1.0f / 30.0f, 1.0f / 30.0f);
        EXPECT_FALSE(t.is_active());
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(value, c.end_value);
        // Rounding can move a pass end into the following frame, where the value has already begun
        // to turn back; hence the wide tolerance. The last pass is left out because the end value
        // is checked exactly above.
        if (c.type == LoopType::Yoyo) {
            // The value seen at each pass end swings between the far end and the start.
            for (std::size_t k = 0; k + 1 < at_pass_end.size(); ++k)
                EXPECT_NEAR(at_pass_end[k], k % 2 == 0 ? 2.0f : 0.0f, 0.15f) << "pass " << k;
        }
    }
}

TEST_F(TweenManagerTest, KillWithCompletionFromItsOwnCallbackCompletesOnce) {
    Tween self;
    int completes = 0;
    int kills = 0;
    self = linear(a, 3.0f, 1.0f)
               .on_update([&] { self.kill(true); })
               .on_complete([&] { ++completes; })
               .on_kill([&] { ++kills; });
    step(0.1f);
    EXPECT_FALSE(self.is_active());
    EXPECT_EQ(a.value, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenManagerTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    engine::LogCapture log;
    int completes = 0;
    // The callback throws in every update, yet the value has to reach its end, on_complete has to
    // run, and the other tween has to step in the same frames.
    Tween t = linear(a, 1.0f, 0.5f).set_id("faulty").on_update([] { throw std::runtime_error("bad label"); });
    t.on_complete([&] { ++completes; });
    linear(b, 1.0f, 0.5f); // steps after the faulty one in the same updates
    step(0.25f, 2);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_GE(log.errors(), 1);
    // The log entry names the tween by its id, which is how someone reading the log finds the
    // faulty callback.
    EXPECT_TRUE(log.contains("tween 'faulty'"));
    EXPECT_TRUE(log.contains("bad label"));
    // The manager is not left inside an update: the next one runs.
    linear(a, 0.0f, 0.5f);
    step(0.25f);
    EXPECT_NEAR(a.value, 0.5f, 1e-6f);
}

// [SECTION] lifetimes

TEST_F(TweenManagerTest, ATweenOfADestroyedObjectEndsWithoutTouchingIt) {
    struct Panel {
        float alpha = 0.0f;
    };
    int completes = 0;
    int kills = 0;
    auto panel = std::make_shared<Panel>();
    Panel* raw = panel.get(); // what the setter holds, as the object glue would
    // set_owner also makes the object the target, as the query below shows without any set_target.
    // The tween must not keep the panel alive, or resetting the only shared_ptr would free
    // nothing.
    Tween fade = tweens.from_to([raw](float v) { raw->alpha = v; }, 0.0f, 1.0f, 1.0f)
                     .set_owner(panel)
                     .on_complete([raw, &completes] { ++completes, raw->alpha = 1.0f; })
                     .on_kill([&] { ++kills; });
    step(0.25f);
    EXPECT_GT(panel->alpha, 0.0f);
    EXPECT_TRUE(tweens.is_tweening_target(target_key(raw)));
    panel.reset(); // the setter would now write freed memory (the address sanitizer watches)
    step(0.25f, 8);
    EXPECT_FALSE(fade.is_active());
    EXPECT_EQ(completes, 0);
    // Even on_kill stays silent for a lost owner, because callbacks may hold the same raw pointer
    // as the setter.
    EXPECT_EQ(kills, 0);

    // Gone before the delay ran out: the start value is never read.
    int reads = 0;
    auto object = std::make_shared<float>(1.0f);
    float* value = object.get();
    tweens.to([value, &reads] { return ++reads, *value; }, [value](float v) { *value = v; }, 2.0f, 1.0f)
        .set_delay(0.5f)
        .set_alive(std::weak_ptr<float>(object));
    object.reset();
    step(0.25f, 4);
    EXPECT_EQ(reads, 0);
}

TEST_F(TweenManagerTest, HandlesOfEndedTweensStayDeadWhenTheirRecordIsReused) {
    Tween old = linear(a, 1.0f, 1.0f);
    old.kill();
    step(0.1f); // the record goes back to the pool
    Tween fresh = linear(b, 1.0f, 1.0f);
    EXPECT_FALSE(old.is_active());
    old.kill();
    old.pause();
    // If this reached the new tween through a shared record, b would still be waiting out its
    // delay and read 0 below instead of 0.5.
    old.set_delay(5.0f);
    EXPECT_TRUE(fresh.is_active());
    step(0.5f);
    EXPECT_NEAR(b.value, 0.5f, 1e-6f);
    EXPECT_FALSE(Tween().is_active());
}

TEST_F(TweenManagerTest, HandlesReadInactiveOnceTheirManagerIsGone) {
    auto m = std::make_unique<TweenManager>();
    Tween t = m->from_to(a.set(), 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(t.is_active());
    m.reset();
    EXPECT_FALSE(t.is_active());
    t.kill(); // harmless
    TweenManager other; // may take the freed slot
    // A handle that looked only at the slot would come alive again with the new manager.
    EXPECT_FALSE(t.is_active());
}

TEST_F(TweenManagerTest, RecordsAreReusedSoCreatingAndKillingDoesNotGrowThePool) {
    // The loop makes 2000 tweens, but no more than 100 live at a time. The step after the kills
    // lets the records return to the pool before the next round; without reuse the pool would go
    // far beyond 128.
    for (int frame = 0; frame < 20; ++frame) {
        std::vector<Tween> made;
        for (int i = 0; i < 100; ++i) made.push_back(linear(a, 1.0f, 1.0f).set_id("churn"));
        step(1.0f / 60.0f);
        for (Tween& t : made) t.kill();
        step(1.0f / 60.0f);
    }
    EXPECT_LE(tweens.pool_size(), 128u);
    EXPECT_EQ(tweens.active_count(), 0u);
}

// [SECTION] delayed calls

TEST_F(TweenManagerTest, DelayedCallsInGameAndRealTime) {
    struct Case {
        const char* name;
        bool real_time;
        float scaled;
        float unscaled;
        // The call is due after 1 s, so with frames of 0.25 s it comes in the fourth.
        int frames_until_call; // -1: never within 8 frames
    };
    const Case cases[] = {
        {"game time", false, 0.25f, 0.25f, 4},
        {"game time, frozen", false, 0.0f, 0.25f, -1},
        {"real time, frozen game", true, 0.0f, 0.25f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager m;
        int calls = 0;
        m.delayed_call(1.0f, [&] { ++calls; }, c.real_time);
        int called_at = -1;
        for (int frame = 1; frame <= 8; ++frame) {
            m.update(c.scaled, c.unscaled);
            // Only the first frame with a call is kept. The loop runs on to frame 8 so that a call
            // that repeats would show up in the count.
            if (calls > 0 && called_at < 0) called_at = frame;
        }
        EXPECT_EQ(called_at, c.frames_until_call);
        EXPECT_LE(calls, 1);
    }

    int calls = 0;
    Tween call = tweens.delayed_call(0.5f, [&] { ++calls; });
    step(0.25f);
    // The call is a tween like the others, so killing its handle before the time is up cancels it.
    call.kill();
    step(0.25f, 4);
    EXPECT_EQ(calls, 0);
}

// [SECTION] bad data

TEST_F(TweenManagerTest, BadTimesAreReportedAndNeverHang) {
    engine::LogCapture log;
    // A frame time that is not a number counts as nothing, with one warning.
    Tween t = linear(a, 1.0f, 1.0f);
    step(0.25f);
    // Both times are bad here, and the frame is repeated to show that the warning is not. A NaN
    // added to the elapsed time would stay there and spoil each later value.
    tweens.update(std::numeric_limits<float>::quiet_NaN(), -1.0f);
    tweens.update(std::numeric_limits<float>::quiet_NaN(), -1.0f);
    EXPECT_NEAR(a.value, 0.25f, 1e-6f);
    EXPECT_EQ(log.count("counted as 0"), 1);

    // A negative duration plays as an instant; an instant that loops forever plays once.
    int completes = 0;
    tweens.from_to(b.set(), 0.0f, 2.0f, -3.0f).on_complete([&] { ++completes; });
    tweens.from_to(b.set(), 0.0f, 5.0f, 0.0f).set_loops(-1).on_complete([&] { ++completes; });
    // A frame of no length is enough to finish both. The second was made later and steps later, so
    // b ends at 5 and not at 2.
    step(0.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(b.value, 5.0f);
    EXPECT_TRUE(log.contains("not a time"));
    EXPECT_TRUE(log.contains("loops forever but lasts 0 s"));

    // Timing settings of a running tween are refused, not half-applied.
    log.clear();
    t.set_delay(3.0f);
    EXPECT_TRUE(log.contains("set_delay"));
    // The tween has played 0.25 s and gets 0.25 s more. If the delay had been accepted in part, a
    // would still read 0.25.
    step(0.25f);
    EXPECT_NEAR(a.value, 0.5f, 1e-6f);
}
