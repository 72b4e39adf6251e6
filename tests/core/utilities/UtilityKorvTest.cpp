/*
 * Tests a weighted draw, in-place shuffles, a seedable random source, an angle and a layer mask
 * check. The draw and the shuffles receive their random source as an argument. ScriptedRandom
 * gives chosen values and records the ranges asked for, so exact winners and orders can be
 * compared; Random with a fixed seed serves where spread or repeatability matters. A draw writes
 * shares and bounds into the list it is given, which is why repeated draws start from a new list.
 */
#include "core/utilities/Random.h"
#include "core/utilities/UtilityKorv.h"
#include "engine/services/Log.h"
#include "support/ScriptedRandom.h"

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Utilities::Random;
using Utilities::UtilityKorv;
using RandomInfo = Utilities::UtilityKorv::RandomInfo;
using test_support::ScriptedRandom;

namespace {

// Ids start at 100, so an id minus 100 is the entry's position.
std::vector<RandomInfo> EqualWeights(int count) {
    std::vector<RandomInfo> infos;
    for (int i = 0; i < count; ++i) {
        infos.emplace_back(100 + i, 10.0f, -7.0f); // the third value is overwritten by the draw
    }
    return infos;
}

} // namespace

// [SECTION] weighted draw

TEST(UtilityKorvDraw, SingleEntryAlwaysWinsAndIsNormalisedToOneHundred) {
    // The lowest, middle and highest draw must all land on the one entry, whose weight of 3.5
    // becomes the full 100.
    for (float r : {0.0f, 0.5f, 1.0f}) {
        std::vector<RandomInfo> infos{RandomInfo(7, 3.5f, 0.0f)};
        ScriptedRandom random(r);
        EXPECT_EQ(UtilityKorv::GenerateIdReward(infos, random), 7);
        EXPECT_FLOAT_EQ(infos[0].OriginalChance(), 100.0f);
        EXPECT_FLOAT_EQ(infos[0].ChanceOffset(), 100.0f);
    }
}

TEST(UtilityKorvDraw, EqualWeightsGetQuarterBoundsInPlace) {
    std::vector<RandomInfo> infos = EqualWeights(4);
    ScriptedRandom random(0.0f);
    (void)UtilityKorv::GenerateIdReward(infos, random);
    // 10 out of a sum of 40 is a share of 25, and the bounds are the running sums of the shares.
    // They replace the -7 that EqualWeights() put there.
    const float expected[] = {25.0f, 50.0f, 75.0f, 100.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(infos[i].OriginalChance(), 25.0f) << i;
        EXPECT_FLOAT_EQ(infos[i].ChanceOffset(), expected[i]) << i;
    }
}

TEST(UtilityKorvDraw, BoundsGoToTheEarlierEntryAndEndsAreIncluded) {
    struct Case {
        float r;
        int id;
    };
    // The winner is the first entry whose bound is not below r * 100. 0.25 gives 25, which the
    // first bound still covers; 0.76 gives 76, past the third bound of 75, so the fourth entry, id
    // 103, wins.
    const Case cases[] = {
        {0.0f, 100},                              // the lowest draw takes the first entry
        {0.25f, 100},                             // exactly on the first bound: the earlier entry
        {std::nextafter(0.25f, 1.0f), 101},       // just past it: the second
        {0.5f, 101}, {0.75f, 102}, {0.76f, 103},
        {1.0f, 103},                              // the highest draw takes the last entry
    };
    for (const Case& c : cases) {
        std::vector<RandomInfo> infos = EqualWeights(4);
        ScriptedRandom random(c.r);
        EXPECT_EQ(UtilityKorv::GenerateIdReward(infos, random), c.id) << "r = " << c.r;
    }
}

TEST(UtilityKorvDraw, AllZeroWeightsFallBackToTheLastEntry) {
    std::vector<RandomInfo> infos{RandomInfo(1, 0.0f, 0.0f), RandomInfo(2, 0.0f, 0.0f), RandomInfo(3, 0.0f, 0.0f)};
    // The lowest draw takes the first entry when there are weights, so getting id 3 here shows
    // that the fallback decided.
    ScriptedRandom random(0.0f);
    EXPECT_EQ(UtilityKorv::GenerateIdReward(infos, random), 3);
}

TEST(UtilityKorvDraw, BoundShortOfOneHundredByRoundingFallsBackToTheLastEntry) {
    // Seven equal weights: 100/7 summed in float lands a little below or at 100; r = 1 must
    // still pick an entry, and that entry is the last one.
    std::vector<RandomInfo> infos = EqualWeights(7);
    ScriptedRandom random(1.0f);
    // 106 is position 6, the last of the seven.
    EXPECT_EQ(UtilityKorv::GenerateIdReward(infos, random), 106);
}

TEST(UtilityKorvDraw, EmptyListIsAnExplicitErrorNotACrash) {
    engine::LogCapture log;
    std::vector<RandomInfo> infos;
    ScriptedRandom random(0.5f);
    // An empty list yields no id at all, so callers have to test the result before they
    // dereference it.
    EXPECT_EQ(UtilityKorv::GenerateIdReward(infos, random), std::nullopt);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("GenerateIdReward"));
}

TEST(UtilityKorvDraw, EqualWeightsAreEquallyLikelyWithTheSeededSource) {
    // The fixed seed makes the counts repeatable, so this statistical check cannot fail by chance
    // from one run to the next.
    Random random(12345);
    int counts[4] = {};
    constexpr int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        std::vector<RandomInfo> infos = EqualWeights(4);
        // The dereference holds because the list has four entries; subtracting 100 turns the id
        // into a counter index.
        counts[*UtilityKorv::GenerateIdReward(infos, random) - 100]++;
    }
    for (int count : counts) {
        // 10000 hits are expected per entry, give or take 1000.
        EXPECT_NEAR(count, draws / 4, draws / 40); // within 10 % of a quarter
    }
}

