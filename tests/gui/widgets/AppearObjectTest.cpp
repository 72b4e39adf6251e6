/*
 * Exercises a panel that slides between a shown and a hidden position, fades through an optional
 * CanvasGroup, switches input and reports when a slide has ended. Make builds the panel with a
 * slide of 0.5 s and collects the reports in completions, true for shown and false for hidden. The
 * tests then step frames by hand, 30 of them to the half second, and look at position, alpha,
 * input and reports at chosen moments.
 */
#include "gui/widgets/AppearObject.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetFactory.h"
#include "support/EngineFixture.h"

#include <vector>

using namespace Common::BaseLogic::UI;
using engine::GameObject;

namespace {

class AppearObjectTest : public test::EngineFixture {
protected:
    AppearObjectTest() { canvas = engine::ui::WidgetFactory::canvas("Canvas", 0); }

    // Sets both positions before Init. Without a group the group field stays null, which the tests
    // of that case must respect.
    AppearObject* Make(bool withGroup) {
        GameObject* go = engine::ui::WidgetFactory::group(&canvas->game_object(), "panel");
        if (withGroup) group = go->add_component<engine::ui::CanvasGroup>();
        auto* appear = go->add_component<AppearObject>();
        appear->_showLocalPosition = {0.0f, 0.0f};
        appear->_hideLocalPosition = {0.0f, -600.0f};
        appear->Init(0.5f, [this](bool shown) { completions.push_back(shown); });
        return appear;
    }
    static glm::vec2 Position(AppearObject* a) { return engine::ui::rect_of(&a->game_object())->anchored_position(); }
    // Input counts as on when both flags are set. It dereferences group, so call it after
    // Make(true).
    [[nodiscard]] bool Input() const { return group->interactable() && group->blocks_raycasts(); }

    engine::ui::Canvas* canvas = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    std::vector<bool> completions;
};

TEST_F(AppearObjectTest, AppearSlidesAndFadesOnRealTimeWhileTheGameIsStopped) {
    auto* a = Make(true);
    // A forced hide jumps to the end state: no slide is waited for and no completion is reported.
    a->HideForce(true);
    step(2);
    EXPECT_FLOAT_EQ(Position(a).y, -600.0f);
    EXPECT_FLOAT_EQ(a->Alpha(), 0.0f);
    EXPECT_FALSE(Input());
    EXPECT_TRUE(completions.empty()) << "a forced hide tells nobody";

    // With the time scale at zero, game time stands still, so movement from here on must come from
    // real time.
    eng().time().set_time_scale(0.0f);
    a->Appear();
    step(15); // 0.25 s: half the slide, 0.25 / 0.4 of the fade
    // Half of the way from -600 to 0 is -300. A frame covers about 20 units of the slide (600 over
    // 30 frames) and 0.042 of the fade (1 over 24 frames), so the tolerances are about one frame
    // wide.
    EXPECT_NEAR(Position(a).y, -300.0f, 15.0f);
    EXPECT_NEAR(a->Alpha(), 0.625f, 0.05f);
    step(10); // 0.417 s: the fade is over
    EXPECT_FLOAT_EQ(a->Alpha(), 1.0f);
    // Input is on once the fade is over, although the slide has about 0.08 s left and the
    // completion is still to come.
    EXPECT_TRUE(Input());
    EXPECT_TRUE(completions.empty());
    step(6); // past 0.5 s
    EXPECT_FLOAT_EQ(Position(a).y, 0.0f);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(AppearObjectTest, HideStopsInputAtOnceAndTellsWhenItEnds) {
    auto* a = Make(true);
    a->Hide(true);
    EXPECT_FALSE(Input());
    // 20 frames are 0.333 s, still inside the slide; the 12 that follow bring it to 0.533 s, past
    // the end.
    step(20);
    EXPECT_TRUE(completions.empty());
    step(12);
    EXPECT_FLOAT_EQ(Position(a).y, -600.0f);
    EXPECT_FLOAT_EQ(a->Alpha(), 0.0f);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

TEST_F(AppearObjectTest, InputComesBackAfterASlideInWithoutAFade) {
    auto* a = Make(true);
    a->HideForce(false);
    step(2);
    EXPECT_FALSE(Input());
    EXPECT_FLOAT_EQ(a->Alpha(), 1.0f) << "no fade asked for";
    // With no fade to wait for, the end of the slide has to give input back: it is still off after
    // 20 frames and on after 32.
    a->Appear(false, false);
    step(20);
    EXPECT_FALSE(Input()) << "still sliding in";
    step(12);
    EXPECT_TRUE(Input());
}

TEST_F(AppearObjectTest, AHideDuringASlideInKeepsInputOff) {
    auto* a = Make(true);
    a->HideForce(true);
    step(2);
    a->Appear();
    step(5);
    // The hide starts 5 frames, about 0.083 s, into the slide in. The end of the earlier slide or
    // fade must not turn input on again, yet both reports still arrive, the one for shown first.
    a->Hide(false);
    step(40); // both slides and the fade are over
    EXPECT_FALSE(Input());
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST_F(AppearObjectTest, WorksWithoutACanvasGroup) {
    auto* a = Make(false);
    a->HideForce(true);
    step(2);
    EXPECT_FLOAT_EQ(Position(a).y, -600.0f);
    a->Appear();
    step(32);
    EXPECT_FLOAT_EQ(Position(a).y, 0.0f);
    EXPECT_FLOAT_EQ(a->Alpha(), 1.0f);
    a->Hide(true);
    step(32);
    EXPECT_FLOAT_EQ(Position(a).y, -600.0f);
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST_F(AppearObjectTest, TheCanvasGroupIsTakenFromTheObjectAtTheFirstAppearance) {
    auto* a = Make(false);
    // The group is added after Make has already called Init, so the panel can find it only by
    // looking again later. Its alpha starts at 0 to make the fade visible.
    auto* late = a->game_object().add_component<engine::ui::CanvasGroup>();
    late->set_alpha(0.0f);
    a->Appear();
    step(30);
    EXPECT_FLOAT_EQ(late->alpha(), 1.0f);
}

TEST_F(AppearObjectTest, AppearCanBringTheElementOverItsSiblings) {
    auto* a = Make(true);
    // The second child is created later and so sits after the panel. Without it the panel would be
    // last from the start and the check would prove nothing.
    engine::ui::WidgetFactory::group(&canvas->game_object(), "other");
    const int last = static_cast<int>(a->transform().parent()->child_count()) - 1;
    // The second argument asks for the move to the front: false leaves the order alone, true makes
    // the panel the last sibling.
    a->Appear(true, false);
    EXPECT_NE(a->transform().sibling_index(), last);
    a->Appear(true, true);
    EXPECT_EQ(a->transform().sibling_index(), last);
}

} // namespace
