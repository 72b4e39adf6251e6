// The car scene end to end, headless, with the shipped cars and tips: the category a visit opens
// (stored, the counter reset) and what the screen shows then, the first visit's tutorial (the
// colour it gives shows as owned and on the car at once, then the race), and where the exits go.

#include "core/GameManager.h"
#include "core/types/SceneNames.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorTip.h"
#include "gui/GUIController.h"
#include "meta/car/CarNames.h"
#include "meta/car/MetaCarGame.h"
#include "meta/car/PartUpgradeButton.h"
#include "meta/car/ScreenGameMetaCar.h"
#include "meta/car/UpgradeController.h"
#include "persistence/DataManager.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

#include <optional>

using namespace Common::BaseLogic;

namespace {

using Category = MetaCar::TypeCategoryUpgradeCarEnum;
using Upgrade = MetaCar::TypeUpgradeCarEnum;
using MetaCar::PartUpgradeButton;

class CarSceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::reset_quit();
        Scenes::RegisterAll(eng());
        eng().scenes().load_first(Scenes::kLoading);
        ASSERT_TRUE(step_until([&] { return scene() == Scenes::kGameUniversal; }, 300));
    }
    void TearDown() override { engine::Application::reset_quit(); }

    std::string scene() { return eng().scenes().active_scene().name; }
    Data::DataManager& data() { return Data::DataManager::Instance(); }
    Data::SaveMetaCarData& carData() { return data().PlayerData().MetaGameData.SaveMetaCarData; }

    // Sets the car game's part of the save: the first `open` categories open, `won` levels won
    // since the last one opened, the tutorial done or not.
    void Save(int open, int won, bool tutorialDone) {
        carData().UnlockCategoryCar.clear();
        for (int i = 0; i < open; ++i) data().UnlockCarCategory(static_cast<Category>(i));
        data().SetLevelUpToUnlockCarCategory(won);
        carData().CompleteCarTutorUnlockCategory = tutorialDone;
    }

    // Loads the car scene and waits until its screen is up; null when it never comes.
    MetaCar::MetaCarGame* Visit() {
        GameManager::Instance().LoadMetaCarGame();
        MetaCar::MetaCarGame* game = nullptr;
        const bool up = step_until(
            [&] {
                auto games = eng().world().find_objects_of_type<MetaCar::MetaCarGame>();
                game = games.empty() ? nullptr : games.front();
                return game && game->IsPlaying();
            },
            900);
        return up ? game : nullptr;
    }

    static MetaCar::ScreenGameMetaCar* CarScreen() { return UI::GUIController::Instance().FoundScreen<MetaCar::ScreenGameMetaCar>(); }
    static Game::Tutorial::ScreenTutor* Tutor() { return UI::GUIController::Instance().FoundScreen<Game::Tutorial::ScreenTutor>(); }

    // The slot showing an upgrade, or null.
    static PartUpgradeButton* SlotOf(MetaCar::ScreenGameMetaCar& screen, Upgrade upgrade) {
        for (auto& slot : screen._partUpgradeButtons) {
            if (slot && slot->Entry() && slot->Entry()->TypeUpgradeCar() == upgrade) return slot.get();
        }
        return nullptr;
    }

    // Closes the open tip through its hole or its dialog button, once taps count.
    bool CloseTip() {
        auto* tutor = Tutor();
        if (!tutor || !step_until([&] { return tutor->IsTipOpen() && tutor->IsCanHide(); }, 300)) return false;
        auto* tip = tutor->_currentTip.get();
        const bool dialog = tip->_dialogPanel && tip->_dialogPanel->active_in_hierarchy();
        engine::ui::Button* button = dialog ? tip->_dialogButton.get() : tip->Control().maskButton.get();
        if (!button) return false;
        button->click();
        step();
        return true;
    }

    test_support::ScopedDataDir dir;
};

