// The tutorial screen made from its template, driven through its real buttons and the frame
// loop: how each kind of tip closes, the step after it, the wait before taps count, the pause,
// the bubble's anchors, and a tip that follows another.

#include "engine/object/Template.h"
#include "engine/services/assets/Addressables.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/tutorial/TutorFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace tutor_test;
using Tutorial::AnchorTipType;
using Tutorial::ArrowDirectionType;
using Tutorial::TipType;
using Tutorial::TutorTipData;

namespace {

constexpr float kPastTimeToShow = 0.6f; // the screen's _timeToShow is 0.5 s

TutorTipData Tip(TipType type, bool needActionOnClick = false, bool needPause = false) {
    TutorTipData data;
    data._message = type == TipType::Dialog ? "tip_dialog" : "tip_tap";
    data._tipType = type;
    data._anchorType = AnchorTipType::TopCenter;
    data._anchoredPosition = {0, -300};
    data._arrowDirection = ArrowDirectionType::Bottom;
    data._isNeedActionOnClick = needActionOnClick;
    data._isNeedFinger = true;
    data._fingerMove = {40, -40, 0};
    data._isNeedPause = needPause;
    return data;
}

float TimeScale() { return engine::Engine::current().time().time_scale(); }

// [SECTION] the tip matrix

enum class Mask { None, ScreenRect, WorldPoint };

struct MatrixCase {
    TipType type;
    bool needActionOnClick;
    Mask mask;
    bool pause;
};

void PrintTo(const MatrixCase& c, std::ostream* out) {
    *out << (c.type == TipType::Dialog ? "Dialog" : "OnlyText") << (c.needActionOnClick ? ", closed in the hole" : "")
         << ", mask " << static_cast<int>(c.mask) << (c.pause ? ", paused" : "");
}

std::string Name(const ::testing::TestParamInfo<MatrixCase>& info) {
    const MatrixCase& c = info.param;
    const char* masks[] = {"NoMask", "MaskOverAButton", "MaskOverAWorldPoint"};
    return std::string(c.type == TipType::Dialog ? "Dialog" : "OnlyText") + "_" +
           (c.needActionOnClick ? "ClosedInTheHole" : "ClosedAnyWay") + "_" + masks[static_cast<int>(c.mask)] + "_" +
           (c.pause ? "Paused" : "Running");
}

class TipMatrix : public TutorFixture, public ::testing::WithParamInterface<MatrixCase> {
protected:
    // Shows the case's tip with its next step; returns where the player taps to close it, and
    // in `wrong` the places that must leave it open.
    glm::vec2 ShowCase(const MatrixCase& c, std::vector<glm::vec2>& wrong) {
        TutorTipData data = Tip(c.type, c.needActionOnClick, c.pause);
        if (c.mask == Mask::ScreenRect) data._maskTargetRectTransform = &gameButton->game_object();
        auto next = [this] { ++nexts; };
        if (c.mask == Mask::WorldPoint) {
            screen->ShowTipThen(data, glm::vec3(kWorldPoint, 0.5f), next);
        } else {
            screen->ShowTipThen(data, next);
        }
        ShowScreen();
        const glm::vec2 hole = c.mask == Mask::ScreenRect ? GameButtonCentre() : kWorldPoint;
        if (c.mask != Mask::None && c.needActionOnClick) {
            wrong = {kElsewhere};
            if (c.type == TipType::Dialog) wrong.push_back(DialogButtonCentre());
            return hole;
        }
        if (c.type == TipType::Dialog) {
            wrong = {kElsewhere};
            if (c.mask != Mask::None) wrong.push_back(hole);
            return DialogButtonCentre();
        }
        return c.mask != Mask::None ? hole : kElsewhere;
    }
    int nexts = 0;
};

TEST_P(TipMatrix, ClosesTheWayItsFlagsSayAndRunsTheNextStepExactlyOnce) {
    const MatrixCase c = GetParam();
    std::vector<glm::vec2> wrong;
    const glm::vec2 close = ShowCase(c, wrong);
    EXPECT_EQ(TimeScale(), c.pause ? 0.0f : 1.0f);

    // Too early: the right place does nothing yet, and the game under the mask gets nothing.
    Tap(close);
    EXPECT_TRUE(screen->IsTipOpen());
    StepReal(kPastTimeToShow);
    for (glm::vec2 at : wrong) {
        Tap(at);
        EXPECT_TRUE(screen->IsTipOpen()) << "a tap at " << at.x << "," << at.y << " closed the tip";
    }
    EXPECT_EQ(nexts, 0);
    EXPECT_EQ(gameTaps, 0) << "a tap went through the mask";

    Tap(close);
    EXPECT_FALSE(screen->IsTipOpen());
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(TimeScale(), 1.0f);

    // While the tip still plays its hide, the game takes taps again.
    Tap(GameButtonCentre());
    EXPECT_EQ(gameTaps, 1);
    EXPECT_TRUE(tip().game_object().active_self()) << "the hide is not played";
    // Every way of closing once more, and the hide played out: the step never comes again.
    Tap(close);
    Tap(kElsewhere);
    Tap(kWorldPoint);
    StepReal(0.5f);
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(tip().game_object().active_self());
    EXPECT_EQ(engine::tween::tweens().active_count(), 0u) << "the hidden tip left effects running";
}

std::vector<MatrixCase> AllCases() {
    std::vector<MatrixCase> cases;
    for (TipType type : {TipType::OnlyText, TipType::Dialog}) {
        for (bool needAction : {false, true}) {
            for (Mask mask : {Mask::None, Mask::ScreenRect, Mask::WorldPoint}) {
                for (bool pause : {false, true}) cases.push_back({type, needAction, mask, pause});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tips, TipMatrix, ::testing::ValuesIn(AllCases()), Name);

// [SECTION] the step after a tip and the designed callbacks

class ScreenTutorTest : public TutorFixture {};

// The designed callbacks keep their rules; the next step runs on every path.
TEST_F(ScreenTutorTest, EachWayOfClosingRunsItsCallbacksAndTheNextStepOnce) {
    const struct {
        const char* what;
        TipType type;
        bool needAction;
        bool maskOverButton;
        int closeBy; // 0 the hole, 1 the dialog button, 2 the rest of the screen, 3 forced
        int clicks;  // onClickAction runs
    } cases[] = {
        {"the hole", TipType::OnlyText, true, true, 0, 1},
        {"the dialog button", TipType::Dialog, false, false, 1, 1},
        {"the rest of the screen", TipType::OnlyText, false, false, 2, 0},
        {"the hole of a tip that closes any way", TipType::OnlyText, false, true, 0, 0},
        {"forced", TipType::OnlyText, true, true, 3, 1},
    };
    for (const auto& c : cases) {
        int clicks = 0, endShows = 0, nexts = 0;
        TutorTipData data = Tip(c.type, c.needAction);
        if (c.maskOverButton) data._maskTargetRectTransform = &gameButton->game_object();
        screen->ShowTip(data, [&] { ++clicks; }, [&] { ++endShows; });
        screen->SetNextStepAction([&] { ++nexts; });
        ShowScreen();
        if (c.closeBy == 3) {
            screen->TryHideTip(screen->OnClickAction, true); // at once, before taps count
        } else {
            StepReal(kPastTimeToShow);
            Tap(c.closeBy == 0 ? GameButtonCentre() : c.closeBy == 1 ? DialogButtonCentre() : kElsewhere);
        }
        Tap(kElsewhere);
        screen->TryHideTip(nullptr, true);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(endShows, 1) << c.what;
        EXPECT_EQ(nexts, 1) << c.what;
        StepReal(0.5f);
    }
}

// As designed, the next step handed over as the click callback of a text tip that closes
// through the rest of the screen never runs; handed over as the next step, it does.
TEST_F(ScreenTutorTest, ATextTipClosedThroughTheRestOfTheScreenRunsTheNextStep) {
    int asClick = 0, asNext = 0;
    screen->ShowTip(Tip(TipType::OnlyText), [&] { ++asClick; }, nullptr);
    screen->SetNextStepAction([&] { ++asNext; });
    ShowScreen();
    StepReal(kPastTimeToShow);
    Tap(kElsewhere);
    EXPECT_EQ(asClick, 0);
    EXPECT_EQ(asNext, 1);
}

TEST_F(ScreenTutorTest, ATapBeforeTimeToShowIsIgnoredAndTheSameTapLaterCloses) {
    int nexts = 0;
    screen->ShowTipThen(Tip(TipType::Dialog, false, true), [&] { ++nexts; });
    ShowScreen();
    StepReal(0.3f);
    Tap(DialogButtonCentre()); // about 0.37 s after the tip came up
    EXPECT_FALSE(screen->IsCanHide());
    EXPECT_TRUE(screen->IsTipOpen());
    EXPECT_EQ(nexts, 0);
    StepReal(0.2f);
    EXPECT_TRUE(screen->IsCanHide()) << "the wait runs in real time, also while the tip holds the game";
    Tap(DialogButtonCentre());
    EXPECT_EQ(nexts, 1);
}

// [SECTION] the pause

TEST_F(ScreenTutorTest, APauseComesOnlyFromExactlyOneAndGoesOnlyFromZero) {
    const struct {
        float before;
        bool pause;
        float shown;
        float after;
    } cases[] = {
        {1.0f, true, 0.0f, 1.0f},  {0.5f, true, 0.5f, 0.5f}, {2.0f, true, 2.0f, 2.0f},
        {1.0f, false, 1.0f, 1.0f}, {0.5f, false, 0.5f, 0.5f},
        // Time already held by someone else: the tip closes under it and lets it go.
        {0.0f, true, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        engine::Engine::current().time().set_time_scale(c.before);
        int nexts = 0;
        screen->ShowTipThen(Tip(TipType::OnlyText, false, c.pause), [&] { ++nexts; });
        ShowScreen();
        EXPECT_EQ(TimeScale(), c.shown) << c.before << " pause " << c.pause;
        StepReal(kPastTimeToShow);
        Tap(kElsewhere);
        EXPECT_EQ(nexts, 1) << c.before << " pause " << c.pause;
        EXPECT_EQ(TimeScale(), c.after) << c.before << " pause " << c.pause;
        StepReal(0.5f);
    }
}

TEST_F(ScreenTutorTest, APausedTipPlaysItsAppearEffectInRealTime) {
    screen->ShowTipThen(Tip(TipType::OnlyText, false, true), [] {});
    ShowScreen();
    StepReal(0.3f);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(tip()._maskCanvasGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(tip()._tipRectTransform->transform().local_scale().x, 1.0f);
    EXPECT_FLOAT_EQ(tip()._pointersCanvasGroup->alpha(), 1.0f);
}

// [SECTION] what shows

TEST_F(ScreenTutorTest, AnEmptyMessageShowsNoBubbleButTheMaskArrowAndFinger) {
    TutorTipData data = Tip(TipType::OnlyText, true);
    data._message.clear();
    data._maskTargetRectTransform = &gameButton->game_object();
    screen->ShowTipThen(data, [] {});
    ShowScreen();
    StepReal(0.3f);
    EXPECT_FALSE(tip()._tipRectTransform->active_in_hierarchy());
    EXPECT_TRUE(tip()._maskCanvasGroup->game_object().active_in_hierarchy());
    EXPECT_FLOAT_EQ(tip()._maskCanvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(tip().Control().HasHole());
    engine::GameObject* arrow = tip()._tipArrowControl.ShownArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->active_in_hierarchy());
    EXPECT_EQ(arrow, tip()._tipArrowControl.arrows[2].arrowGO.get()); // Bottom
    EXPECT_TRUE(tip()._fingerImage->game_object().active_in_hierarchy());
}

TEST_F(ScreenTutorTest, TheBubbleHangsFromItsAnchorAndAnyOtherValueCentresIt) {
    const struct {
        int anchor;
        glm::vec2 point;
    } cases[] = {
        {1, {0.0f, 1.0f}},  {2, {0.5f, 1.0f}},  {3, {1.0f, 1.0f}},  {4, {0.0f, 0.5f}},  {5, {0.5f, 0.5f}},
        {6, {1.0f, 0.5f}},  {7, {0.0f, 0.0f}},  {8, {0.5f, 0.0f}},  {9, {1.0f, 0.0f}},  {0, {0.5f, 0.5f}},
        {10, {0.5f, 0.5f}}, {-1, {0.5f, 0.5f}}, {42, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        TutorTipData data = Tip(TipType::OnlyText);
        data._anchorType = static_cast<AnchorTipType>(c.anchor);
        data._anchoredPosition = {12, -34};
        screen->ShowTip(data, nullptr, nullptr);
        auto* bubble = engine::ui::rect_of(tip()._tipRectTransform.get());
        EXPECT_EQ(bubble->anchor_min(), c.point) << c.anchor;
        EXPECT_EQ(bubble->anchor_max(), c.point) << c.anchor;
        EXPECT_EQ(bubble->pivot(), c.point) << c.anchor;
        EXPECT_EQ(bubble->anchored_position(), glm::vec2(12, -34)) << c.anchor;
        screen->TryHideTip(nullptr, true);
    }
}

TEST_F(ScreenTutorTest, TheHoleCoversItsTargetWhereverTheTargetIs) {
    // The target inside a moved, scaled panel of a screen that is already hidden.
    auto* panel = engine::ui::create_ui_object("Panel", &canvas->game_object());
    engine::ui::rect_of(panel)->place({0.0f, 1.0f}, {0.0f, 1.0f}, {100, -300}, {600, 400});
    panel->transform().set_local_scale({0.5f, 0.5f, 1.0f});
    auto* target = engine::ui::create_ui_object("Target", panel);
    engine::ui::rect_of(target)->place({1.0f, 0.0f}, {0.5f, 0.5f}, {-100, 80}, {160, 120});
    panel->set_active(false);
    // In canvas units: the panel's top-left corner at (100, 1620), half size; the target's middle
    // 500 units right of and 80 up from its bottom-left corner, at half scale.
    const glm::vec2 centre = glm::vec2(100, 1620 - 200) + glm::vec2(500, 80) * 0.5f;

    TutorTipData data = Tip(TipType::OnlyText, true);
    data._maskTargetRectTransform = target;
    data._fingerMove = {30, -20, 0};
    screen->ShowTip(data, nullptr, nullptr);
    const auto hole = tip().Control().HoleRect();
    EXPECT_NEAR(hole.center().x, centre.x, 0.01f);
    EXPECT_NEAR(hole.center().y, centre.y, 0.01f);
    EXPECT_NEAR(hole.width(), 80.0f, 0.01f);
    EXPECT_NEAR(hole.height(), 60.0f, 0.01f);
    const glm::vec2 finger = engine::ui::rect_of(&tip()._fingerImage->game_object())->anchored_position();
    EXPECT_NEAR(finger.x, centre.x + 30, 0.01f);
    EXPECT_NEAR(finger.y, centre.y - 20, 0.01f);

    // On screen after the layout pass: the hole's rect is the target's (in pixels, half of the units).
    ShowScreen();
    const auto shown = engine::ui::rect_of(tip().Control().maskRectTransform.get())->screen_rect();
    EXPECT_NEAR(shown.center().x, centre.x * 0.5f, 0.01f);
    EXPECT_NEAR(shown.center().y, centre.y * 0.5f, 0.01f);
    EXPECT_NEAR(shown.width(), 40.0f, 0.01f);
}

// A screen under the tutorial that counts the back key.
struct BackCounter : Common::BaseLogic::UI::GUIScreen {
    int backs = 0;
    void BackButton() override { ++backs; }
};

TEST_F(ScreenTutorTest, TheBackKeyStopsAtAShownTipAndPassesOnBetweenTips) {
    engine::Templates::add("BackCounter", [](engine::GameObject& root) {
        root.add_component<BackCounter>()->guiLayer = Common::BaseLogic::UI::ScreenLayer::Main;
    });
    eng().assets().add_template("BackCounter");
    auto* below = Create<BackCounter>("BackCounter");
    ASSERT_NE(below, nullptr);
    gui->ShowScreen(below, false);
    auto back = [this] {
        int phase = 0;
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
            eng().input().set_key(engine::Key::Back, phase == 0);
            ++phase;
        });
        step(2);
        eng().remove_hook(hook);
    };
    ShowScreen(); // the tutorial screen over it, no tip yet
    back();
    EXPECT_EQ(below->backs, 1);
    screen->ShowTipThen(Tip(TipType::OnlyText), [] {});
    step();
    back();
    EXPECT_EQ(below->backs, 1) << "the back key went past a tip the player has to answer";
    EXPECT_TRUE(screen->IsTipOpen());
    screen->TryHideTip(nullptr, true);
    back();
    EXPECT_EQ(below->backs, 2);
    eng().assets().remove("BackCounter");
    engine::Templates::remove("BackCounter");
}

TEST_F(ScreenTutorTest, AScreenWithoutItsTipElementGoesOnAtOnce) {
    auto* bare = engine::GameObject::create("Bare")->add_component<Tutorial::ScreenTutor>();
    int nexts = 0, clicks = 0;
    bare->ShowTipThen(Tip(TipType::Dialog, false, true), [&] { ++nexts; });
    bare->ShowTip(Tip(TipType::OnlyText), [&] { ++clicks; }, nullptr);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(bare->IsTipOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
}

// [SECTION] one tip after another

TEST_F(ScreenTutorTest, ATipShownRightAfterAnotherIsVisible) {
    const char* whens[] = {"from the first tip's next step", "from the first tip's callback of a forced close",
                           "while the first tip hides", "over the first tip, open"};
    for (int when = 0; when < 4; ++when) {
        int secondNexts = 0;
        // The same kind as the first: the same bubble the first one's hide shrinks.
        auto second = [&] { screen->ShowTipThen(Tip(TipType::OnlyText, true, true), [&] { ++secondNexts; }); };
        if (when == 0) {
            screen->ShowTipThen(Tip(TipType::OnlyText, false, true), second);
        } else if (when == 1) {
            screen->ShowTip(Tip(TipType::OnlyText, false, true), nullptr, second);
        } else {
            screen->ShowTipThen(Tip(TipType::OnlyText, false, true), [] {});
        }
        ShowScreen();
        StepReal(kPastTimeToShow);
        if (when == 1) {
            screen->TryHideTip(nullptr, true);
        } else if (when == 3) {
            second();
        } else {
            Tap(kElsewhere);
        }
        if (when == 2) {
            step(3); // the first tip's hide is half way
            second();
        }
        StepReal(0.5f);
        EXPECT_TRUE(screen->IsTipOpen()) << whens[when];
        EXPECT_FALSE(tip().IsHide()) << whens[when];
        EXPECT_TRUE(tip().game_object().active_in_hierarchy()) << whens[when];
        EXPECT_FLOAT_EQ(tip()._maskCanvasGroup->alpha(), 1.0f) << whens[when];
        EXPECT_FLOAT_EQ(tip()._tipRectTransform->transform().local_scale().x, 1.0f) << whens[when];
        EXPECT_TRUE(tip()._tipRectTransform->active_in_hierarchy()) << whens[when];
        EXPECT_TRUE(tip().BlocksTouches()) << whens[when];
        EXPECT_EQ(TimeScale(), 0.0f) << whens[when];
        // It stays up until it is closed, and closes in its turn, once (it has no mask target:
        // any tap does).
        StepReal(1.0f);
        EXPECT_TRUE(tip().game_object().active_in_hierarchy()) << whens[when];
        Tap(kElsewhere);
        Tap(kElsewhere);
        EXPECT_EQ(secondNexts, 1) << whens[when];
        EXPECT_EQ(TimeScale(), 1.0f) << whens[when];
        StepReal(0.5f);
        EXPECT_FALSE(tip().game_object().active_self()) << whens[when];
    }
}

// A tip wires only its own ways of closing: what the tip before it wired does nothing.
TEST_F(ScreenTutorTest, ADialogAfterATextTipDoesNotCloseThroughTheRestOfTheScreen) {
    screen->ShowTipThen(Tip(TipType::OnlyText), [] {});
    ShowScreen();
    StepReal(kPastTimeToShow);
    Tap(kElsewhere);
    int nexts = 0;
    screen->ShowTipThen(Tip(TipType::Dialog), [&] { ++nexts; });
    ShowScreen();
    StepReal(kPastTimeToShow);
    Tap(kElsewhere);
    EXPECT_TRUE(screen->IsTipOpen());
    Tap(DialogButtonCentre());
    EXPECT_EQ(nexts, 1);
}

TEST_F(ScreenTutorTest, HidingTheScreenEndsItsTipAndLetsTheGameGo) {
    int nexts = 0;
    screen->ShowTipThen(Tip(TipType::OnlyText, false, true), [&] { ++nexts; });
    ShowScreen();
    EXPECT_EQ(TimeScale(), 0.0f);
    gui->HideAll();
    step();
    EXPECT_FALSE(screen->IsTipOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(nexts, 0);
    Tap(GameButtonCentre());
    EXPECT_EQ(gameTaps, 1);
}

} // namespace
