// The race level list: which level a race number plays, what a level file may hold, and the
// money count a level draws.

#include "engine/services/Log.h"
#include "meta/race/LevelsInforationConfig.h"
#include "meta/race/RaceTrackFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace Common::BaseLogic::MetaRace::LevelSystem;

namespace {

// Fills the fields directly, so none of the checks made by Parse apply; this is how the tests can
// give ChooseLevel an empty list or a repeat start that a file would be refused for.
LevelsInforationConfig Levels(int count, int minRandom) {
    LevelsInforationConfig config;
    for (int i = 0; i < count; ++i) config._levelData.push_back(race_test::Level({1.0f, 1.0f + i}));
    config._minRandom = minRandom;
    return config;
}

// One row of the race-to-level rule. A race below `levels` plays the level of its own number;
// later ones play minRandom + (race - levels) % (levels - minRandom). With 10 levels and minRandom
// 4, race 16 gives 4 + 6 % 6 = 4.
struct IndexCase {
    int levels;
    int minRandom;
    int race;
    int index;
};

class LevelIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LevelIndex, PlaysTheListOnceThenRepeatsItsTail) {
    const IndexCase c = GetParam();
    const LevelsInforationConfig::Choice choice = Levels(c.levels, c.minRandom).ChooseLevel(c.race);
    EXPECT_EQ(choice.Index, c.index);
    // Repair carries text only when an input had to be corrected. Running past the end of the list
    // is normal play and must not be reported.
    EXPECT_TRUE(choice.Repair.empty()) << choice.Repair;
}

// The rows sit on the edges of the rule: the last level (race 9), the first repeat (10), the end
// of the tail (15) and its restart (16). The largest int checks that the sum does not overflow: 1
// + (2147483647 - 3) % 2 = 1.
INSTANTIATE_TEST_SUITE_P(Table, LevelIndex,
                         ::testing::Values(IndexCase{10, 4, 0, 0}, IndexCase{10, 4, 9, 9}, IndexCase{10, 4, 10, 4},
                                           IndexCase{10, 4, 11, 5}, IndexCase{10, 4, 15, 9}, IndexCase{10, 4, 16, 4},
                                           IndexCase{10, 4, 1000003, 7}, IndexCase{10, 0, 10, 0},
                                           IndexCase{10, 9, 25, 9}, IndexCase{1, 0, 0, 0}, IndexCase{1, 0, 7, 0},
                                           IndexCase{3, 1, 2147483647, 1}));

TEST(LevelIndexRepairs, ARaceNumberBelowZeroPlaysTheFirstLevelAndSaysSo) {
    const auto choice = Levels(10, 4).ChooseLevel(-3);
    EXPECT_EQ(choice.Index, 0);
    EXPECT_NE(choice.Repair.find("-3 is below 0"), std::string::npos) << choice.Repair;
}

TEST(LevelIndexRepairs, ARepeatStartOutsideTheListIsHeldInsideIt) {
    // Lists made in code are not checked on loading: these would divide by zero or index past
    // the end or before the start.
    const auto atEnd = Levels(4, 4).ChooseLevel(9);
    // A start of 4 is held at 3, the last index, which leaves a tail of one level: 3 + (9 - 4) % 1
    // = 3.
    EXPECT_EQ(atEnd.Index, 3);
    EXPECT_FALSE(atEnd.Repair.empty());
    const auto beyond = Levels(4, 12).ChooseLevel(5);
    EXPECT_EQ(beyond.Index, 3);
    // Used as it stands, -2 would give -2 + (6 - 4) % 6 = 0, a valid index but the wrong level, so
    // expecting 2 proves that the start was raised to 0.
    const auto below = Levels(4, -2).ChooseLevel(6);
    EXPECT_EQ(below.Index, 2); // repeats the whole list: 0 + (6 - 4) % 4
    EXPECT_FALSE(below.Repair.empty());
    // Within the list the repeat start does not matter.
    EXPECT_TRUE(Levels(4, 12).ChooseLevel(2).Repair.empty());
}

TEST(LevelIndexRepairs, AnEmptyListHasNoLevelToPlay) {
    const auto choice = Levels(0, 0).ChooseLevel(0);
    // -1 is not a usable index, so a caller has to test for it before reading the list.
    EXPECT_EQ(choice.Index, -1);
    EXPECT_FALSE(choice.Repair.empty());
}

// [SECTION] the file

TEST(LevelsFile, ReadsTheLevelsInOrder) {
    engine::DataIssues issues;
    const auto config = LevelsInforationConfig::Parse(
        R"({"minRandom": 1, "levels": [
              {"location": "Loc2", "sizePlatform": [1.5, 12], "countMoney": [3, 6]},
              {"location": "Loc3", "sizePlatform": [1, 8], "countMoney": [0, 0]}]})",
        "levels.json", issues);
    // Stops the test on a refused list, since the lines below dereference the result.
    ASSERT_TRUE(config) << issues.text();
    EXPECT_TRUE(issues.empty()) << issues.text();
    ASSERT_EQ(config->LevelData().size(), 2u);
    // 1 is the highest repeat start two levels allow, as it has to stay below the number of
    // levels.
    EXPECT_EQ(config->MinRandom(), 1);
    EXPECT_EQ(config->LevelData()[0].TypeLocation(), TypeLocationEnum::Loc2);
    EXPECT_EQ(config->LevelData()[0].SizePlatform(), glm::vec2(1.5f, 12.0f));
    EXPECT_EQ(config->LevelData()[0]._countMoney, glm::vec2(3.0f, 6.0f));
    EXPECT_EQ(config->LevelData()[1].TypeLocation(), TypeLocationEnum::Loc3);
}

