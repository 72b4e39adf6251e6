// The game screen made from its template: the level label, the back button, the washing panels,
// the start hint and the registration with the level and the update dispatcher.

#include "core/UpdaterController.h"
#include "engine/render/Camera.h"
#include "game/vehicles/WashAim.h"
#include "game/screens/ScreenGame.h"
#include "game/screens/GameScreensFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using Common::BaseLogic::IUpdatable;
using Common::BaseLogic::Game::NumberedText;
using Common::BaseLogic::Game::ScreenGame;
using Common::BaseLogic::Game::VehiclePicture;
using Level = Common::BaseLogic::Game::LevelSystem::LevelStageEnum;

namespace {

class ScreenGameTest : public screens_test::GameScreensFixture {
protected:
    ScreenGame* MakeGame(int level = 7, int steps = 3) {
        auto* screen = Create<ScreenGame>(Common::BaseLogic::Game::kScreenGameAddress);
        if (!screen) return nullptr;
        // The back action counts in the fixture, so a test can tell one run from two. There is no
        // update action here, so a screen from this helper is not registered with any dispatcher.
        screen->Init({}, level, {}, {}, steps, [this] { ++backs; },
                     screens_test::LevelFeed::Action(feed), nullptr);
        gui->ShowScreen(screen, false);
        step(20); // past the appear effect
        return screen;
    }
    float HintAlpha(ScreenGame& s) { return s._messageStartCanvasGroup->alpha(); }
    float PanelAlpha(ScreenGame& s, std::size_t i) { return s._showCanvasGroups.at(i)->alpha(); }

    std::shared_ptr<screens_test::LevelFeed> feed = std::make_shared<screens_test::LevelFeed>();
    int backs = 0;
};

// [SECTION] texts

struct NumberedCase {
    const char* what;
    const char* dictionary; // the text the dictionary has for the key; nullptr: no such key
    int number;
    const char* shown;
};

// Only the exact characters {0} are replaced, each time they occur, and nothing else in the text
// is read as formatting. So {{0}} with 4 becomes {4}: the inner {0} is replaced and the outer
// braces stay.
TEST(NumberedText, ReplacesThePlaceholderLiterallyAndNeverLeavesTheLabelEmpty) {
    const NumberedCase cases[] = {
        {"English", "Level {0}", 7, "Level 7"},
        {"Chinese, the number inside", "第{0}关", 12, "第12关"},
        {"the placeholder twice", "{0}/{0}", 3, "3/3"},
        {"no placeholder", "Level", 7, "Level"},
        {"stray braces", "Level {1} {0} {", 5, "Level {1} 5 {"},
        {"a format specifier", "Level {0:N0}", 5, "Level {0:N0}"},
        {"doubled braces", "{{0}}", 4, "{4}"},
        {"missing key", nullptr, 9, "9"},
        {"empty text", "", 9, "9"},
    };
    for (const NumberedCase& c : cases) {
        // A missing key and an empty text both reach NumberedText as an empty string, which is why
        // both cases end with the bare number.
        const auto lookup = [&c](std::string_view) { return std::string(c.dictionary ? c.dictionary : ""); };
        // Translated text may hold stray braces or format specifiers, and none of them may make
        // the call throw. The inner check runs inside the outer one, so a wrong text is reported
        // too.
        EXPECT_NO_THROW(EXPECT_EQ(NumberedText(lookup, "level_text", c.number), c.shown) << c.what);
    }
}

TEST_F(ScreenGameTest, TheLevelLabelComesFromTheDictionaryWithTheNumber) {
    for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
             {"Level {0}", "Level 7"}, {"Уровень {0}!", "Уровень 7!"}, {"{ {0} }", "{ 7 }"}, {"", "7"}}) {
        // Has to be in place before Init, which is where the label gets its text.
        dictionary["level_text"] = text;
        auto* screen = Create<ScreenGame>(Common::BaseLogic::Game::kScreenGameAddress);
        ASSERT_NE(screen, nullptr);
        screen->Init({}, 7, {}, {}, 2, nullptr, nullptr, nullptr);
        EXPECT_EQ(screen->_levelText->text(), shown) << text;
        // Each text gets a screen of its own: the old one is removed and a frame stepped before
        // the next is created.
        gui->RemoveScreen<ScreenGame>();
        step();
    }
}

