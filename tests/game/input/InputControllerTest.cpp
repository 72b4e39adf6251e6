/*
 * Drives an InputController through scripted pointer frames and checks what it reports: water on
 * and off, aim rotations, spray ticks and idle ticks. Frame writes the pointer during the engine's
 * input phase and ticks the controller once afterwards; Press, DragTo and Release are built on it.
 * The callbacks only fill the fixture's lists and counters, which the tests then compare. The
 * first fixture replaces the interface check with a flag, while the derived one builds a real
 * canvas and button for it.
 */
#include "game/input/InputController.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderMath.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using Common::BaseLogic::Game::InputController;

namespace {

// The input controller ticked by hand after every engine frame, with its callbacks recorded.
class InputTest : public test::EngineFixture {
protected:
    // The callbacks are wired before the controller is unblocked, and the event list is emptied
    // last, so a test counts only the water switches it causes itself.
    InputTest() {
        input = engine::GameObject::create("Input")->add_component<InputController>();
        input->Init();
        input->InitActions([this](bool on) { events.push_back(on ? "on" : "off"); },
                           [this](const glm::quat& q) { rotations.push_back(q); }, [this] { ++pressed; },
                           [this] { ++idle; });
        input->IsPointerOverInterfaceFunc = [this] { return overUi; };
        input->Blocked(false);
        events.clear();
    }
    // One frame: `feed` writes the pointer, then the controller ticks.
    void Frame(const std::function<void(engine::Input&)>& feed = {}) {
        // The hook holds `feed` by reference, so it has to be removed before Frame returns; left
        // in place, the next step would call a function that no longer exists.
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
            if (feed) feed(eng().input());
        });
        step();
        eng().remove_hook(hook);
        input->OnUpdate();
    }
    void Press(glm::vec2 at) {
        Frame([at](engine::Input& in) {
            in.set_mouse_position(at);
            in.set_mouse_button(0, true);
        });
    }
    // Leaves the button as it is, so this is a drag only between Press and Release.
    void DragTo(glm::vec2 at) {
        Frame([at](engine::Input& in) { in.set_mouse_position(at); });
    }
    void Release() {
        Frame([](engine::Input& in) { in.set_mouse_button(0, false); });
    }

    InputController* input = nullptr;
    std::vector<std::string> events;
    std::vector<glm::quat> rotations;
    int pressed = 0;
    int idle = 0;
    bool overUi = false;
};

// The second DragTo repeats the position of the first: a finger that rests still sprays, so two
// held frames give two spray ticks and two rotations.
TEST_F(InputTest, APressSwitchesTheWaterOnEveryHeldFrameSpraysAndTheReleaseSwitchesItOff) {
    Press({500, 800});
    EXPECT_EQ(events, std::vector<std::string>{"on"});
    EXPECT_EQ(pressed, 0) << "no aim update on the frame of the press";
    EXPECT_TRUE(rotations.empty());
    DragTo({510, 800});
    DragTo({510, 800});
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(rotations.size(), 2u);
    EXPECT_EQ(idle, 0) << "no idle turn while spraying";
    Release();
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    Frame();
    Frame();
    EXPECT_EQ(idle, 3) << "the release frame and every frame after it turn the turntable idly";
}

