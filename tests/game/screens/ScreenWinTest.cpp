// The win screen made from its template: the title and the earned money, the parts appearing in
// turn, the bonus zones, and what the bonus video's outcomes do.

#include "core/utilities/StringParser.h"
#include "engine/ui/Toast.h"
#include "game/screens/ScreenWin.h"
#include "game/screens/GameScreensFixture.h"

#include <vector>

using Common::BaseLogic::Game::BonusPanelInfo;
using Common::BaseLogic::Game::NumberedText;
using Common::BaseLogic::Game::ScreenWin;
using engine::ads::FillRule;
using engine::ads::ShowOutcome;
using Utilities::StringParser;

namespace {

// Past the parts' appearance: one frame, the waits and the last fade.
constexpr float kAppeared = 3.0f;

// Drives the win screen through fake rewarded videos whose outcome each test picks. Money is read
// from the player's data before and after, so a test sees only what the screen itself paid, and
// nexts counts how often the screen went on. The helpers build on each other: MakeWin creates and
// fills the screen, ShowAndAppear shows it and waits for its parts, and ShownWinWithVideos does
// both with the ad controller running.
class ScreenWinTest : public screens_test::GameScreensFixture {
protected:
    // The win screen after a won level: the caller has paid the reward already, as the wash game
    // does when the level ends.
    ScreenWin* MakeWin(std::int64_t reward = 100, bool payFirst = true) {
        auto* win = Create<ScreenWin>(Common::BaseLogic::Game::kScreenWinAddress);
        if (!win) return nullptr;
        // The screen is only told the reward and does not pay it, so this stands in for the
        // payment. Tests that pass false look at a screen whose reward was never added.
        if (payFirst) data().AddMoney(reward);
        win->Init(NumberedText([this](std::string_view k) { return Text(k); }, "title_win_level", 3), nullptr,
                  [this] { ++nexts; }, reward);
        return win;
    }
    void ShowAndAppear(ScreenWin* win) {
        gui->ShowScreen(win, false);
        StepSeconds(kAppeared);
    }
    // Holds the pointer at `value`: the sweep then takes ages to move it.
    static void HoldPointerAt(ScreenWin& win, float value) {
        win._bonusSlider->set_value_without_notify(value);
        // At a million seconds a sweep, the three seconds of the appearance move the pointer by
        // about 0.000003, too little to leave a zone.
        win._valueTimeMoveSlider = 1e6f;
    }
    // The ad controller with its videos ending as `outcome`, and the win screen of a level of 100
    // shown with its parts up; a `pointer` from 0 to 1 holds the pointer there.
    ScreenWin* ShownWinWithVideos(ShowOutcome outcome, float pointer = -1.0f) {
        ads_.settings().outcome = outcome;
        MakeController();
        auto* win = MakeWin(100);
        if (!win) return nullptr;
        // Must come before the screen is shown, so that the sweep starts from this value and with
        // the long duration. A negative pointer leaves the sweep at its normal speed.
        if (pointer >= 0.0f) HoldPointerAt(*win, pointer);
        ShowAndAppear(win);
        return win;
    }
    std::string Bonus(const ScreenWin& win) const { return win._addMoneyBonusText->text(); }
    // The form of the bonus text: for 200 it is "+ " followed by the short money form of 200.
    static std::string Plus(std::int64_t amount) { return "+ " + StringParser::GetShortMoney(amount); }

    int nexts = 0;
};

// [SECTION] texts

TEST_F(ScreenWinTest, ShowsTheTitleAndTheRewardInTheShortMoneyForm) {
    for (std::int64_t reward : {100LL, 12345LL, 2147483646LL}) {
        auto* win = MakeWin(reward, false);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->_titleText->text(), "Level 3 complete!");
        EXPECT_EQ(win->_addMoneyText->text(), StringParser::GetShortMoney(reward));
    }
}

