/*
 * Runs the interstitial controller against the local ads service frame by frame and checks when an
 * advertisement may open, what time and sound do meanwhile, and what follows a close or a failure.
 * A test calls Show, steps frames so that the service's events arrive, closes the overlay, then
 * reads the controller, the recorded service calls, the clock and the sound. The cool-down is
 * measured in game time and the block in taps, so after a closed interstitial a test steps 21 s
 * and taps twice to free the next one. The last tests cover a game without an ads service, the
 * parsing of the configuration and the loading screen's request for the start interstitial.
 */
#include "ads/AdmobController.h"

#include "ads/AdsTestSupport.h"
#include "engine/services/Log.h"
#include "gui/loading/FakeLoadingController.h"
#include "gui/loading/IStartInterstitial.h"

#include <cmath>
#include <stdexcept>

using Ads::AdmobController;
using Ads::InterstitialType;

namespace {

// Adds the show-and-close sequence to AdsFixture. Its helpers work on controller_, so
// MakeController has to run first, or the test has to set that pointer itself.
class Controller : public test::AdsFixture {
protected:
    [[nodiscard]] bool Open() const { return ads_.is_full_screen_open(); }
    // Shows the regular interstitial and closes it, so that the cool-down and the two-tap block
    // start now.
    void ShowAndClose() {
        // The helper needs a free way in: a cool-down or block left by an earlier show would stop
        // the interstitial, and the checks that follow would then measure the wrong show.
        ASSERT_FALSE(controller_->IsAdBlocked());
        OpenInterstitial();
        ASSERT_TRUE(Open());
        ads_.press_close();
        // The close is handled while frames run, so the state is read only after two more of them.
        step(2);
        ASSERT_FALSE(Open());
    }
};

TEST_F(Controller, StartsTheNetworkWithItsTestDevicesAndRequestsEveryUnit) {
    auto& c = MakeController();
    EXPECT_TRUE(c.IsInited());
    EXPECT_EQ(ads_.count_calls("initialize"), 1);
    EXPECT_EQ(ads_.count_calls("mediation", {}, "test-mediation"), 1);
    // TestAdsConfig fills in device-0 to device-11, so 12 ids show that the whole list reached the
    // service.
    EXPECT_EQ(ads_.test_device_ids().size(), 12u);
    EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/inter"), 1);
    EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/start"), 1);
    EXPECT_EQ(ads_.count_calls("create", "banner", "unit/banner"), 1);
    EXPECT_EQ(ads_.count_calls("create", "rewarded", "unit/reward"), 1);
    EXPECT_EQ(ads_.count_calls("create", {}, "ios/inter"), 0) << "the other platform's units are not read";
    EXPECT_TRUE(c.InterstitialAd(InterstitialType::Interstitial)->is_loaded());
    EXPECT_TRUE(c.InterstitialAd(InterstitialType::InterstitialStart)->is_loaded());
    EXPECT_TRUE(rewarded_->RewardBasedVideo()->is_loaded());
    EXPECT_EQ(AdmobController::Instance(), &c);
}

// The first controller keeps the Instance() slot. The second one sits on an object of its own and
// is gone within three frames, without initializing the network again, which is why the count
// stays at 1. The Ref is what makes the check possible, since the raw pointer says nothing about
// whether the component still exists.
TEST_F(Controller, ASecondControllerDestroysItself) {
    auto& c = MakeController();
    auto* second = engine::GameObject::create("AdmobController2")->add_component<AdmobController>();
    engine::Ref<AdmobController> ref(second);
    step(3);
    EXPECT_FALSE(ref.valid());
    EXPECT_EQ(AdmobController::Instance(), &c);
    EXPECT_EQ(ads_.count_calls("initialize"), 1);
    EXPECT_TRUE(c.game_object().persistent());
}

TEST_F(Controller, CreateMakesTheAdvertisementObjectOnceAndItSurvivesSceneLoads) {
    auto config = test::TestAdsConfig();
    config.msgError = "video_failed";
    auto& c = AdmobController::Create(config);
    // A second Create returns the existing controller. The message is checked after this call, so
    // it also has to survive being handed another configuration.
    EXPECT_EQ(&AdmobController::Create(test::TestAdsConfig()), &c);
    auto* rewarded = c.game_object().get_component<Ads::AdmobRewardedAds>();
    ASSERT_NE(rewarded, nullptr);
    EXPECT_EQ(rewarded->_msgError, "video_failed");
    EXPECT_TRUE(c.game_object().persistent());
    step(6);
    EXPECT_TRUE(rewarded->RewardBasedVideo()->is_loaded());
    EXPECT_EQ(ads_.count_calls("initialize"), 1);
}

TEST_F(Controller, TheControllerAndAnOpenOverlayLiveThroughASceneChange) {
    eng().scenes().register_scene("a", [](const engine::Scene&) { engine::GameObject::create("ThingA"); });
    eng().scenes().register_scene("b", [](const engine::Scene&) { engine::GameObject::create("ThingB"); });
    ASSERT_TRUE(eng().scenes().load_first("a"));
    auto& c = AdmobController::Create(test::TestAdsConfig());
    // Create does not go through MakeController, so the fixture's pointer is set by hand;
    // OpenInterstitial calls Show through it.
    controller_ = &c;
    engine::Ref<AdmobController> ref(&c);
    step(6);
    OpenInterstitial();
    ASSERT_TRUE(Open());
    // The scene changes while the interstitial is open and game time is stopped. Both the
    // controller and the overlay must outlive scene "a": without the controller nobody would
    // handle the close and set the time scale back to 1.
    ASSERT_TRUE(eng().scenes().load_scene("b"));
    step(3);
    ASSERT_TRUE(ref.valid());
    ASSERT_NE(ads_.overlay(), nullptr);
    EXPECT_TRUE(ads_.overlay()->active_self());
    ads_.press_close();
    step(2);
    EXPECT_FALSE(ref->IsShowing());
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f);
}

