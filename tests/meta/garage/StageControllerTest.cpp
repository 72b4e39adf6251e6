// The garage's stage rules: the stage a visit is about, buying a model with money or a video,
// free models and switches (a model bought before is a free switch, never paid twice), the
// won-level counter, the tutorial's start, entries the catalogue could not make, saves that
// point past the content, and the model slots of the screen in their five states.

#include "meta/car/CarFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "engine/ui/Toast.h"
#include "meta/garage/GarageModelBuilder.h"
#include "meta/garage/GarageTemplates.h"
#include "meta/garage/PartGarageButton.h"
#include "meta/garage/ScreenGameMetaGarage.h"
#include "meta/garage/StageController.h"
#include "meta/garage/StageInforationConfig.h"
#include "meta/garage/StageModel.h"

#include <algorithm>

using namespace car_test;
namespace MetaGarage = Common::BaseLogic::MetaGarage;

namespace {

using MetaGarage::StageController;
using MetaGarage::StageData;
using MetaGarage::StageInforationConfig;
using MetaGarage::StageModelData;

// A model of one box.
std::shared_ptr<const MetaGarage::GarageModelDescription> OneBox(float x) {
    auto d = std::make_shared<MetaGarage::GarageModelDescription>();
    d->file = "test/box.json";
    d->main = {x, 1.0f, 0.0f};
    d->pieces.push_back({Box({x, 0.5f, 0.0f}), false});
    return d;
}

StageModelData Model(int stage, int j, std::int64_t cost, bool ads = false) {
    StageModelData m;
    m._costUpgrade = cost;
    m._isAds = ads;
    m._modelSprite = MetaGarage::GarageIconAddress(stage, j);
    m._stageModel = MetaGarage::BuildStageModelTemplate("S" + std::to_string(stage) + "M" + std::to_string(j),
                                                        OneBox(static_cast<float>(j)), nullptr);
    return m;
}

// `stages` stages of three models each: model 0 free, model 1 costs 100 x (stage + 1), model 2
// is a video's.
std::shared_ptr<StageInforationConfig> Stages(int stages) {
    auto config = std::make_shared<StageInforationConfig>();
    for (int i = 0; i < stages; ++i) {
        StageData s;
        s._nameKey = "stage" + std::to_string(i);
        s._stageModelDataset = {Model(i, 0, 0), Model(i, 1, 100 * (i + 1)), Model(i, 2, 0, true)};
        config->_stageDataset.push_back(std::move(s));
    }
    return config;
}

class StageControllerTest : public CarFixture {
protected:
    Common::BaseLogic::Data::SaveMetaGarageData& garage() { return data().PlayerData().MetaGameData.SaveMetaGarageData; }

    // The save holding `built` stages, each with model 0 in use, and `won` levels on the counter.
    void Save(int built, int won) {
        garage().SaveStageDataset.clear();
        for (int i = 0; i < built; ++i) data().StageMetaGarageUp(0);
        garage().CountCompleteToNextStageGarage = won;
    }

    StageController* Make(std::shared_ptr<const StageInforationConfig> config, int countToNext = 2, int tutorStage = 1) {
        auto meta = std::make_shared<Common::BaseLogic::Meta::MetaGameConfig>();
        meta->_countToNextStage = countToNext;
        meta->_indexStageTutor = tutorStage;
        auto* root = engine::GameObject::create("StageController");
        auto* stages = root->add_component<StageController>();
        stages->_texts = [](std::string_view key) { return "text:" + std::string(key); };
        stages->InitAction([this](engine::GameObject* target) { tutorTargets_.push_back(target); },
                           [this](int stage, int model, MetaGarage::StageModel*) { shown_.emplace_back(stage, model); });
        stages->Init(std::move(config), meta);
        return stages;
    }

    void Buy(StageController& stages, int stage, int model, Outcome& outcome) {
        stages.BuyUpgradeStage(stage, model, [&outcome] { ++outcome.success; }, [&outcome] { ++outcome.failed; },
                               [&outcome] { ++outcome.skipped; });
    }

