/*
 * Checks easing curves through evaluate_ease, and the lookup that turns text into an Ease. The
 * curve tests first sweep the whole enum for what every ease must hold at its ends, then test
 * families by number ranges, so they depend on the order in which the enum lists its values.
 * Expected values come from closed formulas, symmetry or a comparison with another ease. The name
 * tests send each ease through ease_name and back, then feed parse_ease good and bad text while a
 * LogCapture collects the log. No test leaves state behind for another.
 */
#include "engine/services/Log.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::tween::Ease;
using engine::tween::EaseParams;
using engine::tween::ease_from_name;
using engine::tween::ease_name;
using engine::tween::evaluate_ease;
using engine::tween::kEaseCount;

namespace {

// The cast has no range check, so callers keep i within 0 to kEaseCount - 1. It also needs the
// enum values to run without gaps from 0.
Ease ease_at(int i) { return static_cast<Ease>(i); }

// Builds an owned string, so the name can be joined with + in trace messages.
std::string name_of(Ease e) { return std::string(ease_name(e)); }

} // namespace

// The ends are compared with EXPECT_EQ, not a tolerance, so a finished tween can land exactly on
// its target. Input outside 0..1 clamps to the nearer end, and NaN reads as 0 instead of spreading
// into the animated value.
TEST(Ease, EveryEaseStartsExactlyAtZeroAndEndsExactlyAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = ease_at(i);
        SCOPED_TRACE(name_of(e));
        EXPECT_EQ(evaluate_ease(e, 0.0f), 0.0f);
        EXPECT_EQ(evaluate_ease(e, 1.0f), 1.0f);
        EXPECT_EQ(evaluate_ease(e, -0.5f), 0.0f);
        EXPECT_EQ(evaluate_ease(e, 1.5f), 1.0f);
        EXPECT_EQ(evaluate_ease(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // Just inside the ends the curve is close to them (no jump at either end). The Circ
        // family is steep at one end (a square root), hence the very small step.
        EXPECT_NEAR(evaluate_ease(e, 1e-6f), 0.0f, 0.01f);
        // OutCirc at 1e-6 is already about sqrt(2e-6) = 0.0014, and InExpo there is about 2^-10 =
        // 0.001. Both fit the 0.01 margin, while a real jump would not.
        EXPECT_NEAR(evaluate_ease(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, KnownPointsOfTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The InOut rows follow from the In rows: InOutQuad at 0.25 is half of InQuad at 0.5, 0.25 / 2
    // = 0.125, and at 0.75 it is 1 - 0.125 = 0.875. OutBounce has a row on its first arc (0.2) and
    // one on its second (0.5), and InBounce at 0.5 is 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(0.25f * 3.14159265f)) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.075f, 1.0f},                     // a quarter period: back on the end
        {Ease::OutElastic, 0.15f, 1.0f + std::exp2(-1.5f)},   // the first crest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.ease) + " at " + std::to_string(c.t));
        EXPECT_NEAR(evaluate_ease(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, PlainFamiliesRiseSteadilyAndStayBetweenTheEnds) {
    // Every form of the families without swing or bounce never goes back and never leaves 0..1.
    std::vector<Ease> steady = {Ease::Linear};
    // Walks the enum by number, so a swinging or bouncing family placed between InSine and
    // InOutCirc would be held to these rules too and fail.
    for (int i = static_cast<int>(Ease::InSine); i <= static_cast<int>(Ease::InOutCirc); ++i) steady.push_back(ease_at(i));
    for (Ease e : steady) {
        SCOPED_TRACE(name_of(e));
        float previous = 0.0f;
        for (int k = 1; k <= 1000; ++k) {
            const float t = static_cast<float>(k) / 1000.0f;
            const float v = evaluate_ease(e, t);
            // ASSERT ends the test at the first bad sample, so a broken curve gives one message
            // instead of up to a thousand. Only the comparison with the previous sample allows for
            // rounding; the bounds 0 and 1 are strict.
            ASSERT_GE(v, previous - 1e-6f) << "goes back at t=" << t;
            ASSERT_GE(v, 0.0f) << "t=" << t;
            ASSERT_LE(v, 1.0f) << "t=" << t;
            previous = v;
        }
    }
}

TEST(Ease, BackSwingsAboutATenthPastTheEndsAndBounceNever) {
    // Starts inside out, low at 1 and high at 0, so that samples can only widen it.
    struct Range {
        float low = 1.0f;
        float high = 0.0f;
    };
    auto range_of = [](Ease e) {
        Range r;
        // The sweep includes both ends, so low is at most 0 and high at least 1 for a correct
        // ease. A peak may fall between two samples, which is one reason the table gives ranges.
        for (int k = 0; k <= 2000; ++k) {
            const float v = evaluate_ease(e, static_cast<float>(k) / 2000.0f);
            r.low = std::min(r.low, v);
            r.high = std::max(r.high, v);
        }
        return r;
    };
    struct Case {
        Ease ease;
        float low_min, low_max;   // the lowest value lies in [low_min, low_max]
        float high_min, high_max; // the highest in [high_min, high_max]
    };
    // InOutBack must swing a full tenth at both ends. Squeezing InBack into half the height would
    // reach only about -0.05, so its overshoot has to be stronger than that of InBack.
    const Case cases[] = {
        {Ease::InBack, -0.11f, -0.09f, 1.0f, 1.0f},
        {Ease::OutBack, 0.0f, 0.0f, 1.09f, 1.11f},
        {Ease::InOutBack, -0.11f, -0.09f, 1.09f, 1.11f},
        {Ease::OutElastic, 0.0f, 0.0f, 1.2f, 1.45f},
        {Ease::InBounce, 0.0f, 0.0f, 1.0f, 1.0f},
        {Ease::OutBounce, 0.0f, 0.0f, 1.0f, 1.0f},
        {Ease::InOutBounce, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.ease));
        const Range r = range_of(c.ease);
        EXPECT_GE(r.low, c.low_min - 1e-6f);
        EXPECT_LE(r.low, c.low_max + 1e-6f);
        EXPECT_GE(r.high, c.high_min - 1e-6f);
        EXPECT_LE(r.high, c.high_max + 1e-6f);
    }
}

TEST(Ease, OutIsTheMirrorImageOfInAndInOutIsSymmetric) {
    // The families come in threes from InSine to InOutBounce: In, Out, InOut.
    for (int i = static_cast<int>(Ease::InSine); i <= static_cast<int>(Ease::InOutBounce); i += 3) {
        const Ease in = ease_at(i);
        const Ease out = ease_at(i + 1);
        const Ease in_out = ease_at(i + 2);
        SCOPED_TRACE(name_of(in));
        // Samples 0.05, 0.15 and so on to 0.95, staying clear of the clamped ends. For the
        // quadratic at t = 0.25, Out must be 1 - 0.75 * 0.75 = 0.4375.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(evaluate_ease(out, t), 1.0f - evaluate_ease(in, 1.0f - t), 1e-5f) << "t=" << t;
            EXPECT_NEAR(evaluate_ease(in_out, t), 1.0f - evaluate_ease(in_out, 1.0f - t), 1e-5f) << "t=" << t;
        }
        // The loop steps over the centre, where the two halves meet, so it is checked by itself.
        // Symmetry leaves 0.5 as the only possible value.
        EXPECT_NEAR(evaluate_ease(in_out, 0.5f), 0.5f, 1e-6f);
    }
}

TEST(Ease, InOutRunsTheInCurveOverTheFirstHalf) {
    // For the families without shape parameters the halves are exactly the In curve, squeezed.
    for (Ease in : {Ease::InSine, Ease::InQuad, Ease::InCubic, Ease::InQuart, Ease::InQuint, Ease::InExpo,
                    Ease::InCirc, Ease::InBounce}) {
        const Ease in_out = static_cast<Ease>(static_cast<int>(in) + 2);
        SCOPED_TRACE(name_of(in));
        // Stops below 0.5 so that 2t stays under 1; beyond it the In curve would be clamped to 1.
        for (float t = 0.05f; t < 0.5f; t += 0.1f)
            EXPECT_NEAR(evaluate_ease(in_out, t), 0.5f * evaluate_ease(in, 2.0f * t), 1e-5f);
    }
}

TEST(Ease, ShapeParametersChangeTheirFamilies) {
    // Back without overshoot is the cubic; a larger overshoot pulls further back.
    EaseParams no_overshoot;
    no_overshoot.overshoot = 0.0f;
    EaseParams big_overshoot;
    big_overshoot.overshoot = 4.0f;
    EXPECT_NEAR(evaluate_ease(Ease::InBack, 0.4f, no_overshoot), evaluate_ease(Ease::InCubic, 0.4f), 1e-6f);
    // With overshoot 4 the curve at 0.3 is 5 * 0.027 - 4 * 0.09 = -0.225, well below the default
    // curve.
    EXPECT_LT(evaluate_ease(Ease::InBack, 0.3f, big_overshoot), evaluate_ease(Ease::InBack, 0.3f));
    // An elastic amplitude below 1 reads as 1; a longer period moves the first crest.
    EaseParams small_amplitude;
    small_amplitude.amplitude = 0.2f;
    // At 0.3 the default wave is in a trough, 1 - 2^-3 = 0.875, so an amplitude really taken as
    // 0.2 would show clearly.
    EXPECT_FLOAT_EQ(evaluate_ease(Ease::OutElastic, 0.3f, small_amplitude), evaluate_ease(Ease::OutElastic, 0.3f));
    EaseParams long_period;
    // The first crest lies half a period in, so period 0.6 moves it from 0.15 to 0.3, where the
    // default curve has its trough.
    long_period.period = 0.6f;
    EXPECT_NEAR(evaluate_ease(Ease::OutElastic, 0.3f, long_period), 1.0f + std::exp2(-3.0f), 1e-5f);
}

TEST(Ease, FlashBlinksBetweenTheEndsAndSettlesOnTheEnd) {
    EaseParams three;
    // Five strokes of 0.2 each put the tops at 0.2, 0.6 and the end, and the bottoms at 0.4 and
    // 0.8.
    three.flashes = 3; // five strokes: up, down, up, down, up
    const float tops[] = {0.2f, 0.6f};
    const float bottoms[] = {0.4f, 0.8f};
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        SCOPED_TRACE(name_of(e));
        for (float t : tops) EXPECT_NEAR(evaluate_ease(e, t, three), 1.0f, 1e-5f);
        for (float t : bottoms) EXPECT_NEAR(evaluate_ease(e, t, three), 0.0f, 1e-5f);
    }
    EXPECT_NEAR(evaluate_ease(Ease::Flash, 0.1f, three), 0.5f, 1e-5f);
    // Half way up the first stroke InFlash gives 0.5 squared, so the easing shapes each stroke and
    // leaves the times of the tops and bottoms alone.
    EXPECT_NEAR(evaluate_ease(Ease::InFlash, 0.1f, three), 0.25f, 1e-5f);
}

TEST(EaseNames, EveryEaseReadsBackFromItsName) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = ease_at(i);
        // Must be an ASSERT, because the next line dereferences the optional. The round trip also
        // proves the names distinct, since one name can lead back to only one ease.
        ASSERT_TRUE(ease_from_name(ease_name(e)).has_value()) << name_of(e);
        EXPECT_EQ(*ease_from_name(ease_name(e)), e) << name_of(e);
    }
}

TEST(EaseNames, LookupIgnoresCaseAndSeparatorsAndRejectsUnknownNames) {
    EXPECT_EQ(ease_from_name("outback"), Ease::OutBack);
    EXPECT_EQ(ease_from_name("OUT_BACK"), Ease::OutBack);
    EXPECT_EQ(ease_from_name("in-out sine"), Ease::InOutSine);
    EXPECT_EQ(ease_from_name("Linear"), Ease::Linear);
    // The whole name has to match: this one merely begins with a valid name, and "In" below is
    // merely the beginning of several.
    EXPECT_FALSE(ease_from_name("OutBackwards").has_value());
    EXPECT_FALSE(ease_from_name("").has_value());
    EXPECT_FALSE(ease_from_name("In").has_value());
}

TEST(EaseNames, ParseNamesTheFileAndFieldOfAnUnknownEase) {
    engine::LogCapture log;
    EXPECT_EQ(engine::tween::parse_ease("InOutCubic", Ease::Linear, "configs/camera.json: animType"),
              Ease::InOutCubic);
    EXPECT_TRUE(log.lines().empty());
    // The fallback differs from the one above, so the result shows that the caller's own fallback
    // comes back.
    EXPECT_EQ(engine::tween::parse_ease("Wobble", Ease::OutQuad, "configs/camera.json: animType"), Ease::OutQuad);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("configs/camera.json: animType"));
    EXPECT_TRUE(log.contains("\"Wobble\""));
}
