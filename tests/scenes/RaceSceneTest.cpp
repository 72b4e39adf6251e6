// The race scene end to end, headless: the race game's start-up, the race screen, the automatic
// driver collecting pickups into the wallet, the finish counted once, the win screen with the
// race's sum and its bonus, and the ways out (the back key before the finish, leaving within the
// delay before the win screen).

#include "autoplay/RaceAutoPlayer.h"
#include "core/GameManager.h"
#include "core/types/SceneNames.h"
#include "engine/object/Ref.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "game/screens/ScreenWin.h"
#include "gui/GUIController.h"
#include "meta/race/CarRaceModel.h"
#include "meta/race/InputsController.h"
#include "meta/race/LevelController.h"
#include "meta/race/MetaRaceGame.h"
#include "meta/race/ScreenGameMetaRace.h"
#include "persistence/DataManager.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"
#include "support/ScopedDataDir.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace Common::BaseLogic;
using MetaRace::MetaRaceGame;
using MetaRace::ScreenGameMetaRace;

namespace {

class RaceSceneTest : public test::UiFixture {
protected:
    void SetUp() override {
        ui().set_screen_size({540.0f, 960.0f});  // the window the driver steers on
        engine::Application::reset_quit();
        Scenes::RegisterAll(eng());
        eng().scenes().load_first(Scenes::kLoading);
        ASSERT_TRUE(step_until([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 60));
        Data::DataManager::Instance().SetIdLevel(3);
    }
    void TearDown() override { engine::Application::reset_quit(); }

    static Data::DataManager& Data() { return Data::DataManager::Instance(); }
    bool SceneIs(const char* name) { return eng().scenes().active_scene().name == std::string(name); }
    static MetaRaceGame* FindRace(engine::Engine& e) {
        auto games = e.world().find_objects_of_type<MetaRaceGame>();
        return games.empty() ? nullptr : games.front();
    }
    // The race scene loaded and its race begun (the loading bar gone, the steering free).
    MetaRaceGame* Race() {
        // From the wash game, once it is up, as the meta gate sends a player.
        const bool washReady = step_until([&] {
            auto games = eng().world().find_objects_of_type<Scenes::MainGame>();
            return !games.empty() && games.front()->IsInitial();
        }, 900);
        if (!washReady) return nullptr;
        GameManager::Instance().LoadMetaRaceGame();
        MetaRaceGame* game = nullptr;
        const bool playing = step_until([&] {
            game = FindRace(eng());
            return game && game->IsPlaying();
        }, 1200);
        return playing ? game : nullptr;
    }
    // The automatic player's hands on the road from now on, on the 540 x 960 window.
    void Drive() {
        racer_ = std::make_unique<Tools::RaceAutoPlayer>(eng().input(), glm::vec2(540.0f, 960.0f));
        eng().add_hook(engine::FramePhase::Input, [this] {
            if (MetaRaceGame* game = FindRace(eng())) {
                racer_->Feed(*game, [this](std::int64_t cost) { coins_ += cost; });
            } else {
                racer_->Release();
            }
        });
    }
    static ScreenGameMetaRace* RaceScreen() { return UI::GUIController::Instance().FoundScreen<MetaRace::ScreenGameMetaRace>(); }
    static Game::ScreenWin* WinScreen() {
        auto* win = UI::GUIController::Instance().FoundScreen<Game::ScreenWin>();
        return win && win->IsShowed() && win->CurrentPhase() == Game::ScreenWin::Phase::Open ? win : nullptr;
    }
    // The phone's back key, down for one frame.
    void PressBack() {
        int frame = 0;
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] { eng().input().set_key(engine::Key::Escape, frame++ == 0); });
        step(2);
        eng().remove_hook(hook);
    }

    test_support::ScopedDataDir data;
    std::unique_ptr<Tools::RaceAutoPlayer> racer_;
    std::int64_t coins_ = 0;
};


