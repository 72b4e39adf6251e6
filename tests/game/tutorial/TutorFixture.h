#pragma once
// A scene for the tutorial tests: a running engine with a UI system (no fonts, no sprites:
// layout and pointers only) on a 540 x 960 window (half the canvas's reference, so screen pixels
// and canvas units differ), a game canvas with one button under the tutorial (the element a tip
// highlights, which counts the taps that reach it), a canvas with the screen manager, and the
// tutorial screen made from its address with a dictionary of the test's own.
//
// Places on screen, in pixels from the bottom-left corner:
//   GameButtonCentre()   the game's button (canvas units 390..690 x 420..580)
//   kWorldPoint          where a tip at a world object's screen point is shown
//   kElsewhere           the rest of the screen: clear of the button, the dialog and that point

#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorTemplates.h"
#include "gui/GUIController.h"
#include "support/EngineFixture.h"

#include <map>
#include <memory>
#include <string>

namespace tutor_test {

namespace Tutorial = Common::BaseLogic::Game::Tutorial;

inline constexpr glm::vec2 kWorldPoint{135.0f, 700.0f};
inline constexpr glm::vec2 kElsewhere{470.0f, 120.0f};

class TutorFixture : public test::EngineFixture {
protected:
    using GUIController = Common::BaseLogic::UI::GUIController;

    TutorFixture() {
        ui = std::make_unique<engine::ui::UiSystem>(
            eng(), engine::ui::UiSystem::Options{.assets_dir = {}, .shared_fonts = nullptr, .build_sprites = false,
                                                 .atlas_size = 256});
        ui->set_screen_size({540.0f, 960.0f});
        Tutorial::RegisterTutorTemplates(eng(), [this](std::string_view key) { return Text(key); });

        auto* gameCanvas = engine::ui::WidgetFactory::canvas("GameCanvas", -1);
        auto* image = engine::ui::WidgetFactory::image(&gameCanvas->game_object(), "GameButton", "", {1, 1, 1, 1}, {300, 160});
        engine::ui::rect_of(&image->game_object())->place({0.5f, 0.0f}, {0.5f, 0.5f}, {0, 500}, {300, 160});
        gameButton = image->game_object().add_component<engine::ui::Button>();
        gameButton->on_click.add([this] { ++gameTaps; });

        canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        auto* go = engine::GameObject::create("GUIController");
        go->transform().set_parent(&canvas->transform());
        gui = go->add_component<GUIController>();
        step();
        screen = Create<Tutorial::ScreenTutor>(Tutorial::kScreenTutorAddress);
        if (screen) screen->Init();
        step();
    }
    ~TutorFixture() override { Tutorial::UnregisterTutorTemplates(eng()); }

    std::string Text(std::string_view key) const {
        auto it = dictionary.find(std::string(key));
        return it != dictionary.end() ? it->second : "[" + std::string(key) + "]";
    }

    // The screen of class T made from `address` by the screen manager (hidden, as made).
    template <class T>
    T* Create(std::string_view address) {
        T* result = nullptr;
        bool done = false;
        engine::Scheduler::current().start(gui, [](GUIController* g, std::string a, T** out, bool* d) -> engine::Routine {
            *out = co_await g->CreateScreen<T>(a);
            *d = true;
        }(gui, std::string(address), &result, &done));
        step_until([&] { return done; }, 20);
        EXPECT_NE(result, nullptr) << address << " was not made from its address";
        return result;
    }

    Tutorial::TutorTip& tip() { return *screen->_currentTip.get(); }

    // Steps whole frames of real time (the frame loop's dt is real time; game time follows the
    // time scale).
    void StepReal(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A finger goes down in one frame and up in the next, at a screen point.
    void Tap(glm::vec2 point) {
        int phase = 0;
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
            if (phase == 0) eng().input().touch_down(0, point);
            if (phase == 1) eng().input().touch_up(0, point);
            ++phase;
        });
        step(3);
        eng().remove_hook(hook);
    }
    static glm::vec2 CentreOf(engine::GameObject& go) {
        const auto r = engine::ui::rect_of(&go)->screen_rect();
        return (r.min + r.max) * 0.5f;
    }
    glm::vec2 GameButtonCentre() { return CentreOf(gameButton->game_object()); }
    glm::vec2 DialogButtonCentre() { return CentreOf(tip()._dialogButton->game_object()); }

    // The tip is up and takes taps (its appear effects have played).
    void ShowScreen() {
        gui->ShowScreen(screen, false);
        step(2);
    }

    std::map<std::string, std::string> dictionary = {
        {"tip_tap", "Tap here!"},
        {"tip_dialog", "Well done!"},
    };
    std::unique_ptr<engine::ui::UiSystem> ui;
    engine::ui::Canvas* canvas = nullptr;
    GUIController* gui = nullptr;
    engine::ui::Button* gameButton = nullptr;
    int gameTaps = 0;
    Tutorial::ScreenTutor* screen = nullptr;
};

} // namespace tutor_test
