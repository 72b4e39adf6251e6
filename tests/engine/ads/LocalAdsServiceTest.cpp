/*
 * Exercises the local advertisement service: its settings, loading, the full-screen overlay, the
 * banner strip and the record of calls. An advertisement is created by the service, loaded, shown
 * and closed, and its events arrive when a later frame is stepped, so the tests call, step and
 * then look. Input is played from a queue, one action per frame, because the service and the game
 * read keys and touches at different points of the same frame. Durations are checked by counting
 * frames, at about 60 to the second.
 */
#include "engine/services/ads/LocalAdsService.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "support/EngineFixture.h"

#include <deque>
#include <functional>

using engine::ads::AdFormat;
using engine::ads::FillRule;
using engine::ads::LocalAdsService;
using engine::ads::LocalAdsSettings;
using engine::ads::ShowOutcome;

namespace {

// Zero delays let a load finish, and an interstitial become closable, in the next step. The
// rewarded second stays long enough to test what happens before its end. At 320 dpi one dp is two
// pixels.
LocalAdsSettings Quick() {
    LocalAdsSettings s;
    s.load_delay_seconds = 0.0f;
    s.interstitial_seconds = 0.0f;
    s.rewarded_seconds = 1.0f;
    s.screen_dpi = 320.0f;
    return s;
}

// What one full-screen advertisement reported, by frame.
struct Seen {
    std::vector<std::string> events;
    std::int64_t opened = -1, closed = -1, rewarded = -1;
    // The handlers keep a pointer to this object and a reference to the engine, so a Seen must
    // outlive the advertisement it watches. The tests declare it first for that reason.
    void watch(engine::ads::FullScreenAd& ad, engine::Engine& e) {
        ad.loaded.subscribe([this] { events.push_back("loaded"); });
        ad.failed_to_load.subscribe([this](const engine::ads::AdError&) { events.push_back("failed_to_load"); });
        ad.opening.subscribe([this, &e] { events.push_back("opening"); opened = e.time().frame_count(); });
        ad.failed_to_show.subscribe([this](const engine::ads::AdError&) { events.push_back("failed_to_show"); });
        ad.reward_earned.subscribe([this, &e](const engine::ads::AdReward&) { events.push_back("reward"); rewarded = e.time().frame_count(); });
        ad.closed.subscribe([this, &e] { events.push_back("closed"); closed = e.time().frame_count(); });
    }
};

class LocalAds : public test::EngineFixture {
protected:
    LocalAds() {
        // Plays at most one queued action per frame, in the Input phase, before the world updates.
        hook_ = eng().add_hook(engine::FramePhase::Input, [this] {
            if (!script_.empty()) {
                // The action leaves the queue before it runs, and an empty function counts as a
                // frame without input.
                auto a = std::move(script_.front());
                script_.pop_front();
                if (a) a(eng().input());
            }
        });
    }
    // The hook captures this object, so it must go before the queue it reads is destroyed.
    ~LocalAds() override { eng().remove_hook(hook_); }

    // Press and release sit on separate frames. The loop steps until the queue is empty, so the
    // call returns after both have been played.
    void Tap(glm::vec2 at) {
        script_.push_back([at](engine::Input& in) { in.set_mouse_position(at); in.set_mouse_button(0, true); });
        script_.push_back([at](engine::Input& in) { in.set_mouse_position(at); in.set_mouse_button(0, false); });
        while (!script_.empty()) step();
    }
    // Subscribes before load() so that no event is missed, then steps once. One step is enough
    // only while the load delay is zero. With a fill rule that refuses, the returned advertisement
    // has seen failed_to_load and is not ready to show.
    std::shared_ptr<engine::ads::FullScreenAd> Loaded(AdFormat format, Seen& seen) {
        auto ad = format == AdFormat::Rewarded ? ads.create_rewarded("unit/r") : ads.create_interstitial("unit/i");
        seen.watch(*ad, eng());
        ad->load({});
        step();
        return ad;
    }