TEST_F(ScreenWinTest, AnEmptyTitleLeavesTheOneTheScreenHas) {
    auto* win = MakeWin();
    ASSERT_NE(win, nullptr);
    // Only the title is kept when it is empty. The amount is replaced all the same, here from 100
    // to 50.
    win->Init("", nullptr, nullptr, 50);
    EXPECT_EQ(win->_titleText->text(), "Level 3 complete!");
    EXPECT_EQ(win->_addMoneyText->text(), "50");
}

// [SECTION] appearing

TEST_F(ScreenWinTest, ThePartsAppearInTurnAndThePointerSweepsToAndFro) {
    auto* win = MakeWin();
    ASSERT_NE(win, nullptr);
    int shown = 0;
    win->OnShowAction = [&] { ++shown; };
    engine::ui::CanvasGroup* parts[] = {win->_panelEarnedCanvasGroup.get(), win->_sliderCanvasGroup.get(),
                                        win->_doubleRewardCanvasGroup.get(), win->_nextCanvasGroup.get()};
    // The parts are hidden in both ways from Init on, before the screen is shown, so none of them
    // can flash up or be tapped early.
    for (auto* g : parts) {
        EXPECT_FALSE(g->game_object().active_self());
        EXPECT_FLOAT_EQ(g->alpha(), 0.0f);
    }
    gui->ShowScreen(win, false);
    step(2);
    EXPECT_EQ(shown, 1);
    // Each part starts to show after the one before it.
    auto firstSeen = [&](engine::ui::CanvasGroup* g) {
        int frames = 0;
        // A part that is already visible gives 0 frames and so the same start as the one before
        // it, which fails the strict comparisons below. The limit of 400 ends the search for a
        // part that never shows.
        while (g->alpha() <= 0.0f && frames < 400) {
            step();
            ++frames;
        }
        return frames;
    };
    int at = 0;
    std::vector<int> starts;
    for (auto* g : parts) {
        // Each search begins where the last one ended, so the counts are added up: 5 frames and
        // then 10 more put the second part at 15.
        at += firstSeen(g);
        starts.push_back(at);
    }
    EXPECT_LT(starts[0], starts[1]);
    EXPECT_LT(starts[1], starts[2]);
    // The wait is turned into frames at 60 a second, with 3 frames of slack for rounding and for
    // where in a frame the fade begins.
    EXPECT_GT(starts[3] - starts[2], static_cast<int>(win->_waitShowNextCanvasGroup * 60) - 3)
        << "the continue button comes last, well after the bonus";
    StepSeconds(1.0f);
    for (auto* g : parts) EXPECT_FLOAT_EQ(g->alpha(), 1.0f);

    // The pointer goes to 1 and back in two sweeps of _valueTimeMoveSlider.
    float low = 1.0f, high = 0.0f;
    // Two sweeps are a full round, so both ends are passed wherever the pointer stands when the
    // sampling begins. Two extra frames cover the rounding down.
    for (int i = 0; i < static_cast<int>(win->_valueTimeMoveSlider * 2 * 60) + 2; ++i) {
        step();
        low = std::min(low, win->_bonusSlider->value());
        high = std::max(high, win->_bonusSlider->value());
    }
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.95f);
}

// [SECTION] the zones

TEST_F(ScreenWinTest, TheStockZonesAreX2X3X5X3X2AndTheLaterZoneWinsOnAShareEdge) {
    auto* win = MakeWin();
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->_bonusPanelInfos.size(), 5u);
    const std::vector<std::pair<float, int>> table = {{0.0f, 2},  {0.1f, 2},  {0.24f, 3}, {0.3f, 3}, {0.42f, 5},
                                                      {0.5f, 5},  {0.58f, 3}, {0.7f, 3},  {0.76f, 2}, {1.0f, 2}};
    // No expected multiplier is 1, the one the bonus text uses for a pointer outside all zones, so
    // a gap between the stock zones at one of these values would fail here.
    for (const auto& [value, multy] : table) EXPECT_EQ(win->MultiplierAt(value, 1), multy) << value;
    // Each zone carries its label.
    for (const BonusPanelInfo& zone : win->_bonusPanelInfos) {
        ASSERT_TRUE(zone.TitleText);
        EXPECT_EQ(zone.TitleText->text(), "[win_multiplier]");
    }
}

