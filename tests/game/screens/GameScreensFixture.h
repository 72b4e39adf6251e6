#pragma once
// A scene for the tests of the wash game's two screens: a running engine with the local ads
// service (and, when asked, the ad controller with its rewarded videos), a UI system without
// fonts or sprites (layout and pointers only), a fresh data folder with the data manager, a
// canvas with the screen manager, and the screens' templates registered with a dictionary of the
// test's own (a few keys with real texts, every other key shown as "[key]"). Screens are made the
// way the main game makes them, from their addresses.
//
// LevelFeed stands in for the level controller: it keeps its listeners in the order they were
// added and tells them of stages and progress.

#include "ads/AdsTestSupport.h"
#include "core/GameManager.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "game/level/ILevelListener.h"
#include "game/screens/GameScreenTemplates.h"
#include "persistence/DataManager.h"
#include "support/ScopedDataDir.h"
#include "gui/GUIController.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace screens_test {

namespace Level = Common::BaseLogic::Game::LevelSystem;

class LevelFeed {
public:
    void Change(Level::ILevelListener* listener, bool isAdd) {
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (isAdd && it == listeners.end()) listeners.push_back(listener);
        if (!isAdd && it != listeners.end()) listeners.erase(it);
    }
    void Stage(Level::LevelStageEnum stage) {
        for (auto* l : std::vector(listeners)) l->OnLevelStageChange(stage);
    }
    void Report(float progress, int complete) {
        for (auto* l : std::vector(listeners)) l->OnProgressChange(progress, complete);
    }
    std::vector<Level::ILevelListener*> listeners;

    // The registration action a screen's Init takes. It holds the feed weakly: a screen destroyed
    // with the engine, after the test's own members, unregisters from nothing.
    static std::function<void(Level::ILevelListener*, bool)> Action(const std::shared_ptr<LevelFeed>& feed) {
        return [weak = std::weak_ptr<LevelFeed>(feed)](Level::ILevelListener* l, bool isAdd) {
            if (auto f = weak.lock()) f->Change(l, isAdd);
        };
    }
};

// The name of a case of a parameterised test: its `what`, with every other sign than a letter or
// a digit made "_".
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    }
};

class GameScreensFixture : public test::AdsFixture {
protected:
    using GUIController = Common::BaseLogic::UI::GUIController;

    GameScreensFixture() {
        MakeUi();
        Common::BaseLogic::Game::RegisterGameScreenTemplates(eng(), [this](std::string_view key) { return Text(key); });
        Common::BaseLogic::Data::DataManager::Instance().Init("ScreensTest", true, std::nullopt, "EN");
        canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        auto* go = engine::GameObject::create("GUIController");
        go->transform().set_parent(&canvas->transform());
        gui = go->add_component<GUIController>();
        step(); // the managers start, the save is loaded
    }
    ~GameScreensFixture() override { Common::BaseLogic::Game::UnregisterGameScreenTemplates(eng()); }

    // The test's dictionary.
    std::string Text(std::string_view key) const {
        auto it = dictionary.find(std::string(key));
        return it != dictionary.end() ? it->second : "[" + std::string(key) + "]";
    }

    Common::BaseLogic::Data::DataManager& data() { return Common::BaseLogic::Data::DataManager::Instance(); }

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
        EXPECT_TRUE(done) << address << ": the screen was not made";
        return result;
    }

    // Taps the middle of a button, where it was laid out last.
    void TapMiddle(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const auto r = engine::ui::rect_of(&button->game_object())->screen_rect();
        Tap((r.min + r.max) * 0.5f);
    }
    // The back key goes down in one frame and up in the next.
    void PressBack() {
        Then([](engine::Input& in) { in.set_key(engine::Key::Back, true); });
        Then([](engine::Input& in) { in.set_key(engine::Key::Back, false); });
        RunScript();
    }

    std::map<std::string, std::string> dictionary = {
        {"level_text", "Level {0}"},
        {"title_win_level", "Level {0} complete!"},
        {"video_failed", "No video now"},
        {"video_skipped", "Watch it to the end"},
    };
    test_support::ScopedDataDir dir;
    engine::ui::Canvas* canvas = nullptr;
    GUIController* gui = nullptr;
};

} // namespace screens_test
