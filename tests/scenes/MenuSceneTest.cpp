/*
 * Steps the engine frame by frame through the start-up and one played level, and checks what the
 * screens, the game state and the saved progress show on the way. The fixture loads the first
 * scene, then each test polls with step_until until a condition holds or its limit runs out.
 * Screens are looked up through GUIController, the game object through the world, and money and
 * level through DataManager.
 */
#include "core/GameManager.h"
#include "engine/ui/Button.h"
#include "menu/PopupSetting.h"
#include "game/input/InputController.h"
#include "persistence/DataManager.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "scenes/MenuGame.h"
#include "scenes/SceneNames.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "ui/GUIController.h"
#include "ui/loading/ScreenFakeLoading.h"

using namespace Common::BaseLogic;

namespace {

class MenuSceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        Scenes::RegisterAll(eng());
        eng().scenes().load_first(Scenes::kLoading);
    }
    // Built with the fixture object, so it is in place before SetUp loads the first scene.
    test_support::ScopedDataDir data;
};

TEST_F(MenuSceneTest, TheWashScenesStartUpEndsOnTheMenuUnderTheTopBar) {
    // Can be polled from the first frame: Instance() is reached only once the controller is awake,
    // and a menu that exists but is hidden still counts as not shown.
    auto shown = [] {
        if (!UI::GUIController::IsAwake()) return false;
        auto* menu = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
        return menu && menu->IsShowed();
    };
    ASSERT_TRUE(step_until([&] { return UI::GUIController::IsAwake() &&
                                        UI::GUIController::Instance().FoundScreen<UI::ScreenFakeLoading>(); }, 120))
        << "the loading bar comes first";
    // Polling stopped as soon as the loading screen was found, so this checks the order: the bar
    // exists while the menu is not yet shown.
    EXPECT_FALSE(shown());
    ASSERT_TRUE(step_until(shown, 600));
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
    // Closing the popup must bring the state back from Pause to Menu.
    gui.PopScreen();
    step(2);
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);
}

TEST_F(MenuSceneTest, PlayWashesTheLevelAndAWonLevelPaysAndCountsIt) {
    Scenes::MenuGame* game = nullptr;
    // The lookup is repeated at each poll because the object may not exist yet; once the wait
    // succeeds, game is not null.
    ASSERT_TRUE(step_until([&] {
        auto games = eng().world().find_objects_of_type<Scenes::MenuGame>();
        game = games.empty() ? nullptr : games.front();
        return game && game->Ready();
    }, 600));
    ASSERT_NE(game->Bay().wash, nullptr) << "the bay is built with the level's vehicle";
    auto& dm = Data::DataManager::Instance();
    const auto money = dm.Money();
    // With a start at 0, the 1 expected after the win means exactly one level was counted.
    ASSERT_EQ(dm.LastLevel(), 0);
    game->Play();
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Game);
    // A finger held on the bay (the water runs) and a hand that washes perfectly: every surface
    // of the vehicle is clean each frame.
    eng().add_hook(engine::FramePhase::Input, [this] {
        eng().input().set_mouse_position({270, 480});
        eng().input().set_mouse_button(0, true);
    });
    auto* vehicle = game->Bay().view->Vehicle();
    auto* input = game->game_object().get_component<Game::InputController>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(vehicle, nullptr);
    // Won() is asked even while the input is blocked, so the wait can also end then.
    ASSERT_TRUE(step_until([&] {
        // Only while the water can reach the vehicle, as a player's jet: the hose is in place and
        // the input is live.
        if (!input->IsBlocked()) {
            for (auto& surface : vehicle->Surfaces) surface.Paint->replace();
        }
        return game->Won();
    }, 6000)) << "every step ends and the level is won";
    EXPECT_GT(dm.Money(), money) << "the reward is paid";
    EXPECT_EQ(dm.LastLevel(), 1) << "the level counts";
    ASSERT_TRUE(step_until([&] { return eng().scenes().active_scene().name == std::string(Scenes::kLoading); }, 400))
        << "the next level loads through the loading scene";
}

} // namespace
