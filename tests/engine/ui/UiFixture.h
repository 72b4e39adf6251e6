#pragma once
// A running engine with a UI system for UI tests: fonts are loaded once for the whole run (from
// the build's assets folder), the stock sprites are left out (solid rectangles draw without
// them), and pointer input is queued for the next frame's input phase.

#include "support/EngineFixture.h"

#include "engine/object/GameObject.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

inline engine::render::FontLibrary& shared_fonts() {
    static engine::render::FontLibrary* fonts = [] {
        auto* f = new engine::render::FontLibrary();
        f->load_default_fonts(std::string(CARWASH_BINARY_DIR) + "/assets");
        return f;
    }();
    return *fonts;
}

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        engine::ui::UiSystem::Options o;
        o.shared_fonts = &shared_fonts();
        o.build_sprites = false;
        ui_ = std::make_unique<engine::ui::UiSystem>(eng(), o);
        ui_->set_screen_size({1080, 1920});
        ui_->hover_with_mouse = false;
        eng().add_hook(engine::FramePhase::Input, [this] {
            auto actions = std::move(pending_);
            pending_.clear();
            for (auto& a : actions) a(eng().input());
        });
    }
    ~UiFixture() override {
        ui_.reset();
    }

    engine::ui::UiSystem& ui() { return *ui_; }

    // [SECTION] building
    // A root canvas at 1080 x 1920 that matches the width (so one canvas unit is one pixel of the
    // default 1080 x 1920 screen).
    engine::ui::Canvas* make_canvas(const std::string& name = "Canvas", int sort_order = 0) {
        engine::GameObject* root = engine::ui::create_ui_object(name);
        auto* c = root->add_component<engine::ui::Canvas>();
        c->set_sort_order(sort_order);
        return c;
    }
    // A solid image at a fixed place: centre anchor, centre pivot, position from the parent's
    // centre.
    engine::ui::Image* make_box(engine::GameObject* parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        engine::GameObject* go = engine::ui::create_ui_object(name, parent);
        engine::ui::rect_of(go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return go->add_component<engine::ui::Image>();
    }

    // [SECTION] input, applied at the next frame's input phase (screen pixels, origin bottom-left)
    void queue(std::function<void(engine::Input&)> action) { pending_.push_back(std::move(action)); }
    void mouse_down(glm::vec2 p) {
        queue([p](engine::Input& in) {
            in.set_mouse_position(p);
            in.set_mouse_button(0, true);
        });
    }
    void mouse_move(glm::vec2 p) {
        queue([p](engine::Input& in) { in.set_mouse_position(p); });
    }
    void mouse_up(glm::vec2 p) {
        queue([p](engine::Input& in) {
            in.set_mouse_position(p);
            in.set_mouse_button(0, false);
        });
    }
    void finger_down(int id, glm::vec2 p) {
        queue([=](engine::Input& in) { in.touch_down(id, p); });
    }
    void finger_move(int id, glm::vec2 p) {
        queue([=](engine::Input& in) { in.touch_move(id, p); });
    }
    void finger_up(int id, glm::vec2 p) {
        queue([=](engine::Input& in) { in.touch_up(id, p); });
    }
    // A mouse press and release at the same point, over two frames (the release frame included).
    void tap(glm::vec2 p) {
        mouse_down(p);
        step();
        mouse_up(p);
        step();
    }

    std::unique_ptr<engine::ui::UiSystem> ui_;
    std::vector<std::function<void(engine::Input&)>> pending_;
};

} // namespace test
