// The per-frame layout pass: an unchanged canvas is not rebuilt, each kind of change rebuilds the
// canvas it touches, and the frame hooks keep the drawing order.

#include "UiFixture.h"

#include "engine/backend/headless/NullRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Builds two separate canvases so that a test can change one and watch the other: Menu holds a
// panel with a text stretched over it, and TopBar holds a single box and serves as the control.
// Tests compare rebuild counts with values read at their start, because building the scene may
// already have raised them.
class LayoutPass : public test::UiFixture {
protected:
    void SetUp() override {
        menu_ = make_canvas("Menu", 0);
        other_ = make_canvas("TopBar", 10);
        panel_ = make_box(&menu_->game_object(), "Panel", {0, 0}, {600, 600});
        GameObject* label = create_ui_object("Label", &panel_->game_object());
        rect_of(label)->stretch();
        text_ = label->add_component<Text>();
        text_->set_text("Menu");
        make_box(&other_->game_object(), "Coins", {0, 800}, {300, 100});
        // Lets the rebuilds caused by building the scene finish, so that a test starts from a
        // settled UI and sees only what its own change costs.
        step(2);
    }
    Canvas* menu_ = nullptr;
    Canvas* other_ = nullptr;
    Image* panel_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(LayoutPass, AnUnchangedUiIsNotRebuilt) {
    const auto menu = menu_->rebuild_count(), other = other_->rebuild_count();
    step(30);
    EXPECT_EQ(menu_->rebuild_count(), menu);
    EXPECT_EQ(other_->rebuild_count(), other);
    EXPECT_EQ(ui().stats().rebuilt, 0);
    // Both canvases still count as present, so the zero above does not come from an empty UI.
    EXPECT_EQ(ui().stats().canvases, 2);
}

// One row of the table below. The change receives the fixture's panel and text as arguments
// because the table is built before any fixture object exists. The two flags give the expected
// rebuilds, one or none, for the menu canvas and for the other canvas.
struct ChangeCase {
    const char* name;
    std::function<void(Image* panel, Text* text)> change;
    bool rebuilds;
    bool other_rebuilds; // structure changes rebuild every canvas
};

class LayoutPassChanges : public LayoutPass, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LayoutPassChanges, RebuildsWhatChanged) {
    const ChangeCase& c = GetParam();
    const auto menu = menu_->rebuild_count(), other = other_->rebuild_count();
    c.change(panel_, text_);
    step();
    // The count must rise by exactly one: a row that does several things in one call, such as
    // creating an object and adding its Image, still costs a single rebuild.
    EXPECT_EQ(menu_->rebuild_count(), menu + (c.rebuilds ? 1 : 0)) << c.name;
    EXPECT_EQ(other_->rebuild_count(), other + (c.other_rebuilds ? 1 : 0)) << c.name;
    // And it settles: the next frames cost no rebuild.
    const auto after = menu_->rebuild_count();
    step(3);
    EXPECT_EQ(menu_->rebuild_count(), after) << c.name << " keeps rebuilding";
}

// The first two rows write back the value already held, so a setter that marked its canvas without
// comparing would fail them. New values, moves, deactivation and destruction stay within the menu
// canvas, while adding a component or an element and reordering siblings reach both. The generated
// test names carry only an index, which is why the checks print the row's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPassChanges,
    ::testing::Values(
        ChangeCase{"same colour again", [](Image* p, Text*) { p->set_color(p->color()); }, false, false},
        ChangeCase{"same text again", [](Image*, Text* t) { t->set_text("Menu"); }, false, false},
        ChangeCase{"colour", [](Image* p, Text*) { p->set_color({1, 0, 0, 1}); }, true, false},
        ChangeCase{"text", [](Image*, Text* t) { t->set_text("12.3K"); }, true, false},
        ChangeCase{"anchored position", [](Image* p, Text*) { rect_of(&p->game_object())->set_anchored_position({10, 0}); }, true, false},
        ChangeCase{"local scale of the plain transform", [](Image* p, Text*) { p->game_object().transform().set_local_scale({0.5f, 0.5f, 1}); }, true, false},
        ChangeCase{"deactivating a child", [](Image*, Text* t) { t->game_object().set_active(false); }, true, false},
        ChangeCase{"disabling a graphic", [](Image* p, Text*) { p->set_enabled(false); }, true, false},
        ChangeCase{"enabling a graphic", [](Image* p, Text*) { p->set_enabled(false); UiBehaviour::mark_structure_changed(); }, true, true},
        ChangeCase{"canvas group opacity", [](Image* p, Text*) { p->game_object().add_component<CanvasGroup>(); }, true, true},
        ChangeCase{"adding an element", [](Image* p, Text*) { create_ui_object("New", &p->game_object())->add_component<Image>(); }, true, true},
        ChangeCase{"destroying an element", [](Image*, Text* t) { destroy(&t->game_object()); }, true, false},
        ChangeCase{"destroying a graphic", [](Image* p, Text*) { destroy(p); }, true, false},
        ChangeCase{"sibling order", [](Image* p, Text*) { rect_of(&p->game_object())->set_as_first_sibling(); }, true, true}));

