// The wash scene end to end, headless: the boot, the menu, washing a level with a hand that cleans
// perfectly, the reward on disk, the next scene, restarts.

#include "core/GameManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/Files.h"
#include "engine/services/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/camera/MainCamera.h"
#include "game/input/InputController.h"
#include "game/level/LevelController.h"
#include "game/screens/ScreenWin.h"
#include "skins/ScreenUnlockSkin.h"
#include "core/types/SkinTypes.h"
#include "engine/services/ads/LocalAdsService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Text.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "meta/garage/MetaGarageGame.h"
#include "persistence/DataManager.h"
#include "persistence/SaveSerializer.h"
#include "scenes/MainGame.h"
#include "core/types/SceneNames.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "gui/loading/ScreenFakeLoading.h"
#include "skins/ScreenShopHoseSkin.h"

#include <algorithm>
#include <cmath>

using namespace Common::BaseLogic;

namespace {

class MainGameTest : public test::EngineFixture {
protected:
    // Videos that end by themselves as `outcome` says, a moment after they are shown.
    void UseAds(engine::ads::ShowOutcome outcome) {
        engine::ads::LocalAdsSettings settings;
        settings.load_delay_seconds = 0.05f;
        settings.rewarded_seconds = 0.5f;
        settings.interstitial_seconds = 0.2f;
        settings.outcome = outcome;
        ads_ = std::make_unique<engine::ads::LocalAdsService>(eng(), settings);
    }
    void TearDown() override {
        ads_.reset();
        engine::Application::reset_quit();
    }
    void SetUp() override {
        engine::Application::reset_quit();
        auto analytics = std::make_unique<engine::LocalAnalytics>();
        analytics_ = analytics.get();
        eng().set_analytics(std::move(analytics));
        Scenes::RegisterAll(eng());
        eng().scenes().load_first(Scenes::kLoading);
    }