// Both conditions must hold at once: enough game time since the last show and two taps since then.
// Two taps with 10 s are refused, as are 25 s with one tap, while 25 s with two taps open it. The
// last row shows that the order is free, because the taps may come before the time has passed.
TEST_F(Controller, TheCoolDownAndTheTwoTapBlockGateTheInterstitial) {
    MakeController();
    struct Case {
        const char* what;
        float seconds_before_taps;
        int taps;
        float seconds_after_taps;
        bool shown;
    };
    const Case cases[] = {
        {"10 s later, after two taps", 0.0f, 2, 10.0f, false},
        {"25 s later, no tap", 25.0f, 0, 0.0f, false},
        {"25 s later, one tap", 25.0f, 1, 0.0f, false},
        {"25 s later, two taps", 25.0f, 2, 0.0f, true},
        {"two taps, then 21 s", 0.0f, 2, 21.0f, true},
    };
    for (const Case& c : cases) {
        ShowAndClose();
        EXPECT_TRUE(controller_->WaitingForTwoClicks()) << c.what;
        StepSeconds(c.seconds_before_taps);
        // Each Tap takes two frames, one for the press and one for the release, which is far too
        // little to change the outcome of a row.
        for (int i = 0; i < c.taps; ++i) Tap();
        StepSeconds(c.seconds_after_taps);
        OpenInterstitial();
        EXPECT_EQ(Open(), c.shown) << c.what;
        if (Open()) {
            ads_.press_close();
            step(2);
        }
        // Leave the next case a free way in.
        StepSeconds(21.0f);
        // With the 21 s above, these two taps clear both conditions whether or not this case
        // opened a second interstitial, so the next ShowAndClose starts unblocked.
        Tap();
        Tap();
    }
}

// The close button is pressed through the UI's pointer dispatch, so the same press and release
// also pass through the game's input. If they counted, the single Tap that follows would already
// lift the block.
TEST_F(Controller, TheClosingClickIsNotATapOnTheGame) {
    MakeUi();
    MakeController();
    OpenInterstitial();
    ASSERT_TRUE(Open());
    TapButton(ads_.close_button());
    step(2);
    ASSERT_FALSE(Open());
    EXPECT_TRUE(controller_->WaitingForTwoClicks()) << "the press and release on the close button count for nothing";
    Tap();
    EXPECT_TRUE(controller_->WaitingForTwoClicks());
    Tap();
    EXPECT_FALSE(controller_->WaitingForTwoClicks());
}