// What is shown and what is paid are kept apart because they differ when the pointer is in no
// zone.
struct ZoneCase {
    const char* what;
    std::vector<BonusPanelInfo> zones;
    float value;
    int shown;  // the multiplier of the bonus text
    int paid;   // the multiplier the video pays
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.what; }

class ScreenWinZones : public ScreenWinTest, public ::testing::WithParamInterface<ZoneCase> {};

// Follows one pointer position from the text on the screen to the money in the player's data. The
// pointer is held still, so the zone at the tap is the zone that was shown.
TEST_P(ScreenWinZones, TheBonusShowsAndPaysTheZoneUnderThePointer) {
    const ZoneCase& c = GetParam();
    ads_.settings().outcome = ShowOutcome::Finish;
    MakeController();
    auto* win = MakeWin(100);
    ASSERT_NE(win, nullptr);
    // The zones are replaced before the screen is shown. Those written out in the cases have no
    // label, so the bonus has to work without one.
    win->_bonusPanelInfos = c.zones;
    HoldPointerAt(*win, c.value);
    ShowAndAppear(win);
    EXPECT_EQ(Bonus(*win), Plus(c.shown * 100)) << c.what;
    EXPECT_EQ(win->BonusAmount(), c.shown * 100) << c.what;
    // Read after MakeWin has paid the level's 100, so the difference below is the bonus alone.
    const auto before = data().Money();
    TapMiddle(win->_doubleRewardMoneyButton.get());
    StepSeconds(1.5f);
    EXPECT_EQ(data().Money() - before, c.paid * 100) << c.what;
}

// In the overlap case 0.45 lies in both 0 to 0.5 and 0.4 to 1.0; the later entry wins, so 300 is
// shown and paid. With the pointer in no zone the text offers 100 but the video pays 200.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenWinZones,
    ::testing::Values(
        ZoneCase{"overlap: the last match wins", {{{}, {0.0f, 0.5f}, 2}, {{}, {0.4f, 1.0f}, 3}}, 0.45f, 3, 3},
        ZoneCase{"in no zone: 1x shown, 2x paid", {{{}, {0.0f, 0.2f}, 5}, {{}, {0.8f, 1.0f}, 4}}, 0.5f, 1, 2},
        ZoneCase{"no zones at all", {}, 0.5f, 1, 2},
        ZoneCase{"on the lower edge, included", {{{}, {0.5f, 1.0f}, 4}}, 0.5f, 4, 4},
        ZoneCase{"stock x2 zone", Common::BaseLogic::Game::DefaultBonusZones(), 0.1f, 2, 2},
        ZoneCase{"stock x5 zone", Common::BaseLogic::Game::DefaultBonusZones(), 0.5f, 5, 5}),
    screens_test::CaseName());

TEST_F(ScreenWinTest, AWonLevelOf100WithAnX2BonusGivesThePlayer300) {
    // Taken before the screen is made, unlike in the zone tests, so the sum holds both payments:
    // 100 for the level and 2 * 100 for the video.
    const auto start = data().Money();
    auto* win = ShownWinWithVideos(ShowOutcome::Finish, 0.1f); // pays the 100 of the level first
    ASSERT_NE(win, nullptr);
    TapMiddle(win->_doubleRewardMoneyButton.get());
    StepSeconds(2.0f);
    EXPECT_EQ(data().Money() - start, 300);
    EXPECT_EQ(nexts, 1);
}

// [SECTION] the video's outcomes