    // The scene's game object once its start-up is complete.
    Scenes::MainGame* Ready(int maxFrames = 900) {
        Scenes::MainGame* game = nullptr;
        const bool ready = step_until([&] {
            auto games = eng().world().find_objects_of_type<Scenes::MainGame>();
            game = games.empty() ? nullptr : games.front();
            return game && game->IsInitial();
        }, maxFrames);
        return ready ? game : nullptr;
    }
    static bool MenuShown() {
        if (!UI::GUIController::IsAwake()) return false;
        auto* menu = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
        return menu && menu->IsShowed();
    }
    // A finger held on the middle of the bay and a hand that washes perfectly: while the water can
    // reach the vehicle (the hose in place, the input live), every surface is clean each frame.
    void HoldAPerfectHand() {
        eng().add_hook(engine::FramePhase::Input, [this] {
            eng().input().set_mouse_position({270, 480});
            eng().input().set_mouse_button(0, true);
            auto games = eng().world().find_objects_of_type<Scenes::MainGame>();
            if (games.empty() || !games.front()->InputController() || games.front()->InputController()->IsBlocked()) return;
            if (auto* vehicle = games.front()->LevelController()->Vehicle()) {
                for (auto& surface : vehicle->Surfaces) surface.Paint->replace();
            }
        });
    }
    bool SceneIs(const char* name) { return eng().scenes().active_scene().name == std::string(name); }
    [[nodiscard]] bool Sent(const std::string& event) const {
        const auto& e = analytics_->events();
        return std::find(e.begin(), e.end(), event) != e.end();
    }
    Data::GameData SaveOnDisk() const {
        const auto read = engine::Files::read_file(Data::DataManager::Instance().SavePath().string());
        EXPECT_TRUE(read.ok);
        auto decoded = Data::SaveSerializer::Decode(read.contents, "test");
        EXPECT_TRUE(decoded.ok) << decoded.reason;
        return decoded.data;
    }
    void AFormerPlayer(int levelsWon) {
        // The first frames make the data manager; a played profile then skips the first-run rules.
        ASSERT_TRUE(step_until([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 60));
        Data::DataManager::Instance().SetIdLevel(levelsWon);
        Data::DataManager::Instance().StageMetaGarageUp(0);
    }

    // Plays the scene's level to its end with the perfect hand; the game object of that level.
    Scenes::MainGame* PlayToTheEnd() {
        auto* game = Ready();
        if (!game) return nullptr;
        if (MenuShown()) game->PlayGame();
        HoldAPerfectHand();
        return step_until([&] { return game->IsEndGame(); }, 9000) ? game : nullptr;
    }
    // The win screen once its buttons have appeared; the skin unlock screen before it, when it
    // comes, is passed by its go-on button.
    Game::ScreenWin* WinScreenReady() {
        Game::ScreenWin* win = nullptr;
        const bool ready = step_until([&] {
            auto* unlock = UI::GUIController::Instance().FoundScreen<Skins::ScreenUnlockSkin>();
            if (unlock && unlock->IsShowed()) {
                for (auto* button : {unlock->_nextButton.get(), unlock->_skipButton.get()}) {
                    if (button && button->game_object().active_in_hierarchy() && button->is_interactable()) {
                        button->click();
                        break;
                    }
                }
            }
            win = UI::GUIController::Instance().FoundScreen<Game::ScreenWin>();
            return win && win->IsShowed() && win->_nextLevelButton->game_object().active_in_hierarchy() &&
                   win->_doubleRewardMoneyButton->game_object().active_in_hierarchy();
        }, 1200);
        return ready ? win : nullptr;
    }

    // [SECTION] advertisements in front of the game
    // Advertisements the player closes, each allowed to close a second after it opens.
    void UsePlayerClosedAds() {
        engine::ads::LocalAdsSettings settings;
        settings.load_delay_seconds = 0.05f;
        settings.interstitial_seconds = 1.0f;
        settings.rewarded_seconds = 1.0f;
        settings.outcome = engine::ads::ShowOutcome::Player;
        ads_ = std::make_unique<engine::ads::LocalAdsService>(eng(), settings);
    }
    // The phone's back key (Escape), down for one frame.
    void PressBack() {
        int frame = 0;
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] { eng().input().set_key(engine::Key::Escape, frame++ == 0); });
        step(2);
        eng().remove_hook(hook);
    }
    // Taps with the primary pointer on the bay, as the interstitial's two-tap rule wants.
    void TapTwice() {
        for (int i = 0; i < 2; ++i) {
            int frame = 0;
            const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
                eng().input().set_mouse_position({270, 600});
                eng().input().set_mouse_button(0, frame++ == 0);
            });
            step(3);
            eng().remove_hook(hook);
        }
    }
    // A full-screen advertisement of that kind is in front of the game: the back key is ignored
    // until the advertisement may be closed and then closes it, and the game under it never hears
    // it: the run goes on and `stillThere` holds after each press.
    template <class F>
    void TheBackKeyClosesOnlyTheAdvertisement(engine::ads::AdFormat format, F&& stillThere) {
        ASSERT_TRUE(step_until([&] { return ads_->is_full_screen_open(); }, 3000)) << "the advertisement opens";
        ASSERT_EQ(ads_->open_format(), format);
        PressBack();
        EXPECT_TRUE(ads_->is_full_screen_open()) << "before it may be closed the key does nothing";
        EXPECT_FALSE(engine::Application::quit_requested()) << "the key reached the game";
        EXPECT_TRUE(stillThere());
        ASSERT_TRUE(step_until([&] { return ads_->seconds_left() <= 0.0f; }, 600));
        step(2);
        PressBack();
        EXPECT_FALSE(ads_->is_full_screen_open()) << "once it may be closed the key closes it";
        step(2);
        EXPECT_FALSE(engine::Application::quit_requested()) << "the key reached the game";
        EXPECT_TRUE(stillThere());
    }
    // A former player past the start-up advertisement, at the menu, when the next interstitial may
    // come: its cool-down has run out and the player has tapped twice since.
    Scenes::MainGame* AtTheMenuPastTheStartAdvertisement() {
        AFormerPlayer(3);
        eng().settings().set_int(UI::FakeLoadingController::kFirstMenuKey, 1);
        if (!step_until([&] { return ads_->is_full_screen_open(); }, 3000)) return nullptr;
        step_until([&] { return ads_->seconds_left() <= 0.0f; }, 600);
        step(2);
        ads_->press_close();
        auto* game = Ready();
        if (!game || !step_until(Scenes::MainGame::MenuIsInteractive, 900)) return nullptr;
        step(21 * 60);
        TapTwice();
        return game;
    }

    test_support::ScopedDataDir data;
    engine::LocalAnalytics* analytics_ = nullptr;
    std::unique_ptr<engine::ads::LocalAdsService> ads_;
};