TEST_F(InputTest, TheInterfaceKeepsTheWaterOffAndASlideOntoItStopsTheWaterUntilANewPress) {
    overUi = true;
    Press({100, 100});
    DragTo({120, 100});
    Release();
    EXPECT_TRUE(events.empty()) << "a press on a button never starts the water";
    Frame();
    EXPECT_EQ(idle, 0) << "no idle turn before the first spray";

    overUi = false;
    Press({500, 800});
    DragTo({505, 800});
    overUi = true;
    DragTo({100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    overUi = false;
    // The count is taken after the slide has stopped the water, so the comparison below covers
    // just the two frames back off the interface.
    const int sprayed = pressed;
    DragTo({500, 800});
    DragTo({520, 800});
    EXPECT_EQ(events.size(), 2u) << "back off the interface, the held finger does not restart the water";
    EXPECT_EQ(pressed, sprayed);
    Release();
    EXPECT_EQ(events.size(), 2u) << "nothing to switch off";
}

struct AimCase {
    const char* name;
    glm::vec2 drag;  // pixels, from the press
    // The base aim is pitch 15 and yaw 180, so a case that drags along one axis expects the other
    // to stay there.
    float pitch, yaw;  // targets after the drag
};

TEST_F(InputTest, DraggingMovesTheAimTargetsWithinTheirLimits) {
    // The cases work out at 0.1 degree per pixel, with a positive y lowering the pitch. 150 px
    // left gives 180 - 15 = 165; 400 px along negative y would give 15 + 40 = 55 and is held at
    // 30.
    const AimCase cases[] = {
        {"right 100 px from yaw 180 reaches the limit 190", {100, 0}, 15, 190},
        {"up 100 px from pitch 15 reaches the limit 10", {0, 100}, 10, 180},
        {"down 50 px raises the pitch", {0, -50}, 20, 180},
        {"far down stops at 30", {0, -400}, 30, 180},
        {"left 150 px lowers the yaw", {-150, 0}, 15, 165},
        {"far left stops at 160", {-900, 0}, 15, 160},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the targets of one case would carry over into the next. The block has
        // to be lifted again because presses are ignored while it lasts.
        input->Blocked(true);  // back to the base aim
        input->Blocked(false);
        Press({500, 800});
        DragTo(glm::vec2(500, 800) + c.drag);
        EXPECT_FLOAT_EQ(input->Pitch(), c.pitch);
        EXPECT_FLOAT_EQ(input->Yaw(), c.yaw);
        Release();
    }
}

// The factor equals 1 - e^(-10/60), about 0.1535. With a gap of 10 degrees the yaw goes from 180
// to about 181.54 after one frame and to about 182.84 after two, since the remaining gap shrinks
// by the same ratio each time.
TEST_F(InputTest, DampingClosesAFixedShareOfTheGapEachFrame) {
    EXPECT_NEAR(InputController::DampenFactor(10.0f, 1.0f / 60.0f), 0.1535f, 5e-5f);
    EXPECT_FLOAT_EQ(InputController::DampenFactor(-1.0f, 1.0f / 60.0f), 1.0f) << "negative: no damping";

    Press({500, 800});
    DragTo({600, 800});  // target yaw 190 from 180
    const float f = InputController::DampenFactor(10.0f, 1.0f / 60.0f);
    EXPECT_NEAR(input->CurrentYaw(), 180.0f + 10.0f * f, 1e-4f);
    DragTo({600, 800});
    EXPECT_NEAR(input->CurrentYaw(), 190.0f - 10.0f * (1 - f) * (1 - f), 1e-4f);
    const glm::quat expected = engine::render::euler_degrees(input->CurrentPitch(), input->CurrentYaw(), 0.0f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(rotations.back(), expected)), 1.0f, 1e-6f);
    Release();
    const float held = input->CurrentYaw();
    Frame();
    EXPECT_FLOAT_EQ(input->CurrentYaw(), held) << "the aim stays where it was when the finger lifts";
}

// The block arrives in mid-drag. The water goes off and the aim jumps back inside the Blocked call
// itself, with no frame between and no damping. The input that follows covers both the finger
// still held and a fresh press.
TEST_F(InputTest, WhileBlockedNothingActsAndABlockSwitchesTheWaterOffAndResetsTheAim) {
    Press({500, 800});
    DragTo({600, 700});
    input->Blocked(true);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    EXPECT_FLOAT_EQ(input->Pitch(), 15.0f);
    EXPECT_FLOAT_EQ(input->CurrentYaw(), 180.0f);
    const int sprayed = pressed;
    const std::size_t turned = rotations.size();
    DragTo({700, 700});
    Release();
    Press({500, 800});
    Release();
    Frame();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(pressed, sprayed);
    EXPECT_EQ(rotations.size(), turned);
    EXPECT_EQ(idle, 0);

    input->Blocked(false);
    Frame();
    EXPECT_EQ(idle, 0) << "idle turning waits for the next spray after a block";
}

// The real interface test: a button on a canvas, pressed by the mouse and by a finger.
class InputOverUiTest : public InputTest {
protected:
    InputOverUiTest() {
        // With no function set, the controller falls back on its own check against the UI system
        // built below.
        input->IsPointerOverInterfaceFunc = nullptr;
        ui = std::make_unique<engine::ui::UiSystem>(
            eng(), engine::ui::UiSystem::Options{.assets_dir = {}, .shared_fonts = nullptr, .build_sprites = false,
                                                 .atlas_size = 256});
        ui->set_screen_size({1080, 1920});
        auto* canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        auto parts = engine::ui::WidgetFactory::button(&canvas->game_object(), "Menu", {1, 1, 1, 1}, {300, 200});
        (void)parts;
        step(2);  // laid out and on screen
        // A miss leaves a negative position, which the first test asserts against before it
        // presses there.
        button = ui->raycast({540, 960}) ? glm::vec2(540, 960) : glm::vec2(-1);
    }
    std::unique_ptr<engine::ui::UiSystem> ui;
    glm::vec2 button{0.0f};
};

TEST_F(InputOverUiTest, APressOnAButtonNeverStartsTheWaterByMouseOrFinger) {
    ASSERT_GE(button.x, 0.0f) << "the button stands in the middle of the screen";
    Press(button);
    Release();
    EXPECT_TRUE(events.empty()) << "mouse";
    Frame([&](engine::Input& in) { in.touch_down(0, button); });
    Frame([&](engine::Input& in) { in.touch_up(0, button); });
    EXPECT_TRUE(events.empty()) << "finger";
    Press({540, 300});
    EXPECT_EQ(events, std::vector<std::string>{"on"}) << "beside the button the water starts";
    DragTo(button);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"})) << "sliding onto the button stops it";
    Release();
}

// The finger never moves onto the interface here; the popup's canvas, with order 5 against 0,
// comes up over it.
TEST_F(InputOverUiTest, APopupOpeningUnderTheSprayingFingerSwitchesTheWaterOffByTheRelease) {
    Press({540, 300});
    DragTo({545, 300});
    ASSERT_EQ(events, std::vector<std::string>{"on"});
    auto* popup = engine::ui::WidgetFactory::canvas("Popup", 5);
    (void)engine::ui::WidgetFactory::dim(&popup->game_object());
    // A plain step does not tick the controller, so the release frame is the first tick at which
    // it can notice the popup.
    step();  // the popup is laid out and on screen
    Release();
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    Press({540, 300});
    EXPECT_EQ(events.size(), 2u) << "a press on the popup does not start the water";
}

} // namespace
