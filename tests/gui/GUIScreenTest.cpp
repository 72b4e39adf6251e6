/*
 * Drives GUI screens, popups and their controller frame by frame in an engine fixture, and checks
 * both their state and which of their hooks ran. ScreenFixture puts a GUIController under a
 * canvas, and MakeScreen hangs screens below it with a chosen layer, effects and optional parts.
 * The tests of the screen base leave a screen out of the controller's list and call Show and Hide
 * on it directly, while the manager tests list it and go through the controller. AssetScreens adds
 * templates, so that screens can also be made by address in a coroutine. Time moves by explicit
 * steps, so what happens at once and what happens a frame later can be told apart.
 */
#include "gui/GUIController.h"

#include "engine/async/Scheduler.h"
#include "engine/object/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "support/EngineFixture.h"

using namespace Common::BaseLogic::UI;
using engine::GameObject;
using Effect = GUIScreen::EffectType;

namespace {

// How often each hook of a screen has run. Tests compare totals since the screen was made, because
// nothing resets them in between.
struct Counts {
    int shows = 0, hides = 0, ends = 0, backs = 0;
};

class ScreenA : public GUIScreen {
public:
    Counts c;
    void OnShow() override { ++c.shows; }
    void OnHide() override { ++c.hides; }
    void EndEffect() override { ++c.ends; }
    void BackButton() override { ++c.backs; }
};
// Separate types that share ScreenA's counters, so that calls which pick a screen by its type,
// such as RemoveScreen<ScreenC>, can be aimed at one of several screens.
class ScreenB : public ScreenA {};
class ScreenC : public ScreenA {};
class PopupP : public GUIPopup {};

class ScreenFixture : public test::EngineFixture {
protected:
    ScreenFixture() {
        canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        auto* go = GameObject::create("GUIController");
        go->transform().set_parent(&canvas->transform());
        gui = go->add_component<GUIController>();
    }
    // Builds a screen below the controller. `panel` adds a child object as the scaled panel, and
    // `group` adds a CanvasGroup to the screen itself for its alpha; without them the matching
    // effect has nothing to work on. Pass `listed` as false when a test calls Show and Hide
    // itself, so that the controller does not know the screen and does not show it at start.
    template <class T>
    T* MakeScreen(ScreenLayer layer, Effect appear = Effect::None, Effect fade = Effect::None, bool panel = false,
                  bool group = false, bool listed = true) {
        auto* go = engine::ui::WidgetFactory::group(&gui->game_object(), "screen");
        auto* s = go->add_component<T>();
        s->guiLayer = layer;
        s->appearEffect = appear;
        s->fadeEffect = fade;
        if (panel) s->panelScreenTransform = engine::ui::WidgetFactory::group(go, "panel");
        if (group) s->canvasGroup = go->add_component<engine::ui::CanvasGroup>();
        if (listed) gui->_currentScreens.emplace_back(s); // placed in the scene: listed and shown at start
        return s;
    }
    engine::ui::Canvas* canvas = nullptr;
    GUIController* gui = nullptr;
};

// ---- the screen base ----

TEST_F(ScreenFixture, EveryPairOfEffectsEndsVisibleWhenShownAgainDuringTheHide) {
    const Effect effects[] = {Effect::Scale, Effect::Alpha, Effect::None};
    for (Effect appear : effects) {
        for (Effect fade : effects) {
            // The two low bits choose the parts: 0 has neither, 1 the panel, 2 the group, 3 both.
            // With 3 appear and 3 fade effects that makes 36 combinations, each on a fresh screen.
            for (int variant = 0; variant < 4; ++variant) {
                bool panel = variant & 1, group = variant & 2;
                auto* s = MakeScreen<ScreenA>(ScreenLayer::Main, appear, fade, panel, group, false);
                s->Show();
                step(30);
                s->Hide();
                // Three frames are 0.05 s, less than a scale fade takes. A hide that went on after
                // the second Show would leave a scale or alpha below 1, or switch the screen off
                // late; the 30 frames below give it time to show up.
                step(3); // the hide is still running
                s->Show();
                step(30);
                std::string what = "appear " + std::to_string(int(appear)) + " fade " + std::to_string(int(fade)) +
                                   " panel " + std::to_string(panel) + " group " + std::to_string(group);
                EXPECT_TRUE(s->IsShowed()) << what;
                EXPECT_TRUE(s->game_object().active_self()) << what;
                EXPECT_FLOAT_EQ(s->transform().local_scale().x, 1.0f) << what;
                if (panel) {
                    EXPECT_TRUE(s->panelScreenTransform->active_self()) << what;
                    EXPECT_FLOAT_EQ(s->panelScreenTransform->transform().local_scale().x, 1.0f) << what;
                }
                if (group) {
                    EXPECT_FLOAT_EQ(s->canvasGroup->alpha(), 1.0f) << what;
                }
                engine::destroy(&s->game_object());
                step();
            }
        }
    }
}

TEST_F(ScreenFixture, NoEffectsSwitchAtOnceAndOnShowComesAFrameLater) {
    auto* s = MakeScreen<ScreenA>(ScreenLayer::Main, Effect::None, Effect::None, false, false, false);
    // Switched off first, so that the active state checked below can only come from Show.
    s->game_object().set_active(false);
    s->Show();
    EXPECT_TRUE(s->game_object().active_self());
    EXPECT_EQ(s->c.shows, 0);
    step();
    EXPECT_EQ(s->c.shows, 1);
    s->Show();
    step();
    EXPECT_EQ(s->c.shows, 2) << "each Show brings its own OnShow";
    // No step follows this Hide: without a fade effect both the switching off and OnHide have to
    // happen inside the call.
    s->Hide();
    EXPECT_FALSE(s->game_object().active_self());
    EXPECT_EQ(s->c.hides, 1);
}

TEST_F(ScreenFixture, WhichAppearEffectsEndWithEndEffect) {
    // An effect reports its end only if it had something to animate: Alpha needs the CanvasGroup
    // and Scale needs the panel. None never reports, even with both present. In the loop `c.ends`
    // is the expected number and `s->c.ends` the counted one.
    struct Case { Effect appear; bool panel, group; int ends; };
    const Case cases[] = {
        {Effect::Alpha, false, false, 0}, {Effect::Alpha, false, true, 1},
        {Effect::Scale, true, false, 1},  {Effect::Scale, false, false, 0},
        {Effect::None, true, true, 0},
    };
    for (const auto& c : cases) {
        auto* s = MakeScreen<ScreenA>(ScreenLayer::Main, c.appear, Effect::None, c.panel, c.group, false);
        s->Show();
        step(11); // 0.183 s
        EXPECT_EQ(s->c.ends, 0);
        // 14 frames in all, 0.233 s, so the end has to fall between 0.183 s and 0.233 s. An effect
        // made longer or shorter than that breaks this test.
        step(3);
        EXPECT_EQ(s->c.ends, c.ends) << int(c.appear) << " panel " << c.panel << " group " << c.group;
        engine::destroy(&s->game_object());
        step();
    }
}

TEST_F(ScreenFixture, HideEffectsSwitchTheScreenOffWhenTheyEnd) {
    auto* s = MakeScreen<ScreenA>(ScreenLayer::Main, Effect::None, Effect::Scale, true, false, false);
    s->Show();
    step();
    s->Hide();
    EXPECT_EQ(s->c.hides, 1) << "OnHide at once";
    // After 5 frames (0.083 s) the fade still needs the object active to be seen; after 15 (0.25
    // s) it must have switched it off.
    step(5);
    EXPECT_TRUE(s->game_object().active_self());
    step(10);
    EXPECT_FALSE(s->game_object().active_self());
}

TEST_F(ScreenFixture, APopupsCloseCallbackComesAtOnceAndItsOpenCallbackAFrameLater) {
    auto* p = MakeScreen<PopupP>(ScreenLayer::Popup, Effect::Scale, Effect::Scale, true, false, false);
    int opened = 0, closed = 0;
    p->InitPopup([&] { ++opened; }, [&] { ++closed; });
    p->Show();
    EXPECT_EQ(opened, 0);
    step();
    EXPECT_EQ(opened, 1);
    // The popup has a Scale fade that takes several frames, yet the close callback is expected
    // before any of them, so it must not wait for the fade to end.
    p->Hide();
    EXPECT_EQ(closed, 1);
}

TEST_F(ScreenFixture, StoppedGameTimeHoldsTheEffects) {
    auto* s = MakeScreen<ScreenA>(ScreenLayer::Main, Effect::Scale, Effect::None, true, false, false);
    eng().time().set_time_scale(0.0f);
    s->Show();
    // 60 frames would be more than four times the effect's length if it ran on real time. Once the
    // scale is back, the usual 14 frames are enough to finish it.
    step(60);
    EXPECT_EQ(s->c.ends, 0);
    eng().time().set_time_scale(1.0f);
    step(14);
    EXPECT_EQ(s->c.ends, 1);
}

// ---- the screen manager ----

TEST_F(ScreenFixture, PushAndPopKeepAStackWithOffsets) {
    auto* a = MakeScreen<ScreenA>(ScreenLayer::Popup);
    auto* b = MakeScreen<ScreenB>(ScreenLayer::Popup);
    auto* c = MakeScreen<ScreenC>(ScreenLayer::Main);
    step();
    gui->PushScreen(a, true);
    gui->PushScreen(b, true);
    EXPECT_FALSE(a->IsShowed());
    EXPECT_TRUE(b->IsShowed());
    // The offset is the distance from the top of the stack: pushing b moves a from the top to
    // place 1.
    EXPECT_EQ(b->OffsetZ(), 0);
    EXPECT_EQ(a->OffsetZ(), 1);
    EXPECT_EQ(gui->CountScreenInStack(), 2);
    EXPECT_EQ(gui->GetPeekScreen(), b);
    gui->PushScreen(c, false);
    EXPECT_EQ(gui->CountScreenInStack(), 2) << "a plain push leaves the stack alone";
    // Popping hides b, the top, and shows a again, which the push of b had hidden. The second pop
    // takes a off, and the third finds an empty stack and must do nothing.
    gui->PopScreen();
    EXPECT_FALSE(b->IsShowed());
    EXPECT_TRUE(a->IsShowed());
    gui->PopScreen();
    gui->PopScreen(); // empty: nothing
    EXPECT_EQ(gui->CountScreenInStack(), 0);
}

TEST_F(ScreenFixture, HigherLayersAreDrawnOverLowerOnesWhateverTheOrderShown) {
    auto* popup = MakeScreen<ScreenA>(ScreenLayer::Popup);
    auto* main = MakeScreen<ScreenB>(ScreenLayer::Main);
    auto* top = MakeScreen<ScreenC>(ScreenLayer::Top);
    step();
    // Shown in an order that differs from the layers, with main last, so a controller that simply
    // put the newest screen on top would fail. The expected order is main, top, popup, and the
    // sibling indices must agree with the list.
    gui->ShowScreen(popup, false);
    gui->ShowScreen(top, false);
    gui->ShowScreen(main, false);
    auto order = gui->Screens();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], main);
    EXPECT_EQ(order[2], popup);
    EXPECT_LT(main->transform().sibling_index(), top->transform().sibling_index());
    EXPECT_LT(top->transform().sibling_index(), popup->transform().sibling_index());
}