TEST_F(MainGameTest, ANewPlayerGoesFromTheLoadingBarStraightIntoWashing) {
    auto* game = Ready();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->WashController(), nullptr) << "the bay is built with the level's vehicle";
    ASSERT_TRUE(step_until([] { return GameManager::Instance().CurrentStateGame() == StateGameEnum::Game; }, 900));
    EXPECT_FALSE(MenuShown()) << "no menu until the first level is won";
    EXPECT_TRUE(Sent("StartLevel_1"));
    ASSERT_TRUE(step_until([&] { return game->LevelController()->CurrentLevelStage() == Game::LevelSystem::LevelStageEnum::Wash; }, 900))
        << "the camera arrives at its game framing and washing starts";
}

TEST_F(MainGameTest, AFormerPlayerSeesTheMenuUnderTheTopBarAndItsSettings) {
    AFormerPlayer(2);
    ASSERT_NE(Ready(), nullptr);
    ASSERT_TRUE(step_until(MenuShown, 900));
    auto& gui = UI::GUIController::Instance();
    auto* top = gui.FoundScreen<UI::ScreenTop>();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsShowed());
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);

    top->_settingButton->click();
    auto* popup = gui.FoundScreen<UI::PopupSetting>();
    ASSERT_NE(popup, nullptr);
    step(2);
    EXPECT_TRUE(popup->IsShowed());
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Pause);
    gui.PopScreen();
    step(2);
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);
}

// The loading bar covers the menu made under it: a tap on the menu's Play there does nothing.
TEST_F(MainGameTest, TheLoadingBarCatchesATapMeantForTheMenuUnderIt) {
    // The pointer dispatch of a 540 x 960 window.
    engine::ui::UiSystem ui(eng(), {.assets_dir = engine::Paths::assets_dir()});
    ui.set_screen_size({540, 960});
    AFormerPlayer(2);
    auto loadingOverMenu = [] {
        if (!UI::GUIController::IsAwake()) return false;
        auto& gui = UI::GUIController::Instance();
        auto* loading = gui.FoundScreen<UI::ScreenFakeLoading>();
        auto* menu = gui.FoundScreen<UI::ScreenMenu>();
        return loading && loading->IsShowed() && menu && menu->IsShowed();
    };
    ASSERT_TRUE(step_until(loadingOverMenu, 900));
    auto* play = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>()->_startButton.get();
    const glm::vec2 at = engine::ui::rect_of(&play->game_object())->screen_rect().center();
    // A finger's tap, fed in the input phase of two frames: down, then up.
    auto tap = [&] {
        int frame = 0;
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
            eng().input().set_mouse_position(at);
            eng().input().set_mouse_button(0, frame++ == 0);
        });
        step(3);
        eng().remove_hook(hook);
    };
    tap();
    EXPECT_NE(GameManager::Instance().CurrentStateGame(), StateGameEnum::Game) << "the tap went through the loading bar";

    // Once the bar is gone, the same tap plays.
    ASSERT_TRUE(step_until(Scenes::MainGame::MenuIsInteractive, 900));
    step(60); // the menu's buttons have come in
    tap();
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Game);
}