struct Refusal {
    const char* name;
    const char* json;
    const char* field; // what the message must name
};

class LevelsFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LevelsFileRefusal, IsReportedWithItsFieldAndGivesNoList) {
    engine::LogCapture log;
    engine::DataIssues issues;
    EXPECT_FALSE(LevelsInforationConfig::Parse(GetParam().json, "levels.json", issues));
    EXPECT_TRUE(issues.mentions(std::string("levels.json: ") + GetParam().field)) << issues.text();
    // A refusal has to reach the log as well as the collected issues.
    EXPECT_GT(log.errors(), 0);
}

// ShorterThanItsRepeatStart gives no minRandom and is still refused for it, so the default does
// not fit a list of one level. In OnlyBrokenLevels the unknown location drops the single entry,
// and the list then counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Lists, LevelsFileRefusal,
    ::testing::Values(
        Refusal{"NoLevels", R"({"minRandom": 0, "levels": []})", "levels"},
        Refusal{"AsLongAsItsRepeatStart",
                R"({"minRandom": 2, "levels": [{"location": "Loc1", "sizePlatform": [1, 4], "countMoney": [1, 2]},
                                               {"location": "Loc1", "sizePlatform": [1, 4], "countMoney": [1, 2]}]})",
                "minRandom"},
        Refusal{"ShorterThanItsRepeatStart",
                R"({"levels": [{"location": "Loc1", "sizePlatform": [1, 4], "countMoney": [1, 2]}]})", "minRandom"},
        Refusal{"OnlyBrokenLevels", R"({"minRandom": 0, "levels": [{"location": "Loc9", "sizePlatform": [1, 4], "countMoney": [1, 2]}]})",
                "levels"},
        Refusal{"NoList", R"({"minRandom": 0})", "levels"}, Refusal{"NotJson", R"({"minRandom": 0,)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelsFile, ABrokenLevelIsLeftOutAndTheOthersPlay) {
    engine::DataIssues issues;
    const auto config = LevelsInforationConfig::Parse(
        R"({"minRandom": 0, "levels": [
              {"location": "Loc1", "sizePlatform": [1, 4], "countMoney": [1, 2]},
              {"location": "Loc1", "sizePlatform": [1, -4], "countMoney": [1, 2]},
              {"location": "Loc1", "sizePlatform": [1, 5000], "countMoney": [1, 2]},
              {"location": "Loc2", "sizePlatform": [1, 6], "countMoney": [9, 3]}]})",
        "levels.json", issues);
    ASSERT_TRUE(config);
    // Entries 1 and 2 are dropped, so entry 3 of the file becomes LevelData()[1]. The messages
    // keep the numbering of the file.
    ASSERT_EQ(config->LevelData().size(), 2u);
    EXPECT_TRUE(issues.mentions("levels.json: levels[1].sizePlatform[1]")) << issues.text();
    EXPECT_TRUE(issues.mentions("levels.json: levels[2].sizePlatform[1]")) << issues.text();
    // Bounds given the wrong way round are swapped, with a warning.
    EXPECT_EQ(config->LevelData()[1]._countMoney, glm::vec2(3.0f, 9.0f));
    EXPECT_TRUE(issues.mentions("levels[3].countMoney"));
}

TEST(LevelsFile, ARefusedListPlaysTheBuiltInLevel) {
    const test_support::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "RaceLevels.json";
    { std::ofstream(file) << R"({"minRandom": 3, "levels": []})"; }
    engine::DataIssues issues;
    // The temporary stream above is already destroyed, so the text is written out before it is
    // read here.
    const LevelsInforationConfig config = LevelsInforationConfig::LoadOrDefault(file, issues);
    EXPECT_TRUE(issues.has_errors());
    ASSERT_EQ(config.LevelData().size(), 1u);
    EXPECT_EQ(config.LevelIndex(12), 0);
    // No repair at race 12 shows that the refused file's minRandom of 3 was not carried over to
    // the one-level list.
    EXPECT_TRUE(config.ChooseLevel(12).Repair.empty());
}

// [SECTION] the money count

struct MoneyCase {
    glm::vec2 range;
    float draw;
    int count;
};

class MoneyCount : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyCount, IsTheWholePartOfADrawBetweenTheBounds) {
    race_test::SequenceRandom random({GetParam().draw});
    EXPECT_EQ(race_test::Level({1, 1}, GetParam().range).CountMoney(random), GetParam().count);
    // Exactly one draw per count, so the number of random values used does not depend on the
    // bounds.
    EXPECT_EQ(random.draws, 1);
}

// The count is first + (second - first) * draw, cut towards zero: 3 + 3 * 0.999 = 5.997 gives 5,
// and -2.5 gives -2. Reversed bounds work unswapped. Huge results are held at 1000000, as
// converting a float beyond the int range is undefined. A NaN bound gives way to the other one,
// hence 4.
INSTANTIATE_TEST_SUITE_P(Table, MoneyCount,
                         ::testing::Values(MoneyCase{{3, 6}, 0.0f, 3}, MoneyCase{{3, 6}, 0.999f, 5},
                                           MoneyCase{{3, 6}, 1.0f, 6}, MoneyCase{{0, 0.9f}, 1.0f, 0},
                                           MoneyCase{{6, 3}, 0.0f, 6}, MoneyCase{{6, 3}, 1.0f, 3},
                                           MoneyCase{{-4, -1}, 0.5f, -2}, MoneyCase{{2, 1e30f}, 1.0f, 1000000},
                                           MoneyCase{{std::numeric_limits<float>::quiet_NaN(), 4}, 0.5f, 4}));

} // namespace
