// The gate to the side games: which one is due after a won wash level, from the save's counters
// and the thresholds.

#include "meta/MetaController.h"

#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "persistence/DataManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Common::BaseLogic::Data::DataManager;
using Common::BaseLogic::Data::DefaultProfile;
using Common::BaseLogic::Meta::MetaController;
using Common::BaseLogic::Meta::MetaGameConfig;
using Common::BaseLogic::MetaCar::TypeCategoryUpgradeCarEnum;

namespace {

// Runs a MetaController over the DataManager's save counters and checks which side game it reports
// as due. The tests write stages, categories and counters through dm(), raise counters through
// dm() or the gate, and read the verdict from the gate's Check calls, which Next() turns into a
// scene name. The save is shared state behind a singleton, so the order of writes matters: stages
// come before the garage counter. The closing test needs no save and checks how MetaGameConfig
// takes its thresholds from JSON.
class MetaGate : public test::EngineFixture {
protected:
    // The member dir is built before this body runs, so its folder can hold the settings file. The
    // gate comes last and takes the default thresholds: 2 for the garage, 3 for the car and 3 for
    // the race.
    MetaGate() {
        eng().set_settings(std::make_unique<engine::Settings>(std::filesystem::path(dir.path()) / "settings.json"));
        DataManager::Instance().Init("MetaProfile", false, DefaultProfile{}, "EN");
        step();
        gate = engine::GameObject::create("Meta")->add_component<MetaController>();
        gate->Init(std::make_shared<const MetaGameConfig>());
    }
    DataManager& dm() { return DataManager::Instance(); }
    // Adds n stages to those already built instead of setting a total: a call with 1 and a later
    // one with 5 make six.
    void BuildStages(int n) {
        for (int i = 0; i < n; ++i) dm().StageMetaGarageUp(0);
    }
    // Starts at category 0 on every call, so n is not added to an earlier call's count; it must
    // not exceed the five categories.
    void UnlockCategories(int n) {
        for (int i = 0; i < n; ++i) dm().UnlockCarCategory(static_cast<TypeCategoryUpgradeCarEnum>(i));
    }
    void Counters(int garage, int car, int race) {
        dm().SetLevelToStageMetaGarage(garage); // counts only with three stages or more
        dm().SetLevelUpToUnlockCarCategory(car);
        dm().SetLevelUpToStartRace(race);
    }
    // The next scene after the win screen, as the wash game picks it.
    std::string Next() const {
        // The order of these checks is the priority: with counters 2, 3 and 0 both garage and car
        // are due, and the garage is returned.
        if (gate->CheckMetaGarageGame()) return "garage";
        if (gate->CheckMetaCarGame()) return "car";
        if (gate->CheckMetaRaceGame()) return "race";
        return "wash";
    }

    test_support::ScopedDataDir dir;
    MetaController* gate = nullptr;
};

} // namespace

