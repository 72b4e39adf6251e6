// The skin unlock screen: the fill from the old progress to the new, the buttons that fade in,
// one result whatever the player taps, the back key and the claim by a rewarded video.

#include "skins/SkinScreens.h"
#include "skins/SkinsFixture.h"

#include <string>
#include <vector>

using namespace skins_test;

namespace {

// Drives the skin unlock screen by direct method calls, button presses and the back key, and reads
// the outcome from the words its callbacks leave in a list. Open gives each of the three callbacks
// its own word, so comparing the whole list catches a wrong result as well as a second one. Fills
// and fades are checked at chosen moments by stepping time forward. The last test goes past Open
// and wires the screen to a real controller, so there the player's stored target and unlocked
// skins are checked too.
class ScreenUnlockSkinTest : public SkinsFixture {
protected:
    // The screen made, prepared for the target's icons with these percentages, and shown.
    Skins::ScreenUnlockSkin* Open(float before, float after) {
        auto* screen = Create<Skins::ScreenUnlockSkin>(Skins::kScreenUnlockSkin);
        if (!screen) return nullptr;
        // Tests that loop over cases open the screen again and again on one fixture, so the words
        // of the case before must go. The showed counter is not reset here.
        results.clear();
        // Init runs to its end before the screen is shown, so the icons and the starting fill are
        // in place first. The callbacks append a word instead of setting a flag, which makes a
        // result given twice visible as two entries.
        RunTask(screen, screen->Init(TestAddress("Icon", S(8)), TestAddress("IconLock", S(8)), before, after,
                                     [this] { results.push_back("next"); }, [this] { results.push_back("unlock"); },
                                     [this] { results.push_back("skip"); }, false, [this] { ++showed; }));
        gui->ShowScreen(screen, false);
        return screen;
    }
    // Any alpha above zero counts, so a group that has only begun to fade in is already shown. A
    // missing group counts as not shown.
    static bool Shown(const engine::Ref<engine::ui::CanvasGroup>& group) {
        return group && group->game_object().active_self() && group->alpha() > 0.0f;
    }

    std::vector<std::string> results;
    int showed = 0;
};

TEST_F(ScreenUnlockSkinTest, BelowAHundredTheFillRisesAndTheGoOnButtonFadesIn) {
    auto* screen = Open(20.0f, 40.0f);
    ASSERT_NE(screen, nullptr);
    // Percentages become fractions of the image: 20 / 100 = 0.2.
    EXPECT_FLOAT_EQ(screen->_unlockNextProgressImage->fill_amount(), 0.2f);
    EXPECT_EQ(screen->_percentText->text(), "20%");
    EXPECT_EQ(screen->_hintText->text(), "unlock_skin_hint");
    StepSeconds(1.9f);
    EXPECT_FALSE(Shown(screen->_nextCanvasGroup)) << "the go-on button starts to appear 2 s after the show";
    // This brings the total to 2.2 s, just past the 2 s mark. The fade need not be complete for
    // the next check, but the fill must have reached 40 / 100 = 0.4.
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown(screen->_nextCanvasGroup));
    EXPECT_FALSE(Shown(screen->_openUnlockSkinAdsCanvasGroup));
    EXPECT_FLOAT_EQ(screen->_unlockNextProgressImage->fill_amount(), 0.4f);
    EXPECT_EQ(screen->_percentText->text(), "40%");
    EXPECT_EQ(showed, 1);
    Press(screen->_nextButton);
    EXPECT_EQ(results, std::vector<std::string>{"next"});
    EXPECT_FALSE(screen->IsShowed()) << "going on hides the screen";
}

