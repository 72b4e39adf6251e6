/*
 * Runs the fake loading from StartMenu to the hiding of its screen and measures it in frames: how
 * long the bar fills, when it holds, which advertisement is asked for and when the callbacks come.
 * The fixture supplies a GUIController, the FakeLoadingController and a template for the loading
 * screen, while FakeAds stands in for the advertisement controller once a test registers it. The
 * outcome depends on that registration, on a key stored in the settings and on whether the start
 * interstitial was used, so tests set these before calling StartMenu. The last test covers the
 * registry alone.
 */
#include "gui/loading/FakeLoadingController.h"

#include "core/GameManager.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Template.h"
#include "engine/services/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "support/EngineFixture.h"
#include "gui/GUIController.h"
#include "gui/loading/IStartInterstitial.h"
#include "gui/loading/ScreenFakeLoading.h"

#include <optional>
#include <vector>

using namespace Common::BaseLogic;
using namespace Common::BaseLogic::UI;
using engine::GameObject;

namespace {

// Records what it is asked to show. Show leaves `startShow` alone, so a change of that flag during
// a loading comes from the code under test through SetIsStartShow.
class FakeAds : public IStartInterstitial {
public:
    bool alive = true;
    bool startShow = false;
    std::vector<InterstitialType> shown;
    [[nodiscard]] bool exists() const override { return alive; }
    [[nodiscard]] bool IsStartShow() const override { return startShow; }
    void SetIsStartShow(bool value) override { startShow = value; }
    void Show(InterstitialType type) override { shown.push_back(type); }
};

class FakeLoadingTest : public test::EngineFixture {
protected:
    FakeLoadingTest() {
        canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        auto* go = GameObject::create("GUIController");
        go->transform().set_parent(&canvas->transform());
        gui = go->add_component<GUIController>();
        controller = GameObject::create("FakeLoading")->add_component<FakeLoadingController>();
        // The template needs a slider as well as the screen, since the tests read the progress
        // through SliderValue.
        engine::Templates::add(ScreenFakeLoading::kAddress, [](GameObject& root) {
            auto* screen = root.add_component<ScreenFakeLoading>();
            screen->guiLayer = ScreenLayer::Top;
            screen->_loadSlider = engine::ui::WidgetFactory::slider(&root, engine::ui::Palette::kGreen).slider;
        });
        eng().assets().add_template(ScreenFakeLoading::kAddress);
        step();
    }
    ~FakeLoadingTest() override {
        // The registry keeps a pointer to `ads`, a member of this fixture, so it must be taken out
        // before the member is destroyed. It does no harm in tests that never registered it.
        IStartInterstitial::Unregister(&ads);
        engine::Templates::remove(ScreenFakeLoading::kAddress);
    }

    // Makes the loading screen through the controller, as a game scene does before StartMenu.
    ScreenFakeLoading* MakeScreen() {
        // Empty means the coroutine has not finished; a stored null means it finished without a
        // screen.
        std::optional<ScreenFakeLoading*> made;
        engine::Scheduler::current().start(controller, [](FakeLoadingController* c,
                                                          std::optional<ScreenFakeLoading*>* out) -> engine::Routine {
            *out = co_await c->Init();
        }(controller, &made));
        step_until([&] { return made.has_value(); }, 20);
        EXPECT_TRUE(made.has_value());
        return made.value_or(nullptr);
    }

    // Frames from now until `ended` is set (at most max).
    int FramesUntil(const bool& ended, int max = 2000) {
        // `ended` is a reference that a callback sets during a step, so it is read again before
        // each frame. The result is 0 if it was already set and `max` if it never was.
        int frames = 0;
        while (!ended && frames < max) {
            step();
            ++frames;
        }
        return frames;
    }

    engine::Settings& settings() { return eng().settings(); }