TEST_F(MainGameTest, AWonLevelPaysIsSavedAndTheNextStartResumesAfterIt) {
    auto* game = Ready();
    ASSERT_NE(game, nullptr);
    auto& dm = Data::DataManager::Instance();
    const auto money = dm.Money();
    const auto reward = game->LevelController()->CurrentLevelData().RewardLevel();
    ASSERT_EQ(PlayToTheEnd(), game) << "every step ends and the level is won";
    EXPECT_EQ(dm.Money(), money + reward) << "the base reward is paid when the level ends";
    EXPECT_EQ(dm.LastLevel(), 1) << "the level counts";
    EXPECT_TRUE(Sent("CompleteLevel_1")) << "the completed event carries the number of the level just won";
    EXPECT_EQ(dm.GetCurrentData().PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage, 1);

    game->EndGame(true);
    EXPECT_EQ(dm.Money(), money + reward) << "a second end of the same level does nothing";

    step(70);
    const auto saved = SaveOnDisk();
    EXPECT_EQ(saved.PlayerData.MoneyData.Money, money + reward) << "a second later the reward is on disk";
    EXPECT_EQ(saved.PlayerData.LevelData.IdLastLevel, 1);

    auto* win = WinScreenReady();
    ASSERT_NE(win, nullptr) << "the win screen follows";
    EXPECT_EQ(win->_titleText->text(), "Level 1 complete!");
    EXPECT_EQ(win->Reward(), reward);
    win->_nextLevelButton->click();

    // No garage stage yet: the garage is due; leaving it hands back to the wash game's next level.
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kGameMetaGarage); }, 1200));
    MetaGarage::MetaGarageGame* garage = nullptr;
    ASSERT_TRUE(step_until([&] {
        auto games = eng().world().find_objects_of_type<MetaGarage::MetaGarageGame>();
        garage = games.empty() ? nullptr : games.front();
        return garage && garage->IsPlaying();
    }, 1200)) << "the garage opens";
    garage->OnCheckLoadMeta();
    auto* next = Ready(2400);
    ASSERT_NE(next, nullptr) << "back in the wash scene";
    EXPECT_EQ(Scenes::MainGame::PlayedLevels(), 1);
    ASSERT_TRUE(step_until([] { return GameManager::Instance().CurrentStateGame() == StateGameEnum::Menu && MenuShown(); }, 900))
        << "after the first won level the menu greets the player";
}

// The level's coins are paid (and saved) when it ends, and the top bar's counter shows them
// arriving on the win screen: it holds the old balance until then, shows over the win screen
// without its settings button, and counts them in as they fly up; it never counts below the old
// balance on the way.
TEST_F(MainGameTest, TheWonCoinsArriveInTheCounterOnTheWinScreen) {
    auto* game = Ready();
    ASSERT_NE(game, nullptr);
    auto& dm = Data::DataManager::Instance();
    auto* top = UI::GUIController::Instance().FoundScreen<UI::ScreenTop>();
    ASSERT_NE(top, nullptr);
    const auto before = dm.Money();
    const auto reward = game->LevelController()->CurrentLevelData().RewardLevel();
    ASSERT_GT(reward, 0);
    auto lowest = before;
    const int hook = eng().add_hook(engine::FramePhase::EndOfFrame, [&] { lowest = std::min(lowest, top->_moneyViewer.ShownValue()); });
    ASSERT_EQ(PlayToTheEnd(), game);
    EXPECT_EQ(dm.Money(), before + reward) << "paid when the level ends";
    auto winShown = [] {
        auto* win = UI::GUIController::Instance().FoundScreen<Game::ScreenWin>();
        return win && win->IsShowed();
    };
    // Past the unlock screen (its go-on button), up to the win screen.
    ASSERT_TRUE(step_until([&] {
        auto* unlock = UI::GUIController::Instance().FoundScreen<Skins::ScreenUnlockSkin>();
        if (unlock && unlock->IsShowed() && unlock->_nextButton->game_object().active_in_hierarchy()) unlock->_nextButton->click();
        return winShown();
    }, 900));
    EXPECT_EQ(top->_moneyViewer.ShownValue(), before) << "the coins have not arrived yet";
    step(2);
    EXPECT_TRUE(top->IsShowed()) << "the counter shows over the win screen";
    EXPECT_LE(top->_settingButtonCanvasGroup->alpha(), 0.0f) << "without its settings button";
    // The coins fly up from the earned amount before the counter moves.
    auto flying = [&] {
        int n = 0;
        for (auto* image : top->game_object().get_components_in_children<engine::ui::Image>()) {
            n += image->game_object().name() == "FlyingCoin";
        }
        return n;
    };
    ASSERT_TRUE(step_until([&] { return flying() > 0; }, 120)) << "coins fly into the counter";
    EXPECT_EQ(top->_moneyViewer.ShownValue(), before) << "the counter waits for the first coin";
    ASSERT_TRUE(step_until([&] { return top->_moneyViewer.ShownValue() == before + reward; }, 240))
        << "the coins are counted in on the win screen";
    ASSERT_TRUE(step_until([&] { return flying() == 0; }, 120)) << "each coin goes when it lands";
    EXPECT_TRUE(winShown());
    EXPECT_GE(lowest, before);
    eng().remove_hook(hook);
}

