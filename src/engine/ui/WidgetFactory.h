#pragma once
// WidgetFactory: the stock pieces of the game's casual look, built from the UI components and the
// stock sprites: canvases, rounded cards with soft shadows, bright raised buttons with a darker
// bottom edge, white bold labels with a dark outline and a drop shadow, switches, sliders,
// progress bars, a dimmer behind popups. Screens put them together and place them; every part
// stays an ordinary component the screen can change afterwards.
//
//     Canvas* canvas = WidgetFactory::canvas("Menu", 0);
//     Image* card = WidgetFactory::card(&canvas->game_object(), {900, 700});
//     auto play = WidgetFactory::button(&card->game_object(), "PLAY", Palette::kGreen, {560, 170});
//     play.button->on_click.set([] { start_game(); });
//
// Sizes are canvas units of a 1080 x 1920 reference. Every element is made centred in its parent;
// place it with its RectTransform.

#include "engine/ui/UiGeometry.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Button;
class Canvas;
class Image;
class Slider;
class Text;
class Toggle;

// The game's colours.
struct Palette {
    static constexpr glm::vec4 kGreen{0.36f, 0.82f, 0.24f, 1.0f};
    static constexpr glm::vec4 kBlue{0.18f, 0.62f, 1.0f, 1.0f};
    static constexpr glm::vec4 kOrange{1.0f, 0.62f, 0.12f, 1.0f};
    static constexpr glm::vec4 kRed{0.98f, 0.33f, 0.35f, 1.0f};
    static constexpr glm::vec4 kPurple{0.62f, 0.40f, 0.98f, 1.0f};
    static constexpr glm::vec4 kYellow{1.0f, 0.83f, 0.18f, 1.0f};
    static constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kCardTint{0.93f, 0.96f, 1.0f, 1.0f};  // inset rows on a card
    static constexpr glm::vec4 kInk{0.20f, 0.26f, 0.40f, 1.0f};       // dark text on cards
    static constexpr glm::vec4 kHeader{0.24f, 0.55f, 0.98f, 1.0f};
    static constexpr glm::vec4 kBar{0.10f, 0.14f, 0.26f, 0.55f};      // translucent bars over the game
    static constexpr glm::vec4 kDim{0.03f, 0.06f, 0.14f, 0.62f};      // behind popups
    static constexpr glm::vec4 kShadow{0.05f, 0.10f, 0.25f, 0.30f};
    // The colour darkened, for outlines and edges that go with it.
    [[nodiscard]] static glm::vec4 darker(const glm::vec4& c, float k = 0.55f) { return {c.r * k, c.g * k, c.b * k, c.a}; }
};

class WidgetFactory {
public:
    struct ButtonParts {
        Button* button = nullptr;
        Image* face = nullptr;
        Text* label = nullptr;   // null when made without text
        Image* icon = nullptr;   // null when made without an icon
    };
    struct ToggleParts {
        Toggle* toggle = nullptr;
        Image* track = nullptr;
        Image* knob = nullptr;
    };
    struct SliderParts {
        Slider* slider = nullptr;
        Image* track = nullptr;
        Image* fill = nullptr;
        Image* handle = nullptr;
    };
    struct BarParts {
        Image* frame = nullptr;
        Image* fill = nullptr; // a sliced image: set_fill_amount() shows the progress
    };

    // A root canvas on a new root object, scaled from the reference resolution (match 0 keeps the
    // width, as portrait phone screens want).
    static Canvas* canvas(std::string name, int sort_order, glm::vec2 reference = {1080, 1920}, float match = 0.0f);
    // An empty element stretched over its parent.
    static GameObject* group(GameObject* parent, std::string name);
    static Image* image(GameObject* parent, std::string name, std::string_view sprite, const glm::vec4& color,
                        glm::vec2 size);
    // A rounded card with a soft shadow under it; children go under the card's object.
    static Image* card(GameObject* parent, glm::vec2 size, const glm::vec4& color = Palette::kCard);
    // A label; `outline` gives the white-on-colour look (dark outline and drop shadow in `edge`).
    static Text* label(GameObject* parent, std::string_view text, float size, const glm::vec4& color = {1, 1, 1, 1},
                       bool outline = true, const glm::vec4& edge = {0.08f, 0.12f, 0.25f, 0.8f});
    // A raised button; icon is a sprite name shown left of the text (or alone when text is empty).
    static ButtonParts button(GameObject* parent, std::string_view text, const glm::vec4& color, glm::vec2 size,
                              std::string_view icon = {});
    // A round raised button with an icon.
    static ButtonParts round_button(GameObject* parent, std::string_view icon, const glm::vec4& color, float diameter);
    // An on/off switch.
    static ToggleParts toggle(GameObject* parent, bool on, glm::vec2 size = {150, 84});
    static SliderParts slider(GameObject* parent, const glm::vec4& color, glm::vec2 size = {560, 64});
    static BarParts progress_bar(GameObject* parent, const glm::vec4& color, glm::vec2 size = {640, 56});
    // A full-canvas dimmer that catches every touch behind a popup.
    static Image* dim(GameObject* parent);
};

} // namespace engine::ui