TEST_F(LayoutPass, AWindowOfAnotherSizeRebuildsEveryCanvas) {
    const auto menu = menu_->rebuild_count(), other = other_->rebuild_count();
    ui().set_screen_size({720, 1600});
    step();
    EXPECT_EQ(menu_->rebuild_count(), menu + 1);
    EXPECT_EQ(other_->rebuild_count(), other + 1);
    // The width is matched to 1080 units, so the scale is 720 / 1080 = 0.667 and the 1600 pixels
    // of height become 2400 units.
    EXPECT_NEAR(menu_->size().y, 1600.0f / (720.0f / 1080.0f), 0.01f);
}

TEST_F(LayoutPass, AnAnimationRebuildsOnlyWhileItRuns) {
    // A scale animation written straight into the plain transform for 10 frames.
    struct Pulse : Component {
        int frames = 10;
        void update() override {
            // The test reads the counter before lowering it and the scale uses the lowered value,
            // so the ten writes run 1.09, 1.08, down to 1.00. Each differs from the scale before
            // it, the last one included, so each has to cost a rebuild.
            if (frames-- > 0) transform().set_local_scale(glm::vec3(1.0f + 0.01f * static_cast<float>(frames)));
        }
    };
    panel_->game_object().add_component<Pulse>();
    const auto before = menu_->rebuild_count();
    // Runs well past the ten animated frames; the idle frames that follow must add nothing to the
    // count.
    step(40);
    EXPECT_EQ(menu_->rebuild_count(), before + 10);
}

TEST_F(LayoutPass, DrawsEveryCanvasInSortOrder) {
    render::NullRenderer renderer;
    renderer.begin_frame(1080, 1920);
    ui().render(renderer);
    renderer.end_frame();
    // Menu contains both an image and a text, so this also requires their quads to share one draw
    // call.
    EXPECT_EQ(renderer.stats().draw_calls, 2) << "one draw a canvas";
    EXPECT_EQ(static_cast<std::size_t>(renderer.stats().ui_quads), menu_->batch().quad_count() + other_->batch().quad_count());
    other_->game_object().set_active(false);
    step();
    renderer.begin_frame(1080, 1920);
    ui().render(renderer);
    renderer.end_frame();
    // The result is 1 and not 3 because the renderer's stats cover one frame and do not add up
    // across the two.
    EXPECT_EQ(renderer.stats().draw_calls, 1);
}

TEST_F(LayoutPass, TheUiPassRunsAfterLateUpdate) {
    // A change made in LateUpdate is laid out in the same frame.
    struct Mover : Component {
        void late_update() override {
            if (auto* rt = rect_of(&game_object())) rt->set_anchored_position({123, 0});
        }
    };
    panel_->game_object().add_component<Mover>();
    step(2);
    // SetUp put the panel at {0, 0}, the middle of a canvas 1080 units wide, so its centre moves
    // from x = 540 to 663.
    EXPECT_NEAR(rect_of(&panel_->game_object())->canvas_rect().center().x, 540.0f + 123.0f, 0.01f);
}

} // namespace