    LocalAdsService ads{eng(), Quick()};
    std::deque<std::function<void(engine::Input&)>> script_;
    int hook_ = 0;
};

// [SECTION] settings

TEST(LocalAdsSettings, FillRulesParseAndFillInTurn) {
    struct Case {
        const char* text;
        bool valid;
        std::vector<bool> fills; // attempts 0, 1, 2, 3
    };
    // "fail:n" refuses the first n attempts and fills from then on: with "fail:2" attempts 0 and 1
    // fail, 2 and 3 fill. "fail:0" therefore fills like "always" yet keeps its own text. A
    // missing, negative or trailing part makes the whole rule invalid.
    const Case cases[] = {
        {"always", true, {true, true, true, true}},
        {"never", true, {false, false, false, false}},
        {"fail:0", true, {true, true, true, true}},
        {"fail:2", true, {false, false, true, true}},
        {"fail:", false, {}},
        {"fail:-1", false, {}},
        {"fail:2x", false, {}},
        {"sometimes", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto rule = FillRule::parse(c.text);
        ASSERT_EQ(rule.has_value(), c.valid) << c.text;
        if (!rule) continue;
        // The rule must write itself back exactly as it was read.
        EXPECT_EQ(rule->to_string(), c.text);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rule->fills(i), c.fills[static_cast<std::size_t>(i)]) << c.text << " attempt " << i;
    }
}

TEST(LocalAdsSettings, FileFieldsAndTheErrorsNameFileAndField) {
    std::vector<std::string> errors;
    auto s = LocalAdsSettings::parse(R"({"fill": "fail:3", "rewarded_fill": "never", "load_delay_seconds": 1.5,
        "outcome": "skip", "interstitial_seconds": 2, "rewarded_seconds": 7, "banner_height_dp": 60, "screen_dpi": 480})",
                                     "ads.json", &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.fill_for("interstitial").to_string(), "fail:3");
    EXPECT_EQ(s.fill_for("rewarded").to_string(), "never");
    // The text sets no fill of its own for banners, so they take the general one.
    EXPECT_EQ(s.fill_for("banner").to_string(), "fail:3");
    EXPECT_FLOAT_EQ(s.load_delay_seconds, 1.5f);
    EXPECT_EQ(s.outcome, ShowOutcome::Skip);
    EXPECT_FLOAT_EQ(s.interstitial_seconds, 2.0f);
    EXPECT_FLOAT_EQ(s.rewarded_seconds, 7.0f);
    EXPECT_FLOAT_EQ(s.banner_height_dp, 60.0f);
    EXPECT_FLOAT_EQ(s.screen_dpi, 480.0f);
    s.set_fill_everywhere(*FillRule::parse("always"));
    EXPECT_EQ(s.fill_for("rewarded").to_string(), "always") << "the flag overrides the per-format fills";

    errors.clear();
    auto broken = LocalAdsSettings::parse(R"({"fill": "often", "load_delay_seconds": -1, "outcome": 3})", "ads.json", &errors);
    // One bad field does not stop the reading: each of the three gets its own error.
    ASSERT_EQ(errors.size(), 3u);
    for (const char* field : {"'fill'", "'load_delay_seconds'", "'outcome'"}) {
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find("ads.json") != std::string::npos && e.find(field) != std::string::npos;
        })) << field;
    }
    // Rejected fields keep their defaults, here "always" and half a second.
    EXPECT_EQ(broken.fill.to_string(), "always");
    EXPECT_FLOAT_EQ(broken.load_delay_seconds, 0.5f);

    errors.clear();
    (void)LocalAdsSettings::parse("[1, 2", "bad.json", &errors);
    // Text that is not valid JSON gives a single error, which has no field to name, only the file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.json"), std::string::npos);
}

