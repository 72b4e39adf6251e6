/*
 * Follows one banner height from the ad service to the things on screen that depend on it. The
 * service reports a height in dp, the controller stores it in pixels, and the backing bar and the
 * zone turn pixels into canvas units before sizing anything. The offset panel listens to the zone
 * and shortens itself by 1.15 times that height. A value can therefore be in any of three units,
 * and each expectation below depends on which object is asked. Banner loads take time, so the
 * tests step frames or seconds between a change and its check.
 */
#include "ads/AdmobBannerBack.h"
#include "ads/AdmobBannerOffset.h"
#include "ads/BannerZoneUpdater.h"

#include "ads/AdsTestSupport.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetFactory.h"
#include "gui/GUIController.h"

#include <stdexcept>
#include <vector>

using Ads::AdmobBannerBack;
using Ads::AdmobBannerOffset;
using Ads::BannerZoneUpdater;

namespace {

// A 540 x 960 window under a 1080-wide canvas: one pixel is two canvas units. At 320 dpi the
// expected banner (50 dp) is 100 pixels.
class BannerLayout : public test::AdsFixture {
protected:
    BannerLayout() {
        MakeUi({540, 960});
        canvas = engine::ui::WidgetFactory::canvas("GameCanvas", 0);
    }
    AdmobBannerBack* MakeBack() {
        // The height of 10 matches no expected result, so a bar that was never resized fails the
        // checks, while the width of 1080 must survive the resizing.
        auto* image = engine::ui::WidgetFactory::image(&canvas->game_object(), "BannerBack", "", {0, 0, 0, 1}, {1080, 10});
        auto* back = image->game_object().add_component<AdmobBannerBack>();
        // Assigned before the caller steps a frame, so the component already has its image when it
        // first updates.
        back->_bannerBack = image;
        return back;
    }
    // A panel stretched over the canvas, its pivot at the top so that its bottom edge moves.
    AdmobBannerOffset* MakeOffsetPanel() {
        auto* panel = engine::ui::WidgetFactory::group(&canvas->game_object(), "Panel");
        engine::ui::rect_of(panel)->set_pivot({0.5f, 1.0f});
        return panel->add_component<AdmobBannerOffset>();
    }
    engine::ui::Canvas* canvas = nullptr;
};

TEST_F(BannerLayout, TheControllerKeepsTheLargestHeightAndTellsTheValuePassed) {
    // Set before the controller exists because its first banner is loaded while it is being made:
    // 60 dp x 320 / 160 = 120 pixels.
    ads_.settings().banner_height_dp = 60.0f;
    auto& c = MakeController();
    std::vector<float> told;
    // Subscribed after the first load, so the report of 120 is not in the list and whatever
    // arrives comes from the second banner.
    c.OnSetAdBannerHeight.subscribe([&](float v) { told.push_back(v); });
    EXPECT_TRUE(c.IsBannerLoaded());
    EXPECT_FLOAT_EQ(c.AdBannerHeight(), 120.0f);
    EXPECT_FLOAT_EQ(ads_.banner_strip_height(), 120.0f) << "the strip at the window's bottom";

    // A smaller report keeps the stored height; the listeners hear the value reported.
    ads_.settings().banner_height_dp = 55.0f;
    // The step of 0.15 s is long enough for the scheduled request to run and report 55 dp x 2 =
    // 110 pixels.
    c.ScheduleBannerAds(100);
    StepSeconds(0.15f);
    ASSERT_FALSE(told.empty());
    EXPECT_FLOAT_EQ(told.back(), 110.0f);
    EXPECT_FLOAT_EQ(c.AdBannerHeight(), 120.0f);

    // Hidden: 0 clears it.
    told.clear();
    c.SetIsBannerVisible(false);
    EXPECT_EQ(told, std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(c.AdBannerHeight(), 0.0f);
    EXPECT_FLOAT_EQ(ads_.banner_strip_height(), 0.0f);
    c.SetIsBannerVisible(false);
    EXPECT_EQ(told.size(), 1u) << "no change, no call";
    c.SetIsBannerVisible(true);
    // Hiding dropped the old maximum of 120, so the height now comes from the latest banner, 55 dp
    // or 110 pixels.
    EXPECT_FLOAT_EQ(c.AdBannerHeight(), 110.0f);
    EXPECT_GT(ads_.banner_strip_height(), 0.0f);

    // Switched off: the banner goes for good.
    Ads::AdsStaticData::DisableAds();
    // No frame is stepped after the switch: the running controller reacts inside the call.
    EXPECT_FLOAT_EQ(c.AdBannerHeight(), 0.0f);
    EXPECT_FLOAT_EQ(ads_.banner_strip_height(), 0.0f);
    // Exactly one destroy also proves that hiding the banner earlier did not destroy it.
    EXPECT_EQ(ads_.count_calls("banner_destroy"), 1);
}

TEST_F(BannerLayout, ABannerThatFailsIsLoggedAndNotRetried) {
    ads_.settings().banner_fill = *engine::ads::FillRule::parse("never");
    // Capturing starts before the controller is made, so a failure during its first load is caught
    // too.
    engine::LogCapture log;
    auto& c = MakeController();
    // Three seconds leave room for a second request, which would raise the load count above 1.
    StepSeconds(3.0f);
    EXPECT_FALSE(c.IsBannerLoaded());
    EXPECT_TRUE(log.contains("<color=#FF0000>ADS: Banner LoadAd FAILED: "));
    EXPECT_EQ(ads_.count_calls("load", "banner"), 1);
}

TEST_F(BannerLayout, TheBackingBarIsInCanvasUnits) {
    struct Case {
        const char* what;
        // Tells whether an ad controller exists in this case; without one the bar falls back to
        // plain pixels, with neither the canvas scale nor the 1.15 margin.
        bool controller;
        bool disabled;
        float banner_dp; // the loaded banner
        // Heights of the bar while the load is still pending and after it has finished. For 60 dp
        // they are 100 x 2 x 1.15 = 230 and 120 x 2 x 1.15 = 276. A 45 dp banner is only 90
        // pixels, below the minimum of 100, so the bar stays at 230.
        float before_load, after_load;
    };
    const Case cases[] = {
        // m / pixels x units x 1.15, with m at least px(50) = 100
        {"expected height, then a taller banner", true, false, 60.0f, 100 * 2 * 1.15f, 120 * 2 * 1.15f},
        {"a banner lower than expected", true, false, 45.0f, 100 * 2 * 1.15f, 100 * 2 * 1.15f},
        {"advertisements off", true, true, 60.0f, 0.0f, 0.0f},
        {"no controller: the expected pixels", false, false, 60.0f, 100.0f, 100.0f},
    };
    for (const Case& k : cases) {
        // The disabled switch is static and outlives the objects, so without this reset the case
        // after "advertisements off" would run with ads disabled as well.
        Ads::AdsStaticData::Reset();
        ads_.settings().banner_height_dp = k.banner_dp;
        // Half a second is longer than the two frames before the first check and shorter than the
        // second that follows, which puts the load between the two checks.
        ads_.settings().load_delay_seconds = 0.5f;
        if (k.disabled) Ads::AdsStaticData::DisableAds();
        Ads::AdmobController* c = nullptr;
        if (k.controller) {
            auto* go = engine::GameObject::create("AdmobController");
            c = go->add_component<Ads::AdmobController>();
            c->Configure(test::TestAdsConfig());
        }
        auto* back = MakeBack();
        step(2);
        EXPECT_NEAR(back->BannerHeight(), k.before_load, 1e-3f) << k.what;
        StepSeconds(1.0f);
        EXPECT_NEAR(back->BannerHeight(), k.after_load, 1e-3f) << k.what;
        EXPECT_FLOAT_EQ(engine::ui::rect_of(&back->game_object())->size_delta().x, 1080.0f) << k.what << ": width kept";
        engine::destroy(&back->game_object());
        // The controller has to go before the next case, since the last one expects none to be
        // found; the step afterwards lets the destruction complete.
        if (c) engine::destroy(&c->game_object());
        step();
    }
}

TEST_F(BannerLayout, TheBarNeverShrinksWhileTheControllerKeepsTheLargest) {
    ads_.settings().banner_height_dp = 70.0f;
    auto& c = MakeController();
    auto* back = MakeBack();
    step();
    EXPECT_NEAR(back->BannerHeight(), 140 * 2 * 1.15f, 1e-3f);
    ads_.settings().banner_height_dp = 55.0f;
    c.ScheduleBannerAds(100);
    StepSeconds(0.5f);
    // Following the smaller report would give 110 x 2 x 1.15 = 253; the bar stays at 322 because
    // the controller still holds 140 pixels.
    EXPECT_NEAR(back->BannerHeight(), 140 * 2 * 1.15f, 1e-3f);
    engine::destroy(&back->game_object());
    step();
    EXPECT_NO_THROW(StepSeconds(0.5f)) << "a destroyed bar is no longer told";
}

TEST_F(BannerLayout, TheZoneStartsAtTheExpectedHeightAndTheOffsetPanelMakesRoom) {
    auto* gui_object = engine::GameObject::create("GUIController");
    gui_object->transform().set_parent(&canvas->transform());
    auto* gui = gui_object->add_component<Common::BaseLogic::UI::GUIController>();
    // This link gives the zone a canvas to scale by; the test without a GUIController shows the
    // height left in pixels.
    gui->CanvasObject = &canvas->game_object();
    MakeController();
    auto& zone = BannerZoneUpdater::Instance();
    auto* panel = MakeOffsetPanel();
    step(2);
    EXPECT_FLOAT_EQ(zone.AdBannerHeight(), 200.0f) << "px(50) = 100 pixels, two units each";
    auto* rect = engine::ui::rect_of(&panel->game_object());
    // The panel is stretched, so a negative size delta shortens it: -1.15 x 200 = -230.
    EXPECT_FLOAT_EQ(rect->size_delta().y, -230.0f);
    EXPECT_FLOAT_EQ(rect->size_delta().x, 0.0f);
    EXPECT_TRUE(zone.game_object().persistent());

    // The setter takes pixels and the getter answers in canvas units, so 150 comes back as 300 and
    // the panel gives up 345. Unlike the controller, the zone does not keep the largest value:
    // later calls lower it.
    zone.SetAdBannerHeight(150.0f); // pixels
    EXPECT_FLOAT_EQ(zone.AdBannerHeight(), 300.0f);
    EXPECT_FLOAT_EQ(rect->size_delta().y, -345.0f);
    zone.SetAdBannerHeight(0.0f);
    EXPECT_FLOAT_EQ(rect->size_delta().y, 0.0f);

    std::vector<float> told;
    zone.OnSetAdBannerHeight.subscribe([&](float v) { told.push_back(v); });
    zone.SetAdBannerHeight(50.0f);
    zone.AddSafeAreaZone(33.0f);
    EXPECT_FLOAT_EQ(zone.SizeSafeArea(), 33.0f);
    EXPECT_EQ(told, (std::vector<float>{100.0f, 100.0f})) << "the safe area repeats the banner height";

    // A panel enabled later takes the holder's height at once.
    zone.SetAdBannerHeight(10.0f);
    auto* late = MakeOffsetPanel();
    // No frame runs after the panel is made, so it must read the zone's current height on being
    // enabled: 10 pixels are 20 units, which makes -23.
    EXPECT_FLOAT_EQ(engine::ui::rect_of(&late->game_object())->size_delta().y, -1.15f * 20.0f);
}

TEST_F(BannerLayout, WithoutAScreenManagerTheZoneKeepsPixels) {
    MakeController();
    auto& zone = BannerZoneUpdater::Instance();
    step(2);
    EXPECT_FLOAT_EQ(zone.AdBannerHeight(), 100.0f);
    engine::LogCapture log;
    zone.ShowErrorMessage(BannerZoneUpdater::ErrorType::CanvasIsNull);
    EXPECT_TRUE(log.contains("CANVAS NOT FOUND!"));
    // The value 4 lies outside the known error types and must throw instead of logging some other
    // message.
    EXPECT_THROW(zone.ShowErrorMessage(static_cast<BannerZoneUpdater::ErrorType>(4)), std::out_of_range);
}

} // namespace
