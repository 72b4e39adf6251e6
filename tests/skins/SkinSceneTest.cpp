// The hose skins in the running wash scene, headless: the skin controller and both skin screens
// put in as the main game wires them, the real catalogue, the shop driven through its buttons,
// then a faked end of a level that fills the progress, and the unlock screen claimed by a video.

#include "game/LevelTypes.h"
#include "menu/ScreenMenu.h"
#include "persistence/DataManager.h"
#include "scenes/MenuGame.h"
#include "scenes/SceneNames.h"
#include "scenes/Scenes.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"
#include "skins/SkinScreens.h"
#include "skins/SkinTemplates.h"
#include "skins/SkinsFixture.h"
#include "support/ScopedDataDir.h"
#include "ui/GUIController.h"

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
    auto menuShown = [] {
        if (!UI::GUIController::IsAwake()) return false;
        auto* menu = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
        return menu && menu->IsShowed();
    };
    ASSERT_TRUE(step_until(menuShown, 900)) << "the wash scene's menu";
    // The run's start interstitial comes with the end of the first loading; closed at once.
    step(5);
    if (ads_.is_full_screen_open()) ads_.press_close();
    step(3);
    ASSERT_FALSE(ads_.is_full_screen_open());
    auto games = eng().world().find_objects_of_type<Scenes::MenuGame>();
    ASSERT_EQ(games.size(), 1u);
    Scenes::MenuGame* game = games.front();
    engine::GameObject* hose = game->Bay().hose;
    ASSERT_NE(hose, nullptr);
    auto& dm = Data::DataManager::Instance();
    dm.SetMoney(600);

    // The controller, as the main game makes it, on the real catalogue and models.
    auto* skins = engine::GameObject::create("SkinHoseController")->add_component<Skins::SkinHoseController>();
    RunTask(skins, skins->Init(Skins::SkinsHoseConfig::LoadDefault()));
    skins->SetHoseRoot(hose);
    ASSERT_EQ(skins->SkinsConfig()->SkinInformationShopDataset().size(), 6u);
    ASSERT_EQ(skins->SkinsConfig()->SkinInformationGameDataset().size(), 6u);
    EXPECT_EQ(dm.PlayerData().SkinHoseData.UnlockingTypeSkinHose, TypeSkinHoseEnum::Skin7) << "a new player earns the first game skin";
    ASSERT_NE(skins->CurrentSkinHoseTransform(), nullptr);
    EXPECT_TRUE(skins->CurrentSkinHoseTransform()->transform().is_child_of(&hose->transform()));

    auto& gui = UI::GUIController::Instance();
    auto* shop = Create<Skins::ScreenShopHoseSkin>(gui, Skins::kScreenShopHoseSkin);
    auto* unlock = Create<Skins::ScreenUnlockSkin>(gui, Skins::kScreenUnlockSkin);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(unlock, nullptr);
    int closed = 0;
    RunTask(shop, Skins::InitShopScreen(*shop, *skins, [&closed] {
        ++closed;
        auto& g = UI::GUIController::Instance();
        g.HideScreen<Skins::ScreenShopHoseSkin>();
        g.ShowScreen<UI::ScreenMenu>(false);
    }));

    // The menu's shop button: the shop over the bay.
    gui.HideScreen<UI::ScreenMenu>();
    gui.ShowScreen<Skins::ScreenShopHoseSkin>(false);
    step(3);
    ASSERT_TRUE(shop->IsShowed());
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
    // Back to Skin1 by its slot, then out.
    Press(shop->_shopSkinItems.front()->_selectButton);
    EXPECT_EQ(dm.CurrentTypeSkinHose(), TypeSkinHoseEnum::Skin1);
    Press(shop->_closeButton);
    EXPECT_EQ(closed, 1);
    step(2);
    EXPECT_FALSE(shop->IsShowed());
    EXPECT_TRUE(menuShown());
    // Closing the shop may bring an interstitial (the ad controller decides); the player closes it.
    if (ads_.is_full_screen_open()) ads_.press_close();
    step(3);

    // A level: washing starts (only the hose's skin stays loaded), then it is won.
    skins->OnLevelStageChange(Game::LevelSystem::LevelStageEnum::Wash);
    step();
    EXPECT_EQ(skins->SkinModelDatasets().size(), 1u);
    ASSERT_NE(skins->CurrentSkinHoseTransform(), nullptr);
    dm.AddedPercentUnlockSkin(75.0f);
    gui.HideAll();
    skins->AddPercentUnlockSkin();
    ASSERT_TRUE(skins->IsUnlockScreenDue());
    bool winScreen = false;
    RunTask(unlock, Skins::InitUnlockScreen(*unlock, *skins, [&winScreen] { winScreen = true; }));
    gui.ShowScreen<Skins::ScreenUnlockSkin>(false);
    StepSeconds(2.3f);
    ASSERT_TRUE(unlock->_openUnlockSkinAdsCanvasGroup->game_object().active_self());
    ASSERT_TRUE(WatchVideo(unlock->_openUnlockSkinAdsButton)) << "the claim plays a rewarded video";
    EXPECT_TRUE(winScreen) << "the win screen follows the claim";
    EXPECT_TRUE(dm.IsUnlockSkin(TypeSkinHoseEnum::Skin7));
    EXPECT_EQ(dm.CurrentTypeSkinHose(), TypeSkinHoseEnum::Skin7) << "on the hose from the next level";
    EXPECT_FALSE(unlock->IsShowed());
}

} // namespace
