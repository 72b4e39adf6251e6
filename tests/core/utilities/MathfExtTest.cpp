/*
 * Checks rounding to a multiple of a step. With the integer functions the step is the multiple
 * itself, so 10 gives tens; with the float ones it is the number of parts in one, so 4 gives
 * quarters. Further tests cover results too large for an int and steps below one.
 */
#include "core/utilities/MathfExt.h"
#include "engine/services/Log.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using Utilities::MathfExt;

TEST(MathfExt, IntegerStepsRoundHalvesToEven) {
    struct Case {
        float value;
        int step;
        int round, ceil, floor;
    };
    // Ties are judged on value / step. For -25 by 10 that is -2.5: even is -2, so -20; up is also
    // -20, and down is -30.
    const Case cases[] = {
        {25, 10, 20, 30, 20},   // 2.5 -> 2
        {35, 10, 40, 40, 30},   // 3.5 -> 4
        {15, 10, 20, 20, 10},   // 1.5 -> 2
        {-25, 10, -20, -20, -30},
        {24.9f, 10, 20, 30, 20},
        {26, 10, 30, 30, 20},
        {0, 5, 0, 0, 0},
        {7, 1, 7, 7, 7},
        {2.5f, 1, 2, 3, 2},
        {3.5f, 1, 4, 4, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathfExt::RoundBy(c.value, c.step), c.round) << c.value << " by " << c.step;
        EXPECT_EQ(MathfExt::CeilBy(c.value, c.step), c.ceil) << c.value << " by " << c.step;
        EXPECT_EQ(MathfExt::FloorBy(c.value, c.step), c.floor) << c.value << " by " << c.step;
    }
}

TEST(MathfExt, FloatStepsAreFractionsOfOne) {
    EXPECT_FLOAT_EQ(MathfExt::RoundFloatBy(0.125f, 4), 0.0f);  // 0.5 quarters -> 0
    EXPECT_FLOAT_EQ(MathfExt::RoundFloatBy(0.375f, 4), 0.5f);  // 1.5 quarters -> 2
    // 1.26 * 10 = 12.6, which rounds to 13 tenths.
    EXPECT_FLOAT_EQ(MathfExt::RoundFloatBy(1.26f, 10), 1.3f);
    EXPECT_FLOAT_EQ(MathfExt::CeilFloatBy(1.01f, 10), 1.1f);
    // Up means towards plus infinity: -10.1 tenths become -10, not -11.
    EXPECT_FLOAT_EQ(MathfExt::CeilFloatBy(-1.01f, 10), -1.0f);
}

TEST(MathfExt, IntegerResultsSaturateInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(MathfExt::RoundBy(1e20f, 1), INT_MAX);
    EXPECT_EQ(MathfExt::RoundBy(-1e20f, 1), INT_MIN);
    EXPECT_EQ(MathfExt::CeilBy(inf, 10), INT_MAX);
    EXPECT_EQ(MathfExt::FloorBy(-inf, 10), INT_MIN);
    EXPECT_EQ(MathfExt::RoundBy(nan, 10), 0);
    // The step count fits in an int but the product, 3e9, does not, so limiting the count alone is
    // not enough.
    EXPECT_EQ(MathfExt::RoundBy(3e9f, 1000), INT_MAX); // 3e6 steps of 1000 do not fit in an int
}

TEST(MathfExt, StepBelowOneIsLoggedAndTakenAsOne) {
    engine::LogCapture log;
    EXPECT_EQ(MathfExt::RoundBy(7.4f, 0), 7);
    EXPECT_EQ(MathfExt::FloorBy(7.6f, -5), 7);
    // One error for the zero step and one for the negative step.
    EXPECT_EQ(log.errors(), 2);
}