TEST_F(ScreenWinTest, AWatchedVideoPaysOnceAndGoesOnOnceWhateverIsTappedMeanwhile) {
    auto* win = ShownWinWithVideos(ShowOutcome::Finish, 0.5f); // x5
    ASSERT_NE(win, nullptr);
    const auto before = data().Money();
    TapMiddle(win->_doubleRewardMoneyButton.get());
    // The phase changes within the tap itself, before the video opens, so there is no frame in
    // which a second tap could start another one.
    EXPECT_EQ(win->CurrentPhase(), ScreenWin::Phase::WaitingForVideo);
    EXPECT_FALSE(win->_nextLevelButton->interactable());
    EXPECT_FALSE(win->_doubleRewardMoneyButton->interactable());
    step(2);
    ASSERT_TRUE(ads_.is_full_screen_open());
    // While it plays: the back key, and the buttons pressed from code (a keyboard, a stray event).
    PressBack();
    // A click from code is made although the buttons are not interactable, and the two methods are
    // called directly as well. The phase has to turn them away, since the disabled buttons alone
    // would not stop direct calls.
    win->_nextLevelButton->click();
    win->_doubleRewardMoneyButton->click();
    win->NextLevel();
    win->DoubleReward();
    EXPECT_EQ(nexts, 0);
    ASSERT_TRUE(step_until([&] { return data().Money() != before; }, 200)) << "the video pays";
    // The pointer was held at 0.5, in the x5 zone, so the video pays 5 * 100. The money is added
    // as soon as the video ends, while going on waits for the delay.
    EXPECT_EQ(data().Money() - before, 500);
    EXPECT_EQ(win->CurrentPhase(), ScreenWin::Phase::Leaving);
    // The half second before going on: taps on both buttons and the back key change nothing.
    TapMiddle(win->_nextLevelButton.get());
    TapMiddle(win->_doubleRewardMoneyButton.get());
    PressBack();
    win->DoubleReward();
    win->NextLevel();
    EXPECT_EQ(nexts, 0);
    // The full delay is stepped again after the taps, so it has run out however many frames they
    // took.
    StepSeconds(ScreenWin::kNextAfterVideoSeconds);
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(win->IsShowed());
    StepSeconds(2.0f);
    PressBack();
    EXPECT_EQ(nexts, 1) << "the next level loads once";
    EXPECT_EQ(data().Money() - before, 500) << "paid once";
    EXPECT_EQ(ads_.count_calls("show", "rewarded"), 1);
}

// One way for the video to end without a reward. The outcome matters only if the fill rule lets a
// video load, and pressSkip only if one is open.
struct MissCase {
    const char* what;
    const char* fill;
    ShowOutcome outcome;
    bool pressSkip;
    const char* toastKey;
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.what; }

class ScreenWinMissedVideo : public ScreenWinTest, public ::testing::WithParamInterface<MissCase> {};

// All three cases have to come back to the same state: nothing paid, the phase open, both buttons
// enabled and the sweep running again. The one difference the player sees is the toast, which
// tells a skipped video from one that failed.
TEST_P(ScreenWinMissedVideo, ShowsTheToastSweepsOnAndTheButtonsWorkAgain) {
    const MissCase& c = GetParam();
    ads_.settings().rewarded_fill = *FillRule::parse(c.fill);
    ads_.settings().outcome = c.outcome;
    MakeController();
    auto* win = MakeWin(100);
    ASSERT_NE(win, nullptr);
    ShowAndAppear(win);
    const auto before = data().Money();
    TapMiddle(win->_doubleRewardMoneyButton.get());
    // Read straight after the tap, which pauses the sweep. The pointer runs at its normal speed in
    // this test, so a sweep that went on behind the video would show.
    const float stopped = win->_bonusSlider->value();
    if (c.pressSkip) {
        step(2);
        ads_.press_skip();
    }
    ASSERT_TRUE(step_until([&] { return win->CurrentPhase() == ScreenWin::Phase::Open; }, 600)) << c.what;
    EXPECT_EQ(engine::ui::Toast::instance().message(), Text(c.toastKey)) << c.what;
    // Paused at the tap; at most the frame of the answer moved it on.
    EXPECT_NEAR(win->_bonusSlider->value(), stopped, kFrame / win->_valueTimeMoveSlider + 1e-4f)
        << c.what << ": the pointer waited where it stopped";
    EXPECT_EQ(data().Money(), before) << c.what << ": nothing paid";
    EXPECT_TRUE(win->_nextLevelButton->interactable());
    EXPECT_TRUE(win->_doubleRewardMoneyButton->interactable());
    step(10);
    EXPECT_NE(win->_bonusSlider->value(), stopped) << c.what << ": the pointer sweeps on";
    EXPECT_TRUE(win->SliderTween().is_playing());
    TapMiddle(win->_nextLevelButton.get());
    EXPECT_EQ(nexts, 1) << c.what;
    // The screen has gone on already, so neither a second tap nor the back key may run the action
    // again.
    TapMiddle(win->_nextLevelButton.get());
    PressBack();
    EXPECT_EQ(nexts, 1) << c.what << ": once";
}

