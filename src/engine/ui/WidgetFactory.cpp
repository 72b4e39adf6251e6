/*
 * Builds ready-made widgets as small trees of UI objects and returns plain pointers to the
 * components a screen may want to change later. A builder makes a root object under the given
 * parent, adds images on the stock sprites and, for controls, wires those images into the Button,
 * Toggle or Slider. Inner sizes and 9-slice border scales are derived from the requested height or
 * diameter, so a widget keeps its proportions at other sizes. Children draw in the order they are
 * created, which is why backgrounds are made first.
 */
#include "engine/ui/WidgetFactory.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSpriteLibrary.h"

#include <algorithm>

namespace engine::ui {
namespace {

constexpr float kButtonSprite = 112.0f; // "button" and "button_pill" are 112 pixels tall

GameObject* make(GameObject* parent, std::string name, glm::vec2 size) {
    GameObject* go = create_ui_object(std::move(name), parent);
    rect_of(go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    return go;
}

} // namespace

Canvas* WidgetFactory::canvas(std::string name, int sort_order, glm::vec2 reference, float match) {
    // No parent is passed, so the object becomes a root of its own.
    GameObject* root = create_ui_object(std::move(name));
    Canvas* c = root->add_component<Canvas>();
    c->set_sort_order(sort_order);
    c->set_reference_resolution(reference);
    c->set_match(match);
    return c;
}

GameObject* WidgetFactory::group(GameObject* parent, std::string name) {
    GameObject* go = create_ui_object(std::move(name), parent);
    rect_of(go)->stretch();
    return go;
}

Image* WidgetFactory::image(GameObject* parent, std::string name, std::string_view sprite, const glm::vec4& color,
                            glm::vec2 size) {
    // The image type stays at its default; callers that stretch a 9-slice sprite switch it to
    // Sliced afterwards.
    GameObject* go = make(parent, std::move(name), size);
    Image* img = go->add_component<Image>();
    img->set_sprite(std::string(sprite));
    img->set_color(color);
    return img;
}

Image* WidgetFactory::card(GameObject* parent, glm::vec2 size, const glm::vec4& color) {
    GameObject* go = make(parent, "Card", size);
    // The shadow is a child drawn first, grown by its spread and dropped a little.
    GameObject* shadow = create_ui_object("Shadow", go);
    const float s = UiSpriteLibrary::kCardShadowSpread;
    // Negative insets grow the shadow past the card. With a spread of 28 they are 28 at the sides,
    // 42 below and 14 above: the same growth in total, moved down by 14.
    rect_of(shadow)->stretch({-s, -s - 14.0f, -s, -s + 14.0f});
    Image* sh = shadow->add_component<Image>();
    sh->set_sprite("card_shadow");
    sh->set_type(Image::Type::Sliced);
    sh->set_color(Palette::kShadow);
    // The shadow reaches beyond the card, so it must not catch touches meant for what lies next to
    // it.
    sh->set_raycast_target(false);
    // The card's own face is a child too, so that it draws over the shadow.
    GameObject* face = create_ui_object("Face", go);
    rect_of(face)->stretch();
    Image* img = face->add_component<Image>();
    img->set_sprite("card");
    img->set_type(Image::Type::Sliced);
    img->set_color(color);
    img->set_gradient({1, 1, 1, 1}, {0.94f, 0.95f, 0.98f, 1.0f});
    // The returned image belongs to the face, not to the outer object. Content put under it draws
    // over the face, but moving the face alone leaves the shadow behind; to move the whole card,
    // move the face's parent.
    return img;
}

Text* WidgetFactory::label(GameObject* parent, std::string_view text, float size, const glm::vec4& color, bool outline,
                           const glm::vec4& edge) {
    GameObject* go = create_ui_object("Label", parent);
    rect_of(go)->stretch();
    Text* t = go->add_component<Text>();
    t->set_text(text);
    t->set_font_size(size);
    t->set_bold(true);
    t->set_color(color);
    // The text lets the pointer through to the graphic behind it, such as a button's face.
    t->set_raycast_target(false);
    t->set_best_fit(true, size * 0.5f);
    if (outline) {
        // Outline and shadow grow with the text but have a floor that keeps them visible on small
        // labels: size 80 gives an outline of 6 and a drop of 6.4, while size 20 would give 1.5
        // and 1.6 and is raised to 2 and 3.
        t->set_outline(std::max(2.0f, size * 0.075f), edge);
        t->set_shadow({0.0f, -std::max(3.0f, size * 0.08f)}, {edge.r, edge.g, edge.b, edge.a * 0.6f});
    }
    return t;
}

WidgetFactory::ButtonParts WidgetFactory::button(GameObject* parent, std::string_view text, const glm::vec4& color,
                                                 glm::vec2 size, std::string_view icon) {
    ButtonParts parts;
    GameObject* go = make(parent, "Button", size);
    parts.face = go->add_component<Image>();
    // Wide buttons get fully round ends. At 560 x 170 the limit is 374, so the pill is used with a
    // border scale of 170 / 112, about 1.52; at 300 x 170 the plain face is used and the scale is
    // cut to about 1.29.
    const bool pill = size.x >= size.y * 2.2f;
    parts.face->set_sprite(pill ? "button_pill" : "button");
    parts.face->set_type(Image::Type::Sliced);
    // Corners in proportion to the button's height keep its ends round at any size.
    parts.face->set_border_scale(size.y / kButtonSprite * (pill ? 1.0f : 0.85f));
    parts.face->set_color(color);
    parts.button = go->add_component<Button>();
    parts.button->set_target_graphic(parts.face);
    // The content sits on the face, above the darker lip.
    const float lip = size.y * 12.0f / kButtonSprite;
    GameObject* content = create_ui_object("Content", go);
    // For a height of 170 the content is inset by 30.6 at the sides and 18.2 at the bottom, so
    // icon and text centre on the face and not on the whole sprite.
    rect_of(content)->stretch({size.y * 0.18f, lip, size.y * 0.18f, 0});
    const glm::vec4 edge = Palette::darker(color, 0.5f);
    float text_left = 0.0f;
    if (!icon.empty()) {
        const float s = size.y * 0.56f;
        parts.icon = image(content, "Icon", icon, {1, 1, 1, 1}, {s, s});
        parts.icon->set_raycast_target(false);
        parts.icon->set_preserve_aspect(true);
        // An icon alone stays centred. Beside text it moves to the left edge, and the label starts
        // 1.1 icon widths in: at height 170 the icon is 95.2 wide and the text area begins at
        // about 104.7.
        if (!text.empty()) {
            rect_of(&parts.icon->game_object())->place({0, 0.5f}, {0, 0.5f}, {0, 0}, {s, s});
            text_left = s * 1.1f;
        }
    }
    if (!text.empty()) {
        parts.label = label(content, text, size.y * 0.42f, {1, 1, 1, 1}, true, {edge.r, edge.g, edge.b, 0.9f});
        rect_of(&parts.label->game_object())->stretch({text_left, 0, 0, 0});
    }
    return parts;
}

WidgetFactory::ButtonParts WidgetFactory::round_button(GameObject* parent, std::string_view icon, const glm::vec4& color,
                                                       float diameter) {
    ButtonParts parts;
    GameObject* go = make(parent, "RoundButton", {diameter, diameter});
    parts.face = go->add_component<Image>();
    parts.face->set_sprite("button_round");
    parts.face->set_color(color);
    parts.button = go->add_component<Button>();
    parts.button->set_target_graphic(parts.face);
    const float s = diameter * 0.55f;
    parts.icon = image(go, "Icon", icon, {1, 1, 1, 1}, {s, s});
    parts.icon->set_raycast_target(false);
    parts.icon->set_preserve_aspect(true);
    // The icon is raised a little, 5.4 units at a diameter of 120, to sit centred above the darker
    // bottom edge.
    rect_of(&parts.icon->game_object())->set_anchored_position({0, diameter * 0.045f});
    return parts;
}

WidgetFactory::ToggleParts WidgetFactory::toggle(GameObject* parent, bool on, glm::vec2 size) {
    ToggleParts parts;
    GameObject* go = make(parent, "Toggle", size);
    parts.track = go->add_component<Image>();
    parts.track->set_sprite("toggle_track");
    parts.track->set_type(Image::Type::Sliced);
    parts.track->set_border_scale(size.y / 56.0f);
    parts.toggle = go->add_component<Toggle>();
    // The track colours and the knob's place already show the state, so only the press scale is
    // left as touch feedback.
    parts.toggle->set_transition(Selectable::Transition::None);
    parts.toggle->set_press_scale(0.95f);
    // For a height of 84, k is 74 and the knob's image is 88.8 wide, 7.4 more than k on each side.
    // The margin becomes 5 - 7.4 = -2.4, which keeps the inner 74 units 5 away from the track's
    // edge.
    const float k = size.y - 10.0f;
    parts.knob = image(go, "Knob", "toggle_knob", {1, 1, 1, 1}, {k * 72.0f / 60.0f, k * 72.0f / 60.0f});
    parts.knob->set_raycast_target(false);
    parts.toggle->knob_margin = 5.0f - k * 6.0f / 60.0f;
    // The starting state is set without a notification, so building a switch does not look like a
    // change made by the user.
    parts.toggle->set_is_on_without_notify(on);
    parts.toggle->set_track(parts.track, {0.72f, 0.76f, 0.84f, 1.0f}, Palette::kGreen);
    parts.toggle->set_knob(rect_of(&parts.knob->game_object()));
    return parts;
}

WidgetFactory::SliderParts WidgetFactory::slider(GameObject* parent, const glm::vec4& color, glm::vec2 size) {
    SliderParts parts;
    GameObject* go = make(parent, "Slider", size);
    const float bar_h = size.y * 0.5f;
    parts.track = image(go, "Track", "slider_track", {0.80f, 0.85f, 0.93f, 1.0f}, {size.x, bar_h});
    parts.track->set_type(Image::Type::Sliced);
    parts.track->set_border_scale(bar_h / 32.0f);
    // Anchored to both sides with no extra width, the track follows the slider when a screen
    // resizes it.
    rect_of(&parts.track->game_object())->set_anchors({0, 0.5f}, {1, 0.5f});
    rect_of(&parts.track->game_object())->set_size_delta({0, bar_h});
    // The fill area spans the track less half a handle at each end, so the handle's centre and
    // the fill's end meet the value.
    GameObject* fill_area = create_ui_object("FillArea", go);
    rect_of(fill_area)->stretch({bar_h * 0.5f, 0, bar_h * 0.5f, 0});
    parts.fill = image(fill_area, "Fill", "slider_fill", color, {0, bar_h});
    parts.fill->set_type(Image::Type::Sliced);
    parts.fill->set_border_scale(bar_h / 32.0f);
    parts.fill->set_raycast_target(false);
    RectTransform* fill_rt = rect_of(&parts.fill->game_object());
    // At 560 x 64 the bar is 32 high and the fill area 528 wide. Anchors from 0 to 0.5 plus a size
    // delta of 32 make the fill 296 wide, 16 past the anchors at each end, so its round end starts
    // flush with the track's.
    fill_rt->set_anchors({0, 0.5f}, {0.5f, 0.5f});
    fill_rt->set_size_delta({bar_h, bar_h});
    GameObject* handle_area = create_ui_object("HandleArea", go);
    rect_of(handle_area)->stretch({bar_h * 0.5f, 0, bar_h * 0.5f, 0});
    const float hs = size.y * 1.2f;
    parts.handle = image(handle_area, "Handle", "slider_handle", {1, 1, 1, 1}, {hs, hs});
    parts.handle->set_raycast_target(false);
    parts.slider = go->add_component<Slider>();
    parts.slider->set_target_graphic(parts.track);
    parts.slider->set_transition(Selectable::Transition::None);
    parts.slider->set_fill_rect(fill_rt);
    parts.slider->set_handle_rect(rect_of(&parts.handle->game_object()));
    // The whole control catches the finger, not only the thin track.
    Image* hit = go->add_component<Image>();
    // With alpha 0 the image shows nothing but can still be hit, and it sits on the slider's own
    // object, where the search for a handler finds the Slider at once.
    hit->set_color({1, 1, 1, 0});
    return parts;
}

WidgetFactory::BarParts WidgetFactory::progress_bar(GameObject* parent, const glm::vec4& color, glm::vec2 size) {
    BarParts parts;
    parts.frame = image(parent, "ProgressBar", "progress_frame", {1, 1, 1, 1}, size);
    parts.frame->set_type(Image::Type::Sliced);
    parts.frame->set_border_scale(size.y / 48.0f);
    parts.frame->set_raycast_target(false);
    // At a height of 56 the inset is about 8.8, leaving a fill about 38.3 high and a border scale
    // near 0.96. The height must be above roughly 7.6, or the insets use up all the room for the
    // fill.
    const float inset = size.y * 5.0f / 48.0f + 3.0f;
    parts.fill = image(&parts.frame->game_object(), "Fill", "progress_fill", color, size);
    rect_of(&parts.fill->game_object())->stretch({inset, inset, inset, inset});
    parts.fill->set_type(Image::Type::Sliced);
    parts.fill->set_border_scale((size.y - 2 * inset) / 40.0f);
    parts.fill->set_raycast_target(false);
    return parts;
}

Image* WidgetFactory::dim(GameObject* parent) {
    // The dimmer covers only its parent, so that should span the canvas; create it before the
    // popup so that the popup draws on top.
    GameObject* go = group(parent, "Dim");
    Image* img = go->add_component<Image>();
    img->set_color(Palette::kDim);
    return img;
}

} // namespace engine::ui
