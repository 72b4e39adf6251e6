#pragma once
// A scene for the menu tests: a running engine with a UI system (no fonts, no sprites: layout
// and pointers only), a fresh data folder, the data and game managers, a canvas with the screen
// manager, and the menu templates registered with plain texts (each label shows its key).
// Screens are made the way the scenes make them, from their addresses.

#include "core/GameManager.h"
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "menu/MenuTemplates.h"
#include "persistence/DataManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "gui/GUIController.h"

#include <memory>
#include <string>

namespace menu_test {

inline constexpr const char* kPolicyUrl = "https://example.com/privacy";

class MenuFixture : public test::EngineFixture {
protected:
    using GUIController = Common::BaseLogic::UI::GUIController;
    using MenuTemplates = Common::BaseLogic::UI::MenuTemplates;

    explicit MenuFixture(std::string privacyPolicyURL = kPolicyUrl) {
        ui = std::make_unique<engine::ui::UiSystem>(
            eng(), engine::ui::UiSystem::Options{.assets_dir = {}, .shared_fonts = nullptr, .build_sprites = false,
                                                 .atlas_size = 256});
        MenuTemplates::Register(eng().assets(), [](std::string_view key) { return std::string(key); },
                                std::move(privacyPolicyURL));
        Common::BaseLogic::Data::DataManager::Instance().Init("MenuTest", true, std::nullopt, "EN");
        canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        auto* go = engine::GameObject::create("GUIController");
        go->transform().set_parent(&canvas->transform());
        gui = go->add_component<GUIController>();
        step(); // the managers start, the save is loaded
    }
    ~MenuFixture() override { MenuTemplates::Unregister(eng().assets()); }

    Common::BaseLogic::Data::DataManager& data() { return Common::BaseLogic::Data::DataManager::Instance(); }
    Common::BaseLogic::GameManager& game() { return Common::BaseLogic::GameManager::Instance(); }

    // The screen of class T made from `address` by the screen manager (hidden, as made).
    template <class T>
    T* Create(const std::string& address) {
        T* result = nullptr;
        bool done = false;
        engine::Scheduler::current().start(gui, [](GUIController* g, std::string a, T** out, bool* d) -> engine::Routine {
            *out = co_await g->CreateScreen<T>(a);
            *d = true;
        }(gui, address, &result, &done));
        step_until([&] { return done; }, 20);
        EXPECT_TRUE(done) << address << ": the screen was not made";
        return result;
    }

    // A finger goes down and up again at a screen point (pixels, origin bottom-left).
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
    // The middle of an element on screen, as of the last layout pass.
    static glm::vec2 CentreOf(engine::GameObject& go) {
        const auto r = engine::ui::rect_of(&go)->screen_rect();
        return (r.min + r.max) * 0.5f;
    }

    test_support::ScopedDataDir dir;
    std::unique_ptr<engine::ui::UiSystem> ui;
    engine::ui::Canvas* canvas = nullptr;
    GUIController* gui = nullptr;
};

} // namespace menu_test
