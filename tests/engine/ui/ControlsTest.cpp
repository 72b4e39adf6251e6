// Buttons, toggles and sliders under a finger: press capture, clicks on release over the same
// target, replaced listeners, drags and value events, and canvas groups turning controls off.

#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Drives buttons, toggles and sliders with simulated mouse and finger input, then checks their
// state, their listeners' counts and logs, and what reaches the canvas. Tests build their controls
// under one canvas made during set-up, step the UI so that layout exists before input arrives, and
// step again between events. Expected numbers come from canvas coordinates in which a box at
// offset zero is centred on this point and y grows upwards. The parameterised suites run one body
// over a table of cases, while the slider suites add a ready-made slider on top of the common
// set-up.
constexpr glm::vec2 kCentre{540, 960};

class Controls : public test::UiFixture {
protected:
    void SetUp() override { canvas_ = make_canvas(); }
    // A 300 x 120 button at an offset from the canvas centre, counting its clicks.
    Button* make_button(const std::string& name, glm::vec2 offset, int* clicks) {
        // The listener added below keeps the raw counter pointer, so the counter must outlive any
        // click on the button. A null pointer leaves the button without listeners, which suits
        // tests that add their own.
        Image* face = make_box(&canvas_->game_object(), name, offset, {300, 120});
        auto* b = face->game_object().add_component<Button>();
        if (clicks) b->on_click.add([clicks] { ++*clicks; });
        return b;
    }
    Canvas* canvas_ = nullptr;
};

// [SECTION] buttons

struct PressCase {
    const char* name;
    // The path must not be empty, because both its front and its back are read. The release jumps
    // straight to the last point with no move before it, so the position of the release itself
    // decides the outcome.
    std::vector<glm::vec2> path; // down at the first point, moves through the rest, up at the last
    // Expected totals for one whole gesture. They hold for the mouse and for the finger alike,
    // since the test resets its counters between the two.
    int clicks_a;
    int clicks_b;
};

class ButtonPress : public Controls, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, ClicksOnlyOnReleaseOverThePressedButton) {
    const PressCase& c = GetParam();
    int a = 0, b = 0;
    make_button("A", {0, 0}, &a);
    make_button("B", {0, 300}, &b);
    step();
    // Pointer 0 is played by the mouse and pointer 4 by a real touch, so both input routes must
    // give the same clicks on the same two buttons.
    for (int finger : {0, 4}) {
        a = b = 0;
        if (finger == 0) mouse_down(c.path.front());
        else finger_down(finger, c.path.front());
        // Stepping after each event makes the UI handle press, move and release separately.
        // Without this step the check for a click on the press would prove nothing.
        step();
        EXPECT_EQ(a + b, 0) << c.name << ": nothing clicks on the press";
        // A two-point path skips this loop. The three-point slide runs it once, for index 1, and
        // leaves the last point to the release.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            if (finger == 0) mouse_move(c.path[i]);
            else finger_move(finger, c.path[i]);
            step();
        }
        if (finger == 0) mouse_up(c.path.back());
        else finger_up(finger, c.path.back());
        step();
        EXPECT_EQ(a, c.clicks_a) << c.name << " (pointer " << finger << ")";
        EXPECT_EQ(b, c.clicks_b) << c.name << " (pointer " << finger << ")";
    }
}

// Button A covers x 390 to 690 and y 900 to 1020, and B covers y 1200 to 1320. The slide therefore
// leaves A at x 940 and comes back to (560, 970), which still clicks, and the edge tap at (689,
// 1019) lies one unit inside the corner.
INSTANTIATE_TEST_SUITE_P(
    Paths, ButtonPress,
    ::testing::Values(
        PressCase{"tap on A", {kCentre, kCentre}, 1, 0},
        PressCase{"press on A, release on B", {kCentre, kCentre + glm::vec2(0, 300)}, 0, 0},
        PressCase{"press on B, release on A", {kCentre + glm::vec2(0, 300), kCentre}, 0, 0},
        PressCase{"slide off A and back, release on A", {kCentre, kCentre + glm::vec2(400, 0), kCentre + glm::vec2(20, 10)}, 1, 0},
        PressCase{"press on A, release outside", {kCentre, {50, 50}}, 0, 0},
        PressCase{"press outside, release on A", {{50, 50}, kCentre}, 0, 0},
        PressCase{"tap near A's edge", {kCentre + glm::vec2(149, 59), kCentre + glm::vec2(149, 59)}, 1, 0}));