// One tap is counted before the video and one after it. The check in between fails if the skip
// press counts as the second tap, and the last check fails if a skipped video throws away the
// first one.
TEST_F(Controller, TapsOnARewardedVideoDoNotLiftTheBlock) {
    MakeUi();
    MakeController();
    ShowAndClose();
    Tap(); // one tap on the game
    rewarded_->ShowRewardedVideo(nullptr, nullptr, nullptr, nullptr);
    step(2);
    ASSERT_TRUE(Open());
    TapButton(ads_.skip_button());
    step(3);
    ASSERT_FALSE(Open());
    EXPECT_TRUE(controller_->WaitingForTwoClicks()) << "the skip press was on the advertisement";
    Tap();
    EXPECT_FALSE(controller_->WaitingForTwoClicks());
}

// The create calls tell the two types apart. Closing the start interstitial leaves both units at
// one creation, while closing the regular one raises unit/inter to 2 and has the replacement
// loaded two frames later.
TEST_F(Controller, ClosingTheRegularInterstitialLoadsAnotherTheStartOneDoesNot) {
    auto& c = MakeController();
    engine::LogCapture log;
    // What the fake loading screen does at the end of the first loading of a run.
    ASSERT_FALSE(c.IsStartShow());
    c.SetIsStartShow(true);
    EXPECT_TRUE(c.IsStartShow());
    c.Show(InterstitialType::InterstitialStart);
    step(2);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(log.contains("ADS: Start Interstitial Start"));
    ads_.press_close();
    step(2);
    EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/start"), 1);
    EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/inter"), 1);

    StepSeconds(21.0f);
    Tap();
    Tap();
    c.Show(InterstitialType::Interstitial);
    step(2);
    ASSERT_TRUE(Open());
    ads_.press_close();
    step(2);
    EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/inter"), 2);
    EXPECT_TRUE(c.InterstitialAd(InterstitialType::Interstitial)->is_loaded());

    StepSeconds(21.0f);
    Tap();
    Tap();
    // Emptied so that the red line looked for below can come only from the second request for the
    // start interstitial.
    log.clear();
    c.Show(InterstitialType::InterstitialStart);
    step(2);
    EXPECT_FALSE(Open()) << "the start interstitial is used once a run";
    EXPECT_TRUE(log.contains("<color=#FF0000>ADS: Start Interstitial is null or not yet loaded.</color>"));
    // The requested type is remembered even though nothing opened.
    EXPECT_EQ(c.CurrentInterstitialType(), InterstitialType::InterstitialStart);
}

TEST_F(Controller, AnInterstitialThatDidNotLoadIsSkippedWithARedLine) {
    // Has to be set before MakeController, because the units are requested and their first loads
    // come back inside it.
    ads_.settings().interstitial_fill = *engine::ads::FillRule::parse("never");
    auto& c = MakeController();
    engine::LogCapture log;
    c.Show(InterstitialType::Interstitial);
    step(2);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ads_.count_calls("show", "interstitial"), 0);
    EXPECT_TRUE(log.contains("<color=#FF0000>ADS: Start Interstitial is null or not yet loaded.</color>"));
    EXPECT_FALSE(c.WaitingForTwoClicks()) << "nothing was shown, so nothing blocks";
}

TEST_F(Controller, WithAdvertisementsOffNothingShowsButTheCoolDownStillStarts) {
    auto& c = MakeController();
    // Moves the clock on before Show, so that a last showing time equal to now must come from that
    // call and not from the start of the test.
    StepSeconds(1.0f);
    Ads::AdsStaticData::DisableAds();
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_EQ(c.Banner(), nullptr) << "the banner goes with the advertisements";
    c.Show(InterstitialType::Interstitial);
    // Compared before any further step: the two values are equal only within the frame of the Show
    // call.
    EXPECT_DOUBLE_EQ(c.LastShowingTime(), eng().time().time());
    EXPECT_TRUE(c.WaitingForTwoClicks());
    step(2);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ads_.count_calls("show"), 0);
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f);
}

