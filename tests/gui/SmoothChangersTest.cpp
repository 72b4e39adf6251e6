/*
 * Checks the followers that move a shown value towards a target a part of the way at a time: whole
 * numbers, floats and dates. Each is used the same way: Init, SetNewValue, then UpdateValue until
 * it returns false, which means there is nothing left to move. The loops that wait for this are
 * mostly capped, so that a follower which never lands fails the test instead of hanging it.
 */
#include "gui/widgets/SmoothChangers.h"

#include "support/EngineFixture.h"

#include <limits>

using namespace Common::BaseLogic::UI;

namespace {

TEST(SmoothInt64Changer, CountsAFifthOfTheWayAndLandsExactly) {
    SmoothInt64Changer c;
    c.Init(0);
    c.SetNewValue(1000);
    std::vector<std::int64_t> shown;
    while (c.UpdateValue()) {
        shown.push_back(c.CurValue());
    }
    ASSERT_GE(shown.size(), 3u);
    // Each move is a fifth of what is left: 1000 / 5 = 200, then 800 / 5 = 160 gives 360, then 640
    // / 5 = 128 gives 488.
    EXPECT_EQ((std::vector<std::int64_t>{shown[0], shown[1], shown[2]}), (std::vector<std::int64_t>{200, 360, 488}));
    EXPECT_EQ(shown.size(), 30u);
    EXPECT_EQ(c.CurValue(), 1000);
    EXPECT_FALSE(c.UpdateValue()) << "no move at the target";
}

TEST(SmoothInt64Changer, LargeAndFallingBalancesLandToTheUnit) {
    struct Case { std::int64_t from, to; };
    // The edges: a distance of 1, whose fifth is 0 in whole numbers and would never arrive, and
    // the full 64-bit range, whose distance does not fit into a signed 64-bit number.
    const Case cases[] = {{0, 2147483646}, {2147483646, 3}, {123456789012345, 123456789012346},
                          {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()},
                          {500, -500}};
    for (auto [from, to] : cases) {
        SmoothInt64Changer c;
        c.Init(from);
        c.SetNewValue(to);
        int steps = 0;
        std::int64_t last = from;
        while (c.UpdateValue() && steps < 1000) {
            EXPECT_TRUE(to > from ? c.CurValue() > last : c.CurValue() < last) << from << "->" << to << ": moves one way";
            last = c.CurValue();
            ++steps;
        }
        EXPECT_EQ(c.CurValue(), to) << from << "->" << to;
        EXPECT_LT(steps, 1000);
    }
}

class FollowerTest : public test::EngineFixture {};

TEST_F(FollowerTest, FloatFollowerApproachesThenSnapsAndStops) {
    SmoothFloatChanger c;
    c.Init(0.0f);
    c.SetNewValue(1.0f);
    for (int i = 0; i < 70; ++i) {
        c.UpdateValue();
    }
    EXPECT_GT(c.CurValue(), 0.99f);
    int more = 0;
    while (c.UpdateValue() && more < 1000) {
        ++more;
    }
    EXPECT_EQ(c.CurValue(), 1.0f) << "lands on the target instead of reporting moves forever";
    EXPECT_LT(more, 1000);
}

TEST_F(FollowerTest, FloatFollowerAtSpeedNeverOvershootsALongFrame) {
    SmoothFloatChanger c;
    c.Init(0.0f);
    c.SetNewValue(10.0f);
    step(1, 1.0f / 3.0f); // a long frame
    // 50 x 1/3 s is a factor of about 16.7, which unclamped would land far beyond 10.
    EXPECT_TRUE(c.UpdateValue(50.0f));
    EXPECT_EQ(c.CurValue(), 10.0f) << "the factor is clamped to 1";
    c.SetNewValue(0.0f);
    step(1, 1.0f / 60.0f);
    c.UpdateValue(3.0f);
    // 3 x 1/60 s is a factor of 0.05, so the value goes from 10 to 9.5.
    EXPECT_NEAR(c.CurValue(), 10.0f - 10.0f * 3.0f / 60.0f, 1e-4f);
}

TEST_F(FollowerTest, DateFollowerMovesAtLeastASecondAndSnaps) {
    using namespace std::chrono;
    SmoothTimeDateChanger c;
    SmoothTimeDateChanger::TimePoint start{seconds(1'000'000)};
    c.Init(start);
    c.SetNewValue(start + seconds(600));
    step();
    ASSERT_TRUE(c.UpdateValue());
    EXPECT_EQ((c.CurValue() - start).count(), 10) << "600 s x 1/60 s";
    int calls = 0;
    // Below 60 s left, a sixtieth is less than a second, so without a least move of one second the
    // date would stop short.
    while (c.UpdateValue() && calls < 10000) {
        ++calls;
    }
    EXPECT_EQ(c.CurValue(), start + seconds(600));
    c.SetNewValue(start);
    c.UpdateValue();
    EXPECT_LT(c.CurValue(), start + seconds(600)) << "backwards too";
}

} // namespace