// The win screen's bonus, for each way its video can end: the zone under the pointer pays once
// on top of the reward, a missed video pays nothing and leaves the screen usable, and the next
// level is asked for once.
struct BonusCase {
    const char* what;
    engine::ads::ShowOutcome outcome;
    bool pays;
};

class MainGameBonus : public MainGameTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(MainGameBonus, PaysWhatTheZoneSaysExactlyOnce) {
    const BonusCase& c = GetParam();
    UseAds(c.outcome);
    auto* game = PlayToTheEnd();
    ASSERT_NE(game, nullptr);
    auto& dm = Data::DataManager::Instance();
    auto* win = WinScreenReady();
    ASSERT_NE(win, nullptr);
    step(60); // the rewarded video has loaded
    const auto before = dm.Money();
    const auto reward = win->Reward();
    const int levels = dm.LastLevel();
    win->_doubleRewardMoneyButton->click();
    const float at = win->_bonusSlider->value();
    int multiplier = 2;
    for (const auto& zone : win->_bonusPanelInfos) {
        if (zone.BoundVector2.x <= at && at <= zone.BoundVector2.y) multiplier = zone.multy;
    }
    // A second tap, the continue button and the back key while the video runs change nothing.
    win->_doubleRewardMoneyButton->click();
    win->_nextLevelButton->click();
    win->BackButton();
    // Visits of the loading scene from here on: the next level (or side game) is asked for once.
    int loads = 0;
    bool inLoading = false;
    const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
        const bool now = SceneIs(Scenes::kLoading);
        if (now && !inLoading) ++loads;
        inLoading = now;
    });
    auto left = [&] { return loads > 0; };
    if (c.pays) {
        ASSERT_TRUE(step_until(left, 600)) << "a paid bonus goes on by itself";
        EXPECT_EQ(dm.Money(), before + multiplier * reward);
    } else {
        step(90);
        EXPECT_EQ(dm.Money(), before) << "nothing is paid";
        EXPECT_EQ(win->CurrentPhase(), Game::ScreenWin::Phase::Open) << "the screen is usable again";
        win->_nextLevelButton->click();
        ASSERT_TRUE(step_until(left, 600));
        EXPECT_EQ(dm.Money(), before);
    }
    step(30);
    eng().remove_hook(hook);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(dm.LastLevel(), levels) << "the level was counted once, at its end";
}

INSTANTIATE_TEST_SUITE_P(VideoOutcomes, MainGameBonus,
                         ::testing::Values(BonusCase{"Watched", engine::ads::ShowOutcome::Finish, true},
                                           BonusCase{"Skipped", engine::ads::ShowOutcome::Skip, false},
                                           BonusCase{"FailedToShow", engine::ads::ShowOutcome::FailShow, false}),
                         [](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.what); });