// With the rule "never" no video opens, so its outcome plays no part. With "always" and Player the
// video stays open until the test presses skip.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenWinMissedVideo,
    ::testing::Values(MissCase{"skipped", "always", ShowOutcome::Player, true, "video_skipped"},
                      MissCase{"not loaded", "never", ShowOutcome::Player, false, "video_failed"},
                      MissCase{"show fails", "always", ShowOutcome::FailShow, false, "video_failed"}),
    screens_test::CaseName());

TEST_F(ScreenWinTest, ASkippedVideoLeavesTheBonusForAnotherTry) {
    auto* win = ShownWinWithVideos(ShowOutcome::Player, 0.5f);
    ASSERT_NE(win, nullptr);
    const auto before = data().Money();
    TapMiddle(win->_doubleRewardMoneyButton.get());
    step(2);
    ads_.press_skip();
    ASSERT_TRUE(step_until([&] { return win->CurrentPhase() == ScreenWin::Phase::Open; }, 120));
    // Changed between the two tries, so the same screen meets a skipped video first and a watched
    // one after it.
    ads_.settings().outcome = ShowOutcome::Finish;
    StepSeconds(0.5f); // the next video loads
    TapMiddle(win->_doubleRewardMoneyButton.get());
    StepSeconds(2.0f);
    // One payment of 5 * 100 for two tries: the skipped one paid nothing, and the pointer still
    // stands in the x5 zone.
    EXPECT_EQ(data().Money() - before, 500);
    EXPECT_EQ(nexts, 1);
}

TEST_F(ScreenWinTest, WithoutAVideoServiceTheBonusFailsAndTheScreenStaysUsable) {
    auto* win = MakeWin(100); // no ad controller, no rewarded videos
    ASSERT_NE(win, nullptr);
    ShowAndAppear(win);
    TapMiddle(win->_doubleRewardMoneyButton.get());
    // Checked right after the tap, with no wait: when there is no service to ask, the screen must
    // not stay in the waiting phase, which would leave its buttons locked.
    EXPECT_EQ(win->CurrentPhase(), ScreenWin::Phase::Open);
    EXPECT_EQ(engine::ui::Toast::instance().message(), Text("video_failed"));
    TapMiddle(win->_nextLevelButton.get());
    EXPECT_EQ(nexts, 1);
}

TEST_F(ScreenWinTest, AVideoAskedForElsewhereDoesNotLeaveTheScreenWaiting) {
    auto* win = ShownWinWithVideos(ShowOutcome::Finish);
    ASSERT_NE(win, nullptr);
    // Leaves a request pending whose answer goes nowhere, since all four callbacks are null. The
    // service is then busy when the win screen asks.
    rewarded_->ShowRewardedVideo(nullptr, nullptr, nullptr, nullptr); // another screen's request
    ASSERT_TRUE(rewarded_->VideoIsRequested());
    const auto before = data().Money();
    // Called directly and not by a tap, so the check does not depend on what covers the screen at
    // that moment.
    win->DoubleReward();
    EXPECT_EQ(win->CurrentPhase(), ScreenWin::Phase::Open) << "the request would be dropped unanswered";
    StepSeconds(2.0f);
    // The other video may run to its end in these two seconds, but its reward belongs to the other
    // request, so this screen neither pays nor goes on.
    EXPECT_EQ(data().Money(), before);
    EXPECT_EQ(nexts, 0);
}