    int InUse(int stage) { return garage().SaveStageDataset.at(static_cast<std::size_t>(stage)).IndexModel; }
    std::vector<int> Bought(int stage) { return garage().SaveStageDataset.at(static_cast<std::size_t>(stage)).UnlockModels; }

    std::vector<engine::GameObject*> tutorTargets_;
    std::vector<std::pair<int, int>> shown_;
};

// [SECTION] the stage of the visit

TEST_F(StageControllerTest, TheVisitIsAboutTheNextStageOnceEnoughLevelsWereWon) {
    struct Case {
        int configured, built, won;
        int index;
        bool isNew;
    };
    const std::vector<Case> cases = {
        // Nothing built: the first stage is new whatever the counter says.
        {6, 0, 0, 0, true},
        {6, 0, 5, 0, true},
        // Too few wins: back to the last built stage.
        {6, 1, 0, 0, false},
        {6, 1, 1, 0, false},
        {6, 2, 0, 1, false},
        {6, 5, 1, 4, false},
        // Enough wins: the next stage.
        {6, 1, 2, 1, true},
        {6, 2, 2, 2, true},
        {6, 3, 7, 3, true},
        {6, 5, 2, 5, true},
        // Everything built: the last stage, never new.
        {6, 6, 0, 5, false},
        {6, 6, 9, 5, false},
        // A garage with fewer stages than the save holds.
        {3, 2, 2, 2, true},
        {3, 3, 2, 2, false},
        {3, 5, 2, 2, false},
        {1, 0, 0, 0, true},
        {1, 1, 4, 0, false},
        // No stage at all: nothing to build, nothing to index.
        {0, 0, 0, -1, false},
        {0, 2, 3, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configured << " configured, " << c.built << " built, " << c.won << " won");
        Save(c.built, c.won);
        auto* stages = Make(Stages(c.configured));
        EXPECT_EQ(stages->GetCurrentIndex(), c.index);
        EXPECT_EQ(stages->IsNewStage(), c.isNew);
        // Exactly the built stages open, and the new one.
        for (int i = 0; i < c.configured + 1; ++i) {
            const bool open = i < std::min(c.built, c.configured) || (c.isNew && i == c.index);
            EXPECT_EQ(stages->OnCheckUnlockStage(i), open) << "stage " << i;
        }
        EXPECT_FALSE(stages->OnCheckUnlockStage(-1));
        // Each built stage the garage holds shows its model.
        EXPECT_EQ(static_cast<int>(stages->UsedStageDataset().size()), std::min(c.built, c.configured));
        // Deciding stores nothing.
        EXPECT_EQ(data().CurrentStageMetaGarage(), c.built);
        EXPECT_EQ(data().CountCompleteToNextStageGarage(), c.won);
        engine::destroy(&stages->game_object());
        step();
    }
}

// [SECTION] purchases and switches

TEST_F(StageControllerTest, MoneyBuysAModelOnceAndTooLittleMoneyShowsTheToastAndStoresNothing) {
    Save(0, 0);
    auto* stages = Make(Stages(3));
    data().SetMoney(60);
    Outcome poor;
    Buy(*stages, 0, 1, poor);
    EXPECT_EQ(poor.failed, 1);
    EXPECT_EQ(poor.calls(), 1);
    EXPECT_EQ(engine::ui::Toast::instance().message(), "text:message_not_enough_money");
    EXPECT_EQ(data().CurrentStageMetaGarage(), 0);
    EXPECT_EQ(data().Money(), 60);

    data().SetMoney(250);
    Outcome paid;
    Buy(*stages, 0, 1, paid);
    EXPECT_EQ(paid.success, 1);
    EXPECT_EQ(paid.calls(), 1);
    EXPECT_EQ(data().Money(), 150);
    ASSERT_EQ(data().CurrentStageMetaGarage(), 1) << "the purchase builds the new stage";
    EXPECT_EQ(InUse(0), 1);
    EXPECT_EQ(Bought(0), std::vector<int>({1}));
    ASSERT_NE(stages->ShownModel(0), nullptr);
    EXPECT_TRUE(stages->ShownModel(0)->game_object().active_in_hierarchy());

    // A second model: the old one hides, both stay bought.
    MetaGarage::StageModel* first = stages->ShownModel(0);
    EXPECT_TRUE(stages->SetUpgradeStage(0, 0)) << "a free model is had by a switch";
    EXPECT_EQ(data().Money(), 150);
    EXPECT_EQ(InUse(0), 0);
    EXPECT_FALSE(first->game_object().active_in_hierarchy());
    EXPECT_TRUE(stages->OnCheckUnlock(0, 1));

    // Bought before: buying it again is a free switch, never a second payment.
    Outcome again;
    Buy(*stages, 0, 1, again);
    EXPECT_EQ(again.success, 1);
    EXPECT_EQ(again.calls(), 1);
    EXPECT_EQ(data().Money(), 150);
    EXPECT_EQ(InUse(0), 1);
    EXPECT_TRUE(stages->OnCheckUse(0, 1));
    EXPECT_FALSE(stages->OnCheckUse(0, 0));
    const std::vector<int> bought = Bought(0);
    EXPECT_EQ(std::count(bought.begin(), bought.end(), 1), 1) << "no repeats in the bought list";
}

TEST_F(StageControllerTest, AVideoModelIsHadOnlyWhenTheVideoWasWatchedToTheEnd) {
    Save(0, 0);
    auto* stages = Make(Stages(3));
    MakeController();
    data().SetMoney(1000);
    Outcome skipped;
    Buy(*stages, 0, 2, skipped);
    ASSERT_TRUE(EndRewardedVideo(false));
    EXPECT_EQ(skipped.skipped, 1);
    EXPECT_EQ(skipped.calls(), 1);
    EXPECT_EQ(data().CurrentStageMetaGarage(), 0);

    Outcome watched;
    Buy(*stages, 0, 2, watched);
    ASSERT_TRUE(EndRewardedVideo(true));
    EXPECT_EQ(watched.success, 1);
    EXPECT_EQ(watched.calls(), 1);
    ASSERT_EQ(data().CurrentStageMetaGarage(), 1);
    EXPECT_EQ(InUse(0), 2);
    EXPECT_EQ(data().Money(), 1000) << "a video model costs no money";

    // Owned: the next purchase is a switch, no video.
    EXPECT_TRUE(stages->SetUpgradeStage(0, 0));
    Outcome owned;
    Buy(*stages, 0, 2, owned);
    EXPECT_EQ(owned.success, 1) << "no video was asked for";
    EXPECT_EQ(InUse(0), 2);
}

TEST_F(StageControllerTest, AVideoWatchedAfterTheSceneWentStillStoresTheModel) {
    Save(1, 0);
    auto* stages = Make(Stages(3));
    MakeController();
    Outcome outcome;
    Buy(*stages, 0, 2, outcome);
    engine::destroy(&stages->game_object());
    step();
    ASSERT_TRUE(EndRewardedVideo(true));
    EXPECT_EQ(InUse(0), 2);
    const std::vector<int> bought = Bought(0);
    EXPECT_NE(std::find(bought.begin(), bought.end(), 2), bought.end());
    EXPECT_EQ(data().CurrentStageMetaGarage(), 1) << "no stage is built by it";
}

TEST_F(StageControllerTest, NoVideosOrAModelNeitherBoughtNorFreeChangeNothing) {
    Save(0, 0);
    auto* stages = Make(Stages(3));
    Outcome noVideos;
    Buy(*stages, 0, 2, noVideos);
    EXPECT_EQ(noVideos.failed, 1);
    EXPECT_EQ(noVideos.calls(), 1);
    EXPECT_FALSE(stages->SetUpgradeStage(0, 1)) << "a paid model is not had by a switch";
    EXPECT_FALSE(stages->SetUpgradeStage(1, 0)) << "a stage that is not open cannot be built";
    EXPECT_EQ(data().CurrentStageMetaGarage(), 0);
    // Past the content: never indexed, the operation fails.
    Outcome past;
    Buy(*stages, 0, 7, past);
    Buy(*stages, 9, 0, past);
    Buy(*stages, -1, 0, past);
    EXPECT_EQ(past.failed, 3);
    EXPECT_EQ(past.calls(), 3);
    EXPECT_FALSE(stages->SetUpgradeStage(0, -1));
    EXPECT_TRUE(stages->LoadStageModels(9).empty());
}

// [SECTION] the counter and the tutorial

TEST_F(StageControllerTest, TheCounterGoesBackOnlyOnceThreeStagesStandAndNotWhileTheNewStageWaits) {
    // One stage built, two wins: stage 1 is new; building it leaves the counter (fewer than three
    // stages), so the next visit offers stage 2 at once.
    Save(1, 2);
    auto* stages = Make(Stages(6), 2, 5);
    ASSERT_TRUE(stages->IsNewStage());
    ASSERT_TRUE(stages->SetUpgradeStage(1, 0));
    EXPECT_EQ(data().CountCompleteToNextStageGarage(), 2);
    engine::destroy(&stages->game_object());
    step();

    // Three built with two wins: the new stage 3 waits. Switching on stage 0 does not use it up.
    Save(3, 2);
    data().SetMoney(1000);
    stages = Make(Stages(6), 2, 5);
    ASSERT_TRUE(stages->IsNewStage());
    ASSERT_EQ(stages->GetCurrentIndex(), 3);
    Outcome earlier;
    Buy(*stages, 0, 1, earlier);
    ASSERT_EQ(earlier.success, 1);
    EXPECT_EQ(data().CountCompleteToNextStageGarage(), 2) << "the new stage is still the visit's to build";
    EXPECT_TRUE(stages->OnCheckUnlockStage(3));
    // Building it resets the counter (four stages stand now).
    ASSERT_TRUE(stages->SetUpgradeStage(3, 0));
    EXPECT_EQ(data().CountCompleteToNextStageGarage(), 0);
    EXPECT_EQ(data().CurrentStageMetaGarage(), 4);
    EXPECT_TRUE(stages->OnCheckUnlockStage(3));
    EXPECT_FALSE(stages->OnCheckUnlockStage(4));
    engine::destroy(&stages->game_object());
    step();

    // No new stage (all built): a switch with the counter due sets it back.
    Save(6, 3);
    stages = Make(Stages(6), 2, 5);
    ASSERT_FALSE(stages->IsNewStage());
    ASSERT_TRUE(stages->SetUpgradeStage(2, 0));
    EXPECT_EQ(data().CountCompleteToNextStageGarage(), 0);
}

TEST_F(StageControllerTest, BuildingTheTutorialStageStartsTheTipAimedAtItsModel) {
    Save(1, 2);
    garage().CompleteCarTutorStage = false;
    auto* stages = Make(Stages(6), 2, 1);
    ASSERT_TRUE(stages->NeedTutorStage);
    // A switch on stage 0 while stage 1 is not built: no tip.
    ASSERT_TRUE(stages->SetUpgradeStage(0, 0));
    EXPECT_TRUE(tutorTargets_.empty());
    ASSERT_TRUE(stages->SetUpgradeStage(1, 0));
    ASSERT_EQ(tutorTargets_.size(), 1u);
    ASSERT_NE(stages->ShownModel(1), nullptr);
    EXPECT_EQ(tutorTargets_.front(), stages->ShownModel(1)->MainTransform());
    EXPECT_EQ(shown_.back(), std::make_pair(1, 0)) << "the garage game is told the stage shows the model";
    engine::destroy(&stages->game_object());
    step();

    // Done before: not due.
    garage().CompleteCarTutorStage = true;
    Save(1, 2);
    tutorTargets_.clear();
    stages = Make(Stages(6), 2, 1);
    EXPECT_FALSE(stages->NeedTutorStage);
    ASSERT_TRUE(stages->SetUpgradeStage(1, 0));
    EXPECT_TRUE(tutorTargets_.empty());
}

// [SECTION] what the catalogue could not make, and saves past the content

TEST_F(StageControllerTest, AModelTheCatalogueCouldNotMakeShowsNothingAndFailsCleanly) {
    auto config = Stages(2);
    config->_stageDataset[0]._stageModelDataset[1]._stageModel = nullptr;  // its file did not read
    Save(0, 0);
    auto* stages = Make(config);
    data().SetMoney(1000);
    Outcome outcome;
    EXPECT_NO_THROW(Buy(*stages, 0, 1, outcome));
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.calls(), 1);
    EXPECT_EQ(data().Money(), 1000);
    EXPECT_EQ(data().CurrentStageMetaGarage(), 0);
    const auto& offer = stages->LoadStageModels(0);
    ASSERT_EQ(offer.size(), 3u) << "its place is kept, so the models after it keep their numbers";
    EXPECT_FALSE(stages->CurrentLoadDataset()[1].CurrentStageModel);
    EXPECT_TRUE(stages->SetUpgradeStage(0, 0));
}

