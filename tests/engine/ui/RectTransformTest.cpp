// Layout of rect transforms: anchors, pivots, stretching and the canvas scaler, under windows of
// different shapes.

#include "UiFixture.h"

#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// The expected rect is packed as min x, min y, max x, max y, so z and w hold the far corner and
// not a size. All four sides are checked even if one fails, to within 0.01 units.
void expect_rect(const Rect& r, glm::vec4 want, const std::string& what) {
    EXPECT_NEAR(r.min.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, want.z, 0.01f) << what;
    EXPECT_NEAR(r.max.y, want.w, 0.01f) << what;
}

// Adds nothing to the fixture; it gives the single-scene tests a suite of their own, apart from
// the parameterised ones.
class RectPlacement : public test::UiFixture {};

struct PlacementCase {
    const char* name;
    // Anchors are fractions of the parent's rect and the pivot is a fraction of the element's own,
    // both measured from the bottom left. The size is the span between the anchors plus
    // size_delta, and the position moves the pivot away from its anchor point.
    glm::vec2 anchor_min, anchor_max, pivot, position, size_delta;
    // Canvas rect (min x, min y, max x, max y) in a 1080 x 1920 window and in a 1080 x 2400 one;
    // the canvas matches the width, so the taller window gives a taller canvas.
    glm::vec4 in_1920;
    glm::vec4 in_2400;
};

class RectTransformLayout : public test::UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectTransformLayout, PlacesTheElementInBothWindows) {
    const PlacementCase& c = GetParam();
    Canvas* canvas = make_canvas();
    GameObject* go = create_ui_object("Element", &canvas->game_object());
    RectTransform* rt = rect_of(go);
    rt->set_anchors(c.anchor_min, c.anchor_max);
    rt->set_pivot(c.pivot);
    rt->set_anchored_position(c.position);
    rt->set_size_delta(c.size_delta);

    step();
    expect_rect(rt->canvas_rect(), c.in_1920, std::string(c.name) + " in 1080x1920");
    // Only the window changes here. The element keeps its settings, so the second rect shows the
    // anchors responding to the new height of the parent.
    ui().set_screen_size({1080, 2400});
    step();
    expect_rect(rt->canvas_rect(), c.in_2400, std::string(c.name) + " in 1080x2400");
}

// Worked through for the stretched row: the width is 1080 - 40 = 1040 about the centre 540, giving
// 20 to 1060, and the height is 1920 - 80 = 1840, giving 40 to 1880. In the last row the pivot
// lies one and a half widths from the left edge, so that edge sits at 540 - 150 = 390. Rows
// anchored to the bottom edge alone keep their y values in the taller window, and rows anchored to
// the top move up by 480.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectTransformLayout,
    ::testing::Values(
        PlacementCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                      {440, 910, 640, 1010}, {440, 1150, 640, 1250}},
        PlacementCase{"top-left corner with pivot at its own corner", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120},
                      {40, 1740, 340, 1860}, {40, 2220, 340, 2340}},
        PlacementCase{"bottom-right, pivot at the centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {100, 50},
                      {930, 75, 1030, 125}, {930, 75, 1030, 125}},
        PlacementCase{"stretched over the parent with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80},
                      {20, 40, 1060, 1880}, {20, 40, 1060, 2360}},
        PlacementCase{"top bar: stretched across, fixed height at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200},
                      {0, 1720, 1080, 1920}, {0, 2200, 1080, 2400}},
        PlacementCase{"lower third band", {0, 0}, {1, 0.333333f}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                      {0, 0, 1080, 640}, {0, 0, 1080, 800}},
        PlacementCase{"pivot off the element shifts it", {0.5f, 0.5f}, {0.5f, 0.5f}, {1.5f, 0}, {0, 0}, {100, 100},
                      {390, 960, 490, 1060}, {390, 1200, 490, 1300}}));