TEST_F(CarSceneTest, AVisitOpensItsNewCategoryAtOnceStoresItAndResetsTheCounter) {
    struct Case {
        int open, won;
        bool tutorialDone;
        std::optional<Category> shown;  // the category whose parts show; none: the category list
        int openAfter, wonAfter;
        bool tutorial;
    };
    // The shipped threshold: a category opens every third won level (assets/meta/MetaGameConfig.json).
    const std::vector<Case> cases = {
        // The first visit: the colours open whatever the counter says, and the tutorial paints.
        {0, 0, false, Category::Color, 1, 0, true},
        {0, 4, false, Category::Color, 1, 0, true},
        // A save that had the tutorial done before any category was stored.
        {0, 0, true, Category::Color, 1, 0, false},
        // Too few wins: the list, the counter kept.
        {1, 0, true, std::nullopt, 1, 0, false},
        {1, 2, true, std::nullopt, 1, 2, false},
        {3, 1, true, std::nullopt, 3, 1, false},
        // Enough wins: the next category, framed at once, the counter back to 0.
        {1, 3, true, Category::FrontBumper, 2, 0, false},
        {2, 7, true, Category::RearBumper, 3, 0, false},
        {4, 3, true, Category::Spoiler, 5, 0, false},
        // Everything open: nothing new, ever.
        {5, 9, true, std::nullopt, 5, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " open, " << c.won << " won, tutorial " << (c.tutorialDone ? "done" : "not done"));
        Save(c.open, c.won, c.tutorialDone);
        auto* game = Visit();
        ASSERT_NE(game, nullptr);
        auto* screen = CarScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->IsUpgradePanelOpen(), c.shown.has_value());
        EXPECT_EQ(screen->OpenCategory(), c.shown);
        EXPECT_EQ(data().CurrentCategoryMetaCar(), c.openAfter);
        EXPECT_EQ(data().CountCompleteToNextCategoryCar(), c.wonAfter);
        EXPECT_EQ(game->IsTutorialRunning(), c.tutorial);
        // Locked categories are those not open.
        for (auto& button : screen->_typeUpgradeButtons) {
            if (!button->HasCategory()) continue;
            EXPECT_EQ(button->IsLocked(), static_cast<int>(button->TypeCategoryUpgrade()) >= c.openAfter)
                << MetaCar::CategoryName(button->TypeCategoryUpgrade());
        }
        // The offer shows in the slots as the upgrade rules say.
        if (c.shown) {
            auto* upgrades = game->UpgradeController();
            const auto offer = upgrades->LoadUpgradeCategory(upgrades->CurrentTypeCar(), *c.shown);
            ASSERT_FALSE(offer.empty());
            for (std::size_t j = 0; j < screen->_partUpgradeButtons.size(); ++j) {
                auto& slot = *screen->_partUpgradeButtons[j];
                ASSERT_EQ(slot.Entry().has_value(), j < offer.size()) << "slot " << j;
                if (j < offer.size()) {
                    EXPECT_EQ(slot.Entry()->TypeUpgradeCar(), offer[j].TypeUpgradeCar());
                }
            }
        }
        // Through the tutorial (its end leads into the race), or out by the exit.
        engine::Ref<MetaCar::MetaCarGame> visit(game);
        if (c.tutorial) {
            EXPECT_TRUE(CloseTip());
            EXPECT_TRUE(CloseTip());
        }
        if (visit) visit->OnCheckLoadMeta();
        ASSERT_TRUE(step_until([&] { return scene() != Scenes::kGameMetaCar; }, 300));
    }
}