TEST_F(RaceSceneTest, TheDriverCollectsIntoTheWalletAndTheWinScreenShowsTheSumWithItsBonus) {
    Data().AddMoney(500);
    MetaRaceGame* game = Race();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Data().LastMetaRaceLevel(), 0) << "the first race ever plays race 0";
    EXPECT_EQ(Data().CountCompleteToNextRace(), 0) << "the wash levels towards the next race count from 0";
    MetaRace::CarRaceModel* car = game->RaceCar();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(game->LevelController()->RoadPlatform(), nullptr);
    // The car's bounds come from this level's road.
    EXPECT_GT(car->_maxX, 0.0f);
    EXPECT_NEAR(car->_maxX, -car->_minX, 1e-4f);
    Drive();
    std::int64_t seenInWallet = 500;
    bool paidAsCollected = true;
    ASSERT_TRUE(step_until([&] {
        // Every pickup reaches the wallet in the frame it is taken, not at the end.
        if (Data().Money() != 500 + game->GetMoney()) paidAsCollected = false;
        seenInWallet = Data().Money();
        return game->IsEndGame();
    }, 60 * 60));
    EXPECT_TRUE(paidAsCollected);
    EXPECT_GT(racer_->CoinsTaken(), 0);
    EXPECT_EQ(racer_->CoinsTaken(), racer_->CoinsOnTheRoad()) << "the driver takes every coin on the road";
    EXPECT_EQ(game->GetMoney(), coins_) << "the race's sum is what the pickups cost";
    EXPECT_EQ(Data().Money(), 500 + coins_);
    EXPECT_EQ(Data().LastMetaRaceLevel(), 1);
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Pause);
    ASSERT_NE(RaceScreen(), nullptr);
    EXPECT_EQ(RaceScreen()->_progressViewer.CurrentProgress(), 1.0f) << "the bar ends at the flag";

    // Crossing the line again, or being told twice, counts nothing more.
    game->EndGame();
    car->transform().set_position(car->transform().position() - glm::vec3(0.0f, 0.0f, 30.0f));
    step(30);
    EXPECT_EQ(Data().LastMetaRaceLevel(), 1) << "the finish is counted once";

    Game::ScreenWin* win = nullptr;
    ASSERT_TRUE(step_until([&] { return (win = WinScreen()) != nullptr; }, 600));
    EXPECT_EQ(win->Reward(), coins_);
    EXPECT_EQ(win->_addMoneyText->text(), std::to_string(coins_));
    EXPECT_EQ(win->_titleText->text(), "Race 1 complete!") << "the first race shows 1";
    EXPECT_TRUE(win->OffersBonus());
    ASSERT_TRUE(step_until([&] { return win->_doubleRewardMoneyButton->game_object().active_in_hierarchy(); }, 600));
    EXPECT_TRUE(win->_doubleRewardMoneyButton->is_interactable());
    EXPECT_FALSE(RaceScreen() && RaceScreen()->IsShowed()) << "the race screen is hidden under the win screen";

    // Next: back to the wash game.
    step(3 * 60);  // the next button appears last
    win->_nextLevelButton->click();
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kGameUniversal); }, 900));
    EXPECT_EQ(Data().Money(), 500 + coins_);
}

TEST_F(RaceSceneTest, TheRaceScreenComesAlsoWhenThePlayerSteersBeforeTheCameraHasArrived) {
    MetaRaceGame* game = Race();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->RaceScreenShown()) << "the camera is still on its way";
    Drive();  // steers at once
    ASSERT_TRUE(step_until([&] { return !game->RaceCar()->IsBlock(); }, 120));
    ASSERT_TRUE(step_until([&] { return RaceScreen() && RaceScreen()->IsShowed(); }, 120))
        << "a camera whose target drives off never arrives; the screen comes anyway";
    EXPECT_TRUE(game->RaceScreenShown());
}

TEST_F(RaceSceneTest, WithoutSteeringTheRaceScreenComesOnceTheCameraIsBehindTheCar) {
    MetaRaceGame* game = Race();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(step_until([&] { return RaceScreen() && RaceScreen()->IsShowed(); }, 600));
    EXPECT_TRUE(game->RaceCar()->IsBlock()) << "the car still waits for the first drag";
    EXPECT_EQ(game->RaceCar()->transform().position().z, 0.0f);
}