TEST_F(ScreenWinTest, TheDelayedContinueBelongsToTheScreenAndGoesWithIt) {
    ads_.settings().outcome = ShowOutcome::Finish;
    MakeController();
    // Two ways to lose the delayed call: first it is cancelled by its owner while the screen lives
    // on, then the screen's object is destroyed. The first shows that the screen itself is the
    // owner, and the second that nothing is left to run afterwards.
    for (bool destroyScreen : {false, true}) {
        nexts = 0;
        auto* win = MakeWin(100);
        ASSERT_NE(win, nullptr);
        ShowAndAppear(win);
        const auto before = data().Money();
        TapMiddle(win->_doubleRewardMoneyButton.get());
        // Waits for the payment because the delayed continue is only pending from then on. Acting
        // earlier would hit the video and not the delay.
        ASSERT_TRUE(step_until([&] { return data().Money() != before; }, 200)) << destroyScreen;
        if (destroyScreen) {
            engine::destroy(&win->game_object()); // the scene goes
        } else {
            // What the screen's object owns is all there is to it.
            engine::Scheduler::current().cancel_delayed_owned_by(win);
        }
        // Well past the half second of the delay, so a continue that was still pending would have
        // been counted by now.
        StepSeconds(2.0f);
        EXPECT_EQ(nexts, 0) << destroyScreen;
        // The destroyed screen is gone already; the other one still has to be removed before the
        // next round makes its own.
        if (!destroyScreen) gui->RemoveScreen<ScreenWin>();
        step();
        StepSeconds(0.5f); // the next video loads
    }
}

TEST_F(ScreenWinTest, ContinueAndTheBackKeyGoOnOnceWithoutABonus) {
    for (bool backKey : {false, true}) {
        nexts = 0;
        // The reward is left unpaid on purpose: the unchanged money below then shows that going on
        // does not pay it either.
        auto* win = MakeWin(100, false);
        ASSERT_NE(win, nullptr);
        ShowAndAppear(win);
        const auto before = data().Money();
        if (backKey) PressBack();
        else TapMiddle(win->_nextLevelButton.get());
        EXPECT_EQ(nexts, 1) << backKey;
        EXPECT_FALSE(win->IsShowed()) << backKey;
        // The screen is hidden by now, and a tap where its button was must not go on a second
        // time.
        TapMiddle(win->_nextLevelButton.get());
        EXPECT_EQ(nexts, 1) << backKey;
        EXPECT_EQ(data().Money(), before) << backKey;
    }
}

TEST_F(ScreenWinTest, InitMakesTheScreenUsableForAnotherVisit) {
    auto* win = MakeWin(100, false);
    ASSERT_NE(win, nullptr);
    ShowAndAppear(win);
    // Leaves the screen in its final state, in which further taps and the back key do nothing. The
    // Init that follows has to undo this as well as fill in the new texts.
    win->NextLevel();
    EXPECT_EQ(nexts, 1);
    win->Init("Race 2 complete!", nullptr, [this] { nexts += 10; }, 40);
    ShowAndAppear(win);
    EXPECT_EQ(win->_titleText->text(), "Race 2 complete!");
    TapMiddle(win->_nextLevelButton.get());
    // The new action adds 10 where the old one adds 1, so 1 + 10 = 11 shows that only the new one
    // ran. The old one again would give 2, and both together 12.
    EXPECT_EQ(nexts, 11);
}

} // namespace