TEST_F(RectPlacement, ChildrenAreLaidOutInsideTheirParentsRect) {
    Canvas* canvas = make_canvas();
    GameObject* panel = create_ui_object("Panel", &canvas->game_object());
    rect_of(panel)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {600, 400});
    GameObject* child = create_ui_object("Close", panel);
    // Anchored to the panel's top right corner at (940, 1160) with a centred pivot, so half of the
    // 80 units sticks out on each side; a parent does not confine its children.
    rect_of(child)->place({1, 1}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    GameObject* footer = create_ui_object("Footer", panel);
    rect_of(footer)->set_anchors({0, 0}, {1, 0});
    rect_of(footer)->set_pivot({0.5f, 0});
    // With anchors spanning the panel's width, -20 means 20 units narrower than the panel: 600 -
    // 20 = 580. The height has no span to add to, so 90 is the height itself.
    rect_of(footer)->set_size_delta({-20, 90});
    rect_of(footer)->set_anchored_position({0, 10});
    step();
    expect_rect(rect_of(panel)->canvas_rect(), {340, 760, 940, 1160}, "panel");
    expect_rect(rect_of(child)->canvas_rect(), {900, 1120, 980, 1200}, "close button on the panel's corner");
    expect_rect(rect_of(footer)->canvas_rect(), {350, 770, 930, 860}, "footer along the panel's bottom");
    // The element's own rect has the pivot at its origin.
    expect_rect(rect_of(panel)->rect(), {-300, -200, 300, 200}, "panel in its own space");
}

TEST_F(RectPlacement, RotationAndScaleTurnTheElementAboutItsPivot) {
    Canvas* canvas = make_canvas();
    GameObject* go = create_ui_object("Arrow", &canvas->game_object());
    rect_of(go)->place({0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 40});
    go->transform().set_local_euler_angles({0, 0, 90});
    // The scale acts along the element's own axes before the turn: 200 x 40 becomes 400 x 40, and
    // then stands up from y = 960 to 1360. Turning first would double the thickness instead of the
    // length.
    go->transform().set_local_scale({2, 1, 1});
    step();
    // Pivot on the left edge at the centre of the canvas; turned a quarter counter-clockwise and
    // stretched twice along its length, it points up.
    expect_rect(rect_of(go)->canvas_rect(), {520, 960, 560, 1360}, "turned and stretched");
    // The canvas scale is 1 in this window, so screen points and canvas units agree. The second
    // point would lie inside the bar if it had not been turned, so the hit test has to follow the
    // rotation.
    EXPECT_TRUE(rect_of(go)->contains_screen_point({540, 1300}));
    EXPECT_FALSE(rect_of(go)->contains_screen_point({700, 970}));
}

TEST_F(RectPlacement, OffsetsAndSizeDeltaDescribeTheSamePlacement) {
    Canvas* canvas = make_canvas();
    GameObject* go = create_ui_object("Bar", &canvas->game_object());
    RectTransform* rt = rect_of(go);
    rt->set_anchors({0, 0}, {1, 0});
    rt->set_pivot({0.5f, 0});
    rt->set_offset_min({30, 20});
    rt->set_offset_max({-50, 140});
    // The size delta is offset_max minus offset_min: -50 - 30 = -80 and 140 - 20 = 120. No frame
    // has run yet, so these values must not depend on the layout pass.
    EXPECT_EQ(rt->size_delta(), glm::vec2(-80, 120));
    EXPECT_EQ(rt->offset_min(), glm::vec2(30, 20));
    EXPECT_EQ(rt->offset_max(), glm::vec2(-50, 140));
    step();
    expect_rect(rt->canvas_rect(), {30, 20, 1030, 140}, "from offsets");
    // The margins are left, bottom, right and top. The top edge at 1920 - 40 = 1880 shows that the
    // anchors set earlier along the bottom edge are replaced too.
    rt->stretch({10, 20, 30, 40});
    step();
    expect_rect(rt->canvas_rect(), {10, 20, 1050, 1880}, "stretched with margins");
}

TEST_F(RectPlacement, MovingTheBaseTransformMovesTheAnchoredPosition) {
    Canvas* canvas = make_canvas();
    GameObject* go = create_ui_object("Coin", &canvas->game_object());
    RectTransform* rt = rect_of(go);
    rt->place({0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    step();
    // An animation of the plain transform (as a tween of the local position would do).
    const glm::vec3 lp = go->transform().local_position();
    go->transform().set_local_position(lp + glm::vec3(25, -10, 0));
    step();
    EXPECT_EQ(rt->anchored_position(), glm::vec2(125, 90));
    expect_rect(rt->canvas_rect(), {100, 65, 150, 115}, "moved by the base transform");
    // And the other way round: the base transform follows the anchored position.
    rt->set_anchored_position({300, 300});
    step();
    EXPECT_NEAR(go->transform().position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 300.0f, 1e-3f);
}

TEST_F(RectPlacement, ReparentingKeepsThePlaceOnScreenWhenAskedTo) {
    Canvas* canvas = make_canvas();
    GameObject* bar = create_ui_object("TopBar", &canvas->game_object());
    rect_of(bar)->place({0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, 200});
    GameObject* fx = create_ui_object("FlyingCoin", &canvas->game_object());
    rect_of(fx)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -300}, {60, 60});
    GameObject* kept = create_ui_object("Kept", &canvas->game_object());
    rect_of(kept)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -300}, {60, 60});
    // Both coins need a laid-out rect before they change parent, since the one that keeps its
    // place is compared with the rect read next.
    step();
    const Rect before = rect_of(fx)->canvas_rect();
    fx->transform().set_parent(&bar->transform(), true);
    kept->transform().set_parent(&bar->transform(), false);
    step();
    expect_rect(rect_of(fx)->canvas_rect(), {before.min.x, before.min.y, before.max.x, before.max.y}, "world place kept");
    // Without keeping the world place, the anchored placement applies in the new parent.
    EXPECT_EQ(rect_of(kept)->anchored_position(), glm::vec2(-200, -300));
    // The bar spans y from 1720 to 1920, so its centre is (540, 1820). The unchanged offset (-200,
    // -300) puts the coin's centre at (340, 1520), with 30 units to each side.
    expect_rect(rect_of(kept)->canvas_rect(), {310, 1490, 370, 1550}, "anchored in the bar");
}

