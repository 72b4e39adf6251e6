/*
 * Checks how a level index becomes the level to play now and the one announced after it. Choose
 * gets the configured levels, a vehicle catalogue, the saved data and a random source, and the
 * tests compare its result with the list and with the records left in the save. Indexes 0 to 2 lie
 * inside the three-entry list; from 3 on the saved CurrentLevelData and NextLevelData take over.
 * Several tests call Choose repeatedly on one save, so their calls depend on that order.
 */
#include "game/level/LevelChoice.h"

#include "persistence/DataManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

#include <cmath>
#include <deque>

using namespace Common::BaseLogic::Game::LevelSystem;
using Common::BaseLogic::Data::DataManager;
using V = TypeLevelObjectEnum;

namespace {

// Range() answers from a queue of catalogue indexes, then 0.
struct QueueRandom final : Utilities::IRandomSource {
    // Used up from the front, one per Range call. They are positions in the test's catalogue, so a
    // queued 3 draws V::UFO.
    std::deque<int> picks;
    // The bounds of each call, kept so that a test can prove no draw took place.
    std::vector<std::pair<int, int>> calls;
    QueueRandom(std::initializer_list<int> p) : picks(p) {}
    float Value() override { return 0.0f; }
    int Range(int lo, int hi) override {
        calls.emplace_back(lo, hi);
        // front() on an empty deque is undefined, so an exhausted queue falls back to the lower
        // bound.
        if (picks.empty()) return lo;
        // The pick is not checked against lo and hi; with the five-entry catalogue a test must
        // queue 0 to 4.
        int v = picks.front();
        picks.pop_front();
        return v;
    }
};

class LevelChoiceTest : public test::EngineFixture {
protected:
    // Members are constructed before this body runs, so the ScopedDataDir is already in place when
    // Init is called.
    LevelChoiceTest() {
        dm().Init("P", false, std::nullopt, "EN");
        step();
    }
    DataManager& dm() { return DataManager::Instance(); }
    auto& saved() { return dm().GetCurrentData().PlayerData.LevelData; }

