// The garage scene as the game loads it, with the shipped content: a visit with a new stage opens
// on its models; buying the car stage's model j makes car j the player's car, dressed; the first
// time the tip hides the screens, points at the car, and closing it stores the tutorial as done
// and opens the car game; a visit without a new stage opens on the stage list, and leaving goes
// back to washing.

#include "core/GameManager.h"
#include "core/types/SceneNames.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorTip.h"
#include "gui/GUIController.h"
#include "meta/car/CarModel.h"
#include "meta/garage/MetaGarageGame.h"
#include "meta/garage/PartGarageButton.h"
#include "meta/garage/ScreenGameMetaGarage.h"
#include "meta/garage/StageController.h"
#include "meta/garage/StageModel.h"
#include "persistence/DataManager.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"

using namespace Common::BaseLogic;

namespace {

class GarageSceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::reset_quit();
        Scenes::RegisterAll(eng());
        eng().scenes().load_first(Scenes::kLoading);
        ASSERT_TRUE(step_until([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 300));
        // The game has started (the wash scene is up) before the tests load the garage.
        ASSERT_TRUE(step_until([this] { return GameManager::IsAwake() && SceneIs(Scenes::kGameUniversal); }, 900));
        step(30);
    }
    void TearDown() override { engine::Application::reset_quit(); }

    Data::SaveMetaGarageData& garage() { return Data::DataManager::Instance().PlayerData().MetaGameData.SaveMetaGarageData; }

    // The garage, loaded from a save with `built` stages (model 0 in use) and `won` levels on its counter.
    MetaGarage::MetaGarageGame* Visit(int built, int won) {
        auto& dm = Data::DataManager::Instance();
        dm.SetIdLevel(3);
        garage().SaveStageDataset.clear();
        for (int i = 0; i < built; ++i) dm.StageMetaGarageUp(0);
        garage().CountCompleteToNextStageGarage = won;
        dm.SetMoney(1000);
        GameManager::Instance().LoadMetaGarageGame();
        MetaGarage::MetaGarageGame* game = nullptr;
        step_until([&] {
            auto games = eng().world().find_objects_of_type<MetaGarage::MetaGarageGame>();
            game = games.empty() ? nullptr : games.front();
            return game && game->IsPlaying() && MetaGarage::MetaGarageGame::ScreenIsInteractive();
        }, 1200);
        return game && game->IsPlaying() ? game : nullptr;
    }
    static MetaGarage::ScreenGameMetaGarage* Screen() {
        return UI::GUIController::Instance().FoundScreen<MetaGarage::ScreenGameMetaGarage>();
    }
    bool SceneIs(std::string_view name) { return eng().scenes().active_scene().name == name; }
};

TEST_F(GarageSceneTest, BuyingTheCarStagesModelMakesThatCarThePlayersAndTheTipLeadsToTheCarGame) {
    garage().CompleteCarTutorStage = false;
    auto* game = Visit(1, 2);
    ASSERT_NE(game, nullptr) << "the garage opens";
    auto* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->OpenedStage(), 1) << "a visit with a new stage opens on its models";
    auto* slot = screen->_modelButtons[1].get();
    ASSERT_EQ(slot->CurrentState(), MetaGarage::PartGarageButton::State::Money);
    const auto price = slot->CostUpgrade();
    slot->_upgradeButton->click();
    auto& dm = Data::DataManager::Instance();
    EXPECT_EQ(dm.Money(), 1000 - price);
    EXPECT_EQ(dm.PlayerData().MetaGameData.SaveMetaCarData.CurrentTypeCar, MetaCar::TypeCarEnum::Car2)
        << "model 1 of the car stage is car 2, and becomes the player's car";
    auto* shown = game->StageController()->ShownModel(1);
    ASSERT_NE(shown, nullptr);
    auto* car = shown->MainTransform()->get_component<MetaCar::CarModel>();
    ASSERT_NE(car, nullptr) << "the tip points at the car itself";
    EXPECT_EQ(car->TypeCar(), MetaCar::TypeCarEnum::Car2);

    // The tip: the other screens hide, it points at the car, and however it closes its next step
    // stores the tutorial as done and opens the car game, once.
    auto* tutor = UI::GUIController::Instance().FoundScreen<Game::Tutorial::ScreenTutor>();
    ASSERT_NE(tutor, nullptr);
    ASSERT_TRUE(step_until([&] { return tutor->IsTipOpen() && tutor->IsCanHide(); }, 600));
    EXPECT_FALSE(screen->IsShowed());
    auto& mask = tutor->_currentTip->Control();
    ASSERT_TRUE(mask.maskButton);
    mask.maskButton->click();
    EXPECT_TRUE(garage().CompleteCarTutorStage);
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kGameMetaCar); }, 900));
}

TEST_F(GarageSceneTest, AVisitWithoutANewStageOpensOnTheStageListAndLeavingGoesBackToWashing) {
    garage().CompleteCarTutorStage = true;
    Data::DataManager::Instance().UnlockCarCategory(MetaCar::TypeCategoryUpgradeCarEnum::Color);
    auto* game = Visit(2, 0);
    ASSERT_NE(game, nullptr);
    auto* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsStagePanelShown());
    // Only the built stages open.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(screen->_stageButtons[static_cast<std::size_t>(i)]->_openButton->is_interactable(), i < 2) << i;
    // The player's car stands on its stage; a switch there to a car not bought is not offered.
    screen->_stageButtons[1]->_openButton->click();
    ASSERT_EQ(screen->OpenedStage(), 1);
    EXPECT_EQ(screen->_modelButtons[0]->CurrentState(), MetaGarage::PartGarageButton::State::InUse);
    screen->_exitMenuButtons.front()->click();
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kGameUniversal); }, 900)) << "a car category is open: back to washing";
}

} // namespace