// [SECTION] buttons

TEST_F(ScreenGameTest, TheBackButtonAndTheBackKeyRunTheBackAction) {
    auto* screen = MakeGame();
    ASSERT_NE(screen, nullptr);
    // The back action is tried during washing, with the panels up, so the button has to be
    // reachable in the state the player meets it in.
    feed->Stage(Level::Wash);
    StepSeconds(0.5f);
    TapMiddle(screen->_backButton.get());
    EXPECT_EQ(backs, 1);
    PressBack();
    EXPECT_EQ(backs, 2);
}

TEST_F(ScreenGameTest, TheMiddleOfTheScreenLeavesTheFingerToTheBay) {
    auto* screen = MakeGame();
    ASSERT_NE(screen, nullptr);
    // The rays are cast during washing, when the panels are shown: that is when something of the
    // screen could catch the finger.
    feed->Stage(Level::Wash);
    StepSeconds(0.5f);
    // Where the player sprays: the middle, and the hose's corner.
    for (glm::vec2 at : {glm::vec2(540, 960), glm::vec2(540, 700), glm::vec2(900, 500)}) {
        EXPECT_EQ(ui_->raycast(at), nullptr) << at.x << "," << at.y;
    }
    auto* marker = screen->WashObjectPosition();
    ASSERT_NE(marker, nullptr);
    const auto r = engine::ui::rect_of(&marker->game_object())->screen_rect();
    // On a screen of 1080 by 1920 the marker has to lie wholly in the right sixth and, since y
    // grows upwards here, in the lowest quarter.
    EXPECT_GT(r.min.x, 900.0f) << "the hose works at the right";
    EXPECT_LT(r.max.y, 480.0f) << "and low";
    // Exactly where the wash camera sees the rig's hose grip on this 9 : 16 screen, so that the
    // hose the game slides in under the marker stands where the content is checked from.
    const Common::BaseLogic::Game::Content::WashRig rig;
    engine::render::Camera camera;
    camera.fov_y_degrees = Common::BaseLogic::Game::Content::WashAim::kViewFovY;
    camera.set_screen_size(1080, 1920);
    // Projects the grip with the wash camera's own field of view and screen size. The marker may
    // be off by two pixels, so a change to the rig, the view angle or the layout has to keep the
    // other two in step.
    const glm::vec3 grip = camera.world_to_screen(rig.hoseLocal);
    EXPECT_NEAR(r.center().x, grip.x, 2.0f);
    EXPECT_NEAR(r.center().y, grip.y, 2.0f);
}

TEST_F(ScreenGameTest, InitHandsTheJoystickToTheTouchPad) {
    auto* screen = Create<ScreenGame>(Common::BaseLogic::Game::kScreenGameAddress);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->_touchPad) << "the wash game's screen has no pad: the bay takes the finger";
    // A race's screen puts one over its lower half.
    auto* padObject = engine::ui::create_ui_object("TouchPad", &screen->game_object());
    engine::ui::rect_of(padObject)->place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {1080, 900});
    // Alpha 0 makes the image fully transparent, so the pad covers the lower part of the screen
    // without being seen.
    padObject->add_component<engine::ui::Image>()->set_color({1, 1, 1, 0});
    // The pad has to be in place before Init, since that is the call that hands it the joystick.
    screen->_touchPad = padObject->add_component<Common::BaseLogic::Game::TouchPad>();
    std::vector<std::string> heard;
    Common::BaseLogic::Game::Joystick joystick{[&](glm::vec2) { heard.push_back("down"); },
                                               [&](glm::vec2) { heard.push_back("drag"); },
                                               [&](glm::vec2) { heard.push_back("up"); }};
    screen->Init(joystick, 1, {}, {}, 2, nullptr, nullptr, nullptr);
    gui->ShowScreen(screen, false);
    step(20);
    // Both points lie within the pad's height of 900, so the whole gesture stays on it.
    const glm::vec2 from(540, 300), to(700, 320);
    Then([&](engine::Input& in) { in.touch_down(0, from); });
    Then([&](engine::Input& in) { in.touch_move(0, to); });
    Then([&](engine::Input& in) { in.touch_up(0, to); });
    RunScript();
    step();
    ASSERT_FALSE(heard.empty());
    // Only the order is fixed: down first, up last and a drag in between. How many drags are heard
    // is left open.
    EXPECT_EQ(heard.front(), "down");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "drag"), heard.end());
    EXPECT_EQ(heard.back(), "up");
    EXPECT_TRUE(screen->_touchPad->HasJoystick());
    screen->Init({}, 1, {}, {}, 2, nullptr, nullptr, nullptr);
    EXPECT_FALSE(screen->_touchPad->HasJoystick()) << "an empty joystick switches the pad off";
}