// [SECTION] shuffles

TEST(UtilityKorvShuffle, SwapsEachPositionWithOneDrawnFromTheRest) {
    ScriptedRandom random;
    // Picks the last position of the range. Positions 0, 1 and 2 are swapped with position 3 in
    // turn: abcd, dbca, dacb, dabc; the final swap is of position 3 with itself.
    random.pickRange = [](int, int maxExclusive) { return maxExclusive - 1; };
    std::vector<char> list{'a', 'b', 'c', 'd'};
    UtilityKorv::Shuffle(list, random);
    EXPECT_EQ(list, (std::vector<char>{'d', 'a', 'b', 'c'}));
    // The lower bound rises with the position, so places already filled are not drawn again.
    // Unlike in Extensions::Shuffle, the last range of one element is drawn as well.
    EXPECT_EQ(random.calls, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
}

TEST(UtilityKorvShuffle, ArrayFormsShuffleLikeTheList) {
    auto last = [](int, int maxExclusive) { return maxExclusive - 1; };
    ScriptedRandom forArray;
    forArray.pickRange = last;
    std::array<int, 4> array{1, 2, 3, 4};
    UtilityKorv::Shuffle(array, forArray);
    EXPECT_EQ(array, (std::array<int, 4>{4, 1, 2, 3}));

    ScriptedRandom forCArray;
    forCArray.pickRange = last;
    int plain[4] = {1, 2, 3, 4};
    UtilityKorv::Shuffle(plain, forCArray);
    // Built-in arrays do not compare by content, so the elements are copied into a vector first.
    EXPECT_EQ(std::vector<int>(plain, plain + 4), (std::vector<int>{4, 1, 2, 3}));
}

TEST(UtilityKorvShuffle, EmptyAndSingleListsAreLeftAlone) {
    ScriptedRandom random;
    std::vector<int> empty;
    UtilityKorv::Shuffle(empty, random);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{9};
    UtilityKorv::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{9});
}

// [SECTION] the seedable source

TEST(Random, SameSeedGivesSameSequenceAndValuesStayInBounds) {
    Random a(99);
    Random b(99);
    for (int i = 0; i < 1000; ++i) {
        // Stored because another call would move the generator on. Both generators must also get
        // the same calls in the same order, or their sequences drift apart.
        const float va = a.Value();
        EXPECT_EQ(va, b.Value());
        EXPECT_GE(va, 0.0f);
        // Value() may reach its upper end, while the upper bound of Range() is left out: -3 to 3
        // here.
        EXPECT_LE(va, 1.0f);
        const int ra = a.Range(-3, 4);
        EXPECT_EQ(ra, b.Range(-3, 4));
        EXPECT_GE(ra, -3);
        EXPECT_LT(ra, 4);
    }
}

TEST(Random, EmptyRangeGivesItsLowerBoundAndWideRangesDoNotOverflow) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range is treated like an empty one and gives the first argument, not the smaller.
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, too large for an int, so it has to be computed in
        // a wider or unsigned type.
        const int v = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, InitStateRestartsTheSequence) {
    Random random(7);
    const float first = random.Value();
    // Moves the generator one further step away from its start, so the match below can come only
    // from InitState().
    random.Value();
    random.InitState(7);
    EXPECT_EQ(random.Value(), first);
}

// [SECTION] angles and layers

TEST(UtilityKorvAngle, OneArgumentArcTangentInDegrees) {
    struct Case {
        glm::vec3 from, to;
        float degrees;
    };
    // The angle comes from the quotient dy / dx. For (-1, 1) that is -1, so -45 and not the 135 a
    // two-argument arc tangent would give. Straight up divides by zero and must still end at 90,
    // and equal points would be 0 / 0, so they need their own answer.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 5}, 45.0f},   // z is ignored
        {{0, 0, 0}, {-1, 1, 0}, -45.0f}, // single-argument arc tangent: never past +-90
        {{1, 1, 0}, {1, 3, 0}, 90.0f},   // straight up
        {{2, 2, 0}, {2, 2, 9}, 0.0f},    // the same point: 0, not a NaN
        {{0, 0, 0}, {3, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(UtilityKorv::GetAngle(c.from, c.to), c.degrees, 1e-4f);
    }
    EXPECT_NEAR(UtilityKorv::RadToDegree(3.1415927f), 180.0f, 1e-4f);
}

TEST(UtilityKorvLayers, LayerIsTakenModulo32WithoutUndefinedShifts) {
    struct Case {
        int mask;
        int layer;
        bool contains;
    };
    const int top = INT_MIN; // only bit 31
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so the layer is
    // first brought into 0 to 31. C++ gives -1 for -1 % 32, so a plain remainder is not enough: -1
    // and -33 must both become 31. INT_MIN becomes 0 and INT_MAX becomes 31; the mask -1 has all
    // bits set and contains both.
    const Case cases[] = {
        {top, 31, true},  {top, 30, false}, {1, 32, true},  // 32 is layer 0
        {2, 33, true},    {top, -1, true},  {1, -1, false}, // -1 is layer 31
        {top, -33, true}, {1, -32, true},   {0, 0, false},
        {-1, INT_MIN, true}, {-1, INT_MAX, true}, {1 << 5, 5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtilityKorv::Contains(c.mask, c.layer), c.contains) << "mask " << c.mask << " layer " << c.layer;
    }
}