// A failure reported by the service is handled within 0.1 s, while a show that reports nothing is
// given up after kShowTimeoutSeconds. Either way one new regular interstitial is created. No taps
// or long waits separate the shows, so the test also proves that a failed show leaves neither a
// cool-down nor a block behind.
TEST_F(Controller, ARegularInterstitialThatFailsOrNeverOpensIsReplaced) {
    struct Case {
        engine::ads::ShowOutcome outcome;
        float wait;
    };
    const Case cases[] = {{engine::ads::ShowOutcome::FailShow, 0.1f},
                          {engine::ads::ShowOutcome::Silent, AdmobController::kShowTimeoutSeconds + 0.1f}};
    auto& c = MakeController();
    int created = ads_.count_calls("create", "interstitial", "unit/inter");
    for (const Case& k : cases) {
        ads_.settings().outcome = k.outcome;
        c.Show(InterstitialType::Interstitial);
        // The replacement is not made inside Show; the count rises only once the failure or the
        // timeout has been handled.
        EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/inter"), created);
        StepSeconds(k.wait);
        EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/inter"), created + 1) << static_cast<int>(k.outcome);
        created += 1;
        EXPECT_TRUE(c.InterstitialAd(InterstitialType::Interstitial)->is_loaded());
        EXPECT_FALSE(c.IsShowing());
        EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f);
    }
    // And the next one shows as usual.
    ads_.settings().outcome = engine::ads::ShowOutcome::Player;
    OpenInterstitial();
    EXPECT_TRUE(Open());
}

TEST_F(Controller, AnUnknownInterstitialTypeIsRejected) {
    auto& c = MakeController();
    // The enum can hold a value outside its named members through a cast, and Show throws for it
    // instead of picking one of the two interstitials.
    EXPECT_THROW(c.Show(static_cast<InterstitialType>(7)), std::out_of_range);
}

// Each row sets a time scale and sound state, opens and closes the interstitial, and compares what
// comes back. The scale returns to its value from before the show, unless someone changed it while
// the advertisement was open: 1.0 set to 0.25 meanwhile stays 0.25.
TEST_F(Controller, TimeAndSoundStandStillWhileOpenAndComeBackAsTheyWere) {
    auto& c = MakeController();
    struct Case {
        const char* what;
        float scale_before;
        bool settings_pause; // something else holds the sound paused
        float player_volume;
        float scale_set_while_open; // < 0: nobody touches it
        float scale_after;
    };
    const Case cases[] = {
        {"plain", 1.0f, false, 1.0f, -1.0f, 1.0f},
        {"slow motion", 0.5f, false, 1.0f, -1.0f, 0.5f},
        {"game paused before", 0.0f, false, 1.0f, -1.0f, 0.0f},
        {"settings popup holds the sound", 1.0f, true, 1.0f, -1.0f, 1.0f},
        {"player switched sound off", 1.0f, false, 0.0f, -1.0f, 1.0f},
        {"scale changed while open", 1.0f, false, 1.0f, 0.25f, 0.25f},
    };
    for (const Case& k : cases) {
        // The cool-down counts game time, and the previous row may have left the scale at 0.5 or
        // 0. At 0.5 the 21 s below would bring only 10.5 s of game time, and at 0 none.
        eng().time().set_time_scale(1.0f);
        StepSeconds(21.0f);
        Tap();
        Tap();
        eng().time().set_time_scale(k.scale_before);
        sound().set_sound_volume(k.player_volume);
        if (k.settings_pause) sound().pause_all("settings");

        OpenInterstitial();
        ASSERT_TRUE(Open()) << k.what;
        EXPECT_TRUE(c.IsShowing()) << k.what;
        EXPECT_FLOAT_EQ(eng().time().time_scale(), 0.0f) << k.what;
        const double frozen = eng().time().time();
        // Half a second of frames goes by with the overlay open; real time moves on while game
        // time must not.
        step(30);
        EXPECT_DOUBLE_EQ(eng().time().time(), frozen) << k.what << ": game time stands still";
        EXPECT_FLOAT_EQ(sound().ads_gain(), 0.0f) << k.what;
        EXPECT_TRUE(sound().is_all_paused_by("ads")) << k.what;
        // The advertisement silences the game through its own gain and its own "ads" pause, so the
        // volume the player chose is never overwritten and needs no restoring.
        EXPECT_FLOAT_EQ(sound().sound_volume(), k.player_volume) << k.what << ": the player's volume is not the ads'";
        if (k.scale_set_while_open >= 0.0f) eng().time().set_time_scale(k.scale_set_while_open);

        ads_.press_close();
        step(2);
        EXPECT_FALSE(c.IsShowing()) << k.what;
        EXPECT_FLOAT_EQ(eng().time().time_scale(), k.scale_after) << k.what;
        EXPECT_FLOAT_EQ(sound().ads_gain(), 1.0f) << k.what;
        EXPECT_FALSE(sound().is_all_paused_by("ads")) << k.what;
        EXPECT_EQ(sound().is_all_paused(), k.settings_pause) << k.what << ": another owner's pause stays";
        EXPECT_FLOAT_EQ(sound().sound_volume(), k.player_volume) << k.what;
        // Releases this row's own hold on the sound, so that the next row begins unpaused.
        if (k.settings_pause) sound().resume_all("settings");
        sound().set_sound_volume(1.0f);
    }
}