// [SECTION] the washing panels and the start hint

struct HintEvent {
    // Says which of the other two fields counts: stage for Stage, progress for Report. That is why
    // the Report events below can leave the stage as {}.
    enum Kind { Stage, Report } kind;
    Level stage = Level::None;
    float progress = 0.0f;
};

struct HintCase {
    const char* what;
    std::vector<HintEvent> events;
    bool hintShown;   // the hint at full opacity after the events (else gone)
    bool panelsShown; // the washing panels at full opacity
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.what; }

class ScreenGameHint : public ScreenGameTest, public ::testing::WithParamInterface<HintCase> {};

// The hint goes by change and not by value: the first report after washing starts is the one to
// compare with, and a later, higher one fades the hint out. The panels follow the stage instead,
// so the two are checked separately.
TEST_P(ScreenGameHint, FadesOutOnceSprayingFirstMakesProgress) {
    const HintCase& c = GetParam();
    auto* screen = MakeGame();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(PanelAlpha(*screen, 0), 0.0f) << "the panels start hidden";
    EXPECT_FLOAT_EQ(PanelAlpha(*screen, 1), 0.0f);
    for (const HintEvent& e : c.events) {
        if (e.kind == HintEvent::Stage) feed->Stage(e.stage);
        else feed->Report(e.progress, 0);
        // Longer than the fade, so each event's fade has ended before the next event comes and the
        // alphas can be compared exactly at the end.
        StepSeconds(screen->_timeShowCanvasGroups + 0.1f);
    }
    EXPECT_FLOAT_EQ(HintAlpha(*screen), c.hintShown ? 1.0f : 0.0f) << c.what;
    for (std::size_t i = 0; i < screen->_showCanvasGroups.size(); ++i) {
        EXPECT_FLOAT_EQ(PanelAlpha(*screen, i), c.panelsShown ? 1.0f : 0.0f) << c.what << " panel " << i;
    }
}

using E = HintEvent;
// The 0.34 pair shows why the first report cannot be compared with 0: a later step begins at what
// is already washed. In the case with reports before washing, 0.0 and 0.2 arrive too early, so the
// 0.2 during washing is the first to count and the hint stays. At the end stage the hint keeps its
// full alpha, since no progress came in, while the panels go to 0.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenGameHint,
    ::testing::Values(
        HintCase{"washing starts", {{E::Stage, Level::Wash}}, true, true},
        HintCase{"the first report only sets the start", {{E::Stage, Level::Wash}, {E::Report, {}, 0.0f}}, true, true},
        HintCase{"the same progress again", {{E::Stage, Level::Wash}, {E::Report, {}, 0.0f}, {E::Report, {}, 0.0f}}, true, true},
        HintCase{"progress", {{E::Stage, Level::Wash}, {E::Report, {}, 0.0f}, {E::Report, {}, 0.01f}}, false, true},
        HintCase{"the second step starts above 0",
                 {{E::Stage, Level::Wash}, {E::Report, {}, 0.34f}, {E::Report, {}, 0.34f}}, true, true},
        HintCase{"reports before washing count for nothing",
                 {{E::Report, {}, 0.0f}, {E::Report, {}, 0.2f}, {E::Stage, Level::Wash}, {E::Report, {}, 0.2f}}, true, true},
        HintCase{"gone for good after the first step",
                 {{E::Stage, Level::Wash}, {E::Report, {}, 0.0f}, {E::Report, {}, 0.2f}, {E::Stage, Level::WaitNextStep},
                  {E::Stage, Level::Wash}, {E::Report, {}, 0.5f}},
                 false, true},
        HintCase{"the end hides the panels", {{E::Stage, Level::Wash}, {E::Stage, Level::End}}, true, false}),
    screens_test::CaseName());