// 1.5 s after the end of a level: the skin unlock screen while a progress skin is still to earn,
// otherwise (every progress skin owned) the win screen straight away.
class MainGameAfterTheWin : public MainGameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainGameAfterTheWin, TheUnlockScreenComesOnlyWhileAProgressSkinIsToEarn) {
    const bool allOwned = GetParam();
    AFormerPlayer(3);
    if (allOwned) {
        for (int s = 0; s < Skins::SkinHoseCount; ++s) Data::DataManager::Instance().UnlockSkin(static_cast<Skins::TypeSkinHoseEnum>(s));
    }
    auto* game = PlayToTheEnd();
    ASSERT_NE(game, nullptr);
    auto shown = [&] {
        auto& gui = UI::GUIController::Instance();
        auto* unlock = gui.FoundScreen<Skins::ScreenUnlockSkin>();
        auto* win = gui.FoundScreen<Game::ScreenWin>();
        return (unlock && unlock->IsShowed()) || (win && win->IsShowed());
    };
    step(80);
    EXPECT_FALSE(shown()) << "nothing before 1.5 s";
    ASSERT_TRUE(step_until(shown, 30));
    auto& gui = UI::GUIController::Instance();
    EXPECT_EQ(gui.FoundScreen<Skins::ScreenUnlockSkin>()->IsShowed(), !allOwned);
    EXPECT_EQ(gui.FoundScreen<Game::ScreenWin>()->IsShowed(), allOwned);
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Pause);
}

INSTANTIATE_TEST_SUITE_P(ProgressSkins, MainGameAfterTheWin, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AllOwned" : "OneToEarn");
                         });

// Each of the camera's framings looks at the vehicle: the middle of its bounds lies on or near the
// view's axis, and the game framing is exactly the place the content is checked washable from.
TEST_F(MainGameTest, EveryCameraFramingLooksAtTheVehicle) {
    AFormerPlayer(5);
    auto* game = Ready();
    ASSERT_NE(game, nullptr);
    auto* camera = game->MainCamera();
    ASSERT_NE(camera, nullptr);
    const auto& bounds = game->LevelController()->Vehicle()->Bounds;
    const glm::vec3 middle = game->Bay().turntable->transform().position() + 0.5f * (bounds.min + bounds.max);
    using Move = void (Game::CameraSystem::MainCamera::*)(Game::CameraSystem::FramingCamera::EndAction);
    const std::pair<const char*, Move> framings[] = {
        {"menu", &Game::CameraSystem::MainCamera::ToMenuPosition},
        {"game", &Game::CameraSystem::MainCamera::ToGamePosition},
        {"win", &Game::CameraSystem::MainCamera::ToWinPosition},
    };
    for (const auto& [name, move] : framings) {
        SCOPED_TRACE(name);
        bool arrived = false;
        (camera->*move)([&] { arrived = true; });
        ASSERT_TRUE(step_until([&] { return arrived; }, 1200));
        const auto& t = camera->transform();
        const float off =
            glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(middle - t.position()), t.forward()), -1.0f, 1.0f)));
        // The game framing lifts the vehicle a little into the screen between the banner and
        // the top bar; the others look straight at it.
        EXPECT_LT(off, std::string(name) == "game" ? 10.0f : 1.0f) << "degrees between the view's axis and the vehicle";
        if (std::string(name) == "game") {
            EXPECT_LT(glm::distance(t.position(), game->Bay().rig.cameraPosition), 0.01f);
            EXPECT_GT(std::abs(glm::dot(t.rotation(), game->Bay().rig.viewRotation)), 0.9999f);
        }
    }
}

// [SECTION] the back key during advertisements: each kind of full-screen advertisement keeps it

TEST_F(MainGameTest, TheBackKeyOnTheStartAdvertisementNeverQuitsTheGame) {
    UsePlayerClosedAds();
    AFormerPlayer(3);
    eng().settings().set_int(UI::FakeLoadingController::kFirstMenuKey, 1);
    TheBackKeyClosesOnlyTheAdvertisement(engine::ads::AdFormat::Interstitial, [&] { return SceneIs(Scenes::kGameUniversal); });
    ASSERT_TRUE(step_until(Scenes::MainGame::MenuIsInteractive, 900)) << "the start goes on to the menu";
    EXPECT_FALSE(engine::Application::quit_requested());
    PressBack();
    EXPECT_TRUE(engine::Application::quit_requested()) << "with no advertisement in front the menu has the key";
}

