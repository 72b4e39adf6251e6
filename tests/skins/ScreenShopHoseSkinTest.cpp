// The skin shop: the slots and tabs on show, choosing a skin, buying with money or a video, the
// roulette over the locked shop skins, and closing.

#include "engine/ui/Toast.h"
#include "skins/SkinScreens.h"
#include "skins/SkinsFixture.h"
#include "support/ScriptedRandom.h"

#include <algorithm>

using namespace skins_test;

namespace {

class ScreenShopHoseSkinTest : public SkinsFixture {
protected:
    // The controller with the catalogue, the shop made from its address and wired to it.
    void OpenShop(std::shared_ptr<const Skins::SkinsHoseConfig> config) {
        skins = MakeSkins(std::move(config));
        shop = Create<Skins::ScreenShopHoseSkin>(Skins::kScreenShopHoseSkin);
        ASSERT_NE(shop, nullptr);
        shop->SetRandomSource(&random);
        skins->SetRandomSource(&random);
        RunTask(shop, Skins::InitShopScreen(*shop, *skins, [this] {
            ++closed;
            gui->HideScreen(shop);
        }));
        Show();
    }
    void Show() {
        gui->ShowScreen(shop, false);
        step(3); // OnShow a frame later, then a layout
    }
    Skins::ShopItem* Slot(TypeSkinHoseEnum skin) {
        for (auto* list : {&shop->_shopSkinItems, &shop->_gameSkinItems}) {
            for (auto& item : *list) {
                if (item && item->Id() == static_cast<int>(skin)) return item.get();
            }
        }
        return nullptr;
    }
    // The shop slots with the roulette highlight, by skin.
    std::vector<TypeSkinHoseEnum> Highlighted() {
        std::vector<TypeSkinHoseEnum> out;
        for (auto& item : shop->_shopSkinItems) {
            if (item && item->IsRoulleteSelected()) out.push_back(static_cast<TypeSkinHoseEnum>(item->Id()));
        }
        return out;
    }
    // Steps until the roulette ends and records the highlight after each frame where it changed.
    std::vector<std::vector<TypeSkinHoseEnum>> RunRoulette(int maxFrames = 400) {
        std::vector<std::vector<TypeSkinHoseEnum>> seen;
        for (int i = 0; i < maxFrames && shop->IsRouletteRunning(); ++i) {
            step();
            auto now = Highlighted();
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        }
        return seen;
    }

    // The id of the last looping play of a clip; -1 when none.
    int LastLoop(const std::string& clip) {
        int id = -1;
        for (const auto& call : sound().calls()) {
            if (call.op == "play_sound" && call.clip == clip && call.loop) id = call.id;
        }
        return id;
    }