TEST_F(ScreenFixture, TheBackKeyGoesToTheTopmostShownScreenThatTakesIt) {
    auto* menu = MakeScreen<ScreenA>(ScreenLayer::Main);
    auto* popup = MakeScreen<ScreenB>(ScreenLayer::Popup);
    auto* hidden = MakeScreen<ScreenC>(ScreenLayer::Message);
    step();
    gui->ShowScreen(menu, false);
    gui->ShowScreen(popup, false);
    // Listed screens are shown at start, so this one has to be hidden explicitly to test that the
    // key skips it.
    gui->HideScreen(hidden);
    bool press = false;
    // The hook sets the key anew in each frame's input phase from `press`. `back` holds it for one
    // frame and releases it for the next, so that a second call is a new press and not a key still
    // held.
    eng().add_hook(engine::FramePhase::Input, [&] { eng().input().set_key(engine::Key::Escape, press); });
    auto back = [&] {
        press = true;
        step();
        press = false;
        step();
    };
    back();
    EXPECT_EQ(popup->c.backs, 1);
    EXPECT_EQ(menu->c.backs, 0);
    EXPECT_EQ(hidden->c.backs, 0);
    popup->ignoreLastScreen = true;
    back();
    EXPECT_EQ(menu->c.backs, 1) << "passes over a screen that ignores it";
}

