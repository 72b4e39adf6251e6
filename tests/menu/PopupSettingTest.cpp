/*
 * Tests the settings popup: its switches write music, sound and vibration to the data manager, it
 * holds the game in pause while open, and its policy button opens a web page. Most tests make the
 * popup, set the stored values or the game state, then open it and step once, since the pause
 * begins only when OnShow runs. However the popup is closed, the state from before must come back
 * exactly once. Derived fixtures change the policy address or the layout.
 */
#include "menu/PopupSetting.h"

#include "engine/input/Input.h"
#include "engine/services/Browser.h"
#include "engine/ui/Toast.h"
#include "menu/MenuFixture.h"

using Common::BaseLogic::StateGameEnum;
using Common::BaseLogic::UI::PopupSetting;
using engine::Ref;
using engine::ui::Toggle;

namespace {

class PopupSettingTest : public menu_test::MenuFixture {
protected:
    // The address goes into the template while the base fixture is constructed, so a test that
    // needs another one needs its own fixture.
    explicit PopupSettingTest(std::string url = menu_test::kPolicyUrl) : MenuFixture(std::move(url)) {}

    PopupSetting* MakePopup() {
        auto* p = Create<PopupSetting>(std::string(MenuTemplates::kPopupSetting));
        EXPECT_NE(p, nullptr);
        return p;
    }
    // The step lets OnShow run; before it the game is not paused yet.
    void Open(PopupSetting* p) {
        gui->PushScreen(p, true);
        step();
    }
    // The cast is unchecked and relies on the test engine running with a recording browser.
    engine::RecordingBrowser& browser() { return static_cast<engine::RecordingBrowser&>(eng().browser()); }
};

TEST_F(PopupSettingTest, TheSwitchesStoreWholeVolumesWhateverWasStoredBefore) {
    struct Case {
        const char* what;
        float music, sound;     // stored before the popup opens
        bool musicShown, soundShown;
        int musicFlips, soundFlips;
        float musicAfter, soundAfter;
    };
    // Any volume above 0 shows as on. In the second case 0.4 is flipped to 0 and then to 1, so the
    // old fraction does not return. In the last case music is not flipped and keeps 0.4, so
    // opening alone writes nothing.
    const Case cases[] = {
        {"off stores 0", 0.4f, 0.7f, true, true, 1, 1, 0.0f, 0.0f},
        {"off and on again stores 1", 0.4f, 0.25f, true, true, 2, 2, 1.0f, 1.0f},
        {"on from silence stores 1", 0.0f, 0.0f, false, false, 1, 1, 1.0f, 1.0f},
        {"an untouched switch keeps the fraction", 0.4f, 0.6f, true, true, 0, 1, 0.4f, 0.0f},
    };
    for (const Case& c : cases) {
        auto* p = MakePopup(); // a fresh popup: its switches start on, as laid out
        ASSERT_NE(p, nullptr);
        // Stored after the popup is made but before it opens: the switches have to take their
        // state on opening.
        data().SetMusicValue(c.music, false);
        data().SetSoundValue(c.sound, false);
        Open(p);
        EXPECT_EQ(p->_musicToggle->is_on(), c.musicShown) << c.what;
        EXPECT_EQ(p->_soundToggle->is_on(), c.soundShown) << c.what;
        for (int i = 0; i < c.musicFlips; ++i) p->_musicToggle->toggle();
        for (int i = 0; i < c.soundFlips; ++i) p->_soundToggle->toggle();
        EXPECT_FLOAT_EQ(data().MusicValue(), c.musicAfter) << c.what;
        EXPECT_FLOAT_EQ(data().SoundValue(), c.soundAfter) << c.what;
        gui->PopScreen();
        // Popping only closes the popup; removing it as well lets the next case start from a new
        // one.
        gui->RemoveScreen<PopupSetting>();
        step();
    }
}

TEST_F(PopupSettingTest, TheVibrationSwitchFollowsAndStoresTheFlag) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    // False comes first because the switch is laid out as on, so opening has to turn it off. The
    // same popup is then opened again for true.
    for (bool stored : {false, true}) {
        data().SetVibrationValue(stored, false);
        Open(p);
        EXPECT_EQ(p->_vibrationToggle->is_on(), stored);
        p->_vibrationToggle->toggle();
        EXPECT_EQ(data().Vibration(), !stored);
        gui->PopScreen();
        step();
    }
}

TEST_F(PopupSettingTest, AChangedSwitchIsWrittenToTheSaveAtOnce) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    data().SetMusicValue(1.0f, false);
    Open(p);
    // Taken after opening, so that only saves caused by the switch count.
    const int before = data().SaveCount();
    p->_musicToggle->toggle();
    EXPECT_GT(data().SaveCount(), before);
    EXPECT_FALSE(data().IsDataDirty());
}

TEST_F(PopupSettingTest, TheGameIsPausedWhileOpenAndGetsItsStateBack) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    // Two different states show that the popup remembers the one it found at each opening and does
    // not return to a fixed one.
    for (StateGameEnum before : {StateGameEnum::Game, StateGameEnum::Menu}) {
        game().SetStateGame(before);
        Open(p);
        EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Pause);
        p->_closeButton->click();
        EXPECT_FALSE(p->IsShowed());
        EXPECT_EQ(game().CurrentStateGame(), before);
        EXPECT_EQ(gui->CountScreenInStack(), 0);
        step();
    }
}

TEST_F(PopupSettingTest, ASecondShowWhileOpenKeepsTheFirstState) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    game().SetStateGame(StateGameEnum::Game);
    Open(p);
    // The current state is Pause by now. Were it remembered as the state to return to, closing
    // would leave the game paused.
    gui->ShowScreen(p, false); // shown again while open
    step();
    EXPECT_EQ(p->LastStateGame(), StateGameEnum::Game);
    gui->PopScreen();
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Game);
}