TEST_F(Controls, APressGoesToTheButtonAboveTheGraphicHit) {
    int clicks = 0;
    Button* button = make_button("Button", {0, 0}, &clicks);
    // The icon is a child of the button, so it is drawn over it and takes the hit. It has no
    // handler of its own, and the press has to climb to the parent to find one.
    Image* icon = make_box(&button->game_object(), "Icon", {0, 0}, {60, 60});
    (void)icon;
    step();
    tap(kCentre);
    EXPECT_EQ(clicks, 1) << "a tap on the icon clicks the button under it";
}

TEST_F(Controls, ATopmostGraphicWithoutHandlersSwallowsThePress) {
    int clicks = 0;
    make_button("Button", {0, 0}, &clicks);
    // The cover is a later sibling of the button and not its child. Climbing from it leads to the
    // canvas and misses the button, so the press is lost and does not fall through to the graphic
    // behind.
    make_box(&canvas_->game_object(), "Cover", {0, 0}, {100, 100});
    step();
    tap(kCentre);
    EXPECT_EQ(clicks, 0);
    // x 660 is past the cover, which ends at 590, but still within the button, which ends at 690.
    // This shows that the first tap failed because of the cover and not because of the button.
    tap(kCentre + glm::vec2(120, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ListenersCanBeAddedRemovedClearedAndReplaced) {
    Button* button = make_button("Button", {0, 0}, nullptr);
    std::vector<std::string> log;
    // The value returned by add is the handle that remove takes later, so it has to be kept for
    // any listener that must be taken off singly.
    const int first = button->on_click.add([&] { log.push_back("first"); });
    button->on_click.add([&] { log.push_back("second"); });
    step();
    tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    log.clear();
    button->on_click.remove(first);
    tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));

    log.clear();
    // Replacing drops every earlier listener, here the remaining \"second\", which is why the
    // count is 1 and not 2.
    button->on_click.set([&] { log.push_back("screen"); });
    EXPECT_EQ(button->on_click.count(), 1u);
    tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"screen"}));

    log.clear();
    button->on_click.clear();
    tap(kCentre);
    EXPECT_TRUE(log.empty());
}

TEST_F(Controls, AListenerMayReplaceTheListenersWhileTheyRun) {
    Button* button = make_button("Button", {0, 0}, nullptr);
    std::vector<std::string> log;
    // This listener swaps out the list that is being run, including itself. The click in progress
    // has to survive that: the second listener is dropped before its turn, and the replacement
    // must wait for the next click.
    button->on_click.add([&] {
        log.push_back("first");
        button->on_click.set([&] { log.push_back("replacement"); });
    });
    button->on_click.add([&] { log.push_back("removed before its turn"); });
    step();
    tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // The log is not cleared between the taps, so a single new entry proves that the first
    // listener is gone and the replacement ran once.
    tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "replacement"}));
}

TEST_F(Controls, ButtonShowsPressedAndDisabledStates) {
    Button* button = make_button("Button", {0, 0}, nullptr);
    // The tint is read from the image on the button's own object, which is the graphic that shows
    // the button's state.
    Image* face = button->game_object().get_component<Image>();
    step();
    EXPECT_EQ(button->state(), Selectable::State::Normal);
    mouse_down(kCentre);
    step();
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    EXPECT_EQ(face->state_tint(), button->colors().pressed) << "the press shows at once";
    EXPECT_LT(rect_of(&button->game_object())->visual_scale(), 1.0f);
    // The button is still held here. x 1040 is well outside its right edge at 690, so the state
    // must drop back before the release.
    mouse_move(kCentre + glm::vec2(500, 0));
    step();
    EXPECT_EQ(button->state(), Selectable::State::Normal) << "slid off: not pressed while outside";
    mouse_up(kCentre + glm::vec2(500, 0));
    // Tint and scale are compared exactly with their resting values, so enough steps must pass for
    // any easing to finish. The pressed tint, in contrast, was expected after a single step.
    step(60);
    EXPECT_EQ(face->state_tint(), button->colors().normal);
    EXPECT_EQ(rect_of(&button->game_object())->visual_scale(), 1.0f);
    button->set_interactable(false);
    step(60);
    EXPECT_EQ(button->state(), Selectable::State::Disabled);
    EXPECT_EQ(face->state_tint(), button->colors().disabled);
}