    Skins::SkinHoseController* skins = nullptr;
    Skins::ScreenShopHoseSkin* shop = nullptr;
    test_support::ScriptedRandom random;
    int closed = 0;
};

// [SECTION] on show

TEST_F(ScreenShopHoseSkinTest, ShowingMarksTheCurrentSkinAndUnlocksTheUnlockedSlots) {
    SetSkins({S(1), S(3), S(7)}, S(3), S(8), 0.0f);
    OpenShop(Catalogue({1, 2, 3, 4}, {7, 8}));
    EXPECT_TRUE(shop->IsShopTabOpen());
    EXPECT_TRUE(Slot(S(3))->IsSelected());
    EXPECT_FALSE(Slot(S(1))->IsSelected());
    for (int n : {1, 3, 7}) EXPECT_FALSE(Slot(S(n))->IsLock()) << "Skin" << n;
    for (int n : {2, 4, 8}) EXPECT_TRUE(Slot(S(n))->IsLock()) << "Skin" << n;
    EXPECT_TRUE(Interactable(Slot(S(1))->_selectButton));
    EXPECT_FALSE(Interactable(Slot(S(2))->_selectButton));
    EXPECT_TRUE(Interactable(shop->_buyButton));
    EXPECT_TRUE(Interactable(shop->_buyAdsButton));
    EXPECT_EQ(shop->_costText->text(), "500");
    EXPECT_EQ(shop->_skinNameText->text(), "skin_name_3");
    EXPECT_TRUE(skins->_cameraTransform->active_self()) << "the preview of the current skin shows";
    EXPECT_EQ(shop->_rawImage->texture(), skins->GetRenderTexture());
    // The surplus slots of each tab are empty.
    const auto& last = shop->_shopSkinItems.back();
    EXPECT_EQ(last->Id(), -1);
    EXPECT_FALSE(Interactable(last->_selectButton));
}

TEST_F(ScreenShopHoseSkinTest, AGameSkinOnTheHoseOpensTheRewardsTab) {
    SetSkins({S(1), S(8)}, S(8), S(7), 0.0f);
    OpenShop(Catalogue({1, 2}, {7, 8}));
    EXPECT_FALSE(shop->IsShopTabOpen());
    EXPECT_TRUE(Slot(S(8))->IsSelected());
    Press(shop->_openSkinShopButton);
    EXPECT_TRUE(shop->IsShopTabOpen());
    Press(shop->_openSkinGameButton);
    EXPECT_FALSE(shop->IsShopTabOpen());
}

// The rewards tab tells how far the skin being earned by play has come, on that slot only; once
// it is earned no slot shows a progress.
TEST_F(ScreenShopHoseSkinTest, TheRewardsTabShowsTheProgressOfTheSkinBeingEarned) {
    SetSkins({S(1)}, S(1), S(8), 50.0f);
    OpenShop(Catalogue({1, 2, 3}, {7, 8, 9}));
    ASSERT_TRUE(Slot(S(8))->Progress().has_value());
    EXPECT_FLOAT_EQ(*Slot(S(8))->Progress(), 0.5f);
    EXPECT_TRUE(Slot(S(8))->_progressObject->active_self());
    EXPECT_EQ(Slot(S(8))->_progressText->text(), "50%");
    for (int n : {1, 2, 3, 7, 9}) EXPECT_FALSE(Slot(S(n))->Progress().has_value()) << "Skin" << n;

    gui->HideScreen(shop);
    step(2);
    skins->AddPercentUnlockSkin(); // a won level: 75 %
    Show();
    EXPECT_FLOAT_EQ(*Slot(S(8))->Progress(), 0.75f);
    EXPECT_EQ(Slot(S(8))->_progressText->text(), "75%");

    gui->HideScreen(shop);
    step(2);
    skins->AddPercentUnlockSkin();
    skins->UnlockGameSkin(); // claimed at 100 %: the next one is the target, from 0
    Show();
    EXPECT_FALSE(Slot(S(8))->Progress().has_value()) << "an earned skin shows no progress";
    for (int n : {7, 9}) {
        const auto p = Slot(S(n))->Progress();
        EXPECT_TRUE(!p || *p == 0.0f) << "Skin" << n;
    }
}

TEST_F(ScreenShopHoseSkinTest, WithEveryShopSkinUnlockedBothBuyButtonsAreOff) {
    SetSkins({S(1), S(2), S(3)}, S(1), S(7), 0.0f);
    OpenShop(Catalogue({1, 2, 3}, {7}));
    EXPECT_FALSE(Interactable(shop->_buyButton));
    EXPECT_FALSE(Interactable(shop->_buyAdsButton));
}

// [SECTION] choosing

TEST_F(ScreenShopHoseSkinTest, TappingAnUnlockedSkinPutsItOnTheHoseAndALockedOneDoesNothing) {
    SetSkins({S(1), S(2), S(7)}, S(1), S(8), 0.0f);
    OpenShop(Catalogue({1, 2, 3}, {7, 8}));
    Press(Slot(S(2))->_selectButton);
    EXPECT_EQ(data().CurrentTypeSkinHose(), S(2));
    EXPECT_EQ(skins->CurrentSkinModelDataset()->TypeSkin, S(2));
    EXPECT_TRUE(Slot(S(2))->IsSelected());
    EXPECT_FALSE(Slot(S(1))->IsSelected());
    EXPECT_EQ(shop->_skinNameText->text(), "skin_name_2");
    // A locked skin: only the blocked tap's clip.
    const int blocked = sound().count_calls("play_sound", "fail");
    shop->SelectSkin(static_cast<int>(S(3)));
    EXPECT_EQ(data().CurrentTypeSkinHose(), S(2));
    EXPECT_TRUE(Slot(S(2))->IsSelected());
    EXPECT_EQ(sound().count_calls("play_sound", "fail"), blocked + 1);
    // A game skin from the other tab.
    Press(shop->_openSkinGameButton);
    Press(Slot(S(7))->_selectButton);
    EXPECT_EQ(data().CurrentTypeSkinHose(), S(7));
    EXPECT_FALSE(Slot(S(2))->IsSelected());
}

// [SECTION] buying

TEST_F(ScreenShopHoseSkinTest, BuyingWithoutEnoughMoneyShowsTheToastAndChangesNothing) {
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    data().SetMoney(499);
    OpenShop(Catalogue({1, 2, 3}, {7}));
    Press(shop->_buyButton);
    EXPECT_EQ(data().Money(), 499);
    EXPECT_EQ(engine::ui::Toast::instance().message(), "message_not_enough_money");
    EXPECT_FALSE(shop->IsRouletteRunning());
    EXPECT_FALSE(skins->IsUnlockSkin(S(2)));
    EXPECT_FALSE(skins->IsUnlockSkin(S(3)));
    EXPECT_EQ(data().CurrentTypeSkinHose(), S(1));
    EXPECT_TRUE(Interactable(shop->_buyButton)) << "the player may come back with the money";
}

TEST_F(ScreenShopHoseSkinTest, TheRouletteTakesTheMoneyOnceStoresTheWinnerAtOnceAndShowsItAfterThreeSeconds) {
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    data().SetMoney(1200);
    OpenShop(Catalogue({1, 2, 3, 4}, {7}));
    random.value = 0.5f; // the draw takes the middle one of the three locked: Skin3
    random.pickRange = [n = 0](int lo, int hi) mutable { return lo + (n++ % (hi - lo)); };
    Press(shop->_buyButton);
    ASSERT_TRUE(shop->IsRouletteRunning());
    EXPECT_EQ(data().Money(), 700);
    // Stored before the show: unlocked, current and on the hose.
    EXPECT_TRUE(skins->IsUnlockSkin(S(3)));
    EXPECT_EQ(data().CurrentTypeSkinHose(), S(3));
    EXPECT_EQ(skins->CurrentSkinModelDataset()->TypeSkin, S(3));
    EXPECT_TRUE(shop->IsInputBlocked());
    EXPECT_FALSE(Interactable(shop->_buyButton));
    EXPECT_NE(shop->RouletteSound(), -1);
    EXPECT_EQ(shop->RouletteSound(), LastLoop("roulette_tick")) << "the roulette's loop plays";
    // Taps during the roulette are taken by the blocker: no second payment, no second roulette.
    Press(shop->_buyButton);
    EXPECT_EQ(data().Money(), 700);

    int frames = 0;
    auto seen = std::vector<std::vector<TypeSkinHoseEnum>>{};
    while (shop->IsRouletteRunning() && frames < 400) {
        step();
        ++frames;
        auto now = Highlighted();
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    EXPECT_NEAR(frames / 60.0f, 3.0f, 0.1f) << "ten highlight steps 0.3 s apart";
    ASSERT_GE(seen.size(), 2u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << "each step moves the highlight";
    for (const auto& step : seen) {
        ASSERT_EQ(step.size(), 1u);
        EXPECT_NE(step.front(), S(1)) << "only locked skins take part";
    }
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_TRUE(Slot(S(3))->IsSelected());
    EXPECT_FALSE(Slot(S(3))->IsLock());
    EXPECT_TRUE(shop->AreFireworksShown());
    EXPECT_FALSE(shop->IsInputBlocked());
    EXPECT_TRUE(Interactable(shop->_buyButton)) << "two shop skins are still locked";
    EXPECT_EQ(shop->RouletteSound(), -1);
    EXPECT_EQ(sound().count_calls("stop"), 1);
    EXPECT_EQ(data().Money(), 700);
}

TEST_F(ScreenShopHoseSkinTest, WithTwoLockedSkinsTheHighlightAlternates) {
    SetSkins({S(1), S(3)}, S(1), S(7), 0.0f);
    data().SetMoney(500);
    OpenShop(Catalogue({1, 2, 3, 4}, {7}));
    random.pickRange = [n = 0](int lo, int hi) mutable { return lo + (n++ * 7 % (hi - lo)); };
    shop->BuySkin();
    const auto seen = RunRoulette();
    // The first locked skin lights up at the start, then the ten steps take turns; the tenth
    // goes as soon as it comes, with the result.
    ASSERT_EQ(seen.size(), 10u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], std::vector<TypeSkinHoseEnum>{i % 2 == 0 ? S(2) : S(4)}) << "step " << i;
    }
}

TEST_F(ScreenShopHoseSkinTest, TheLastLockedSkinIsGivenAtOnceAndTheButtonsGoOff) {
    SetSkins({S(1), S(2)}, S(1), S(7), 0.0f);
    data().SetMoney(500);
    OpenShop(Catalogue({1, 2, 3}, {7}));
    shop->BuySkin();
    EXPECT_FALSE(shop->IsRouletteRunning()) << "no highlight steps";
    EXPECT_TRUE(skins->IsUnlockSkin(S(3)));
    EXPECT_TRUE(Slot(S(3))->IsSelected());
    EXPECT_TRUE(shop->AreFireworksShown());
    EXPECT_FALSE(Interactable(shop->_buyButton));
    EXPECT_FALSE(Interactable(shop->_buyAdsButton));
    EXPECT_EQ(data().Money(), 0);
}

TEST_F(ScreenShopHoseSkinTest, NothingLeftToDrawTurnsTheButtonsOffWithoutPaying) {
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    data().SetMoney(2000);
    OpenShop(Catalogue({1, 2}, {7}));
    ASSERT_TRUE(Interactable(shop->_buyButton));
    // Unlocked elsewhere while the shop is open.
    data().UnlockSkin(S(2));
    data().SetCurrentTypeSkin(S(1));
    Press(shop->_buyButton);
    EXPECT_EQ(data().Money(), 2000);
    EXPECT_FALSE(shop->IsRouletteRunning());
    EXPECT_FALSE(Interactable(shop->_buyButton));
    EXPECT_FALSE(Interactable(shop->_buyAdsButton));
    // A roulette started anyway finds an empty draw: no unlock, no celebration, input free.
    shop->StartUnlocking();
    step();
    EXPECT_FALSE(shop->IsRouletteRunning());
    EXPECT_FALSE(shop->AreFireworksShown());
    EXPECT_FALSE(shop->IsInputBlocked());
    EXPECT_FALSE(Interactable(shop->_buyButton));
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_EQ(data().CurrentTypeSkinHose(), S(1));
}

TEST_F(ScreenShopHoseSkinTest, AWatchedVideoStartsTheRouletteAndASkippedOneDoesNot) {
    MakeController();
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    OpenShop(Catalogue({1, 2, 3}, {7}));
    ASSERT_TRUE(WatchVideo(shop->_buyAdsButton, false));
    EXPECT_FALSE(shop->IsRouletteRunning());
    EXPECT_FALSE(skins->IsUnlockSkin(S(2)) || skins->IsUnlockSkin(S(3)));
    ASSERT_TRUE(WatchVideo(shop->_buyAdsButton));
    EXPECT_TRUE(shop->IsRouletteRunning());
    EXPECT_TRUE(skins->IsUnlockSkin(S(2)) != skins->IsUnlockSkin(S(3))) << "one skin drawn";
    EXPECT_EQ(data().Money(), 0) << "a video costs no money";
}

TEST_F(ScreenShopHoseSkinTest, AVideoWatchedAfterTheShopClosedStillGivesASkin) {
    MakeController();
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    OpenShop(Catalogue({1, 2, 3}, {7}));
    Press(shop->_buyAdsButton);
    step(2);
    ASSERT_TRUE(ads_.is_full_screen_open());
    // The back key belongs to the video now; the shop is closed under it by other means.
    PressBack();
    EXPECT_TRUE(shop->IsShowed()) << "the back key went past the video";
    shop->BackButton();
    EXPECT_FALSE(shop->IsShowed());
    StepSeconds(1.2f);
    ads_.press_close();
    step(5);
    EXPECT_FALSE(shop->IsRouletteRunning()) << "no show on a closed shop";
    EXPECT_TRUE(skins->IsUnlockSkin(S(2)) != skins->IsUnlockSkin(S(3))) << "one skin given";
    EXPECT_TRUE(data().CurrentTypeSkinHose() == S(2) || data().CurrentTypeSkinHose() == S(3)) << "and put on the hose";
}

// [SECTION] closing

TEST_F(ScreenShopHoseSkinTest, TheBackKeyMidRouletteClosesTheShopAndTheDrawnSkinStays) {
    MakeController()._timeBetweenAds = 0.0f;
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    data().SetMoney(500);
    OpenShop(Catalogue({1, 2, 3, 4}, {7}));
    random.value = 0.0f; // Skin2
    shop->BuySkin();
    StepSeconds(1.0f);
    ASSERT_TRUE(shop->IsRouletteRunning());
    PressBack();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shop->IsShowed());
    EXPECT_FALSE(shop->IsRouletteRunning());
    EXPECT_FALSE(shop->IsInputBlocked());
    EXPECT_EQ(shop->RouletteSound(), -1);
    EXPECT_FALSE(shop->AreFireworksShown());
    EXPECT_FALSE(skins->_cameraTransform->active_self()) << "the preview is hidden";
    EXPECT_EQ(ads_.count_calls("show", "interstitial"), 1) << "closing asks for an interstitial";
    EXPECT_TRUE(skins->IsUnlockSkin(S(2)));
    EXPECT_EQ(data().CurrentTypeSkinHose(), S(2));
    EXPECT_EQ(data().Money(), 0);
    // Opened again (after the interstitial): the drawn skin is selected and unlocked, the buttons
    // are free.
    ads_.press_close();
    step(120);
    Show();
    EXPECT_TRUE(Slot(S(2))->IsSelected());
    EXPECT_FALSE(Slot(S(2))->IsLock());
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_TRUE(Interactable(shop->_buyButton));
    EXPECT_FALSE(shop->IsInputBlocked());
    Press(shop->_closeButton);
    EXPECT_EQ(closed, 2);
}

TEST_F(ScreenShopHoseSkinTest, TheVideoButtonIsHiddenWhenAdsAreSwitchedOff) {
    auto runtime = std::make_shared<Common::BaseLogic::RuntimeConsoleConfig>();
    runtime->DisableAds = true;
    Common::BaseLogic::GameManager::Instance().Init(true, false, Common::BaseLogic::StateGameEnum::Menu, "", 0.0f, runtime);
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    OpenShop(Catalogue({1, 2}, {7}));
    EXPECT_FALSE(shop->_buyAdsButton->game_object().active_self());
    EXPECT_TRUE(shop->_buyButton->game_object().active_self());
}

} // namespace
