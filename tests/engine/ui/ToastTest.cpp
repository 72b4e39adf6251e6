// The toast: fade in, stay, fade out, on real time, and a new message over a fading one.

#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Drives the toast by stepping whole frames and checks its phase, opacity, message and panel at
// chosen frame counts. A test calls the static show, moves the engine on with step, then reads the
// state back through the single instance and through the components found under its transform. The
// counts rest on 60 frames a second and on the default fade times, so a change to either shifts
// the expected phases.
class ToastTiming : public test::UiFixture {
protected:
    Toast& toast() { return Toast::instance(); }
    // Null when no ToastPanel is found, so a test asserts the result before it reads alpha from
    // it.
    CanvasGroup* group() {
        Transform* panel = toast().game_object().transform().find("ToastPanel");
        return panel ? panel->game_object().get_component<CanvasGroup>() : nullptr;
    }
};

TEST_F(ToastTiming, FadesInStaysAndFadesOut) {
    // Defaults: 0.2 s in, 2 s shown, 0.35 s out; 60 frames a second.
    struct Case {
        int frames; // after the show
        Toast::Phase phase;
        float opacity;
    } cases[] = {
        {6, Toast::Phase::FadingIn, 0.5f},    {12, Toast::Phase::Showing, 1.0f},   {60, Toast::Phase::Showing, 1.0f},
        {138, Toast::Phase::FadingOut, 1.0f - 0.1f / 0.35f}, {150, Toast::Phase::FadingOut, 1.0f - 0.3f / 0.35f},
        {160, Toast::Phase::Hidden, 0.0f},
    };
    Toast::show("Not enough money!", 2.0f);
    EXPECT_EQ(toast().phase(), Toast::Phase::FadingIn);
    EXPECT_EQ(toast().message(), "Not enough money!");
    int done = 0;
    for (const Case& c : cases) {
        // The counts run from the show, so only the difference is stepped: frame 138 is 2.3 s, 0.1
        // s into the fade that starts at 2.2 s.
        step(c.frames - done);
        done = c.frames;
        EXPECT_EQ(toast().phase(), c.phase) << c.frames;
        EXPECT_NEAR(toast().opacity(), c.opacity, 0.02f) << c.frames;
        ASSERT_NE(group(), nullptr);
        if (c.phase != Toast::Phase::Hidden) {
            EXPECT_NEAR(group()->alpha(), c.opacity, 0.02f) << c.frames;
        }
    }
    EXPECT_FALSE(toast().game_object().transform().find("ToastPanel")->game_object().active_self()) << "hidden when done";
}

TEST_F(ToastTiming, RunsOnRealTimeWhileTheGameIsStopped) {
    eng().time().set_time_scale(0.0f);
    Toast::show("Paused", 1.0f);
    step(30);
    EXPECT_EQ(toast().phase(), Toast::Phase::Showing);
    // 90 frames make 1.5 s, past the 1.2 s of fade in and stay; on scaled time the toast would
    // still be fading in.
    step(60);
    EXPECT_NE(toast().phase(), Toast::Phase::Showing);
}

TEST_F(ToastTiming, ANewMessageReplacesTheOldOneWithoutAJump) {
    Toast::show("First", 1.0f);
    // 10 frames are 0.167 s of the 0.35 s fade, which leaves an opacity near 0.52.
    step(12 + 60 + 10); // in the fade out, about half gone
    ASSERT_EQ(toast().phase(), Toast::Phase::FadingOut);
    const float before = toast().opacity();
    Toast::show("Second", 1.0f);
    EXPECT_EQ(toast().message(), "Second");
    EXPECT_NEAR(toast().opacity(), before, 0.01f) << "fades back in from where it was";
    step(30);
    EXPECT_EQ(toast().phase(), Toast::Phase::Showing);
    // It stays its own full time from there (0.1 s of fade left, then 1 s).
    step(30);
    EXPECT_EQ(toast().phase(), Toast::Phase::Showing);
    Transform* label = toast().game_object().transform().find("ToastPanel/ToastText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->game_object().get_component<Text>()->text(), "Second");
}

TEST_F(ToastTiming, OneToastSurvivesSceneLoads) {
    Toast& first = toast();
    EXPECT_TRUE(first.game_object().persistent());
    // Compared by address, since a second instance could hold equal state.
    EXPECT_EQ(&toast(), &first);
    EXPECT_GE(first.game_object().get_component<Canvas>()->sort_order(), Toast::kSortOrder);
}

} // namespace
