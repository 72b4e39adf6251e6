/*
 * Presses the buttons of the ad test panel against the simulated ad service and checks which ad
 * unit is shown and which result is logged. Ads share a cool-down, so the order matters: the video
 * goes first and each interstitial waits until the previous ad's pause is over.
 */
#include "ads/TestAdmobController.h"

#include "ads/AdsTestSupport.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"

namespace {

class TestPanel : public test::AdsFixture {
protected:
    std::vector<engine::ui::Button*> Buttons(Ads::TestAdmobController& panel) {
        return panel.game_object().get_components_in_children<engine::ui::Button>();
    }
};

TEST_F(TestPanel, ItsButtonsShowBothInterstitialsAndAVideoWithItsResultLogged) {
    ads_.settings().outcome = engine::ads::ShowOutcome::Finish;
    MakeController();
    auto* panel = Ads::TestAdmobController::BuildPanel();
    ASSERT_NE(panel, nullptr);
    auto buttons = Buttons(*panel);
    // The order of the buttons is relied on below: 0 shows unit/inter, 1 shows unit/start and 2
    // plays the video.
    ASSERT_EQ(buttons.size(), 3u);

    engine::LogCapture log;
    buttons[2]->click();
    StepSeconds(1.5f);
    // A finished video logs two lines, the general ANY and the specific SUCCESS, and neither of
    // the other outcomes.
    EXPECT_EQ(log.count("RESULT: ANY"), 1);
    EXPECT_EQ(log.count("RESULT: SUCCESS"), 1);
    EXPECT_EQ(log.count("RESULT: FAILED") + log.count("RESULT: SKIP"), 0);

    // The watched video started the cool-down; once it is over the interstitials show.
    StepSeconds(21.0f);
    Tap();
    Tap();
    buttons[1]->click();
    step(2);
    EXPECT_EQ(ads_.count_calls("show", "interstitial", "unit/start"), 1);
    StepSeconds(21.0f);
    Tap();
    Tap();
    buttons[0]->click();
    step(2);
    EXPECT_EQ(ads_.count_calls("show", "interstitial", "unit/inter"), 1);

    ads_.settings().rewarded_fill = *engine::ads::FillRule::parse("never");
    StepSeconds(1.0f);
    rewarded_->RequestRewardBasedVideo();
    step(2);
    // Cleared so that the count below covers only this attempt, made when no rewarded video can be
    // filled.
    log.clear();
    panel->OnShowRewarded();
    EXPECT_EQ(log.count("RESULT: FAILED"), 1);
}

TEST_F(TestPanel, AReleaseBuildHasNoPanel) {
    // Holds for this scope only, so later tests are back in a development build.
    engine::ScopedReleaseBuild release;
    EXPECT_EQ(Ads::TestAdmobController::BuildPanel(), nullptr);
}

} // namespace