    engine::ui::Canvas* canvas = nullptr;
    GUIController* gui = nullptr;
    FakeLoadingController* controller = nullptr;
    FakeAds ads;
};

TEST_F(FakeLoadingTest, FillTimeAndAdvertisementFollowTheDeviceAndTheRun) {
    struct Case {
        const char* what;
        bool adsInRun;
        bool keyStored;        // an earlier run has finished a fake loading on this device
        bool startUsed;        // the start interstitial has been used in this run
        float fillSeconds;
        std::vector<InterstitialType> shown;
        bool keyAfter;
    };
    // The fill is the 1 s passed to StartMenu, times 2.75 only when an ad controller is there, the
    // key is stored and the start interstitial is unused. A first start on the device shows no
    // advertisement but still uses up the start one and stores the key. Without an ad controller
    // the key is left as it was: absent in the fourth row, present in the fifth.
    const Case cases[] = {
        {"first start on the device", true, false, false, 1.0f, {}, true},
        {"later start of the app", true, true, false, 2.75f, {InterstitialType::InterstitialStart}, true},
        {"further loading in the run", true, true, true, 1.0f, {InterstitialType::Interstitial}, true},
        {"no ad controller, first start", false, false, false, 1.0f, {}, false},
        {"no ad controller, later start", false, true, false, 1.0f, {}, true},
    };
    // Made once before the rows, so that no row's measured time includes loading the screen.
    ASSERT_NE(MakeScreen(), nullptr);
    for (const Case& c : cases) {
        // Clears what the row before left in the settings, and the new FakeAds below drops its
        // list and flag, so the order of the rows does not matter.
        settings().delete_all();
        if (c.keyStored) settings().set_int(FakeLoadingController::kFirstMenuKey, 1);
        ads = FakeAds{};
        ads.startShow = c.startUsed;
        if (c.adsInRun) {
            IStartInterstitial::Register(&ads);
        } else {
            IStartInterstitial::Unregister(&ads);
        }
        // Starts from another state, so that the check after StartMenu proves it switched to Menu,
        // and did so before any frame ran.
        GameManager::Instance().SetStateGame(StateGameEnum::Game);
        bool ended = false;
        controller->StartMenu(1.0f, 0.0f, nullptr, [&] { ended = true; }, nullptr, 0.0f, StateGameEnum::Menu);
        EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu) << c.what;
        int frames = FramesUntil(ended);
        EXPECT_NEAR(frames * kFrame, c.fillSeconds, 2.5f * kFrame) << c.what;
        EXPECT_EQ(ads.shown, c.shown) << c.what;
        EXPECT_EQ(settings().has_key(FakeLoadingController::kFirstMenuKey), c.keyAfter) << c.what;
        if (c.adsInRun) {
            EXPECT_TRUE(ads.startShow) << c.what << ": the start interstitial is used up";
        }
        step(10); // the screen hides
    }
}

TEST_F(FakeLoadingTest, ARunOnAnOldDeviceAsksForTheStartInterstitialOnceThenRegularOnes) {
    settings().set_int(FakeLoadingController::kFirstMenuKey, 1);
    IStartInterstitial::Register(&ads);
    std::vector<int> frames;
    // No screen is made beforehand, so the first StartMenu has to make it, within the 2.5 frames
    // of tolerance. Only that run is stretched, to 0.5 x 2.75 = 1.375 s, because it uses up the
    // start interstitial for the two after it.
    for (int i = 0; i < 3; ++i) {
        bool ended = false;
        controller->StartMenu(0.5f, 0.0f, nullptr, [&] { ended = true; }, nullptr, 0.0f, StateGameEnum::Menu);
        frames.push_back(FramesUntil(ended));
        step(10);
    }
    EXPECT_EQ(ads.shown, (std::vector<InterstitialType>{InterstitialType::InterstitialStart,
                                                        InterstitialType::Interstitial,
                                                        InterstitialType::Interstitial}));
    EXPECT_NEAR(frames[0] * kFrame, 0.5f * 2.75f, 2.5f * kFrame);
    EXPECT_NEAR(frames[1] * kFrame, 0.5f, 2.5f * kFrame);
    EXPECT_NEAR(frames[2] * kFrame, 0.5f, 2.5f * kFrame);
}

