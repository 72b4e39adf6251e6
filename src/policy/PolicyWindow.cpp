/*
 * Lays out the policy window and applies a style to it. Build makes a dimmed root with a card that
 * holds header, main text and OK button, and stores each widget in the window's fields; SetStyle
 * later works through those fields and skips the ones that are not set. The texts start as
 * placeholders, which PolicyView::Init replaces.
 */
#include "policy/PolicyWindow.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetFactory.h"
#include "policy/LinkOpener.h"

namespace PolicyPopup {

using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;

void PolicyWindow::SetStyle(const std::optional<PolicyViewStyle>& style) {
    // Stored even when empty, so Style() reports the latest call. An empty style touches no
    // widget, which means it does not undo one applied earlier.
    _style = style;
    if (!style) return;
    if (auto* t = headerText.get()) t->set_color(style->headerTextColor);
    if (auto* t = mainText.get()) {
        t->set_color(style->mainTextColor);
        // The link PolicyView composes carries its own colour tag; this colour is for links
        // without one.
        t->set_link_style(style->hypertextColor);
    }
    if (auto* t = okText.get()) t->set_color(style->okTextColor);
    if (auto* i = windowImage.get(); i && !style->windowImageSprite.empty()) i->set_sprite(style->windowImageSprite);
    if (auto* i = okButtonImage.get(); i && !style->okButtonSprite.empty()) i->set_sprite(style->okButtonSprite);
    // The tint depends on typeStyle alone, so it is applied even when the style names no sprite.
    if (auto* i = windowImage.get()) {
        i->set_color(style->typeStyle == PolicyTypeStyleEnum::Dark ? glm::vec4(0.12f, 0.15f, 0.24f, 1.0f)
                                                                   : Palette::kCard);
    }
}

PolicyWindow* PolicyWindow::Build(engine::GameObject* parent, PolicyViewOrientation orientation) {
    const bool portrait = orientation == PolicyViewOrientation::Portrait;
    // On the canvas sizes BuildPolicyScene uses, this leaves 1080 - 920 = 160 units of width free
    // in portrait and 1920 - 1500 = 420 in landscape.
    const glm::vec2 size = portrait ? glm::vec2(920, 1000) : glm::vec2(1500, 760);
    engine::GameObject* root = WidgetFactory::group(parent, portrait ? "WindowPortrait" : "WindowLandscape");
    auto* window = root->add_component<PolicyWindow>();
    WidgetFactory::dim(root);

    auto* card = WidgetFactory::card(root, size);
    engine::GameObject* c = &card->game_object();
    window->windowImage = card;

    auto* header = WidgetFactory::label(c, "", 64, Palette::kInk, false);
    rect_of(&header->game_object())->place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {size.x - 120, 120});
    window->headerText = header;

    auto* main = WidgetFactory::label(c, "", 46, Palette::kInk, false);
    main->set_bold(false);
    main->set_best_fit(true, 24);
    main->set_raycast_target(true); // taps on the link reach the opener
    // The insets keep the text clear of its neighbours: the header ends 40 + 120 = 160 below the
    // card's top, inside the 190, and the button ends 60 + 150 = 210 above its bottom, inside the
    // 260. Change them together.
    rect_of(&main->game_object())->stretch({70, 260, 70, 190});
    main->game_object().add_component<LinkOpener>()->text = main;
    window->mainText = main;

    auto ok = WidgetFactory::button(c, "OK", Palette::kGreen, {420, 150});
    rect_of(&ok.button->game_object())->place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {420, 150});
    window->okButton = ok.button;
    window->okText = ok.label;
    window->okButtonImage = ok.face;

    // The scene builds both layouts under one view, so each must stay hidden until Init chooses.
    root->set_active(false);
    return window;
}

} // namespace PolicyPopup
