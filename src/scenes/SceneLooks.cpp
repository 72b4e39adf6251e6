/*
 * Builds the static splash and the loading screen from widgets made in code. BuildLoadingLook
 * creates its own canvas, puts BuildSplash's picture on it and adds a localized label; BuildSplash
 * can also be used alone under another root. Neither keeps any state.
 */
#include "scenes/SceneLooks.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephLocalizeMe.h"

namespace Common::BaseLogic::Scenes {

namespace {
using engine::ui::Palette;
using engine::ui::WidgetFactory;

// The size goes to both the widget and its placement, so the ring stays square; alpha only fades
// its white tint.
void Bubble(engine::GameObject* parent, glm::vec2 at, float size, float alpha) {
    auto* b = WidgetFactory::image(parent, "Bubble", "ring", {1, 1, 1, alpha}, {size, size});
    engine::ui::rect_of(&b->game_object())->place({0, 0}, {0.5f, 0.5f}, at, {size, size});
}
} // namespace

void BuildSplash(engine::GameObject* root) {
    auto* back = WidgetFactory::image(root, "Background", "", {1, 1, 1, 1}, {1080, 1920});
    engine::ui::rect_of(&back->game_object())->stretch();
    // The gradient runs between a light and a darker blue over a white base, so the tint leaves
    // its colours unchanged.
    back->set_gradient({0.30f, 0.68f, 1.0f, 1.0f}, {0.12f, 0.36f, 0.86f, 1.0f});
    // The backdrop is decoration and should not catch pointer input.
    back->set_raycast_target(false);

    const struct { glm::vec2 at; float size, alpha; } bubbles[] = {
        {{180, 1500}, 120, 0.35f}, {{900, 1650}, 180, 0.25f}, {{820, 420}, 140, 0.3f},
        {{240, 520}, 90, 0.4f},    {{560, 1760}, 70, 0.35f},  {{100, 760}, 60, 0.3f}, {{990, 700}, 80, 0.3f}};
    for (const auto& b : bubbles) {
        Bubble(root, b.at, b.size, b.alpha);
    }
    auto* drop = WidgetFactory::image(root, "Drop", "droplet", {1, 1, 1, 0.95f}, {220, 220});
    engine::ui::rect_of(&drop->game_object())->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 330}, {220, 220});

    auto* title = WidgetFactory::label(root, "CAR WASH", 150);
    title->set_bold(true);
    engine::ui::rect_of(&title->game_object())->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1000, 200});
    auto* tagline = WidgetFactory::label(root, "SPLASH & SHINE", 56, {1, 0.92f, 0.45f, 1});
    engine::ui::rect_of(&tagline->game_object())->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {1000, 90});

}

void BuildLoadingLook() {
    auto* canvas = WidgetFactory::canvas("LoadingCanvas", 0);
    auto* root = &canvas->game_object();
    BuildSplash(root);
    auto* loading = WidgetFactory::label(root, "", 54);
    engine::ui::rect_of(&loading->game_object())->place({0.5f, 0}, {0.5f, 0}, {0, 220}, {900, 90});
    // The component carries the text key "loading", whereas the splash's title and tagline are
    // fixed English strings.
    loading->game_object().add_component<ZephTools::ZephLocalizeMe>()->code = "loading";
}

} // namespace Common::BaseLogic::Scenes