TEST_F(StageControllerTest, AnUnreadableModelFileOrACarOutOfOrderIsReportedAndKeepsItsPlaceEmpty) {
    const std::string text = R"({"stages": [
        {"name": "a", "models": [{"model": "models/Missing.json"}, {"car": "Car2", "cost": 5}, {"car": "Car1"}, {"cost": -3}]},
        {"name": "b", "models": [{"model": "models/Missing.json"}]},
        {"name": "c", "models": [{"car": "Car1"}]}]})";
    engine::DataIssues issues;
    auto cars = StandInCars({TypeCarEnum::Car1, TypeCarEnum::Car2});
    const auto config = StageInforationConfig::Parse(text, "test/Stages.json", "test", cars.get(), issues);
    ASSERT_TRUE(config.has_value());
    ASSERT_EQ(config->Count(), 1) << "a stage without one model that shows cuts the list there";
    const auto& models = config->Stage(0)->StageModelDataset();
    ASSERT_EQ(models.size(), 4u);
    EXPECT_TRUE(models[0].IsMissing()) << "its model file does not read";
    EXPECT_FALSE(models[1].IsMissing()) << "Car2 at place 1 stands for car 1: kept, on the floor";
    EXPECT_EQ(models[1].Car(), TypeCarEnum::Car2);
    EXPECT_TRUE(models[2].IsMissing()) << "Car1 at place 2 would make the player's car the wrong one";
    EXPECT_TRUE(models[3].IsMissing()) << "a negative price, and nothing to show";
    EXPECT_FALSE(issues.empty());
}