// The last field is the expected number of window pixels per canvas unit. The match value has an
// effect only with MatchWidthOrHeight under ScaleWithScreenSize; 0 means the width decides and 1
// the height.
struct ScalerCase {
    const char* name;
    Canvas::ScaleMode mode;
    Canvas::MatchMode match_mode;
    float match;
    glm::vec2 window;
    float scale;
};

class CanvasScaler : public test::UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScaler, ScalesTheReferenceResolutionToTheWindow) {
    const ScalerCase& c = GetParam();
    Canvas* canvas = make_canvas();
    canvas->set_scale_mode(c.mode);
    canvas->set_match_mode(c.match_mode);
    canvas->set_match(c.match);
    // Set for every row, though only the constant pixel size row expects 2, so the others also
    // show that this factor is ignored when scaling with the screen.
    canvas->set_scale_factor(2.0f);
    ui().set_screen_size(c.window);
    step();
    EXPECT_NEAR(canvas->scale(), c.scale, 1e-4f) << c.name;
    EXPECT_NEAR(canvas->size().x, c.window.x / c.scale, 1e-2f) << c.name;
    EXPECT_NEAR(canvas->size().y, c.window.y / c.scale, 1e-2f) << c.name;
    // The root always covers the window.
    EXPECT_NEAR(rect_of(&canvas->game_object())->screen_rect().max.x, c.window.x, 0.05f) << c.name;
    EXPECT_NEAR(rect_of(&canvas->game_object())->screen_rect().max.y, c.window.y, 0.05f) << c.name;
}

// The ratios are taken against 1080 x 1920. In the half-way row they are 0.5 and 1, and blending
// their logarithms gives 2^-0.5 = 0.7071, where a plain average would give 0.75. For the 1080 x
// 960 window they are 1 and 0.5: Expand takes 0.5 and the canvas grows to 2160 x 1920, while
// Shrink takes 1 and leaves it at 1080 x 960.
INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasScaler,
    ::testing::Values(
        ScalerCase{"match width, half-size window", Canvas::ScaleMode::ScaleWithScreenSize,
                   Canvas::MatchMode::MatchWidthOrHeight, 0.0f, {540, 960}, 0.5f},
        ScalerCase{"match width, tall phone", Canvas::ScaleMode::ScaleWithScreenSize,
                   Canvas::MatchMode::MatchWidthOrHeight, 0.0f, {720, 1600}, 720.0f / 1080.0f},
        ScalerCase{"match height, tall phone", Canvas::ScaleMode::ScaleWithScreenSize,
                   Canvas::MatchMode::MatchWidthOrHeight, 1.0f, {720, 1600}, 1600.0f / 1920.0f},
        ScalerCase{"half way blends in log space", Canvas::ScaleMode::ScaleWithScreenSize,
                   Canvas::MatchMode::MatchWidthOrHeight, 0.5f, {540, 1920}, 0.70710678f},
        ScalerCase{"expand takes the smaller ratio", Canvas::ScaleMode::ScaleWithScreenSize, Canvas::MatchMode::Expand,
                   0.0f, {1080, 960}, 0.5f},
        ScalerCase{"shrink takes the larger ratio", Canvas::ScaleMode::ScaleWithScreenSize, Canvas::MatchMode::Shrink,
                   0.0f, {1080, 960}, 1.0f},
        ScalerCase{"constant pixel size", Canvas::ScaleMode::ConstantPixelSize, Canvas::MatchMode::MatchWidthOrHeight,
                   0.0f, {700, 700}, 2.0f}));

} // namespace