TEST(LocalAdsSettings, TheShippedFileReadsCleanly) {
    std::vector<std::string> errors;
    auto s = LocalAdsSettings::load_file(std::string(CARWASH_SOURCE_DIR) + "/assets/ads/local_ads.json", &errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(s.outcome, ShowOutcome::Player) << "a person at the desktop closes the advertisements";
    auto missing = LocalAdsSettings::load_file("/no/such/local_ads.json", &errors);
    EXPECT_TRUE(errors.empty()) << "a missing file is no error";
    EXPECT_EQ(missing.fill.to_string(), "always");
}

// [SECTION] loads

TEST_F(LocalAds, EventsComeOnALaterFrameNeverInsideTheCall) {
    Seen seen;
    auto ad = ads.create_interstitial("unit/i");
    seen.watch(*ad, eng());
    ad->load({});
    EXPECT_TRUE(seen.events.empty()) << "nothing from inside load()";
    EXPECT_FALSE(ad->is_loaded());
    step();
    EXPECT_EQ(seen.events, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(ad->show());
    EXPECT_EQ(seen.events.size(), 1u) << "nothing from inside show()";
    EXPECT_FALSE(ads.is_full_screen_open());
    step();
    EXPECT_TRUE(ads.is_full_screen_open());
    // With zero interstitial seconds the closing is allowed as soon as the advertisement is open.
    ads.press_close();
    EXPECT_EQ(seen.events.back(), "opening") << "nothing from inside the close";
    step();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(LocalAds, TheLoadDelayIsRealTime) {
    ads.settings().load_delay_seconds = 0.5f;
    // Game time stands still, so only a delay counted in real time can end. Half a second is about
    // 30 frames: 29 are too few, and 31 are enough.
    eng().time().set_time_scale(0.0f);
    Seen seen;
    auto ad = ads.create_rewarded("unit/r");
    seen.watch(*ad, eng());
    ad->load({});
    step(29);
    EXPECT_TRUE(seen.events.empty());
    step(2);
    EXPECT_EQ(seen.events, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAds, FailThenFillCountsEachFormatOnItsOwn) {
    // The attempts are counted per format, not per object or for the service as a whole. The first
    // interstitial fails and the second loads, and the first rewarded one fails again because its
    // own count starts at zero.
    ads.settings().fill = *FillRule::parse("fail:1");
    Seen i1, i2, r1, r2;
    auto a = Loaded(AdFormat::Interstitial, i1);
    auto b = Loaded(AdFormat::Interstitial, i2);
    auto c = Loaded(AdFormat::Rewarded, r1);
    auto d = Loaded(AdFormat::Rewarded, r2);
    EXPECT_EQ(i1.events, std::vector<std::string>{"failed_to_load"});
    EXPECT_EQ(i2.events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(r1.events, std::vector<std::string>{"failed_to_load"});
    EXPECT_EQ(r2.events, std::vector<std::string>{"loaded"});
    // A failed object can be loaded again.
    a->load({});
    step();
    EXPECT_EQ(i1.events.back(), "loaded");
    // Two first loads and the repeated one make three. The rewarded count is narrowed by unit as
    // well.
    EXPECT_EQ(ads.count_calls("load", "interstitial"), 3);
    EXPECT_EQ(ads.count_calls("load", "rewarded", "unit/r"), 2);
}

TEST_F(LocalAds, AnUnloadedAdRefusesAndASecondOneFailsWhileOneIsOpen) {
    Seen first, second;
    auto a = Loaded(AdFormat::Interstitial, first);
    auto b = Loaded(AdFormat::Rewarded, second);
    auto never = ads.create_interstitial("unit/x");
    EXPECT_FALSE(never->show());
    ASSERT_TRUE(a->show());
    // The second call is refused at once, even though the first has not yet opened the overlay.
    EXPECT_FALSE(a->show()) << "an advertisement is shown once";
    step();
    // show() accepts a loaded advertisement even while another is open. The clash is reported on
    // the next frame as failed_to_show, and the open one stays in front.
    ASSERT_TRUE(b->show());
    step();
    EXPECT_EQ(second.events.back(), "failed_to_show");
    EXPECT_EQ(ads.open_format(), AdFormat::Interstitial);
    // The four are the one never loaded, the first one twice, and the second one.
    EXPECT_EQ(ads.count_calls("show"), 4) << "every call is recorded, refused or not";
}

// [SECTION] the overlay

TEST_F(LocalAds, TheInterstitialCloseWaitsForItsCountdown) {
    // The service reads its settings live, so a test may change them after the fixture has built
    // it.
    ads.settings().interstitial_seconds = 2.0f;
    Seen seen;
    auto ad = Loaded(AdFormat::Interstitial, seen);
    ad->show();
    step();
    ASSERT_NE(ads.overlay(), nullptr);
    EXPECT_TRUE(ads.overlay()->active_self());
    ASSERT_NE(ads.close_button(), nullptr);
    EXPECT_FALSE(ads.close_button()->is_interactable());
    EXPECT_FALSE(ads.skip_button()->game_object().active_self()) << "no skip on an interstitial";
    eng().time().set_time_scale(0.0f); // the countdown runs on real time
    step(60);
    // About one of the two seconds has passed. Both ways of closing, the direct call and the
    // button's click, must be ignored until the countdown ends.
    ads.press_close();
    ads.close_button()->click();
    step();
    EXPECT_TRUE(ads.is_full_screen_open());
    // The steps since show() now add up to 1 + 60 + 1 + 61 = 123, just past the 120 that two
    // seconds take.
    step(61);
    EXPECT_TRUE(ads.close_button()->is_interactable());
    ads.close_button()->click();
    // The overlay goes away inside the click, but the closed event still waits for the next step.
    EXPECT_FALSE(ads.is_full_screen_open());
    EXPECT_FALSE(ads.overlay()->active_self());
    step();
    EXPECT_EQ(seen.events.back(), "closed");
}

TEST_F(LocalAds, ARewardedVideoRewardsAtItsEndAndItsSkipGivesNone) {
    Seen watched, skipped;
    auto a = Loaded(AdFormat::Rewarded, watched);
    a->show();
    step();
    EXPECT_TRUE(ads.skip_button()->game_object().active_self());
    EXPECT_FALSE(ads.close_button()->game_object().active_self()) << "skip, or close: one at a time";
    ads.press_close();
    step();
    EXPECT_TRUE(ads.is_full_screen_open()) << "a rewarded video cannot be closed before its end";
    // The steps since show() add up to 1 + 1 + 60 = 62, just past the one second of the video.
    // From here the close button replaces the skip button.
    step(60);
    EXPECT_FALSE(ads.skip_button()->game_object().active_self());
    EXPECT_TRUE(ads.close_button()->game_object().active_self());
    ads.press_close();
    step();
    // The reward comes at the end of the video and before the closing, so a handler of closed may
    // already count on it.
    EXPECT_EQ(watched.events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));

    auto b = Loaded(AdFormat::Rewarded, skipped);
    b->show();
    // Ten frames are well inside the second, so the skip comes before the reward is earned.
    step(10);
    ads.skip_button()->click();
    step();
    EXPECT_EQ(skipped.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

// The back key belongs to a full-screen advertisement from its show to its closing: a game
// component reading the keys in the same frame sees no press, before closing is allowed the key
// does nothing, and once it is allowed the key closes the advertisement (a rewarded video with
// its reward). Without an advertisement the key is the game's.
TEST_F(LocalAds, TheBackKeyBelongsToTheAdvertisementInFront) {
    // Set to the same second as the rewarded video, so that one sequence of frames fits both
    // formats.
    ads.settings().interstitial_seconds = 1.0f;
    int game_saw = 0;
    // What the game's components see: the keys as they stand when the world updates.
    const int game = eng().add_hook(engine::FramePhase::AfterUpdate, [&] {
        if (eng().input().back_pressed()) ++game_saw;
    });
    // Two frames per press: the key must go up again, or the next call would find it held and make
    // no new press.
    auto back = [&] {
        script_.push_back([](engine::Input& in) { in.set_key(engine::Key::Escape, true); });
        script_.push_back([](engine::Input& in) { in.set_key(engine::Key::Escape, false); });
        while (!script_.empty()) step();
    };
    back();
    EXPECT_EQ(game_saw, 1) << "with nothing in front the game has the key";

    struct Case {
        AdFormat format;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{AdFormat::Interstitial, {"loaded", "opening", "closed"}},
                          Case{AdFormat::Rewarded, {"loaded", "opening", "reward", "closed"}}}) {
        SCOPED_TRACE(c.format == AdFormat::Rewarded ? "rewarded" : "interstitial");
        game_saw = 0;
        Seen seen;
        auto ad = Loaded(c.format, seen);
        ASSERT_TRUE(ad->show());
        // The first three presses come within 2 + 2 + 20 + 2 = 26 frames, well before the second
        // is over. The 45 frames after them make 71, so the fourth press is the one that may
        // close.
        back(); // on the frame the advertisement is still opening
        back();
        step(20);
        back();
        EXPECT_TRUE(ads.is_full_screen_open()) << "before closing is allowed the key does nothing";
        step(45);
        back();
        EXPECT_FALSE(ads.is_full_screen_open()) << "once allowed the key closes it";
        step();
        EXPECT_EQ(seen.events, c.events);
        EXPECT_EQ(game_saw, 0) << "no press reached the game";
        // The three ignored presses and the closing one are all recorded.
        EXPECT_EQ(ads.count_calls("back_key"), 4);
        ads.clear_calls();
        back();
        EXPECT_EQ(game_saw, 1) << "closed, the key is the game's again";
    }
    // The hook refers to a local counter, so it must be removed before the test returns.
    eng().remove_hook(game);
}

TEST_F(LocalAds, OutcomesThatNeedNoPlayer) {
    struct Case {
        ShowOutcome outcome;
        AdFormat format;
        std::vector<std::string> events;
    };
    // Apart from Player, the outcomes run without a touch or a key. Finish goes to the end and so
    // earns the reward where the format has one, Skip ends without it, FailShow never opens, and
    // Silent reports nothing after the load.
    const Case cases[] = {
        {ShowOutcome::Finish, AdFormat::Rewarded, {"loaded", "opening", "reward", "closed"}},
        {ShowOutcome::Finish, AdFormat::Interstitial, {"loaded", "opening", "closed"}},
        {ShowOutcome::Skip, AdFormat::Rewarded, {"loaded", "opening", "closed"}},
        {ShowOutcome::FailShow, AdFormat::Rewarded, {"loaded", "failed_to_show"}},
        {ShowOutcome::Silent, AdFormat::Interstitial, {"loaded"}},
    };
    for (const Case& c : cases) {
        ads.settings().outcome = c.outcome;
        Seen seen;
        auto ad = Loaded(c.format, seen);
        // show() returns true for every outcome, even those that fail or stay silent. A caller
        // learns the result only from the events.
        EXPECT_TRUE(ad->show());
        // Three seconds leave room for the one-second video, and give the silent case time to show
        // that nothing follows.
        step(180);
        EXPECT_EQ(seen.events, c.events) << static_cast<int>(c.outcome);
        EXPECT_FALSE(ads.is_full_screen_open());
    }
}

TEST_F(LocalAds, TheOverlayTakesEveryTouchAndItsClosingClickGoesNowhereElse) {
    // The touches here must travel through the UI's own hit testing, unlike the tests that call
    // click() on a button directly.
    engine::ui::UiSystem ui(eng(), engine::ui::UiSystem::Options{.assets_dir = {}, .build_sprites = false});
    // A game button over the whole screen, under the overlay.
    auto* canvas = engine::ui::WidgetFactory::canvas("Game", 0);
    auto game = engine::ui::WidgetFactory::button(&canvas->game_object(), "PLAY", engine::ui::Palette::kGreen, {1080, 1920});
    int game_clicks = 0;
    game.button->on_click.set([&] { ++game_clicks; });
    step();
    Tap({540, 960});
    // Proves that the game button does react at this point, so that the unchanged count later on
    // means something.
    ASSERT_EQ(game_clicks, 1);

    Seen seen;
    auto ad = Loaded(AdFormat::Interstitial, seen);
    ad->show();
    step(2);
    EXPECT_TRUE(ui.is_pointer_over_ui()) << "the overlay covers the window";
    Tap({540, 960}); // on the card, not on a button
    EXPECT_TRUE(ads.is_full_screen_open());
    // The close button lies above the game button, which fills the screen. If the closing touch
    // fell through, the game's count would go to 2.
    Tap(engine::ui::rect_of(&ads.close_button()->game_object())->screen_position());
    EXPECT_FALSE(ads.is_full_screen_open());
    EXPECT_EQ(game_clicks, 1) << "no touch reached the game while the overlay was open";
    step();
    EXPECT_EQ(seen.events.back(), "closed");
    Tap({540, 960});
    EXPECT_EQ(game_clicks, 2) << "the game has its touches back";
}

// [SECTION] banner and records

TEST_F(LocalAds, TheBannerStripHeightFollowsLoadHideShowAndDestroy) {
    ads.settings().banner_height_dp = 60.0f;
    auto banner = ads.create_bottom_banner("unit/b");
    int loaded = 0;
    banner->loaded.subscribe([&] { ++loaded; });
    // Before its load a banner takes no room.
    EXPECT_FLOAT_EQ(banner->height_in_pixels(), 0.0f);
    banner->load({});
    step();
    EXPECT_EQ(loaded, 1);
    // The height in pixels is dp x dpi / 160, so 60 x 320 / 160 = 120.
    EXPECT_FLOAT_EQ(banner->height_in_pixels(), 120.0f) << "60 dp at 320 dpi";
    EXPECT_FLOAT_EQ(ads.banner_strip_height(), 120.0f);
    ASSERT_NE(ads.banner_strip(), nullptr);
    banner->hide();
    // Hiding and showing change the strip inside the call, with no frame between, unlike the
    // events.
    EXPECT_FLOAT_EQ(ads.banner_strip_height(), 0.0f);
    banner->show();
    EXPECT_FLOAT_EQ(ads.banner_strip_height(), 120.0f);
    banner->destroy();
    // A destroyed banner stays gone: a later show() is ignored and does not fail.
    banner->show();
    EXPECT_FLOAT_EQ(ads.banner_strip_height(), 0.0f);
    EXPECT_FALSE(banner->visible());

    // A banner that gets no fill must leave the strip at zero, so the game gives up no room for
    // it.
    ads.settings().banner_fill = *FillRule::parse("never");
    auto empty = ads.create_bottom_banner("unit/b2");
    int failed = 0;
    empty->failed_to_load.subscribe([&](const engine::ads::AdError&) { ++failed; });
    empty->load({});
    step();
    EXPECT_EQ(failed, 1);
    EXPECT_FLOAT_EQ(ads.banner_strip_height(), 0.0f);
}

TEST_F(LocalAds, TheAdaptiveBannerHeightFollowsTheScreenWidth) {
    struct Case {
        glm::vec2 screen;
        float dpi, pixels;
    };
    // With no fixed height set, the strip is 15 percent of the width in dp, held between 50 and 90
    // dp. In the first case 1080 pixels at 320 dpi are 540 dp, 15 percent is 81 dp, and that is
    // 162 pixels. In the second 270 dp would give 40.5, so 50 dp apply, which are 100 pixels.
    const Case cases[] = {
        {{1080, 1920}, 320.0f, 162.0f}, // 540 dp wide: 81 dp
        {{540, 960}, 320.0f, 100.0f},   // 270 dp wide: at least 50 dp
        {{2400, 1080}, 160.0f, 90.0f},  // wide: at most 90 dp
        {{540, 960}, 0.0f, 81.0f},      // dpi from the width: 360 dp wide at 240 dpi, 54 dp
    };
    engine::ui::UiSystem ui(eng(), engine::ui::UiSystem::Options{.assets_dir = {}, .build_sprites = false});
    for (const Case& c : cases) {
        // The screen size and dpi must be set before the load.
        ui.set_screen_size(c.screen);
        ads.settings().screen_dpi = c.dpi;
        auto banner = ads.create_bottom_banner("unit/b");
        banner->load({});
        step();
        EXPECT_FLOAT_EQ(banner->height_in_pixels(), c.pixels) << c.screen.x << " at " << c.dpi;
    }
}

TEST_F(LocalAds, EveryCallIsRecorded) {
    bool started = false;
    ads.initialize([&] { started = true; });
    ads.initialize_mediation("net");
    ads.set_test_device_ids({"a", "b", "c"});
    // The callback of initialize() also waits for a frame, like the advertisement events.
    EXPECT_FALSE(started);
    step();
    EXPECT_TRUE(started);
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(ads.count_calls("initialize"), 1);
    EXPECT_EQ(ads.count_calls("mediation", {}, "net"), 1);
    // The record holds how many ids were given, not the ids themselves.
    EXPECT_EQ(ads.count_calls("test_devices", {}, "3"), 1);
    EXPECT_EQ(ads.test_device_ids().size(), 3u);
    auto i = ads.create_interstitial("unit/i");
    EXPECT_EQ(ads.count_calls("create", "interstitial", "unit/i"), 1);
    ads.clear_calls();
    EXPECT_TRUE(ads.calls().empty());
}

TEST_F(LocalAds, EventsOfAnAdNobodyHoldsAreDropped) {
    int loaded = 0;
    {
        // The only reference the test holds ends with this scope, before the frame that would
        // deliver the event. Dropping an advertisement is thus enough to silence it, with no need
        // to unsubscribe.
        auto ad = ads.create_interstitial("unit/i");
        ad->loaded.subscribe([&] { ++loaded; });
        ad->load({});
    }
    step(2);
    EXPECT_EQ(loaded, 0);
}

} // namespace