TEST_F(FakeLoadingTest, TheBarRunsLinearlyFromItsStartValue) {
    auto* screen = MakeScreen();
    ASSERT_NE(screen, nullptr);
    int started = 0;
    controller->StartMenu(2.0f, 0.5f, [&] { ++started; }, nullptr, nullptr, 0.0f, StateGameEnum::Menu);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(screen->SliderValue(), 0.5f);
    EXPECT_TRUE(screen->IsShowed());
    step(30);
    // The time given covers the way from the start value to full, not a whole bar: half a bar in 2
    // s is 0.25 a second, so 0.5 s adds 0.125.
    EXPECT_NEAR(screen->SliderValue(), 0.625f, 1e-3f);
    step(30);
    EXPECT_NEAR(screen->SliderValue(), 0.75f, 1e-3f);
}

TEST_F(FakeLoadingTest, TheFillStandsStillWhileTheGameTimeIsStopped) {
    auto* screen = MakeScreen();
    ASSERT_NE(screen, nullptr);
    controller->StartMenu(1.0f, 0.0f, nullptr, nullptr, nullptr, 0.0f, StateGameEnum::Menu);
    step(15);
    float before = screen->SliderValue();
    eng().time().set_time_scale(0.0f);
    // A second of real frames would have filled the bar. Only the 15 + 15 frames with running time
    // count, half of the 1 s.
    step(60);
    EXPECT_FLOAT_EQ(screen->SliderValue(), before);
    eng().time().set_time_scale(1.0f);
    step(15);
    EXPECT_NEAR(screen->SliderValue(), 0.5f, 1e-3f);
}

TEST_F(FakeLoadingTest, TheBarHoldsAfterTimeStopUntilReadyThenFillsTheRestAtTheSameRate) {
    auto* screen = MakeScreen();
    ASSERT_NE(screen, nullptr);
    bool ready = false;
    int asked = 0;
    bool ended = false;
    controller->StartMenu(2.0f, 0.0f, nullptr, [&] { ended = true; },
                          [&] {
                              ++asked;
                              return ready;
                          },
                          0.99f, StateGameEnum::Menu);
    step(30);
    EXPECT_EQ(asked, 0) << "not asked before timeStop";
    float previous = screen->SliderValue();
    step();
    const float rate = screen->SliderValue() - previous;
    EXPECT_NEAR(rate, kFrame / 2.0f, 1e-4f);
    step(40);
    const float held = screen->SliderValue();
    // timeStop is in seconds of filling, not a share of the bar. Frame 59 is at 0.983 s, still
    // before 0.99, and frame 60 at 1.0 s is the first past it, which leaves the bar at 1.0 / 2.0 =
    // 0.5.
    EXPECT_NEAR(held, 60.0f * kFrame / 2.0f, 1e-3f) << "stops at the first frame past timeStop";
    EXPECT_GT(asked, 0);
    step(120);
    EXPECT_FLOAT_EQ(screen->SliderValue(), held);
    EXPECT_FALSE(ended);
    ready = true;
    // Counted from here because the function is asked repeatedly during the hold. One more call
    // gets the yes, and after that it must not be asked again.
    const int askedBefore = asked;
    int frames = 0;
    while (screen->SliderValue() == held && frames < 10) {
        step();
        ++frames;
    }
    EXPECT_LE(frames, 3) << "moves again right after the readiness function said yes";
    EXPECT_EQ(asked, askedBefore + 1) << "asked no more once it said yes";
    previous = screen->SliderValue();
    step();
    EXPECT_NEAR(screen->SliderValue() - previous, rate, 1e-4f) << "the same rate as before the hold";
    // The rest of the bar takes the rest of the 2 s.
    const int rest = FramesUntil(ended);
    // One frame is added for the step taken after `previous` was read.
    EXPECT_NEAR((rest + 1) * kFrame, (1.0f - previous) * 2.0f, 2.5f * kFrame);
}