TEST_F(RaceSceneTest, LeavingByTheBackKeyKeepsTheMoneyAndReplaysTheSameRace) {
    MetaRaceGame* game = Race();
    ASSERT_NE(game, nullptr);
    Drive();
    ASSERT_TRUE(step_until([&] { return game->GetMoney() > 0 && RaceScreen() && RaceScreen()->IsShowed(); }, 60 * 30));
    const std::int64_t collected = game->GetMoney();
    const std::int64_t wallet = Data().Money();
    EXPECT_EQ(wallet, collected);
    PressBack();
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kGameUniversal); }, 900));
    EXPECT_GE(Data().Money(), wallet) << "the money collected stays in the wallet";
    EXPECT_EQ(Data().LastMetaRaceLevel(), 0) << "the race number goes up only at the finish";
}

TEST_F(RaceSceneTest, LeavingWithinTheDelayBeforeTheWinScreenRunsNothingInTheNextScene) {
    MetaRaceGame* game = Race();
    ASSERT_NE(game, nullptr);
    Drive();
    ASSERT_TRUE(step_until([&] { return game->IsEndGame(); }, 60 * 60));
    // Within the 1.5 s before the win screen the player leaves by the back key.
    ASSERT_TRUE(RaceScreen() && RaceScreen()->IsShowed());
    const engine::Ref<MetaRaceGame> race(game);
    PressBack();
    EXPECT_FALSE(race && race->WinShown()) << "the race's win screen was not shown before leaving";
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kGameUniversal); }, 900));
    step(3 * 60);
    EXPECT_TRUE(SceneIs(Scenes::kGameUniversal));
    auto* win = UI::GUIController::Instance().FoundScreen<Game::ScreenWin>();
    EXPECT_FALSE(win && win->IsShowed()) << "no win screen of the race in the wash game";
    EXPECT_NE(GameManager::Instance().CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_EQ(Data().LastMetaRaceLevel(), 1) << "the finish was counted before leaving";
}

// At the wallet's limit the pickups pay nothing: the win screen shows what was really paid, and a
// race that paid nothing offers no bonus video worth 0. Just below it, only what fits is shown.
struct LimitCase {
    const char* name;
    std::int64_t below;  // the wallet starts this far below its limit
};

class RaceAtTheLimit : public RaceSceneTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RaceAtTheLimit, TheWinScreenShowsWhatTheWalletReallyTook) {
    const std::int64_t start = Data::DataManager::kMoneyLimit - GetParam().below;
    Data().AddMoney(start);
    ASSERT_EQ(Data().Money(), start);
    MetaRaceGame* game = Race();
    ASSERT_NE(game, nullptr);
    Drive();
    ASSERT_TRUE(step_until([&] { return game->IsEndGame(); }, 60 * 60));
    ASSERT_GT(coins_, game->GetMoney()) << "the pickups were worth more than the wallet could take";
    EXPECT_EQ(game->GetMoney(), Data().Money() - start);
    Game::ScreenWin* win = nullptr;
    ASSERT_TRUE(step_until([&] { return (win = WinScreen()) != nullptr; }, 600));
    EXPECT_EQ(win->Reward(), game->GetMoney());
    EXPECT_EQ(win->OffersBonus(), game->GetMoney() > 0);
    step(4 * 60);  // everything the screen shows has appeared
    const bool bonusShown = win->_doubleRewardMoneyButton->game_object().active_in_hierarchy() &&
                            win->_doubleRewardMoneyButton->is_interactable();
    EXPECT_EQ(bonusShown, game->GetMoney() > 0);
    EXPECT_TRUE(win->_nextLevelButton->game_object().active_in_hierarchy());
}

INSTANTIATE_TEST_SUITE_P(Race, RaceAtTheLimit,
                         ::testing::Values(LimitCase{"NothingFits", 1}, LimitCase{"SomeFits", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