// [SECTION] registration

TEST_F(ScreenGameTest, InitRegistersTheScreenThenItsBarAndDestroyingItUnregistersThem) {
    auto* screen = Create<ScreenGame>(Common::BaseLogic::Game::kScreenGameAddress);
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<const void*, bool>> levelCalls, updateCalls;
    screen->Init({}, 1, {}, {}, 3, nullptr,
                 [&](screens_test::Level::ILevelListener* l, bool add) { levelCalls.emplace_back(l, add); },
                 [&](IUpdatable* u, bool add) { updateCalls.emplace_back(u, add); });
    // The records hold bare addresses, and a base class part can lie at another address than the
    // whole object. The casts give the same interface pointers the callbacks receive.
    const void* self = static_cast<screens_test::Level::ILevelListener*>(screen);
    const void* bar = static_cast<screens_test::Level::ILevelListener*>(&screen->_progressViewer);
    const void* updatable = static_cast<IUpdatable*>(screen);
    using Calls = std::vector<std::pair<const void*, bool>>;
    EXPECT_EQ(levelCalls, (Calls{{self, true}, {bar, true}}));
    // The bar is a level listener of its own but not an updatable one, so its ticks have to come
    // through the screen.
    EXPECT_EQ(updateCalls, (Calls{{updatable, true}}));
    // Cleared so that the second pair of checks sees only the calls made on destruction.
    levelCalls.clear();
    updateCalls.clear();
    gui->RemoveScreen<ScreenGame>();
    step();
    EXPECT_EQ(levelCalls, (Calls{{self, false}, {bar, false}}));
    EXPECT_EQ(updateCalls, (Calls{{updatable, false}}));
}

TEST_F(ScreenGameTest, TheBarGlidesOnlyWhileTheUpdateDispatcherTicksTheGame) {
    auto* go = engine::GameObject::create("Updater");
    auto* updater = go->add_component<Common::BaseLogic::UpdaterController>();
    updater->Init();
    engine::Ref<Common::BaseLogic::UpdaterController> held(updater);
    auto* screen = Create<ScreenGame>(Common::BaseLogic::Game::kScreenGameAddress);
    ASSERT_NE(screen, nullptr);
    screen->Init({}, 1, {}, {}, 2, nullptr,
                 screens_test::LevelFeed::Action(feed),
                 [held](IUpdatable* u, bool add) {
                     // The screen calls this again when it is destroyed, so the updater is checked
                     // before each use.
                     if (held) held->ChangeListenerUpdatable(u, add);
                 });
    gui->ShowScreen(screen, false);
    auto& game = Common::BaseLogic::GameManager::Instance();
    game.SetStateGame(Common::BaseLogic::StateGameEnum::Menu);
    // The report arrives in the menu and is kept as the target: the glide towards 0.5 begins
    // later, without a second report.
    feed->Report(0.5f, 1);
    step(30);
    EXPECT_FLOAT_EQ(screen->_progressViewer.CurrentProgress(), 0.0f) << "no glide in the menu";
    game.SetStateGame(Common::BaseLogic::StateGameEnum::Game);
    step(30);
    const float moving = screen->_progressViewer.CurrentProgress();
    // At one tick a frame, 30 ticks reach 0.5 * (1 - (14/15)^30), about 0.437. The bounds only ask
    // that the glide is well under way and not finished.
    EXPECT_GT(moving, 0.3f);
    EXPECT_LT(moving, 0.5f);
    game.SetStateGame(Common::BaseLogic::StateGameEnum::Pause);
    step(30);
    EXPECT_FLOAT_EQ(screen->_progressViewer.CurrentProgress(), moving) << "none while paused";
    game.SetStateGame(Common::BaseLogic::StateGameEnum::Game);
    step(200);
    // The pause must not lose the target: the glide goes on from where it stood and ends at the
    // same 0.5.
    EXPECT_NEAR(screen->_progressViewer.CurrentProgress(), 0.5f, 1e-3f);
    gui->RemoveScreen<ScreenGame>();
    step();
    EXPECT_EQ(updater->Count(), 0u) << "the destroyed screen left the dispatcher";
}

} // namespace