TEST_F(FakeLoadingTest, TheEndActionComesATenthOfARealSecondBeforeTheHide) {
    auto* screen = MakeScreen();
    ASSERT_NE(screen, nullptr);
    bool ended = false;
    bool showedAtEnd = false;
    controller->StartMenu(0.5f, 0.0f, nullptr,
                          [&] {
                              ended = true;
                              showedAtEnd = screen->IsShowed();
                              // A paused game still leaves the loading screen on time.
                              eng().time().set_time_scale(0.0f);
                          },
                          nullptr, 0.0f, StateGameEnum::Menu);
    FramesUntil(ended);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(showedAtEnd);
    EXPECT_NEAR(screen->SliderValue(), 1.0f, 1e-3f);
    step(5); // 0.083 s
    EXPECT_TRUE(screen->IsShowed());
    step(2);
    EXPECT_FALSE(screen->IsShowed());
}

TEST_F(FakeLoadingTest, StartFakeLoadingMakesTheScreenWhenTheSceneHasNone) {
    EXPECT_EQ(gui->FoundScreen<ScreenFakeLoading>(), nullptr);
    std::optional<ScreenFakeLoading*> made;
    engine::Scheduler::current().start(controller, [](FakeLoadingController* c,
                                                      std::optional<ScreenFakeLoading*>* out) -> engine::Routine {
        *out = co_await c->StartFakeLoading(1.0f, 0.25f, nullptr, nullptr, nullptr, 0.0f);
    }(controller, &made));
    step_until([&] { return made.has_value(); }, 20);
    ASSERT_TRUE(made.has_value());
    ASSERT_NE(*made, nullptr);
    EXPECT_EQ(gui->FoundScreen<ScreenFakeLoading>(), *made);
    EXPECT_TRUE((*made)->IsShowed());
    EXPECT_FLOAT_EQ((*made)->FakeTimeValue(), 1.0f);
    // At least, not exactly, the start value: the bar may already have moved in the frames before
    // the coroutine's result was seen.
    EXPECT_GE((*made)->SliderValue(), 0.25f);
}

TEST_F(FakeLoadingTest, WithoutTheScreenAssetStartMenuSaysWhatIsMissing) {
    engine::Templates::remove(ScreenFakeLoading::kAddress);
    engine::LogCapture log;
    bool ended = false;
    controller->StartMenu(0.5f, 0.0f, nullptr, [&] { ended = true; }, nullptr, 0.0f, StateGameEnum::Menu);
    // A second, twice the fill time, so an end action that still came without a screen would be
    // caught.
    step(60);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(log.contains("FakeLoadingController: no ScreenFakeLoading could be made")) << "says what is missing";
}

TEST(StartInterstitialRegistry, OnlyALivingRegisteredControllerCounts) {
    FakeAds a, b;
    EXPECT_EQ(IStartInterstitial::Current(), nullptr);
    IStartInterstitial::Register(&a);
    EXPECT_EQ(IStartInterstitial::Current(), &a);
    // Still registered, but its exists() now says no, and Current must then behave as if there
    // were none.
    a.alive = false;
    EXPECT_EQ(IStartInterstitial::Current(), nullptr);
    IStartInterstitial::Register(&b);
    // Unregister may only clear the entry if it is the caller's own; otherwise a late farewell
    // from a would remove b.
    IStartInterstitial::Unregister(&a); // an old controller going away late
    EXPECT_EQ(IStartInterstitial::Current(), &b);
    IStartInterstitial::Unregister(&b);
    EXPECT_EQ(IStartInterstitial::Current(), nullptr);
}

} // namespace