TEST_F(ScreenFixture, HideAllReachesEveryScreenAndEmptiesTheStack) {
    auto* a = MakeScreen<ScreenA>(ScreenLayer::Popup);
    auto* b = MakeScreen<ScreenB>(ScreenLayer::Main);
    step();
    gui->HideScreen(b);
    gui->PushScreen(a, true);
    gui->HideAll();
    EXPECT_EQ(a->c.hides, 1);
    // One hide comes from HideScreen above and the second from HideAll, which does not skip
    // screens that are already hidden.
    EXPECT_EQ(b->c.hides, 2) << "also a screen that was not shown";
    EXPECT_EQ(gui->CountScreenInStack(), 0);
}

TEST_F(ScreenFixture, MissingScreensAreWarnedAboutByClassName) {
    step();
    engine::LogCapture log;
    gui->ShowScreen<ScreenB>(true);
    // Accepts the bare class name or one that follows a dot, as at the end of a qualified name.
    EXPECT_TRUE(log.contains("Screen ScreenB not found!") || log.contains(".ScreenB not found!"));
    gui->RemoveScreen<ScreenB>(); // no warning for a removal
    EXPECT_EQ(log.count("not found"), 1);
}

// ---- made from assets ----

class AssetScreens : public ScreenFixture {
protected:
    // ScreenB gives an object with a screen on it. NotAScreen gives a bare object, so its address
    // is known and its load works, but no screen can be found on it.
    AssetScreens() {
        engine::Templates::add("ScreenB", [](GameObject& root) {
            root.add_component<ScreenB>()->guiLayer = ScreenLayer::Main;
        });
        engine::Templates::add("NotAScreen", [](GameObject&) {});
        eng().assets().add_template("ScreenB");
        eng().assets().add_template("NotAScreen");
    }
    ~AssetScreens() override {
        engine::Templates::remove("ScreenB");
        engine::Templates::remove("NotAScreen");
    }
    // Runs CreateScreen in a coroutine and steps until it ends. The lambda captures nothing and
    // gets what it needs as parameters, because these are kept in the coroutine's frame while the
    // closure itself is gone after this statement. `done` tells a finished call that gave null
    // from one that has not finished.
    template <class T>
    T* Create(const std::string& address, bool& done) {
        T* result = nullptr;
        engine::Scheduler::current().start(gui, [](GUIController* g, std::string a, T** out, bool* d) -> engine::Routine {
            *out = co_await g->CreateScreen<T>(a);
            *d = true;
        }(gui, address, &result, &done));
        step_until([&] { return done; }, 20);
        return result;
    }
};

