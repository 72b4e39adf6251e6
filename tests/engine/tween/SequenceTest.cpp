/*
 * Plays sequences on a TweenManager by hand-fed time and compares what their children show with a
 * timeline worked out on paper. A test builds tweens, hands them to a Sequence that places them in
 * time, then advances the manager in steps of 0.25 or 0.5, which floats hold exactly, so the
 * boundaries are hit precisely. The children write into Track records or local variables, which
 * therefore must live as long as the manager still updates them. Length, order of callbacks,
 * loops, nesting and refused changes are all judged from those records and the log.
 */
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine::tween;

namespace {

// A value animated from 0 to `end` with a linear ease, and what it was told.
struct Track {
    // Differs from the start value 0, so a child that has shown its start can be told from one not
    // yet reached.
    float value = -1.0f; // -1: never set
    int sets = 0;
    int completes = 0;
};

class SequenceTest : public ::testing::Test {
protected:
    Tween linear(Track& track, float end, float duration) {
        // The callbacks capture this pointer by value and so refer to the caller's Track after
        // linear has returned.
        Track* t = &track;
        return tweens
            .from_to([t](float v) {
                t->value = v;
                ++t->sets;
            }, 0.0f, end, duration)
            .set_ease(Ease::Linear)
            .on_complete([t] { ++t->completes; });
    }
    void step(float dt, int frames = 1) {
        // Both time arguments get the same dt, so the two clocks of the manager never drift apart
        // here.
        for (int i = 0; i < frames; ++i) tweens.update(dt, dt);
    }

    TweenManager tweens;
    Track a, b, c, d;
};

} // namespace