TEST_F(ScreenUnlockSkinTest, AtAHundredTheClaimComesFirstAndTheSkipAboutTwoSecondsLater) {
    // 90 % plus 25 is clamped at 100: the fill starts from 75 %.
    auto* screen = Open(75.0f, 100.0f);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsNeedUnlock());
    EXPECT_FLOAT_EQ(screen->_unlockNextProgressImage->fill_amount(), 0.75f);
    // The two images complement each other: 1 - 0.75 = 0.25 of the locked icon is left.
    EXPECT_FLOAT_EQ(screen->_lockNextProgressImage->fill_amount(), 0.25f) << "the locked icon gives way where it filled";
    EXPECT_EQ(screen->_percentText->text(), "75%");
    EXPECT_EQ(screen->_hintText->text(), "unlock_skin_ready");
    StepSeconds(2.2f);
    EXPECT_TRUE(Shown(screen->_openUnlockSkinAdsCanvasGroup));
    EXPECT_FALSE(Shown(screen->_skipCanvasGroup));
    EXPECT_FALSE(Shown(screen->_nextCanvasGroup));
    EXPECT_EQ(screen->_percentText->text(), "100%");
    // 4.2 s after the show in total. The check at 2.2 s found the claim alone, so the skip has to
    // appear between the two moments.
    StepSeconds(2.0f);
    EXPECT_TRUE(Shown(screen->_skipCanvasGroup));
    Press(screen->_skipButton);
    EXPECT_EQ(results, std::vector<std::string>{"skip"});
}

// The lock badge stays over the icon, whole, while the progress is below 100 % (the fill used to
// cut the lock drawn into the icon, and at 50 % the skin looked owned), and goes once it is earned.
TEST_F(ScreenUnlockSkinTest, TheLockStaysUntilTheSkinIsEarned) {
    struct Case {
        float before, after;
        bool lockedAfter;
    };
    // The rows cover each quarter step and one jump from 0 to 100; only the rows that end at 100
    // lose the lock.
    for (const Case& c : {Case{0, 25, true}, Case{25, 50, true}, Case{50, 75, true}, Case{75, 100, false}, Case{0, 100, false}}) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        auto* screen = Open(c.before, c.after);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->_lockBadgeObject.get(), nullptr);
        EXPECT_TRUE(screen->LockShown()) << "locked when the screen opens";
        // 1.5 s falls inside the fill, so even a row that ends at 100 must still show the lock.
        // One more second goes past the end of the fill, where 75 gives a shown fraction of 0.75.
        StepSeconds(1.5f);
        EXPECT_TRUE(screen->LockShown()) << "still locked while the fill runs";
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(screen->ShownFraction(), c.after / 100.0f);
        EXPECT_EQ(screen->LockShown(), c.lockedAfter);
        screen->Next();
        gui->RemoveScreen<Skins::ScreenUnlockSkin>();
        step();
    }
}

TEST_F(ScreenUnlockSkinTest, EveryMixOfTapsGivesOneResult) {
    using Tap = void (Skins::ScreenUnlockSkin::*)();
    // Taps are pointers to the screen's methods and skip the buttons, so a case can also call an
    // action whose button is not on show, such as Next at a hundred.
    struct Case {
        const char* name;
        float after;
        std::vector<Tap> taps;
        bool backKey;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"go on twice", 40.0f, {&Skins::ScreenUnlockSkin::Next, &Skins::ScreenUnlockSkin::Next}, false, "next"},
        {"go on, then the back key", 40.0f, {&Skins::ScreenUnlockSkin::Next}, true, "next"},
        {"skip, claim free, skip", 100.0f,
         {&Skins::ScreenUnlockSkin::Skip, &Skins::ScreenUnlockSkin::OpenUnlockSkinFree, &Skins::ScreenUnlockSkin::Skip}, false, "skip"},
        {"claim free, skip, go on", 100.0f,
         {&Skins::ScreenUnlockSkin::OpenUnlockSkinFree, &Skins::ScreenUnlockSkin::Skip, &Skins::ScreenUnlockSkin::Next}, true, "unlock"},
        {"only the back key below a hundred", 40.0f, {}, true, "next"},
        {"only the back key at a hundred", 100.0f, {}, true, "skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = Open(c.after - 20.0f, c.after);
        ASSERT_NE(screen, nullptr);
        // Longer than the 4.2 s at which the test at a hundred finds the skip shown, so the fades
        // have begun before the first tap.
        StepSeconds(4.5f);
        for (Tap tap : c.taps) (screen->*tap)();
        // With taps before it, the back key meets a screen that has already given its result and
        // must add nothing. With no taps it has to give the result itself: "next" at 40, "skip" at
        // 100.
        if (c.backKey) {
            gui->ShowScreen(screen, false); // shown again: the back key goes to the top shown screen
            step(2);
            PressBack();
        }
        EXPECT_EQ(results, std::vector<std::string>{c.result});
        EXPECT_TRUE(screen->ResultGiven());
        gui->RemoveScreen<Skins::ScreenUnlockSkin>();
        step();
    }
}