    // Completion and reward differ in each entry, so a result shows which entry its settings came
    // from.
    const std::vector<LevelData> levels = {
        LevelData(TypeVisualEnum::Visual1, V::Taxi, 80, 5, 100),
        LevelData(TypeVisualEnum::Visual2, V::Bus, 85, 5, 150),
        LevelData(TypeVisualEnum::Visual3, V::Plane, 90, 7, 200),
    };
    // The order matters: currentEntry and nextEntry are positions in this list. Its first three
    // vehicles match the configured levels, so level 1 (Bus) is also entry 1.
    const std::vector<V> catalogue = {V::Taxi, V::Bus, V::Plane, V::UFO, V::Tram};
    test_support::ScopedDataDir data;
};

TEST_F(LevelChoiceTest, AConfiguredLevelAnnouncesTheNextConfiguredVehicleAndWritesNothing) {
    QueueRandom random{};
    auto r = LevelChoice::Choose(0, levels, catalogue, dm(), random);
    EXPECT_EQ(r.current, levels[0]);
    EXPECT_EQ(r.next, levels[1]);
    EXPECT_EQ(r.currentEntry, 0);
    EXPECT_EQ(r.nextEntry, 1);
    EXPECT_FALSE(dm().IsDataDirty());
    EXPECT_TRUE(random.calls.empty());
}

// Index 2 has no configured successor, so pick 3 chooses UFO, which is combined with the other
// settings of levels[2] and saved.
TEST_F(LevelChoiceTest, TheLastConfiguredLevelDrawsTheNextVehicleOnceAndKeepsItOnARetry) {
    QueueRandom random{3};
    auto r = LevelChoice::Choose(2, levels, catalogue, dm(), random);
    EXPECT_EQ(r.current, levels[2]);
    EXPECT_EQ(r.next, LevelData(TypeVisualEnum::Visual3, V::UFO, 90, 7, 200)) << "the last level's settings";
    EXPECT_EQ(saved().NextLevelData, r.next);
    EXPECT_EQ(r.nextEntry, 3);

    // Pick 4 would give Tram if a draw took place, so getting UFO again shows that the saved
    // record was used.
    QueueRandom again{4};
    auto retry = LevelChoice::Choose(2, levels, catalogue, dm(), again);
    EXPECT_EQ(retry.next._typeLevelObject, V::UFO) << "a saved next vehicle is not drawn again";
}

TEST_F(LevelChoiceTest, TheFirstOverLevelPlaysTheAnnouncedVehicleAndAnnouncesANewOne) {
    // Called for its effect on the save: it stores UFO as the announced vehicle, which index 3
    // then plays.
    QueueRandom first{3};
    (void)LevelChoice::Choose(2, levels, catalogue, dm(), first);
    QueueRandom random{3}; // the same vehicle may come twice in a row
    auto r = LevelChoice::Choose(3, levels, catalogue, dm(), random);
    EXPECT_EQ(r.current._typeLevelObject, V::UFO);
    EXPECT_EQ(r.current._rewardLevel, 200);
    EXPECT_EQ(r.next._typeLevelObject, V::UFO);
    EXPECT_EQ(saved().CurrentLevelData, r.current);
    EXPECT_EQ(saved().NextLevelData, r.next);

    // A fresh draw would give Bus here, which neither record may become.
    QueueRandom retryRandom{1};
    auto retry = LevelChoice::Choose(3, levels, catalogue, dm(), retryRandom);
    EXPECT_EQ(retry.current, r.current) << "a retried over level keeps its vehicle";
    EXPECT_EQ(retry.next, r.next) << "and the announced next one";

    dm().OverLevelUp(); // the level was won: the next one is promoted
    // The index stays 3, so the change comes from the save: the announced UFO becomes current and
    // pick 4 announces Tram.
    QueueRandom after{4};
    auto won = LevelChoice::Choose(3, levels, catalogue, dm(), after);
    EXPECT_EQ(won.current._typeLevelObject, V::UFO);
    EXPECT_EQ(won.next._typeLevelObject, V::Tram);
}

// The record keeps V::Random while currentEntry carries the drawn vehicle, so loading the same
// level again can give entry 2 first and entry 4 later.
TEST_F(LevelChoiceTest, AConfiguredRandomVehicleIsDrawnEachLoadAndTheRecordStaysRandom) {
    std::vector<LevelData> list = {LevelData(TypeVisualEnum::Visual1, V::Random, 80, 0, 10), levels[1]};
    QueueRandom random{2};
    auto r = LevelChoice::Choose(0, list, catalogue, dm(), random);
    EXPECT_EQ(r.current._typeLevelObject, V::Random);
    EXPECT_EQ(r.currentEntry, 2);
    QueueRandom other{4};
    EXPECT_EQ(LevelChoice::Choose(0, list, catalogue, dm(), other).currentEntry, 4);
}

// V::Random is not a catalogue vehicle, and a draw for it happens when its own level is loaded, so
// there is no entry to report yet.
TEST_F(LevelChoiceTest, ANextVehicleWithoutACatalogueEntryHasNoEntry) {
    std::vector<LevelData> list = {levels[0], LevelData(TypeVisualEnum::Visual1, V::Random, 80, 0, 10)};
    QueueRandom random{};
    EXPECT_FALSE(LevelChoice::Choose(0, list, catalogue, dm(), random).nextEntry);
}

TEST_F(LevelChoiceTest, UnplayableSavedOverLevelsAreReplaced) {
    struct Case { const char* what; LevelData bad; };
    // Each record breaks one rule. NaN compares false with every number, so a test such as
    // "completion <= 0" alone would let it through.
    const Case cases[] = {
        {"vehicle not in the catalogue", LevelData(TypeVisualEnum::Visual1, V::Helicopter, 80, 0, 10)},
        {"vehicle out of range", LevelData(TypeVisualEnum::Visual1, static_cast<V>(99), 80, 0, 10)},
        {"unknown scenery", LevelData(static_cast<TypeVisualEnum>(9), V::Taxi, 80, 0, 10)},
        {"completion 0", LevelData(TypeVisualEnum::Visual1, V::Taxi, 0, 0, 10)},
        {"completion NaN", LevelData(TypeVisualEnum::Visual1, V::Taxi, std::nanf(""), 0, 10)},
        {"negative reward", LevelData(TypeVisualEnum::Visual1, V::Taxi, 80, 0, -5)},
    };
    for (const auto& c : cases) {
        saved().CurrentLevelData = c.bad;
        saved().NextLevelData = c.bad;
        // Made anew for each case, so a warning from an earlier record can't satisfy the check
        // below.
        engine::LogCapture log;
        // Both saved slots are bad, so two draws are needed. Pick 1 must give the current vehicle
        // (Bus) and pick 2 the next (Plane), which fixes the order of the draws.
        QueueRandom random{1, 2};
        auto r = LevelChoice::Choose(5, levels, catalogue, dm(), random);
        EXPECT_TRUE(LevelChoice::IsPlayableSaved(r.current, catalogue)) << c.what;
        EXPECT_TRUE(LevelChoice::IsPlayableSaved(r.next, catalogue)) << c.what;
        EXPECT_EQ(r.current._typeLevelObject, V::Bus) << c.what;
        EXPECT_EQ(r.next._typeLevelObject, V::Plane) << c.what;
        EXPECT_TRUE(log.contains("can't be played")) << c.what;
    }
}

} // namespace