TEST_F(SequenceTest, AppendJoinInsertAndIntervalLayTweensOnTheTimeline) {
    int called = 0;
    float a_when_called = -1.0f;
    Sequence seq = tweens.sequence();
    // Append places a child at the current end and join at the start of the child appended last.
    // Insert takes an absolute time and does not shift the others: d ends at 1.25, before c does,
    // so the end stays at 2 and the interval moves it to 2.5.
    seq.append(linear(a, 1.0f, 1.0f))    // 0 .. 1
        .join(linear(b, 10.0f, 0.5f))    // 0 .. 0.5, with a
        .append(linear(c, 1.0f, 1.0f))   // 1 .. 2
        .insert(0.75f, linear(d, 4.0f, 0.5f)) // 0.75 .. 1.25
        .append_interval(0.5f)           // nothing until 2.5
        .append_callback([&] {
            ++called;
            a_when_called = a.value;
        });
    EXPECT_FLOAT_EQ(seq.length(), 2.5f);
    struct Expect {
        float time;
        float a, b, c, d; // -1: not shown yet
    };
    // At 1.0, d is half way through, (1.0 - 0.75) / 0.5 * 4 = 2, and c, just reached, already
    // shows its start value 0.
    const Expect expected[] = {
        {0.25f, 0.25f, 5.0f, -1.0f, -1.0f},
        {0.5f, 0.5f, 10.0f, -1.0f, -1.0f},
        {1.0f, 1.0f, 10.0f, 0.0f, 2.0f},
        {1.5f, 1.0f, 10.0f, 0.5f, 4.0f},
        {2.0f, 1.0f, 10.0f, 1.0f, 4.0f},
        {2.25f, 1.0f, 10.0f, 1.0f, 4.0f},
    };
    float time = 0.0f;
    for (const Expect& e : expected) {
        while (time < e.time - 1e-6f) {
            step(0.25f);
            time += 0.25f;
        }
        SCOPED_TRACE("t=" + std::to_string(e.time));
        EXPECT_NEAR(a.value, e.a, 1e-5f);
        EXPECT_NEAR(b.value, e.b, 1e-5f);
        EXPECT_NEAR(c.value, e.c, 1e-5f);
        EXPECT_NEAR(d.value, e.d, 1e-5f);
        EXPECT_EQ(called, 0);
    }
    EXPECT_TRUE(seq.is_active());
    // Reaches 2.5, where the callback and the end of the sequence coincide, so both must happen in
    // this one update.
    step(0.25f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(a_when_called, 1.0f);
    EXPECT_FALSE(seq.is_active());
    EXPECT_EQ(a.completes + b.completes + c.completes + d.completes, 4) << "each child completes once";
    // Another second of updates must not run the callback again.
    step(0.25f, 4);
    EXPECT_EQ(called, 1);
}

TEST_F(SequenceTest, ADelayedChildStartsLaterAndReadsItsStartWhenReached) {
    float value = 5.0f;
    // The returned handle is dropped at once; the manager keeps the sequence playing without it.
    tweens.sequence()
        .append(linear(a, 1.0f, 1.0f))
        .append(tweens.to([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                    .set_ease(Ease::Linear)
                    .set_delay(0.5f)); // 1.5 .. 2.5
    step(0.5f, 2);
    value = 6.0f; // changed before the child starts: it starts from here
    step(0.5f);
    EXPECT_EQ(value, 6.0f);
    step(0.5f);
    // Half way from 6 to 10 is 8. A start read when the tween was built would have been 5 and
    // given 7.5.
    EXPECT_NEAR(value, 8.0f, 1e-5f);
}

TEST_F(SequenceTest, LoopingSequencesReplayOrRunBackwards) {
    struct Case {
        const char* name;
        LoopType type;
        float time;
        float a, b;
        bool active;
    };
    // a: 0 .. 1 over [0, 1]; b: 0 .. 1 over [1, 2]; two passes.
    const Case cases[] = {
        {"restart, first pass", LoopType::Restart, 1.5f, 1.0f, 0.5f, true},
        {"restart, second pass rewinds b", LoopType::Restart, 2.5f, 0.5f, 0.0f, true},
        {"restart, end", LoopType::Restart, 4.0f, 1.0f, 1.0f, false},
        {"yoyo, on the way back", LoopType::Yoyo, 2.5f, 1.0f, 0.5f, true},
        {"yoyo, back at the start", LoopType::Yoyo, 4.0f, 0.0f, 0.0f, false},
    };
    // Each case has its own manager, so a sequence still active at the end of one case cannot run
    // on into the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TweenManager m;
        float va = -1.0f;
        float vb = -1.0f;
        int steps = 0;
        Sequence seq = m.sequence();
        seq.append(m.from_to([&](float v) { va = v; }, 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear))
            .append(m.from_to([&](float v) { vb = v; }, 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear));
        // One pass lasts 2, so at 2.5 the second pass is 0.5 in. Restart shows a at 0.5 and b back
        // at its start, while Yoyo stands at 1.5 on the way back, with a at 1 and b at 0.5.
        seq.set_loops(2, k.type).on_step([&] { ++steps; });
        for (float t = 0.0f; t < k.time - 1e-6f; t += 0.25f) m.update(0.25f, 0.25f);
        EXPECT_NEAR(va, k.a, 1e-5f);
        EXPECT_NEAR(vb, k.b, 1e-5f);
        EXPECT_EQ(seq.is_active(), k.active);
        // A step is reported at the end of every pass, the last included: 0 at 1.5, 1 at 2.5 and 2
        // at 4.0.
        EXPECT_EQ(steps, static_cast<int>(k.time / 2.0f));
    }
}

TEST_F(SequenceTest, CallbacksRunOnEveryPassThatCrossesThem) {
    std::vector<std::string> events;
    Sequence seq = tweens.sequence();
    seq.append(linear(a, 1.0f, 1.0f))
        .append_callback([&] { events.push_back("middle"); })
        .append(linear(b, 1.0f, 1.0f))
        .insert_callback(0.0f, [&] { events.push_back("start"); });
    seq.set_loops(3).on_complete([&] { events.push_back("done"); });
    // Twelve steps of 0.5 are exactly three passes of 2. The done event comes once, after the
    // callbacks of the last pass.
    step(0.5f, 12);
    const std::vector<std::string> expected = {"start", "middle", "start", "middle", "start", "middle", "done"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, KillCompletePauseAndChildren) {
    // Killing the sequence stops every child where it is.
    {
        TweenManager m;
        float va = -1.0f;
        int kills = 0;
        Sequence seq = m.sequence();
        Tween child = m.from_to([&](float v) { va = v; }, 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear);
        seq.append(child).on_kill([&] { ++kills; });
        m.update(0.5f, 0.5f);
        EXPECT_TRUE(child.is_active());
        seq.kill();
        m.update(0.25f, 0.25f);
        EXPECT_NEAR(va, 0.5f, 1e-6f);
        EXPECT_FALSE(child.is_active());
        EXPECT_EQ(kills, 1);
    }
    // Completing it shows every child at its end and runs the callbacks on the way.
    {
        TweenManager m;
        float va = -1.0f;
        float vb = -1.0f;
        int calls = 0;
        int completes = 0;
        Sequence seq = m.sequence();
        seq.append(m.from_to([&](float v) { va = v; }, 0.0f, 1.0f, 1.0f))
            .append_callback([&] { ++calls; })
            .append(m.from_to([&](float v) { vb = v; }, 0.0f, 2.0f, 1.0f))
            .on_complete([&] { ++completes; });
        m.update(0.25f, 0.25f);
        // The second child has not been reached at 0.25, yet it too must show its end value.
        seq.complete();
        EXPECT_EQ(va, 1.0f);
        EXPECT_EQ(vb, 2.0f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(seq.is_active());
    }
    // A child killed on its own falls silent; the rest plays on.
    {
        Sequence seq = tweens.sequence();
        Tween first = linear(a, 1.0f, 1.0f);
        seq.append(first).join(linear(b, 1.0f, 1.0f));
        step(0.25f);
        // The sequence stays active after this block, and b still has 0.25 to go. It finishes
        // during the next block, which therefore uses only c.
        first.kill();
        step(0.5f);
        EXPECT_NEAR(a.value, 0.25f, 1e-6f);
        EXPECT_NEAR(b.value, 0.75f, 1e-6f);
        EXPECT_TRUE(seq.is_active());
    }
    // Pausing the sequence pauses its content.
    {
        Sequence seq = tweens.sequence();
        Tween child = linear(c, 1.0f, 1.0f);
        seq.append(child);
        step(0.25f);
        seq.pause();
        // Only the sequence was paused, so the child has to take its state from its parent.
        EXPECT_FALSE(child.is_playing());
        step(0.5f);
        EXPECT_NEAR(c.value, 0.25f, 1e-6f);
        seq.resume();
        step(0.25f);
        EXPECT_NEAR(c.value, 0.5f, 1e-6f);
    }
}

TEST_F(SequenceTest, SequencesNestAndFollowTheirParent) {
    Sequence inner = tweens.sequence();
    inner.append(linear(b, 1.0f, 1.0f)).append(linear(c, 1.0f, 1.0f));
    Sequence outer = tweens.sequence();
    outer.append(linear(a, 1.0f, 1.0f)).append(inner);
    EXPECT_FLOAT_EQ(outer.length(), 3.0f);
    step(0.5f, 3);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_NEAR(b.value, 0.5f, 1e-6f);
    // Not reached yet, so the setter was never called, not even with the start value.
    EXPECT_EQ(c.sets, 0);
    step(0.5f, 3);
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_FALSE(outer.is_active());
    EXPECT_FALSE(inner.is_active());
}

TEST_F(SequenceTest, ChangesAfterTheStartAreRefusedWithAWarning) {
    engine::LogCapture log;
    Sequence seq = tweens.sequence();
    seq.append(linear(a, 1.0f, 1.0f));
    Tween running = linear(b, 1.0f, 1.0f);
    step(0.25f);
    seq.append(linear(c, 1.0f, 1.0f));
    EXPECT_TRUE(log.contains("has already started"));
    // The refused child must leave no trace in the length.
    EXPECT_FLOAT_EQ(seq.length(), 1.0f);

    // Cleared so that the earlier warning cannot satisfy the next check.
    log.clear();
    Sequence other = tweens.sequence();
    other.append(running); // already playing on its own
    EXPECT_TRUE(log.contains("has already started"));
    EXPECT_FLOAT_EQ(other.length(), 0.0f);
    step(0.25f);
    EXPECT_NEAR(b.value, 0.5f, 1e-6f) << "the refused tween plays on by itself";

    log.clear();
    Sequence third = tweens.sequence();
    Sequence fourth = tweens.sequence();
    Tween shared = linear(d, 1.0f, 1.0f);
    third.append(shared);
    // Both calls pass the same tween. The first sequence keeps it and the second stays empty.
    fourth.append(shared);
    EXPECT_TRUE(log.contains("already sits in a sequence"));
    EXPECT_FLOAT_EQ(fourth.length(), 0.0f);
}