TEST_F(MainGameTest, TheBackKeyOnTheAdvertisementAfterTheShopLeavesTheMenu) {
    UsePlayerClosedAds();
    auto* game = AtTheMenuPastTheStartAdvertisement();
    ASSERT_NE(game, nullptr);
    game->ShowShop();
    step(30);
    auto* shop = UI::GUIController::Instance().FoundScreen<Skins::ScreenShopHoseSkin>();
    ASSERT_TRUE(shop && shop->IsShowed());
    PressBack(); // closes the shop, and the shop asks for an interstitial
    EXPECT_FALSE(shop->IsShowed());
    TheBackKeyClosesOnlyTheAdvertisement(engine::ads::AdFormat::Interstitial, [] { return MenuShown(); });
}

TEST_F(MainGameTest, TheBackKeyOnTheAdvertisementAfterALevelLeavesTheNextLevel) {
    UsePlayerClosedAds();
    auto* game = AtTheMenuPastTheStartAdvertisement();
    ASSERT_NE(game, nullptr);
    game->PlayGame();
    HoldAPerfectHand();
    ASSERT_TRUE(step_until([&] { return game->IsEndGame(); }, 9000));
    auto* win = WinScreenReady();
    ASSERT_NE(win, nullptr);
    win->_nextLevelButton->click();
    TheBackKeyClosesOnlyTheAdvertisement(engine::ads::AdFormat::Interstitial, [&] {
        return SceneIs(Scenes::kGameUniversal) && Scenes::MainGame::PlayedLevels() == 4;
    });
}

TEST_F(MainGameTest, TheBackKeyOnTheRewardedVideoLeavesTheWinScreen) {
    UsePlayerClosedAds();
    auto* game = PlayToTheEnd();
    ASSERT_NE(game, nullptr);
    auto* win = WinScreenReady();
    ASSERT_NE(win, nullptr);
    step(30);
    auto& dm = Data::DataManager::Instance();
    const auto before = dm.Money();
    win->_doubleRewardMoneyButton->click();
    TheBackKeyClosesOnlyTheAdvertisement(engine::ads::AdFormat::Rewarded, [&] {
        return win->IsShowed() && SceneIs(Scenes::kGameUniversal);
    });
    step(10);
    EXPECT_GT(dm.Money(), before) << "the video was watched to its end: the bonus is paid";
}

TEST_F(MainGameTest, RestartReportsItReloadsTheLevelAndRunsNothingOfTheOldScene) {
    AFormerPlayer(3);
    auto* game = Ready();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(step_until(MenuShown, 900));
    game->PlayGame();
    EXPECT_TRUE(Sent("StartLevel_4"));
    game->Restart();
    EXPECT_TRUE(Sent("Restart_4"));
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kLoading); }, 300));
    auto* again = Ready(2400);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Data::DataManager::Instance().LastLevel(), 3) << "a restart does not advance the level";
}

TEST_F(MainGameTest, LeavingRightAfterTheWinNeverShowsItsScreensInTheNextScene) {
    AFormerPlayer(1);
    auto* game = Ready();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(step_until(MenuShown, 900));
    game->PlayGame();
    HoldAPerfectHand();
    ASSERT_TRUE(step_until([&] { return game->IsEndGame(); }, 9000));
    // Within the pause before the win screen the player leaves for the menu.
    game->LoadMenu();
    ASSERT_TRUE(step_until([&] { return SceneIs(Scenes::kLoading); }, 300));
    ASSERT_NE(Ready(2400), nullptr);
    step(150);
    EXPECT_NE(GameManager::Instance().CurrentStateGame(), StateGameEnum::Pause)
        << "the old scene's delayed win never ran here";
    EXPECT_TRUE(SceneIs(Scenes::kGameUniversal));
}

} // namespace
