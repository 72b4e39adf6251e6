// The hose skins in the running wash scene, headless: the skin controller and both skin screens
// put in as the main game wires them, the real catalogue, the shop driven through its buttons,
// then a faked end of a level that fills the progress, and the unlock screen claimed by a video.

#include "core/types/LevelTypes.h"
#include "menu/ScreenMenu.h"
#include "persistence/DataManager.h"
#include "game/level/LevelController.h"
#include "game/input/InputController.h"
#include "game/screens/ScreenWin.h"
#include "scenes/MainGame.h"
#include "core/types/SceneNames.h"
#include "scenes/Scenes.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"
#include "skins/SkinScreens.h"
#include "skins/SkinTemplates.h"
#include "skins/SkinsFixture.h"
#include "support/ScopedDataDir.h"
#include "gui/GUIController.h"

#include <functional>

using namespace Common::BaseLogic;
using Skins::TypeSkinHoseEnum;

namespace {

class SkinSceneTest : public skins_test::SkinsTestBase {
protected:
    void SetUp() override {
        MakeUi();
        Scenes::RegisterAll(eng());
        Skins::RegisterSkinTemplates(eng(), [](std::string_view key) { return std::string(key); });
        eng().scenes().load_first(Scenes::kLoading);
    }
    void TearDown() override { Skins::UnregisterSkinTemplates(eng()); }

    test_support::ScopedDataDir data;
};

TEST_F(SkinSceneTest, TheShopAndTheUnlockScreenWorkInTheWashScene) {
    // A player who has won a level before, so the level starts on the menu.
    ASSERT_TRUE(step_until([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 120));
    auto& dm = Data::DataManager::Instance();
    dm.SetIdLevel(1);
    ASSERT_TRUE(step_until(Scenes::MainGame::MenuIsInteractive, 900)) << "the wash scene's menu";
    // The run's start interstitial comes with the end of the first loading; closed at once.
    step(5);
    if (ads_.is_full_screen_open()) ads_.press_close();
    step(3);
    ASSERT_FALSE(ads_.is_full_screen_open());
    auto games = eng().world().find_objects_of_type<Scenes::MainGame>();
    ASSERT_EQ(games.size(), 1u);
    Scenes::MainGame* game = games.front();
    engine::GameObject* hose = game->Bay().hose.get();
    ASSERT_NE(hose, nullptr);
    dm.SetMoney(600);

    // The controller as the main game made it, on the real catalogue and models.
    auto* skins = game->SkinHoseController();
    ASSERT_NE(skins, nullptr);
    ASSERT_EQ(skins->SkinsConfig()->SkinInformationShopDataset().size(), 6u);
    ASSERT_EQ(skins->SkinsConfig()->SkinInformationGameDataset().size(), 6u);
    EXPECT_EQ(dm.PlayerData().SkinHoseData.UnlockingTypeSkinHose, TypeSkinHoseEnum::Skin7) << "a new player earns the first game skin";
    ASSERT_NE(skins->CurrentSkinHoseTransform(), nullptr);
    EXPECT_TRUE(skins->CurrentSkinHoseTransform()->transform().is_child_of(&hose->transform()));

    auto& gui = UI::GUIController::Instance();
    auto* menu = gui.FoundScreen<UI::ScreenMenu>();
    auto* shop = gui.FoundScreen<Skins::ScreenShopHoseSkin>();
    auto* unlock = gui.FoundScreen<Skins::ScreenUnlockSkin>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(unlock, nullptr);

    // The menu's shop button: the shop over the bay.
    Press(menu->_shopButton);
    step(3);
    ASSERT_TRUE(shop->IsShowed());
    EXPECT_FALSE(menu->IsShowed());
    EXPECT_TRUE(shop->_shopSkinItems.front()->IsSelected()) << "Skin1 is on the hose";
    Press(shop->_buyButton);
    EXPECT_EQ(dm.Money(), 100);
    ASSERT_TRUE(shop->IsRouletteRunning());
    const TypeSkinHoseEnum won = dm.CurrentTypeSkinHose();
    EXPECT_NE(won, TypeSkinHoseEnum::Skin1);
    EXPECT_TRUE(dm.IsUnlockSkin(won));
    StepSeconds(3.5f);
    EXPECT_FALSE(shop->IsRouletteRunning());
    EXPECT_EQ(skins->CurrentSkinModelDataset()->TypeSkin, won) << "the drawn skin is on the hose";
    EXPECT_TRUE(skins->CurrentSkinHoseTransform()->transform().is_child_of(&hose->transform()));
    // Back to Skin1 by its slot, then out to the menu.
    Press(shop->_shopSkinItems.front()->_selectButton);
    EXPECT_EQ(dm.CurrentTypeSkinHose(), TypeSkinHoseEnum::Skin1);
    Press(shop->_closeButton);
    step(2);
    EXPECT_FALSE(shop->IsShowed());
    EXPECT_TRUE(menu->IsShowed());
    // Closing the shop may bring an interstitial (the ad controller decides); the player closes it.
    if (ads_.is_full_screen_open()) ads_.press_close();
    step(3);

    // A level whose win fills the progress skin: washing starts (only the hose's skin stays
    // loaded), a perfect hand washes every step, the unlock screen comes, and its claim by video
    // leads on to the win screen.
    dm.AddedPercentUnlockSkin(75.0f);
    game->PlayGame();
    ASSERT_TRUE(step_until([&] { return game->LevelController()->CurrentLevelStage() == Game::LevelSystem::LevelStageEnum::Wash; }, 900));
    step();
    EXPECT_EQ(skins->SkinModelDatasets().size(), 1u);
    const int hook = eng().add_hook(engine::FramePhase::Input, [game] {
        if (game->InputController()->IsBlocked()) return;
        for (auto& surface : game->LevelController()->Vehicle()->Surfaces) surface.Paint->replace();
    });
    ASSERT_TRUE(step_until([&] { return game->IsEndGame(); }, 9000));
    eng().remove_hook(hook);
    ASSERT_TRUE(step_until([&] { return unlock->IsShowed(); }, 300)) << "the unlock screen, 1.5 s after the win";
    EXPECT_FALSE(gui.FoundScreen<Game::ScreenWin>()->IsShowed());
    StepSeconds(2.3f);
    ASSERT_TRUE(unlock->_openUnlockSkinAdsCanvasGroup->game_object().active_self());
    ASSERT_TRUE(WatchVideo(unlock->_openUnlockSkinAdsButton)) << "the claim plays a rewarded video";
    step(3);
    EXPECT_TRUE(gui.FoundScreen<Game::ScreenWin>()->IsShowed()) << "the win screen follows the claim";
    EXPECT_TRUE(dm.IsUnlockSkin(TypeSkinHoseEnum::Skin7));
    EXPECT_EQ(dm.CurrentTypeSkinHose(), TypeSkinHoseEnum::Skin7) << "on the hose from the next level";
    EXPECT_FALSE(unlock->IsShowed());
}

} // namespace