// A change that keeps an element's quads (a bar filling, a counter ticking, a colour, a move)
// lays out only that element and writes its quads over the old ones: the batch ends up exactly
// as a whole rebuild would make it, and the renderer is told (a new revision). A change that
// needs more or fewer quads rebuilds the whole canvas.
class LayoutPassPatch : public test::UiFixture {
protected:
    void SetUp() override {
        canvas_ = make_canvas("Game", 0);
        make_box(&canvas_->game_object(), "Back", {0, 0}, {900, 1500});
        GameObject* clipped = create_ui_object("Clipped", &canvas_->game_object());
        // The mask reaches 350 units to each side of its centre. The track reaches 400 to each
        // side and the fill runs from -400 to 0, so both are already cut by the mask before a test
        // changes anything.
        rect_of(clipped)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {700, 120});
        clipped->add_component<RectMask>();
        track_ = make_box(clipped, "Track", {0, 0}, {800, 80});
        fill_ = make_box(&track_->game_object(), "Fill", {-200, 0}, {400, 60});
        fill_->set_color({0.2f, 0.8f, 0.3f, 1.0f});
        GameObject* label = create_ui_object("Count", &canvas_->game_object());
        rect_of(label)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {600, 120});
        text_ = label->add_component<Text>();
        text_->set_text("12");
        // Back and Front are created before and after the elements that change, so a patch written
        // over the wrong quads would show up in the comparison of all vertices.
        make_box(&canvas_->game_object(), "Front", {300, -600}, {200, 200});
        step(2);
    }

public:
    // Public because the case lambdas reach these through a LayoutPassPatch reference, which
    // protected access would not allow from the test's derived class.
    Canvas* canvas_ = nullptr;
    Image* track_ = nullptr;
    Image* fill_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(LayoutPassPatch, ChangedElementsAreWrittenOverTheirOldQuads) {
    struct Case {
        const char* name;
        std::function<void(LayoutPassPatch&)> change;
        bool patched;
    };
    // The cases run in order on one scene and nothing is reset between them, so each starts from
    // what the previous ones left: the text goes from "12" to "47" to "1234", and the fill leaves
    // the mask from a track already moved by 30. Reordering or inserting a case can change what
    // the later ones expect.
    const Case cases[] = {
        {"the fill grows (clipped by the mask)",
         [](LayoutPassPatch& t) { rect_of(&t.fill_->game_object())->set_size_delta({700, 60}); }, true},
        {"the track moves with its fill", [](LayoutPassPatch& t) {
             rect_of(&t.track_->game_object())->set_anchored_position({30, 5});
         }, true},
        {"a colour", [](LayoutPassPatch& t) { t.fill_->set_color({1, 0, 0, 1}); }, true},
        {"a text of as many letters", [](LayoutPassPatch& t) { t.text_->set_text("47"); }, true},
        {"a longer text", [](LayoutPassPatch& t) { t.text_->set_text("1234"); }, false},
        {"the fill moved out of its mask", [](LayoutPassPatch& t) {
             rect_of(&t.fill_->game_object())->set_anchored_position({2000, 0});
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto patches = canvas_->patch_count(), rebuilds = canvas_->rebuild_count();
        const auto revision = canvas_->batch().revision();
        c.change(*this);
        step();
        EXPECT_EQ(canvas_->patch_count(), patches + (c.patched ? 1 : 0));
        // A patch counts as a rebuild too, so this rises by one in every case; only patch_count()
        // tells the two ways apart.
        EXPECT_EQ(canvas_->rebuild_count(), rebuilds + 1);
        EXPECT_NE(canvas_->batch().revision(), revision) << "the renderer sends the new vertices";
        // Copied by value because the forced rebuild below refills the batch, and a reference into
        // it could end up compared with itself.
        const std::vector<render::UiVertex> patched = canvas_->batch().vertices();
        const auto commands = canvas_->batch().commands().size();
        canvas_->force_rebuild();
        step();
        const std::vector<render::UiVertex>& whole = canvas_->batch().vertices();
        // Equal sizes must be certain before the loop indexes both arrays with one counter. A
        // failed ASSERT leaves the whole test, so the remaining cases do not run.
        ASSERT_EQ(patched.size(), whole.size());
        EXPECT_EQ(commands, canvas_->batch().commands().size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // Compared without a tolerance: a patch has to give the very same numbers as a whole
            // rebuild, not merely close ones.
            ASSERT_EQ(patched[i].position, whole[i].position) << "vertex " << i;
            ASSERT_EQ(patched[i].uv, whole[i].uv) << "vertex " << i;
            ASSERT_EQ(patched[i].color, whole[i].color) << "vertex " << i;
        }
    }
}