TEST_F(CarSceneTest, TheFirstVisitsTutorialGivesTheColourShownOwnedAtOnceThenLeadsIntoTheRace) {
    Save(0, 0, false);
    auto* game = Visit();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsTutorialRunning());
    auto* screen = CarScreen();
    auto* upgrades = game->UpgradeController();
    ASSERT_NE(screen, nullptr);
    const auto car = upgrades->CurrentTypeCar();
    PartUpgradeButton* gift = SlotOf(*screen, Upgrade::Color1);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->State(), PartUpgradeButton::SlotState::ForMoney) << "before the tip closes it is for sale";
    const std::int64_t money = data().Money();

    // Tip 0's hole is over the colour it gives.
    auto* tutor = Tutor();
    ASSERT_NE(tutor, nullptr);
    ASSERT_TRUE(step_until([&] { return tutor->IsTipOpen() && tutor->IsCanHide(); }, 300));
    auto& mask = tutor->_currentTip->Control();
    ASSERT_TRUE(mask.HasHole());
    Game::Tutorial::MaskControl::ScreenPlace place;
    ASSERT_TRUE(Game::Tutorial::MaskControl::PlaceOnScreen(gift->transform(), place));
    const glm::vec2 slotCentre = place.rect.center() / place.canvas_scale;
    EXPECT_NEAR(mask.HoleRect().center().x, slotCentre.x, 2.0f);
    EXPECT_NEAR(mask.HoleRect().center().y, slotCentre.y, 2.0f);
    EXPECT_FALSE(carData().CompleteCarTutorUnlockCategory) << "stored done only with the colour";

    ASSERT_TRUE(CloseTip());
    // The gift: owned, on the car, shown so at once, and nothing paid.
    EXPECT_TRUE(upgrades->OnCheckUnlock(car, Upgrade::Color1));
    EXPECT_TRUE(upgrades->OnCheckUse(car, Category::Color, Upgrade::Color1));
    EXPECT_EQ(gift->State(), PartUpgradeButton::SlotState::InUse);
    EXPECT_TRUE(gift->_useImage->game_object().active_self());
    EXPECT_FALSE(gift->_moneyButtonTransform->active_self());
    EXPECT_EQ(data().Money(), money);
    EXPECT_TRUE(carData().CompleteCarTutorUnlockCategory);
    // No other colour shows as on the car.
    for (auto& slot : screen->_partUpgradeButtons) {
        if (slot.get() == gift || !slot->Entry()) continue;
        EXPECT_NE(slot->State(), PartUpgradeButton::SlotState::InUse) << MetaCar::UpgradeName(slot->Entry()->TypeUpgradeCar());
        EXPECT_NE(slot->State(), PartUpgradeButton::SlotState::FreeInUse) << MetaCar::UpgradeName(slot->Entry()->TypeUpgradeCar());
    }

    // Tip 1 is the dialog; its button starts the race (the scene may be gone a frame later).
    engine::Ref<MetaCar::MetaCarGame> visit(game);
    ASSERT_TRUE(CloseTip());
    if (visit) {
        EXPECT_FALSE(visit->IsTutorialRunning());
        EXPECT_EQ(visit->LeftTo(), MetaCar::MetaCarGame::Exit::Race);
    }
    ASSERT_TRUE(step_until([&] { return scene() == Scenes::kGameMetaRace; }, 300));
    EXPECT_EQ(GameManager::Instance().CurrentTypeGame(), TypeGameEnum::MetaRace);

    // The next visit: no tutorial, the gift still on.
    Save(1, 0, true);
    game = Visit();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsTutorialRunning());
    EXPECT_TRUE(game->UpgradeController()->OnCheckUse(car, Category::Color, Upgrade::Color1));
}

TEST_F(CarSceneTest, TheExitRacesWhenARaceIsDueOtherwiseGoesBackToTheWashAndTheRaceButtonAlwaysRaces) {
    struct Case {
        int garageStages, racesWon;
        const char* button;  // "exit" or "race"
        const char* goesTo;
    };
    const std::vector<Case> cases = {
        {1, 0, "exit", Scenes::kGameUniversal},
        {1, 2, "exit", Scenes::kGameUniversal},
        {1, 3, "exit", Scenes::kGameMetaRace},
        // The car game not reachable yet (no garage stage): no race is due.
        {0, 5, "exit", Scenes::kGameUniversal},
        {1, 0, "race", Scenes::kGameMetaRace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.garageStages << " garage stages, " << c.racesWon << " wins towards a race, " << c.button);
        auto& garage = data().PlayerData().MetaGameData.SaveMetaGarageData.SaveStageDataset;
        garage.clear();
        for (int i = 0; i < c.garageStages; ++i) data().StageMetaGarageUp(0);
        data().PlayerData().MetaGameData.SaveMetaRaceData.CountCompleteToNextRace = c.racesWon;
        Save(1, 0, true);
        ASSERT_NE(Visit(), nullptr);
        auto* screen = CarScreen();
        ASSERT_NE(screen, nullptr);
        engine::ui::Button* button = std::string(c.button) == "race" ? screen->_raceButton.get() : screen->_exitMenuButtons.front().get();
        button->click();
        ASSERT_TRUE(step_until([&] { return scene() == c.goesTo; }, 300));
        if (scene() == Scenes::kGameMetaRace) {
            // The race scene goes back by itself; wait for the wash game before the next case.
            GameManager::Instance().LoadMenu();
            ASSERT_TRUE(step_until([&] { return scene() == Scenes::kGameUniversal; }, 300));
        }
    }
}

} // namespace