TEST_F(Controls, ClicksFromCodeRespectTheInteractableSwitches) {
    int clicks = 0;
    Button* button = make_button("Button", {0, 0}, &clicks);
    step();
    button->click();
    EXPECT_EQ(clicks, 1);
    button->set_interactable(false);
    // No step lies between switching the button off and this call, so the switch must count at
    // once for clicks made from code. The tap after it checks the same rule for a pointer.
    button->click();
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

// [SECTION] canvas groups

TEST_F(Controls, AGroupThatIsNotInteractableTurnsOffTheControlsBelowIt) {
    int clicks = 0;
    GameObject* screen = create_ui_object("Screen", &canvas_->game_object());
    rect_of(screen)->stretch();
    auto* group = screen->add_component<CanvasGroup>();
    Image* face = make_box(screen, "Button", {0, 0}, {300, 120});
    auto* button = face->game_object().add_component<Button>();
    button->on_click.add([&] { ++clicks; });
    // The group is switched off while the button's own switch stays untouched. The button must
    // therefore take its answer from the groups above it as well as from itself.
    group->set_interactable(false);
    step();
    tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->is_interactable());
    EXPECT_EQ(button->state(), Selectable::State::Disabled);
    EXPECT_TRUE(ui().is_pointer_over_ui(kMousePointerId)) << "a control that is off still catches the pointer";
    // Turning the group back on is enough to revive the button; nothing has to be restored on the
    // button itself.
    group->set_interactable(true);
    step();
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // Not blocking: the press passes through to what lies behind, here nothing.
    group->set_blocks_raycasts(false);
    step();
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

struct OpacityCase {
    const char* name;
    float outer, inner;
    // When set, the inner group starts afresh instead of multiplying by the outer one: 0.2 over
    // 0.8 gives 0.8 and not 0.16.
    bool inner_ignores_parents;
    float image_alpha;
    float drawn_alpha;
};

class GroupOpacity : public Controls, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(GroupOpacity, MultipliesDownTheTree) {
    const OpacityCase& c = GetParam();
    GameObject* outer = create_ui_object("Outer", &canvas_->game_object());
    rect_of(outer)->stretch();
    // The three factors sit on separate objects in one chain: outer group, inner group, then the
    // image's colour. With 0.5, 1 and 0.5 the drawn alpha is 0.25.
    outer->add_component<CanvasGroup>()->set_alpha(c.outer);
    GameObject* inner = create_ui_object("Inner", outer);
    rect_of(inner)->stretch();
    auto* g = inner->add_component<CanvasGroup>();
    g->set_alpha(c.inner);
    g->set_ignore_parent_groups(c.inner_ignores_parents);
    Image* img = make_box(inner, "Image", {0, 0}, {100, 100});
    img->set_color({1, 1, 1, c.image_alpha});
    step();
    const auto& v = canvas_->batch().vertices();
    // At zero opacity no vertices are expected at all, so the test must return before it reads the
    // first one.
    if (c.drawn_alpha <= 0.0f) {
        EXPECT_TRUE(v.empty()) << c.name << ": nothing drawn at zero opacity";
        return;
    }
    ASSERT_EQ(v.size(), 4u) << c.name;
    // Vertex alpha is stored in steps of 1/255, and 0.25 would need 63.75 of them, so the
    // comparison allows one step of rounding.
    EXPECT_NEAR(v[0].color.a / 255.0f, c.drawn_alpha, 1.0f / 255.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupOpacity,
    ::testing::Values(OpacityCase{"opaque", 1, 1, false, 1, 1}, OpacityCase{"half under half", 0.5f, 0.5f, false, 1, 0.25f},
                      OpacityCase{"with the image's own alpha", 0.5f, 1, false, 0.5f, 0.25f},
                      OpacityCase{"ignoring the parent group", 0.2f, 0.8f, true, 1, 0.8f},
                      OpacityCase{"faded out", 0.0f, 1, false, 1, 0}));

// [SECTION] toggles

TEST_F(Controls, ToggleFlipsOnClickAndTellsItsListeners) {
    Image* track = make_box(&canvas_->game_object(), "Toggle", {0, 0}, {150, 80});
    auto* toggle = track->game_object().add_component<Toggle>();
    Image* check = make_box(&track->game_object(), "Check", {0, 0}, {40, 40});
    // With the mark out of hit testing, a tap at the centre lands on the track, the object that
    // carries the toggle.
    check->set_raycast_target(false);
    toggle->set_graphic(check);
    std::vector<bool> seen;
    toggle->on_value_changed.add([&](bool on) { seen.push_back(on); });
    step();
    EXPECT_EQ(check->color().a, 0.0f) << "off: the check mark is hidden";
    tap(kCentre);
    EXPECT_TRUE(toggle->is_on());
    tap(kCentre);
    EXPECT_FALSE(toggle->is_on());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // From code: a change notifies, setting the same value does not, without-notify never does.
    toggle->set_is_on(true);
    toggle->set_is_on(true);
    toggle->set_is_on_without_notify(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    // A silent change still has to move the visuals, so the mark is expected fully shown once the
    // steps have let it ease in.
    toggle->set_is_on_without_notify(true);
    step(30);
    EXPECT_EQ(toggle->shown(), 1.0f);
    EXPECT_EQ(check->color().a, 1.0f);
}

TEST_F(Controls, ToggleKnobSlidesToTheEndOfItsTrack) {
    Image* track = make_box(&canvas_->game_object(), "Toggle", {0, 0}, {150, 80});
    auto* toggle = track->game_object().add_component<Toggle>();
    Image* knob = make_box(&track->game_object(), "Knob", {0, 0}, {70, 70});
    knob->set_raycast_target(false);
    // The track spans x 465 to 615. With this margin the 70-wide knob rests from 470 to 540 when
    // off and from 540 to 610 when on, a travel of 70.
    toggle->knob_margin = 5.0f;
    toggle->set_knob(rect_of(&knob->game_object()));
    step();
    EXPECT_NEAR(rect_of(&knob->game_object())->canvas_rect().min.x, 465.0f + 5.0f, 0.01f);
    tap(kCentre);
    // The value flips on the tap but the knob follows over several steps, so its final place can
    // be checked only after waiting.
    EXPECT_LT(toggle->shown(), 1.0f) << "the knob eases across";
    step(30);
    EXPECT_NEAR(rect_of(&knob->game_object())->canvas_rect().max.x, 615.0f - 5.0f, 0.01f);
}

// [SECTION] sliders

class SliderDrag : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        // A 600-wide slider centred on the canvas: its track runs from x 240 to 840.
        Image* body = make_box(&canvas_->game_object(), "Slider", {0, 0}, {600, 60});
        slider_ = body->game_object().add_component<Slider>();
        GameObject* fill = create_ui_object("Fill", &body->game_object());
        // The fill gets no size of its own, so any width it shows later comes from the slider
        // placing it.
        rect_of(fill)->set_size_delta({0, 0});
        slider_->set_fill_rect(rect_of(fill));
        GameObject* handle = create_ui_object("Handle", &body->game_object());
        rect_of(handle)->set_size_delta({40, 40});
        slider_->set_handle_rect(rect_of(handle));
        // Records each notified value in order, which lets tests check both how often the slider
        // notifies and with what.
        slider_->on_value_changed.add([this](float v) { values_.push_back(v); });
        // Layout must have run before a test presses, because the pointer is mapped to a value
        // through the track's rectangle.
        step();
    }
    Slider* slider_ = nullptr;
    std::vector<float> values_;
};

TEST_F(SliderDrag, APressJumpsAndADragFollowsThePointer) {
    // x 390 is 150 of 600 units along the track, which gives 0.25. The later move to x 690 gives
    // 0.75, and its change in y has no effect on a horizontal slider.
    mouse_down({240 + 150, 960});
    step();
    EXPECT_NEAR(slider_->value(), 0.25f, 1e-4f);
    mouse_move({240 + 450, 970});
    step();
    EXPECT_NEAR(slider_->value(), 0.75f, 1e-4f);
    // The pointer is far outside the slider by now, yet the drag goes on, because the slider keeps
    // the pointer it was pressed with.
    mouse_move({2000, 960});
    step();
    EXPECT_EQ(slider_->value(), 1.0f) << "clamped past the end";
    mouse_up({2000, 960});
    step();
    // One event for the press and one for each move. The release leaves the value as it was and
    // must add none.
    ASSERT_EQ(values_.size(), 3u);
    EXPECT_NEAR(values_[0], 0.25f, 1e-4f);
    EXPECT_NEAR(values_[1], 0.75f, 1e-4f);
    EXPECT_EQ(values_[2], 1.0f);
    // The fill reaches the value and the handle sits on it.
    step();
    EXPECT_NEAR(rect_of(&slider_->game_object())->canvas_rect().max.x,
                engine::ui::rect_of(slider_->game_object().transform().find("Fill") ? &slider_->game_object().transform().find("Fill")->game_object() : nullptr)->canvas_rect().max.x, 0.01f);
}

TEST_F(SliderDrag, PressingTheHandleKeepsItUnderTheFinger) {
    slider_->set_value_without_notify(0.5f);
    step();
    // The handle covers x 520 to 560 at value 0.5. Jumping to the pointer would give 310 / 600,
    // about 0.517, so the unchanged value shows that the grab offset of 10 is kept.
    mouse_down({540 + 10, 960}); // on the handle, a little right of its centre
    step();
    EXPECT_EQ(slider_->value(), 0.5f);
    mouse_move({540 + 10 + 60, 960});
    step();
    // The pointer is at 610. Less the offset of 10, the handle's centre is at 600, and (600 - 240)
    // / 600 is 0.6.
    EXPECT_NEAR(slider_->value(), 0.6f, 1e-4f);
    mouse_up({540 + 70, 960});
    step();
}

struct SliderRangeCase {
    const char* name;
    float min, max;
    bool whole;
    Slider::Direction direction;
    glm::vec2 press;
    float value;
};

class SliderRange : public SliderDrag, public ::testing::WithParamInterface<SliderRangeCase> {};

TEST_P(SliderRange, MapsThePointerToTheRange) {
    const SliderRangeCase& c = GetParam();
    // The slider is set up again after the fixture's layout, so a step follows before the press to
    // bring the rectangles up to date.
    slider_->set_range(c.min, c.max);
    slider_->set_whole_numbers(c.whole);
    slider_->set_direction(c.direction);
    step();
    mouse_down(c.press);
    step();
    EXPECT_NEAR(slider_->value(), c.value, 1e-3f) << c.name;
    mouse_up(c.press);
    step();
}

// A press becomes a share of the track first and a value second. 60 / 600 of 0 to 100 is 10; 200 /
// 600 of 0 to 4 is 1.33, rounded to 1; right to left turns 0.25 into 0.75; and halfway between -1
// and 1 is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderRange,
    ::testing::Values(SliderRangeCase{"volume 0..100", 0, 100, false, Slider::Direction::LeftToRight, {240 + 60, 960}, 10},
                      SliderRangeCase{"whole numbers round", 0, 4, true, Slider::Direction::LeftToRight, {240 + 200, 960}, 1},
                      SliderRangeCase{"right to left", 0, 1, false, Slider::Direction::RightToLeft, {240 + 150, 960}, 0.75f},
                      SliderRangeCase{"negative range", -1, 1, false, Slider::Direction::LeftToRight, {540, 960}, 0}));

TEST_F(SliderDrag, ValueFromCodeNotifiesOnlyWhenAsked) {
    slider_->set_value(0.3f);
    // Setting the same value again is no change, so together with the silent call below just one
    // event is expected.
    slider_->set_value(0.3f);
    slider_->set_value_without_notify(0.9f);
    ASSERT_EQ(values_.size(), 1u);
    EXPECT_NEAR(values_[0], 0.3f, 1e-6f);
    EXPECT_NEAR(slider_->normalized_value(), 0.9f, 1e-6f);
}

} // namespace