// Switching advertisements off does not cut short the one already open. Its close must still free
// time and sound, but the usual replacement is left out, so unit/inter stays at one creation.
TEST_F(Controller, ClosingRestoresTimeAndSoundEvenWhenAdvertisementsWentOffMeanwhile) {
    auto& c = MakeController();
    OpenInterstitial();
    ASSERT_TRUE(Open());
    Ads::AdsStaticData::DisableAds();
    EXPECT_FALSE(c.IsEnabled());
    ads_.press_close();
    step(2);
    EXPECT_FALSE(c.IsShowing());
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(sound().ads_gain(), 1.0f);
    EXPECT_FALSE(sound().is_all_paused());
    EXPECT_EQ(ads_.count_calls("create", "interstitial", "unit/inter"), 1) << "no new advertisement once they are off";
}

TEST_F(Controller, ControllerGoneWhileOpenLetsTheGameGo) {
    auto& c = MakeController();
    OpenInterstitial();
    ASSERT_TRUE(c.IsShowing());
    // Nobody presses close here: removing the controller must itself restore the time scale and
    // the ads gain, or the game would stay frozen and silent.
    engine::destroy(&c.game_object());
    step();
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(sound().ads_gain(), 1.0f);
    EXPECT_EQ(AdmobController::Instance(), nullptr);
}

// Pixels are dp times dpi divided by 160: 50 × 320 / 160 = 100, 60 × 320 / 160 = 120 and 60 × 480
// / 160 = 180. Both values are read at each call, so changes made after the start take effect.
TEST_F(Controller, TheDefaultBannerSizeIsMinDpInPixels) {
    auto& c = MakeController();
    EXPECT_FLOAT_EQ(c.GetDefaultBannerSize(), 100.0f) << "50 dp at 320 dpi";
    c._minDp = 60.0f;
    EXPECT_FLOAT_EQ(c.GetDefaultBannerSize(), 120.0f);
    ads_.settings().screen_dpi = 480.0f;
    EXPECT_FLOAT_EQ(c.GetDefaultBannerSize(), 180.0f);
}

// Built on EngineFixture because AdsFixture creates a local ads service as a member. The test
// therefore resets AdsStaticData itself, before and after.
class ControllerWithoutService : public test::EngineFixture {};

TEST_F(ControllerWithoutService, NothingLoadsAndNothingBreaks) {
    ASSERT_EQ(engine::ads::AdsService::current(), nullptr);
    Ads::AdsStaticData::Reset();
    engine::LogCapture log;
    auto* go = engine::GameObject::create("AdmobController");
    auto* rewarded = go->add_component<Ads::AdmobRewardedAds>();
    auto* c = go->add_component<AdmobController>();
    c->Configure(test::TestAdsConfig());
    step(6);
    EXPECT_TRUE(log.contains("no ads service"));
    c->Show(InterstitialType::Interstitial);
    EXPECT_TRUE(log.contains("ADS: Start Interstitial is null or not yet loaded."));
    int failed = 0;
    rewarded->ShowRewardedVideo(nullptr, nullptr, [&] { ++failed; }, nullptr);
    // The request is answered inside the call, with no frame stepped, so a caller without a
    // service is not left waiting.
    EXPECT_EQ(failed, 1);
    EXPECT_FLOAT_EQ(c->GetDefaultBannerSize(), 50.0f) << "160 dpi without a service";
    Ads::AdsStaticData::Reset();
}

