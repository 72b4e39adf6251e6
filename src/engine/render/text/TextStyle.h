#pragma once
// TextStyle: how a text is set in its box. Sizes are in canvas pixels.

#include <glm/glm.hpp>

namespace engine::render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class FontStyle { Regular = 0, Bold = 1 };

struct TextStyle {
    float size = 24.0f;          // pixel height of the em square
    glm::vec4 color{1.0f};
    FontStyle font = FontStyle::Regular;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;            // break lines to the box width (CJK anywhere, others at spaces)
    bool best_fit = false;       // shrink, down to min_size, until the text fits the box
    float min_size = 10.0f;
    float line_spacing = 1.0f;   // multiple of the font's line height
    bool rich_text = true;       // read <color>, <link> and <b> tags

    float outline_width = 0.0f;  // pixels; 0 for none
    glm::vec4 outline_color{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 shadow_offset{0.0f}; // pixels (y down); zero for none
    glm::vec4 shadow_color{0.0f, 0.0f, 0.0f, 0.45f};

    glm::vec4 link_color{0.0f, 0.6f, 1.0f, 1.0f}; // for links with no colour tag of their own
    bool underline_links = true;
};

} // namespace engine::render