TEST_F(PopupSettingTest, HidesOfAPopupThatWasNotOpenLeaveTheStateAlone) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    game().SetStateGame(StateGameEnum::Game);
    gui->HideAll(); // hides the popup that was never shown
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Game);

    // Hidden within the frame between its Show and its OnShow: it never pauses.
    gui->PushScreen(p, true);
    // Popped before any step, so OnShow has not run. The two steps after it give a late OnShow
    // time to show itself.
    gui->PopScreen();
    step(2);
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Game);
    EXPECT_FALSE(p->HoldsPause());

    // A second close gives nothing back twice.
    Open(p);
    gui->PopScreen();
    game().SetStateGame(StateGameEnum::Menu);
    // The game has moved on to Menu since the close; a second restore would throw it back to Game.
    p->Hide();
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Menu);
}

TEST_F(PopupSettingTest, TheBackKeyClosesIt) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    game().SetStateGame(StateGameEnum::Game);
    // Nothing pops the screen in this test, so the key alone has to close the popup and bring Game
    // back.
    Open(p);
    bool press = true;
    const int hook = eng().add_hook(engine::FramePhase::Input, [&] { eng().input().set_key(engine::Key::Escape, press); });
    step();
    press = false;
    step();
    eng().remove_hook(hook);
    EXPECT_FALSE(p->IsShowed());
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Game);
}

TEST_F(PopupSettingTest, ThePolicyButtonOpensThePageAndTheRestoreButtonIsHidden) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    Open(p);
    EXPECT_FALSE(p->_restoreButton->game_object().active_self());
    EXPECT_TRUE(p->_privacyPolicy->game_object().active_self());
    p->_privacyPolicy->click();
    ASSERT_EQ(browser().opened.size(), 1u);
    EXPECT_EQ(browser().opened[0], menu_test::kPolicyUrl);
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Pause) << "the page leaves the popup open";
    // The outcome of opening a page comes on a later frame, so an unwanted toast needs these steps
    // to appear.
    step(2);
    EXPECT_NE(engine::ui::Toast::instance().phase(), engine::ui::Toast::Phase::Showing) << "a shown page needs no toast";
}

// A desktop without a browser: the opener starts, then shows nothing; the player is given the
// page's address on the toast instead of nothing happening.
TEST_F(PopupSettingTest, WithoutABrowserThePolicyButtonShowsTheAddress) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    Open(p);
    browser().no_browser = true;
    p->_privacyPolicy->click();
    EXPECT_EQ(engine::ui::Toast::instance().message(), "") << "the outcome comes on a later frame";
    step(2);
    EXPECT_EQ(engine::ui::Toast::instance().message(), menu_test::kPolicyUrl);
    // Falling back to the toast must not close the popup.
    EXPECT_TRUE(p->IsShowed());
}

class RefusedPolicyUrl : public PopupSettingTest {
protected:
    RefusedPolicyUrl() : PopupSettingTest("javascript:alert(1)") {}
};

// The refusal comes at the click: the popup is built and opened with the address, but nothing may
// reach the browser.
TEST_F(RefusedPolicyUrl, AnAddressThatIsNotAWebPageIsRefused) {
    auto* p = MakePopup();
    ASSERT_NE(p, nullptr);
    Open(p);
    engine::LogCapture log;
    p->_privacyPolicy->click();
    EXPECT_TRUE(browser().opened.empty());
    EXPECT_GE(log.count("javascript"), 1) << "the refusal is logged with the address";
    step(2);
    EXPECT_NE(engine::ui::Toast::instance().message(), "javascript:alert(1)") << "no toast offers a refused address";
}

// The layout without a vibration switch: music and sound still work.
class PopupWithoutVibration : public PopupSettingTest {
protected:
    PopupWithoutVibration() {
        // The builder goes into the static template registry and its name into the engine's
        // assets. The destructor has to undo both, as the registry outlives the test.
        engine::Templates::add("PopupSettingNoVibration", [](engine::GameObject& root) {
            MenuTemplates::BuildPopupSetting(root, [](std::string_view k) { return std::string(k); },
                                             menu_test::kPolicyUrl);
            auto* p = root.get_component<PopupSetting>();
            engine::destroy(&p->_vibrationToggle->game_object());
            // The handle is needed to destroy the switch, so it is cleared only afterwards; the
            // popup must then find no switch at all when it opens.
            p->_vibrationToggle = {};
        });
        eng().assets().add_template("PopupSettingNoVibration");
    }
    ~PopupWithoutVibration() override {
        eng().assets().remove("PopupSettingNoVibration");
        engine::Templates::remove("PopupSettingNoVibration");
    }
};

TEST_F(PopupWithoutVibration, MusicSoundAndPauseStillWork) {
    auto* p = Create<PopupSetting>("PopupSettingNoVibration");
    ASSERT_NE(p, nullptr);
    data().SetVibrationValue(true, false);
    game().SetStateGame(StateGameEnum::Game);
    Open(p);
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Pause);
    // No volume is set in this test: both switches start as on, and one flip each brings the
    // volumes to 0.
    p->_musicToggle->toggle();
    p->_soundToggle->toggle();
    EXPECT_FLOAT_EQ(data().MusicValue(), 0.0f);
    EXPECT_FLOAT_EQ(data().SoundValue(), 0.0f);
    // With no switch to change it, the flag must come through opening and flipping the other two
    // untouched.
    EXPECT_TRUE(data().Vibration());
    p->_closeButton->click();
    EXPECT_EQ(game().CurrentStateGame(), StateGameEnum::Game);
}

} // namespace
