/*
 * Checks how coroutines run on the frame scheduler: when they start and resume, how tasks hand
 * values and exceptions to their awaiter, and what cancels them. A routine runs inside
 * start_routine up to its first wait, and the steps that follow carry it on. Most tests therefore
 * look once before stepping and once after. Cancelling is proved by stepping far past the wait and
 * finding the counter or stage unchanged.
 */
#include "engine/async/Completion.h"
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Task;

namespace {

class Routines : public test::EngineFixture {};

// Counts before it waits, so the start itself gives 1 and three frames make it 4.
engine::Routine count_frames(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::next_frame();
    }
}

TEST_F(Routines, StartRunsAtOnceAndNextFrameResumesOncePerFrame) {
    int counter = 0;
    engine::start_routine(nullptr, count_frames(counter));
    EXPECT_EQ(counter, 1);
    step(3);
    EXPECT_EQ(counter, 4);
}

engine::Routine wait_then(float seconds, bool real, bool& done) {
    if (real) {
        co_await engine::wait_real_seconds(seconds);
    } else {
        co_await engine::wait_seconds(seconds);
    }
    done = true;
}

TEST_F(Routines, GameSecondsStandStillAtTimeScaleZeroButRealSecondsRun) {
    bool game_done = false, real_done = false;
    engine::start_routine(nullptr, wait_then(0.5f, false, game_done));
    engine::start_routine(nullptr, wait_then(0.5f, true, real_done));
    // Both waits are half a second. The 60 steps at scale zero finish only the real one. After
    // that the game wait still needs its full 30 or so frames: 29 are too few, and 31 are enough.
    eng().time().set_time_scale(0.0f);
    step(60);
    EXPECT_FALSE(game_done);
    EXPECT_TRUE(real_done);
    eng().time().set_time_scale(1.0f);
    step(29);
    EXPECT_FALSE(game_done);
    step(2);
    EXPECT_TRUE(game_done);
}

TEST_F(Routines, ZeroSecondsStillLastsOneFrame) {
    bool done = false;
    engine::start_routine(nullptr, wait_then(0.0f, false, done));
    EXPECT_FALSE(done);
    // A wait of zero still gives up control once and never goes on inside start_routine.
    step();
    EXPECT_TRUE(done);
}

Task<int> fails_after_a_frame() {
    co_await engine::next_frame();
    throw std::runtime_error("load failed");
}

// Passes on a failure as well as a value: if the inner task throws, the exception leaves this one
// at the co_await and reaches the next awaiter.
Task<int> doubled(Task<int> inner) { co_return 2 * co_await inner; }

Task<int> three_later() {
    co_await engine::wait_seconds(0.1f);
    co_return 3;
}

engine::Routine catch_it(std::string& seen) {
    try {
        int v = co_await doubled(fails_after_a_frame());
        seen = "value " + std::to_string(v);
    } catch (const std::exception& e) {
        seen = e.what();
    }
}

// The inner task waits 0.1 seconds, about 6 frames, so ten steps are enough for 2 x 3 = 6 to
// arrive.
engine::Routine take_value(int& out) { out = co_await doubled(three_later()); }

TEST_F(Routines, TasksCarryValuesAndFailuresToWhoeverAwaitsThem) {
    std::string seen;
    int value = 0;
    engine::start_routine(nullptr, catch_it(seen));
    engine::start_routine(nullptr, take_value(value));
    step(10);
    EXPECT_EQ(seen, "load failed");
    EXPECT_EQ(value, 6);
}

engine::Routine throw_later() {
    co_await engine::next_frame();
    throw std::runtime_error("nobody caught me");
}

TEST_F(Routines, AnUncaughtFailureIsLoggedAndTheRoutineEnds) {
    engine::LogCapture log;
    auto id = engine::start_routine(nullptr, throw_later());
    step(2);
    EXPECT_TRUE(log.contains("nobody caught me"));
    // An exception ends only its own routine, and step() returns normally.
    EXPECT_FALSE(eng().scheduler().is_running(id));
}

