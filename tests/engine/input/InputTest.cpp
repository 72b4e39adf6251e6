/*
 * Feeds raw mouse, touch and key events to the input state and checks what a game would read from
 * it in each frame. Press and release edges last one frame, and a finished touch is still reported
 * in the frame it ends. The mouse appears as a touch, and the first finger in turn works the left
 * mouse button, so the tests also check that neither is counted twice. The state carries over from
 * frame to frame, which makes the order of the calls matter.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {

// One frame of events.
template <class F>
void frame(Input& in, F&& events) {
    // Events belong between these two calls: the first opens a new frame and the second settles
    // what it reports.
    in.begin_frame();
    events();
    in.end_events();
}

TEST(Input, TheMouseIsTouchZeroThroughItsPhases) {
    Input in;
    frame(in, [&] { in.set_mouse_position({10, 20}); in.set_mouse_button(0, true); });
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).finger_id, 0);
    EXPECT_TRUE(in.mouse_button_down(0));

    frame(in, [&] { in.set_mouse_position({15, 20}); });
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the last frame, 15 - 10 = 5.
    EXPECT_EQ(in.touch(0).delta, glm::vec2(5, 0));
    EXPECT_FALSE(in.mouse_button_down(0)) << "the press edge lasts one frame";
    EXPECT_TRUE(in.mouse_button(0));

    frame(in, [] {});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);

    frame(in, [&] { in.set_mouse_button(0, false); });
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.mouse_button_up(0));

    frame(in, [] {});
    EXPECT_EQ(in.touch_count(), 0);
}

TEST(Input, RealFingersAndTheMultiTouchSwitch) {
    Input in;
    frame(in, [&] { in.touch_down(3, {1, 1}); in.touch_down(4, {2, 2}); });
    EXPECT_EQ(in.touch_count(), 2);
    in.multi_touch_enabled = false;
    // Finger 4 is still down and moving, but with the switch off it is left out of the report.
    frame(in, [&] { in.touch_move(4, {3, 3}); });
    ASSERT_EQ(in.touch_count(), 1) << "only the first finger is reported";
    EXPECT_EQ(in.touch(0).finger_id, 3);
    frame(in, [&] { in.touch_up(3, {1, 1}); in.touch_up(4, {3, 3}); });
    // A lifted finger is still counted in the frame it goes up, so the list is empty only one
    // frame later.
    frame(in, [] {});
    EXPECT_EQ(in.touch_count(), 0);
}

TEST(Input, TapWithinOneFrameIsStillSeen) {
    Input in;
    // Down and up between two frames: Began in this frame, Ended in the next, then gone.
    frame(in, [&] { in.touch_down(1, {5, 5}); in.touch_up(1, {5, 5}); });
    // The release is held back for a frame. Otherwise a quick tap would begin and end unseen by
    // code that looks once per frame.
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    frame(in, [] {});
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    frame(in, [] {});
    EXPECT_EQ(in.touch_count(), 0);

    frame(in, [&] { in.set_mouse_button(0, true); in.set_mouse_button(0, false); });
    ASSERT_EQ(in.touch_count(), 1) << "a click within one frame too";
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    frame(in, [] {});
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
}

// On a phone (and in a page on one) there is no mouse: the wash's hose reads the left button, so
// the first finger must press it, drag it and let it go.
TEST(Input, TheFirstFingerIsTheMousesLeftButton) {
    Input in;
    frame(in, [&] { in.touch_down(7, {10, 20}); });
    EXPECT_TRUE(in.mouse_button_down(0));
    EXPECT_TRUE(in.mouse_button(0));
    EXPECT_EQ(in.mouse_position(), glm::vec2(10, 20));
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).finger_id, 7) << "the finger stays itself for the UI, never a second touch";

    // Finger 7 pressed the button and keeps it until it is lifted, whatever other fingers do.
    frame(in, [&] { in.touch_down(8, {50, 50}); in.touch_move(7, {12, 30}); });
    EXPECT_FALSE(in.mouse_button_down(0));
    EXPECT_EQ(in.mouse_position(), glm::vec2(12, 30)) << "a second finger does not take the mouse";

    // The mouse also takes the position of the lifting, so a drag ends where the finger left.
    frame(in, [&] { in.touch_up(7, {14, 32}); });
    EXPECT_TRUE(in.mouse_button_up(0));
    EXPECT_FALSE(in.mouse_button(0));
    EXPECT_EQ(in.mouse_position(), glm::vec2(14, 32));
    // Finger 8 went down while finger 7 held the button, so it does not inherit the mouse when
    // finger 7 goes.
    frame(in, [&] { in.touch_move(8, {60, 60}); });
    EXPECT_FALSE(in.mouse_button(0)) << "only a finger that goes down with the button up presses it";
    frame(in, [&] { in.touch_up(8, {60, 60}); });
    frame(in, [] {});

    // A tap between two frames is a click: pressed in the first, let go in the next.
    frame(in, [&] { in.touch_down(9, {5, 5}); in.touch_up(9, {5, 5}); });
    EXPECT_TRUE(in.mouse_button_down(0));
    frame(in, [] {});
    EXPECT_TRUE(in.mouse_button_up(0));
    EXPECT_FALSE(in.mouse_button(0));

    // The real mouse holding the button keeps it; a finger then changes nothing of the mouse.
    frame(in, [&] { in.set_mouse_position({100, 100}); in.set_mouse_button(0, true); });
    frame(in, [&] { in.touch_down(10, {1, 1}); });
    EXPECT_EQ(in.mouse_position(), glm::vec2(100, 100));
    // This finger never pressed the button, so lifting it must not let go what the real mouse
    // holds.
    frame(in, [&] { in.touch_up(10, {1, 1}); });
    EXPECT_TRUE(in.mouse_button(0));

    Input off;
    off.touch_as_mouse = false;
    frame(off, [&] { off.touch_down(1, {3, 3}); });
    EXPECT_FALSE(off.mouse_button(0));
}

TEST(Input, BackIsEscapeOrThePhonesKeyForOneFrame) {
    // Either key counts as back, on the frame it goes down only.
    for (Key k : {Key::Escape, Key::Back}) {
        Input in;
        frame(in, [&] { in.set_key(k, true); });
        EXPECT_TRUE(in.back_pressed());
        frame(in, [] {});
        EXPECT_FALSE(in.back_pressed()) << "held, not pressed again";
        EXPECT_TRUE(in.key(k));
    }
    Input in;
    frame(in, [&] { in.set_mouse_button(0, true); in.set_key(Key::Space, true); });
    // A reset drops held keys and touches at once, without waiting for their release events or
    // another frame.
    in.reset();
    EXPECT_EQ(in.touch_count(), 0);
    EXPECT_FALSE(in.key(Key::Space));
}

} // namespace
