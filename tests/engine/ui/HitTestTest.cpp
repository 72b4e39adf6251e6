// Which graphic a pointer hits: drawing order (parents under children, later siblings on top,
// canvases by sort order), raycast targets, masks, inactive objects, and the pointer-over-UI test
// for the mouse and for fingers.

#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Toast.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Checks which graphic lies under a point and whether a mouse or finger counts as being over the
// UI. Tests stack boxes on one or more canvases, step so that layout and drawing order are
// settled, then query the UI system directly or after simulated input. One group compares the
// names of the graphics hit, with an empty name for a miss; the other asks by pointer id over a
// single panel. Points are chosen so that overlapping boxes would give different answers if order,
// clipping or blocking were ignored.
class HitTest : public test::UiFixture {
protected:
    std::string hit_name(glm::vec2 p) {
        Graphic* g = ui().raycast(p);
        return g ? g->game_object().name() : "";
    }
};

TEST_F(HitTest, TheTopmostGraphicInDrawingOrderIsHit) {
    Canvas* canvas = make_canvas();
    GameObject* root = &canvas->game_object();
    // Back spans x 340 to 740, Child 490 to 590 and Front 590 to 790. The points at 540 and 700
    // each lie in two boxes, so they test the order, while 400 lies in Back alone.
    Image* back = make_box(root, "Back", {0, 0}, {400, 400});
    make_box(&back->game_object(), "Child", {0, 0}, {100, 100});
    make_box(root, "Front", {150, 0}, {200, 200});
    step();
    struct Case {
        glm::vec2 point;
        const char* hit;
    } cases[] = {
        {{540, 960}, "Child"},  // a child draws over its parent
        {{400, 960}, "Back"},
        {{700, 960}, "Front"},  // a later sibling draws over an earlier one
        {{1000, 960}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(hit_name(c.point), c.hit) << c.point.x;

    // Moving the front box first in the sibling order puts it under the back one.
    rect_of(root->transform().find("Front") ? &root->transform().find("Front")->game_object() : nullptr)->set_as_first_sibling();
    step();
    // x 700 lies in both boxes and now goes to Back. x 760 is past Back's edge at 740, so Front is
    // still hit there even from underneath.
    EXPECT_EQ(hit_name({700, 960}), "Back");
    EXPECT_EQ(hit_name({760, 960}), "Front");
}

TEST_F(HitTest, CanvasesStackBySortOrderWhateverTheOrderTheyWereMadeIn) {
    // The canvases are made in the order 100, 0, 10, so neither creation order nor its reverse
    // matches the sort order.
    Canvas* popup = make_canvas("Popup", 100);
    Canvas* screen = make_canvas("Screen", 0);
    Canvas* top_bar = make_canvas("TopBar", 10);
    make_box(&popup->game_object(), "PopupBox", {0, 0}, {200, 200});
    make_box(&screen->game_object(), "ScreenBox", {0, 0}, {1000, 1000});
    make_box(&top_bar->game_object(), "BarBox", {0, 0}, {600, 600});
    step();
    EXPECT_EQ(hit_name({540, 960}), "PopupBox");
    // The boxes reach x 640, 840 and 1040. Each step outwards, to 740 and then 940, leaves the
    // topmost remaining box and uncovers the next canvas down.
    EXPECT_EQ(hit_name({540 + 200, 960}), "BarBox");
    EXPECT_EQ(hit_name({540 + 400, 960}), "ScreenBox");
    const std::vector<Canvas*> order = ui().canvases();
    ASSERT_EQ(order.size(), 3u);
    // The list runs from the bottom canvas to the top one, the same order in which they are drawn.
    EXPECT_EQ(order[0], screen);
    EXPECT_EQ(order[1], top_bar);
    EXPECT_EQ(order[2], popup);

    // -5 is below both other canvases, so the popup drops from first to last, and the bar becomes
    // topmost at the centre.
    popup->set_sort_order(-5);
    step();
    EXPECT_EQ(hit_name({540, 960}), "BarBox");
}

TEST_F(HitTest, OnlyRaycastTargetsOfActiveEnabledElementsCatchPointers) {
    Canvas* canvas = make_canvas();
    GameObject* root = &canvas->game_object();
    // Four boxes of the same size lie on top of each other. Each of the upper three is ruled out
    // in a different way: not a raycast target, inactive object, disabled component. That leaves
    // the lowest to be hit.
    make_box(root, "Under", {0, 0}, {400, 400});
    Image* label = make_box(root, "Label", {0, 0}, {400, 400});
    label->set_raycast_target(false);
    Image* hidden = make_box(root, "Hidden", {0, 0}, {400, 400});
    hidden->game_object().set_active(false);
    Image* disabled = make_box(root, "Disabled", {0, 0}, {400, 400});
    disabled->set_enabled(false);
    step();
    EXPECT_EQ(hit_name({540, 960}), "Under");

    hidden->game_object().set_active(true);
    step();
    // Hidden becomes the hit once active, since the box above it is still disabled.
    EXPECT_EQ(hit_name({540, 960}), "Hidden");
    // Disabling takes effect for hits at once, before the next layout.
    hidden->set_enabled(false);
    EXPECT_EQ(hit_name({540, 960}), "Under");
}

TEST_F(HitTest, AMaskClipsWhatItsChildrenCatch) {
    Canvas* canvas = make_canvas();
    Image* viewport = make_box(&canvas->game_object(), "Viewport", {0, 0}, {200, 200});
    // The viewport takes no hits itself, so an answer at these points can only come from the row.
    // It still clips its children.
    viewport->set_raycast_target(false);
    viewport->game_object().add_component<RectMask>();
    make_box(&viewport->game_object(), "Row", {0, 0}, {600, 100});
    step();
    EXPECT_EQ(hit_name({540 + 90, 960}), "Row");
    // x 690 lies inside the row, which reaches 840, but outside the viewport, which ends at 640.
    EXPECT_EQ(hit_name({540 + 150, 960}), "");
    // What the mask cuts off is not drawn either: the row's quad is clipped to the viewport.
    float max_x = 0.0f;
    for (const auto& v : canvas->batch().vertices()) max_x = std::max(max_x, v.position.x);
    EXPECT_NEAR(max_x, 640.0f, 0.01f);
}

TEST_F(HitTest, HitsFollowRotatedElements) {
    Canvas* canvas = make_canvas();
    Image* bar = make_box(&canvas->game_object(), "Bar", {0, 0}, {400, 40});
    // Turned by 45 degrees, the bar runs up to the right. The offset (100, 100) is about 141 along
    // it, within its half length of 200, while (100, -100) is about 141 across it, far past its
    // half height of 20. Unrotated, the bar would miss both points.
    bar->game_object().transform().set_local_euler_angles({0, 0, 45});
    step();
    EXPECT_EQ(hit_name({540 + 100, 960 + 100}), "Bar");
    EXPECT_EQ(hit_name({540 + 100, 960 - 100}), "");
}

// [SECTION] pointer over the UI

class PointerOverUi : public test::UiFixture {
protected:
    void SetUp() override {
        Canvas* canvas = make_canvas();
        panel_ = make_box(&canvas->game_object(), "Panel", {0, 0}, {400, 400});
        // The panel needs a layout before input is tested against it. It then spans x 340 to 740
        // and y 760 to 1160, with one test point inside and the other well outside.
        step();
    }
    static constexpr glm::vec2 kOver{540, 960};
    static constexpr glm::vec2 kAway{100, 100};
    Image* panel_ = nullptr;
};

TEST_F(PointerOverUi, TheMouseIsOverTheUiWhereverItHovers) {
    // No button is held, so hovering alone has to count for the mouse.
    mouse_move(kOver);
    step();
    EXPECT_TRUE(ui().is_pointer_over_ui(kMousePointerId));
    EXPECT_TRUE(ui().is_pointer_over_ui());
    mouse_move(kAway);
    step();
    EXPECT_FALSE(ui().is_pointer_over_ui(kMousePointerId));
}

TEST_F(PointerOverUi, FingersAreAskedForByTheirId) {
    // The ids 3 and 5 are neither consecutive nor start at 0, so an answer taken from a finger's
    // position in a list would fail.
    finger_down(3, kAway);
    finger_down(5, kOver);
    step();
    EXPECT_FALSE(ui().is_pointer_over_ui(3));
    EXPECT_TRUE(ui().is_pointer_over_ui(5));
    EXPECT_TRUE(ui().is_any_touch_over_ui());
    // A finger that is not down is over nothing.
    EXPECT_FALSE(ui().is_pointer_over_ui(7));
    finger_move(5, kAway);
    step();
    EXPECT_FALSE(ui().is_pointer_over_ui(5));
    EXPECT_FALSE(ui().is_any_touch_over_ui());
}

TEST_F(PointerOverUi, ThePressedMouseCountsAsTheFirstFinger) {
    mouse_down(kOver);
    step();
    EXPECT_TRUE(ui().is_pointer_over_ui(0));
    mouse_up(kOver);
    step();
    // The test allows one step more than the one that takes in the release before it expects
    // finger 0 to be gone. The mouse pointer itself stays over the panel throughout.
    step();
    EXPECT_FALSE(ui().is_pointer_over_ui(0)) << "the mouse stops being a finger when it lifts";
    EXPECT_TRUE(ui().is_pointer_over_ui(kMousePointerId));
}

TEST_F(PointerOverUi, AnswersInUpdateForWhatIsOnScreen) {
    // The spray input asks during Update, before the UI's pass of the frame.
    struct Probe : Component {
        bool over = false;
        // The answer is overwritten on every update, so after a single step it tells what a
        // component saw in the very frame in which the finger came down.
        void update() override { over = UiSystem::current().is_pointer_over_ui(0); }
    };
    auto* probe = create_ui_object("Probe")->add_component<Probe>();
    step();
    finger_down(0, kOver);
    step();
    EXPECT_TRUE(probe->over);
}

struct BlockingCase {
    const char* name;
    // Applied to the panel after set-up. Since the panel's parent is the canvas object, a case can
    // also reach the canvas and put a group on it.
    std::function<void(Image*)> change;
    bool over;
};

class PointerOverUiBlocking : public PointerOverUi, public ::testing::WithParamInterface<BlockingCase> {};

TEST_P(PointerOverUiBlocking, CountsOnlyGraphicsThatBlock) {
    GetParam().change(panel_);
    // Lets the change take effect before the finger lands, so the result doesn't depend on what
    // was on screen earlier.
    step();
    finger_down(0, kOver);
    step();
    EXPECT_EQ(ui().is_pointer_over_ui(0), GetParam().over) << GetParam().name;
}

// Opacity and interactability have no say in blocking: a group at alpha 0 or one switched off
// still catches the finger. Hiding a group does stop it, and so does a change on the parent.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerOverUiBlocking,
    ::testing::Values(
        BlockingCase{"plain panel", [](Image*) {}, true},
        BlockingCase{"not a raycast target", [](Image* p) { p->set_raycast_target(false); }, false},
        BlockingCase{"group that does not block", [](Image* p) { p->game_object().add_component<CanvasGroup>()->set_blocks_raycasts(false); }, false},
        BlockingCase{"invisible group that still blocks", [](Image* p) { p->game_object().add_component<CanvasGroup>()->set_alpha(0.0f); }, true},
        BlockingCase{"not interactable but blocking", [](Image* p) { p->game_object().add_component<CanvasGroup>()->set_interactable(false); }, true},
        BlockingCase{"hidden group (show/hide)", [](Image* p) { p->game_object().add_component<CanvasGroup>()->hide(); }, false},
        BlockingCase{"group above that does not block",
                     [](Image* p) { p->game_object().parent()->add_component<CanvasGroup>()->set_blocks_raycasts(false); }, false},
        BlockingCase{"canvas switched off", [](Image* p) { p->game_object().parent()->get_component<Canvas>()->set_enabled(false); }, false},
        BlockingCase{"canvas object inactive", [](Image* p) { p->game_object().parent()->set_active(false); }, false}));

TEST_F(PointerOverUi, TheToastNeverBlocks) {
    // With the panel out of the way, the toast is the one thing that could still catch the finger.
    panel_->set_enabled(false);
    Toast::show("Not enough money!", 5.0f);
    step(10);
    // Makes sure the toast is really visible by now. Otherwise the final check would pass just
    // because nothing was there.
    ASSERT_GT(Toast::instance().opacity(), 0.5f);
    const Rect r = rect_of(Toast::instance().game_object().transform().find("ToastPanel")
                               ? &Toast::instance().game_object().transform().find("ToastPanel")->game_object()
                               : nullptr)
                       ->screen_rect();
    finger_down(0, r.center());
    step();
    EXPECT_FALSE(ui().is_pointer_over_ui(0));
}

} // namespace