engine::Routine nested_wait(int& stage) {
    stage = 1;
    co_await three_later();
    stage = 2;
}

TEST_F(Routines, DestroyingTheOwnerCancelsTheRoutineAndEveryTaskItAwaits) {
    int stage = 0;
    auto* owner = GameObject::create("owner");
    auto id = engine::start_routine(owner, nested_wait(stage));
    EXPECT_EQ(stage, 1);
    engine::destroy(owner);
    // Thirty frames are far more than the 0.1 seconds awaited, so a surviving routine would have
    // reached stage 2.
    step(30);
    EXPECT_EQ(stage, 1);
    EXPECT_FALSE(eng().scheduler().is_running(id));
    EXPECT_EQ(eng().scheduler().routine_count(), 0u);
}

// Takes the id by reference because it is known only after start_routine returns. The first wait
// makes sure it has been assigned before it is used. The stop takes hold at the next wait, so the
// line after that never runs.
engine::Routine stop_myself(engine::RoutineId& id, int& after) {
    co_await engine::next_frame();
    engine::stop_routine(id);
    co_await engine::next_frame();
    ++after;
}

TEST_F(Routines, ARoutineMayStopItself) {
    engine::RoutineId id = 0;
    int after = 0;
    id = engine::start_routine(nullptr, stop_myself(id, after));
    step(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(eng().scheduler().is_running(id));
}

TEST_F(Routines, SceneChangeCancelsRoutinesOfTheOldScene) {
    int stage = 0;
    eng().scenes().register_scene("one", [&](const engine::Scene&) {
        // The owner is created while scene one is built and goes away with it, which ends the
        // routine.
        engine::start_routine(GameObject::create("holder"), nested_wait(stage));
    });
    eng().scenes().register_scene("two", [](const engine::Scene&) {});
    eng().scenes().load_first("one");
    EXPECT_EQ(stage, 1);
    eng().scenes().load_scene("two");
    step(30);
    EXPECT_EQ(stage, 1);
}

engine::Routine until_flag(const bool& flag, int& frames_waited) {
    co_await engine::wait_until([&] {
        ++frames_waited;
        return flag;
    });
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
    // The condition holds from the start, yet it is first asked in the next frame, and exactly
    // once.
    bool flag = true;
    int checks = 0;
    auto id = engine::start_routine(nullptr, until_flag(flag, checks));
    EXPECT_EQ(checks, 0);
    step();
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(eng().scheduler().is_running(id));
}

// Takes the completion by value. The copy shares its state with the caller's, so a value set there
// wakes this routine.
engine::Routine await_completion(engine::Completion<int> c, std::vector<std::string>& journal) {
    journal.push_back("waiting");
    int v = co_await c;
    journal.push_back("got " + std::to_string(v));
}

TEST_F(Routines, CompletionResumesItsWaitersInTheRoutinePhaseNotInsideTheCall) {
    engine::Completion<int> c;
    std::vector<std::string> journal;
    engine::start_routine(nullptr, await_completion(c, journal));
    c.set_value(7);
    // This entry must land between "waiting" and "got 7", which shows that set_value() does not
    // run the waiter itself.
    journal.push_back("set");
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting", "set", "got 7"}));
}

TEST_F(Routines, DelayedCallsInGameAndRealTimeAndOwnedOnes) {
    int game = 0, real = 0, owned = 0;
    auto* owner = GameObject::create("o");
    engine::delayed_call(nullptr, 0.5f, [&] { ++game; });
    engine::delayed_call(nullptr, 0.5f, [&] { ++real; }, true);
    engine::delayed_call(owner, 0.1f, [&] { ++owned; });
    // The owner goes before its 0.1 seconds are over, and its call must never come.
    engine::destroy(owner);
    eng().time().set_time_scale(0.0f);
    // Forty frames are about 0.67 seconds, enough for the real call. The game call starts counting
    // only when the scale returns to 1.
    step(40);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    eng().time().set_time_scale(1.0f);
    step(40);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(owned, 0);
}

} // namespace