TEST_F(MetaGate, DueSideGameTable) {
    struct Case {
        const char* what;
        int stages, categories, garage, car, race;
        const char* next;
    };
    // With thresholds 2, 3 and 3, the second row (1, 2, 2) stands one short of each, so the wash
    // goes on.
    const Case cases[] = {
        {"no garage stage yet: garage, whatever the counter", 0, 0, 0, 9, 9, "garage"},
        {"garage counter below its threshold, nothing else due", 3, 1, 1, 2, 2, "wash"},
        {"garage counter full", 3, 1, 2, 0, 0, "garage"},
        {"garage and car both due: garage wins", 3, 1, 2, 3, 0, "garage"},
        {"car counter full", 3, 1, 1, 3, 0, "car"},
        {"car and race due: car first", 3, 1, 0, 3, 3, "car"},
        {"race counter full", 3, 1, 0, 0, 3, "race"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the stages of earlier rows would pile up, as BuildStages only adds.
        dm().Clear();
        BuildStages(c.stages);
        UnlockCategories(c.categories);
        // Has to follow BuildStages, because the garage counter is not taken while fewer than
        // three stages stand.
        Counters(c.garage, c.car, c.race);
        EXPECT_EQ(Next(), c.next);
    }
}

TEST_F(MetaGate, AccessAndLimits) {
    EXPECT_FALSE(gate->AccessMetaGarageGame());
    EXPECT_FALSE(gate->AccessMetaCarGame());
    // Five is past both thresholds, so the missing stage is the only thing that can keep the car
    // and race games shut.
    for (int i = 0; i < 5; ++i) dm().LevelUpToUnlockCarCategory(), dm().LevelUpToStartRace();
    EXPECT_FALSE(gate->CheckMetaCarGame()) << "without a garage stage the car game is closed, even with full counters";
    EXPECT_FALSE(gate->CheckMetaRaceGame());
    EXPECT_FALSE(gate->CheckFirstMetaCarGame());

    BuildStages(1);
    EXPECT_TRUE(gate->AccessMetaGarageGame());
    EXPECT_TRUE(gate->CheckFirstMetaCarGame());
    UnlockCategories(1);
    EXPECT_FALSE(gate->CheckFirstMetaCarGame());

    // Every car category open: the car counter no longer grows, and once reset the car game is done.
    UnlockCategories(5);
    EXPECT_TRUE(gate->MaxMetaCarGame());
    // The reset comes first so that four calls, enough to pass the threshold of 3, would show up
    // as a counter above 0.
    dm().SetLevelUpToUnlockCarCategory(0);
    for (int i = 0; i < 4; ++i) gate->LevelUpToUnlockCarCategory();
    EXPECT_EQ(dm().CountCompleteToNextCategoryCar(), 0);
    EXPECT_FALSE(gate->CheckMetaCarGame());

    // Six stages: the garage counter stops; the race counter never does.
    BuildStages(5);
    EXPECT_TRUE(gate->MaxMetaGarageGame());
    // Both counters are read beforehand, so the checks compare changes and do not depend on what
    // the steps above left behind.
    const int garage = dm().CountCompleteToNextStageGarage();
    const int race = dm().CountCompleteToNextRace();
    gate->LevelUpToStageMetaGarage();
    gate->LevelUpToStartRace();
    EXPECT_EQ(dm().CountCompleteToNextStageGarage(), garage);
    EXPECT_EQ(dm().CountCompleteToNextRace(), race + 1);
}

// Five won levels of a player who builds a stage whenever the garage opens and takes every new car
// category, with the default thresholds.
TEST_F(MetaGate, FirstFiveWinsWithAPlayerWhoTakesEverySideGame) {
    const MetaGameConfig& config = *gate->_metaGameConfig;
    auto playGarage = [&] {
        dm().StageMetaGarageUp(0);
        // The reset waits for a full counter. After win 1 the counter is 1 and stays; after win 2
        // the write has no effect with two stages; after win 3 the third stage stands and 3 drops
        // to 0, so win 4 shows 1.
        if (dm().CountCompleteToNextStageGarage() >= config.CountToNextStage()) dm().SetLevelToStageMetaGarage(0);
    };
    auto playCar = [&] {
        // The number of open categories doubles as the index of the next one to open.
        dm().UnlockCarCategory(static_cast<TypeCategoryUpgradeCarEnum>(dm().CurrentCategoryMetaCar()));
        dm().SetLevelUpToUnlockCarCategory(0);
    };
    auto playRace = [&] { dm().SetLevelUpToStartRace(0); };

    struct Win {
        int garage, car, race, stagesBefore;
        const char* scenes; // every scene the player goes through after the win screen
    };
    // Counters are those after the win and before any side game. The race is full at win 3, but
    // the garage comes first and leads back to the wash, so the race waits until win 4 with its
    // counter at 4.
    const Win wins[] = {
        {1, 1, 1, 0, "garage car wash"},
        {2, 1, 2, 1, "garage wash"},
        {3, 2, 3, 2, "garage wash"},
        {1, 3, 4, 3, "car race wash"},
        {2, 1, 1, 3, "garage wash"},
    };
    int level = 0;
    for (const Win& w : wins) {
        SCOPED_TRACE("won level " + std::to_string(++level));
        gate->LevelUpToStageMetaGarage();
        gate->LevelUpToUnlockCarCategory();
        gate->LevelUpToStartRace();
        EXPECT_EQ(dm().CountCompleteToNextStageGarage(), w.garage);
        EXPECT_EQ(dm().CountCompleteToNextCategoryCar(), w.car);
        EXPECT_EQ(dm().CountCompleteToNextRace(), w.race);
        EXPECT_EQ(dm().CurrentStageMetaGarage(), w.stagesBefore);

        // After the garage the car game follows only when no category is open yet; after the car
        // game the race follows when due.
        std::string trail;
        std::string scene = Next();
        // Ends after three rounds at the latest, since the scenes only move forward from garage to
        // car to race to wash.
        while (scene != "wash") {
            trail += scene + " ";
            if (scene == "garage") {
                playGarage();
                scene = gate->CheckFirstMetaCarGame() ? "car" : "wash";
            } else if (scene == "car") {
                playCar();
                scene = gate->CheckMetaRaceGame() ? "race" : "wash";
            } else {
                playRace();
                scene = "wash";
            }
        }
        EXPECT_EQ(trail + "wash", w.scenes);
    }
}

TEST_F(MetaGate, WithoutAConfigNothingIsDueAndTheMistakeIsLogged) {
    // Has to exist before Init(nullptr), or a message logged there would be missed.
    engine::LogCapture log;
    gate->Init(nullptr);
    EXPECT_FALSE(gate->CheckMetaGarageGame());
    gate->LevelUpToStartRace();
    EXPECT_EQ(dm().CountCompleteToNextRace(), 0);
    EXPECT_FALSE(log.lines().empty());
}

TEST(MetaGameConfigFile, FieldsOverrideTheDefaultsAndBadOnesAreLogged) {
    engine::LogCapture log;
    // The two bad values fall back to their defaults, 5 and 3, while the good fields beside them
    // still count.
    const auto c = MetaGameConfig::Parse(R"({"countToNextStage": 4, "maxCategoryMetaCar": -1,
                                            "countToNextToNextRace": "three", "minIndexStageUnlockCar": 2})",
                                         "meta.json");
    EXPECT_EQ(c.CountToNextStage(), 4);
    EXPECT_EQ(c.MinIndexStageUnlockCar(), 2);
    EXPECT_EQ(c.MaxCategoryMetaCar(), 5);
    EXPECT_EQ(c.CountToNextToNextRace(), 3);
    EXPECT_EQ(c.MaxStageMetaGarage(), 6);
    // One line for each bad field; maxStageMetaGarage is simply absent and takes its default 6
    // without a line.
    EXPECT_EQ(log.lines().size(), 2u);

    // Valid JSON that is not an object still yields a usable config, with the defaults throughout.
    const auto broken = MetaGameConfig::Parse("[1, 2]", "meta.json");
    EXPECT_EQ(broken.CountToNextStage(), 2);
    const auto shipped = MetaGameConfig::LoadDefault();
    EXPECT_EQ(shipped->CountToNextCategoryCar(), 3);
}