TEST(AdsConfig, TheShippedConfigurationHasEveryUnitAndTwelveTestDevices) {
    engine::DataIssues issues;
    auto c = Ads::AdsConfig::Load(std::string(CARWASH_SOURCE_DIR) + "/assets/ads/ads_config.json", &issues);
    EXPECT_TRUE(issues.empty()) << issues.text();
    for (const std::string* id : {&c.android._bannerId, &c.android._interId, &c.android._startId, &c.android._rewardId}) {
        EXPECT_FALSE(id->empty());
    }
    EXPECT_NE(c.android.InterId(), c.android.StartId());
    EXPECT_EQ(c.testDevices.size(), 12u);
    EXPECT_FLOAT_EQ(c.timeBetweenAds, 20.0f);
    EXPECT_FLOAT_EQ(c.minDp, 50.0f);
    EXPECT_FALSE(c.msgError.empty());
    EXPECT_FALSE(c.msgSkipped.empty());

    engine::DataIssues broken_issues;
    // Three entries have the wrong type. Parsing goes on past each of them, reports them in this
    // order, keeps the valid device "a" and leaves min_dp at 50.
    auto broken = Ads::AdsConfig::Parse(R"({"android": {"banner": 5}, "test_devices": ["a", 2], "min_dp": "big"})", "cfg.json",
                                        &broken_issues);
    const auto& errors = broken_issues.errors();
    ASSERT_EQ(errors.size(), 3u) << broken_issues.text();
    EXPECT_NE(errors[0].find("cfg.json: android.banner: must be a text, not 5"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("cfg.json: test_devices[1]: "), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("cfg.json: min_dp: must be a number"), std::string::npos) << errors[2];
    EXPECT_EQ(broken.testDevices, std::vector<std::string>{"a"});
    EXPECT_FLOAT_EQ(broken.minDp, 50.0f);

    // The game loads it without a list of its own: the problems still reach the log.
    engine::LogCapture log;
    (void)Ads::AdsConfig::Parse(R"({"min_dp": -3})", "cfg.json");
    EXPECT_TRUE(log.contains("cfg.json: min_dp: -3 is out of range; give a number 0 or more")) << log.lines().size();
}

} // namespace

namespace {

using Common::BaseLogic::UI::FakeLoadingController;
using Common::BaseLogic::UI::IStartInterstitial;

// Two facts decide the outcome: a settings key that marks the device's first loading as done, and
// the controller's flag for this run. Without the key nothing is shown, yet both get set. With the
// key and a cleared flag the start interstitial opens, and with both set the regular one is asked
// for.
TEST_F(Controller, TheFakeLoadingFindsTheControllerAndAsksForTheStartInterstitialOnceARun) {
    auto& c = MakeController();
    ASSERT_EQ(IStartInterstitial::Current(), &c);
    auto& settings = eng().settings();
    // The key lives in the settings, so it is removed here and again at the end to keep other
    // tests from seeing it.
    settings.delete_key(FakeLoadingController::kFirstMenuKey);

    // The very first loading on the device: nothing shown, the start interstitial counts as used.
    EXPECT_FLOAT_EQ(FakeLoadingController::FillTimeFor(2.0f), 2.0f);
    FakeLoadingController::AskForStartAdvertisement();
    step(2);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(c.IsStartShow());
    EXPECT_TRUE(settings.has_key(FakeLoadingController::kFirstMenuKey));

    // A later run: the first loading lasts longer and shows the start interstitial.
    c.SetIsStartShow(false);
    // Read before the request, which sets the flag this answer depends on. The same 2.0 that came
    // back unchanged above is now stretched to 5.5.
    EXPECT_FLOAT_EQ(FakeLoadingController::FillTimeFor(2.0f), 5.5f);
    FakeLoadingController::AskForStartAdvertisement();
    step(2);
    ASSERT_TRUE(Open());
    EXPECT_EQ(ads_.count_calls("show", "interstitial", "unit/start"), 1);
    EXPECT_TRUE(c.IsStartShow());
    ads_.press_close();
    step(2);

    // Later loadings of the run ask for the regular one (the rules then decide).
    StepSeconds(21.0f);
    Tap();
    Tap();
    FakeLoadingController::AskForStartAdvertisement();
    step(2);
    EXPECT_EQ(ads_.count_calls("show", "interstitial", "unit/inter"), 1);
    settings.delete_key(FakeLoadingController::kFirstMenuKey);

    engine::destroy(&c.game_object());
    step();
    EXPECT_EQ(IStartInterstitial::Current(), nullptr) << "a gone controller is no longer asked";
}

} // namespace