TEST_F(AssetScreens, AScreenIsMadeHiddenFromItsAddressAndItsAssetReleasedWithIt) {
    step();
    bool done = false;
    auto* b = Create<ScreenB>("ScreenB", done);
    ASSERT_TRUE(done);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->game_object().active_self());
    EXPECT_EQ(gui->FoundScreen<ScreenB>(), b);
    // The screen holds one reference to its asset for as long as it lives. Removing the screen
    // must bring the count back to 0, or the asset would stay loaded.
    EXPECT_EQ(eng().assets().reference_count("ScreenB"), 1);
    bool again = false;
    EXPECT_EQ(Create<ScreenB>("ScreenB", again), b) << "an existing screen is returned without a load";
    gui->RemoveScreen<ScreenB>();
    step();
    EXPECT_EQ(eng().assets().reference_count("ScreenB"), 0);
}

TEST_F(AssetScreens, BadAddressesGiveNothingAndALogLine) {
    step();
    struct Case { const char* address; const char* error; };
    for (Case c : {Case{"NoSuchScreen", "Not validateAddress: NoSuchScreen"},
                   Case{"NotAScreen", "Not found prefab for create object: NotAScreen"}}) {
        engine::LogCapture log;
        bool done = false;
        EXPECT_EQ(Create<ScreenB>(c.address, done), nullptr);
        EXPECT_TRUE(done) << c.address << ": the task ends";
        EXPECT_TRUE(log.contains(c.error)) << c.address;
    }
    step();
    // This address did load before the missing screen was noticed, so the failure path has to give
    // its reference back too.
    EXPECT_EQ(eng().assets().reference_count("NotAScreen"), 0);
}

TEST_F(AssetScreens, HideAndRemoveKeepsTheScreenForASecondThenRemovesThatOne) {
    auto* a = MakeScreen<ScreenA>(ScreenLayer::Main);
    auto* c = MakeScreen<ScreenC>(ScreenLayer::Main);
    step();
    gui->ShowScreen(a, false);
    gui->ShowScreen(c, false);
    // The plain pointer cannot be asked whether its screen still exists, but the Ref can.
    engine::Ref<ScreenA> ref(a);
    gui->HideAndRemoveScreen<ScreenA>();
    EXPECT_EQ(a->c.hides, 1);
    step(30);
    EXPECT_EQ(gui->FoundScreen<ScreenA>(), a) << "still there within the second";
    // Removing c while a's removal is pending shifts the list, so the delayed removal must find a
    // by identity and not by a remembered position. The steps add up to 70 frames, 1.17 s, just
    // past the second.
    gui->RemoveScreen<ScreenC>(); // the list changes meanwhile
    step(40);
    EXPECT_FALSE(ref.valid());
    EXPECT_EQ(gui->Screens().size(), 0u);
}

} // namespace
