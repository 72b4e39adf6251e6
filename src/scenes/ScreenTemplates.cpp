#include "scenes/ScreenTemplates.h"

#include "engine/runtime/Engine.h"
#include "engine/object/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephLocalizeMe.h"
#include "scenes/SceneLooks.h"
#include "gui/loading/ScreenFakeLoading.h"

namespace Common::BaseLogic::Scenes {

namespace {
using engine::ui::Palette;
using engine::ui::WidgetFactory;

// The fake loading screen: the splash with a bar that fills, over everything else.
void BuildScreenFakeLoading(engine::GameObject& root) {
    auto* screen = root.add_component<UI::ScreenFakeLoading>();
    screen->guiLayer = UI::ScreenLayer::Message;
    screen->appearEffect = UI::GUIScreen::EffectType::None;
    screen->fadeEffect = UI::GUIScreen::EffectType::Alpha;
    screen->canvasGroup = root.add_component<engine::ui::CanvasGroup>();
    // The bar covers the scene being made under it: it takes every touch, so nothing under it
    // (the menu is made and shown before the bar goes) can be tapped through it.
    auto* blocker = WidgetFactory::image(&root, "TouchBlocker", "", {1, 1, 1, 0}, {1080, 1920});
    engine::ui::rect_of(&blocker->game_object())->stretch();
    BuildSplash(&root);

    auto parts = WidgetFactory::slider(&root, Palette::kYellow, {760, 70});
    engine::ui::rect_of(&parts.slider->game_object())->place({0.5f, 0}, {0.5f, 0}, {0, 300}, {760, 70});
    parts.slider->set_interactable(false);
    if (parts.handle) parts.handle->game_object().set_active(false);
    screen->_loadSlider = parts.slider;

    auto* label = WidgetFactory::label(&root, "", 54);
    engine::ui::rect_of(&label->game_object())->place({0.5f, 0}, {0.5f, 0}, {0, 190}, {900, 90});
    label->game_object().add_component<ZephTools::ZephLocalizeMe>()->code = "loading";
}

void Add(engine::Engine& engine, const char* name, engine::Template::Builder builder) {
    engine::Templates::add(name, std::move(builder));
    engine.assets().add_template(name);
}
} // namespace

void RegisterScreenTemplates(engine::Engine& engine) {
    Add(engine, "ScreenFakeLoading", BuildScreenFakeLoading);
}

} // namespace Common::BaseLogic::Scenes