TEST_F(ScreenUnlockSkinTest, AClaimNeedsAWatchedVideo) {
    MakeController();
    auto* screen = Open(75.0f, 100.0f);
    ASSERT_NE(screen, nullptr);
    StepSeconds(2.5f);
    // A skipped video changes nothing on the screen.
    ASSERT_TRUE(WatchVideo(screen->_openUnlockSkinAdsButton, false));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(screen->IsShowed());
    // A watched one claims the skin and closes the screen.
    ASSERT_TRUE(WatchVideo(screen->_openUnlockSkinAdsButton));
    // Both videos ran on the same screen, so this single entry also shows that the skipped one
    // left the claim usable.
    EXPECT_EQ(results, std::vector<std::string>{"unlock"});
    EXPECT_FALSE(screen->IsShowed());
    EXPECT_EQ(sound().count_calls("play_sound", "unlock"), 1) << "the reward's clip";
}

TEST_F(ScreenUnlockSkinTest, TheClaimAndSkipOfTheControllerChangeTheTarget) {
    SetSkins({S(1)}, S(1), S(7), 75.0f);
    auto* skins = MakeSkins(Catalogue({1, 2}, {7, 8, 9}));
    // The win adds 25 to the stored 75, which gives the screen its start of 0.75 and its target of
    // 1.
    skins->AddPercentUnlockSkin();
    ASSERT_TRUE(skins->IsUnlockScreenDue());
    auto* screen = Create<Skins::ScreenUnlockSkin>(Skins::kScreenUnlockSkin);
    ASSERT_NE(screen, nullptr);
    int wins = 0;
    RunTask(screen, Skins::InitUnlockScreen(*screen, *skins, [&wins] { ++wins; }));
    EXPECT_FLOAT_EQ(screen->ShownFraction(), 0.75f);
    EXPECT_FLOAT_EQ(screen->TargetFraction(), 1.0f);
    screen->Skip();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(data().PlayerData().SkinHoseData.UnlockingTypeSkinHose, S(8)) << "the next game skin is the target";
    EXPECT_FLOAT_EQ(skins->GetPercentUnlockingSkin(), 0.0f);
    EXPECT_FALSE(skins->IsUnlockSkin(S(7)));

    // Skin8 became the target at 0 with the skip, so it is filled directly in the player's data,
    // without four more wins.
    data().AddedPercentUnlockSkin(100.0f);
    // The same screen is prepared a second time. Init has to clear the result given by the skip,
    // or the claim below would be ignored and wins would stay at 1.
    RunTask(screen, Skins::InitUnlockScreen(*screen, *skins, [&wins] { ++wins; }));
    screen->OpenUnlockSkinFree();
    EXPECT_EQ(wins, 2);
    EXPECT_TRUE(skins->IsUnlockSkin(S(8)));
    EXPECT_EQ(skins->GetCurrentSkin(), S(8)) << "the claimed skin is on the hose at the next level";
}

} // namespace