TEST_F(StageControllerTest, SavedStagesAndModelsPastTheContentAreRepairedWhenRead) {
    Save(0, 0);
    auto& saved = garage().SaveStageDataset;
    // Stage 0 says it is stage 4 and shows model 9; stage 1 shows model -2 with model 2 bought;
    // two stages past the garage's three.
    saved.resize(5);
    saved[0] = {4, 9};
    saved[1] = {1, -2};
    saved[1].UnlockModels = {7, 2};
    saved[2] = {2, 0};
    saved[3] = {3, 1};
    saved[4] = {4, 0};
    auto* stages = Make(Stages(3));
    EXPECT_EQ(saved[0].IndexStage, 0);
    EXPECT_EQ(saved[0].IndexModel, 0) << "no bought model shows: the stage's first model";
    EXPECT_EQ(saved[1].IndexModel, 2) << "the first bought model that shows";
    EXPECT_EQ(stages->UsedStageDataset().size(), 3u) << "stages past the garage are kept in the save, not shown";
    EXPECT_EQ(saved.size(), 5u);
    EXPECT_FALSE(stages->IsNewStage());
    EXPECT_EQ(stages->GetCurrentIndex(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_NE(stages->ShownModel(i), nullptr) << i;
}

// [SECTION] the model slots

class GarageSlotsTest : public StageControllerTest {
protected:
    MetaGarage::ScreenGameMetaGarage* MakeScreen() {
        auto* canvas = engine::ui::WidgetFactory::canvas("Garage", 0);
        auto* root = engine::ui::create_ui_object("ScreenGameMetaGarage", &canvas->game_object());
        MetaGarage::BuildScreenGameMetaGarage(*root, [](std::string_view key) { return std::string(key); });
        step();
        return root->get_component<MetaGarage::ScreenGameMetaGarage>();
    }
};

TEST_F(GarageSlotsTest, EachSlotShowsItsStateAndATapDoesWhatTheStateSays) {
    using State = MetaGarage::PartGarageButton::State;
    Save(0, 0);
    auto config = Stages(2);
    // Stage 0 gets a fourth model, free, to fill the slots; stage 1 keeps three.
    config->_stageDataset[0]._stageModelDataset.push_back(Model(0, 3, -5));
    auto* stages = Make(config);
    auto* screen = MakeScreen();
    ASSERT_NE(screen, nullptr);
    screen->Init(
        stages->GetStageDataset(),
        [stages](int s, int m, auto ok, auto failed, auto skipped) { stages->BuyUpgradeStage(s, m, ok, failed, skipped); },
        [stages](int s, int m) { stages->SetUpgradeStage(s, m); }, [stages](int s, int m) { return stages->OnCheckUnlock(s, m); },
        [stages](int s, int m) { return stages->OnCheckUse(s, m); }, [] {},
        [stages](int s) { return stages->LoadStageModels(s); }, [stages](int s) { return stages->OnCheckUnlockStage(s); });
    data().SetMoney(500);
    screen->OnOpenStage(0);
    ASSERT_EQ(screen->OpenedStage(), 0);
    auto slot = [&](int j) { return screen->_modelButtons[static_cast<std::size_t>(j)].get(); };
    struct Shown {
        State state;
        bool money, video, inUse;
    };
    auto expect = [&](int j, Shown s) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(slot(j)->game_object().active_self());
        EXPECT_EQ(slot(j)->CurrentState(), s.state);
        EXPECT_EQ(slot(j)->_moneyButtonTransform->active_self(), s.money);
        EXPECT_EQ(slot(j)->_adsButtonTransform->active_self(), s.video);
        EXPECT_EQ(slot(j)->_useImage->game_object().active_self(), s.inUse);
    };
    expect(0, {State::Free, false, false, false});
    expect(1, {State::Money, true, false, false});
    EXPECT_EQ(slot(1)->_costUpgradeText->text(), "100");
    expect(2, {State::Video, false, true, false});
    expect(3, {State::Free, false, false, false});

    slot(1)->_upgradeButton->click();  // buys it for money
    expect(1, {State::InUse, false, false, true});
    EXPECT_EQ(data().Money(), 400);
    slot(1)->_upgradeButton->click();  // in use: nothing
    EXPECT_EQ(data().Money(), 400);
    slot(3)->_upgradeButton->click();  // free: had by a switch
    expect(3, {State::InUse, false, false, true});
    expect(1, {State::Bought, false, false, false});
    slot(1)->_upgradeButton->click();  // bought: switches back, no payment
    expect(1, {State::InUse, false, false, true});
    EXPECT_EQ(data().Money(), 400);

    // Stage 1 has three models: the fourth slot is off, never reads past the list.
    screen->ShowStages();
    screen->OnOpenStage(1);
    EXPECT_FALSE(slot(3)->game_object().active_self());
    for (int j = 0; j < 3; ++j) EXPECT_EQ(slot(j)->IndexStage(), 1);
    // Stage buttons past the garage's two stages are off too.
    EXPECT_FALSE(screen->_stageButtons[2]->game_object().active_self());
}

} // namespace
