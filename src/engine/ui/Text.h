#pragma once
// Text: a label drawn in its element's rect with the game's fonts (Latin and Cyrillic from DejaVu
// Sans, Chinese and Japanese from Droid Sans Fallback).
//
// Sizes are canvas units (font_size 48 on a 1080-wide canvas is 24 pixels in a 540-wide window).
// Glyphs are rendered at the window's real pixel size, so text stays sharp at any window size.
// The text may carry rich-text tags: <color=#RRGGBB>...</color> (or <#RRGGBB>), <b>...</b> and
// <link="id">...</link>; link_at_screen_point() tells which link is under a tap. Character
// references from the localization dictionary (&amp; &lt; &gt; &quot; &apos; &#NNN; &#xHH;) are
// decoded; a decoded "<" never opens a tag.
//
// The set text is rebuilt only when the text, the style, the rect or the window scale change;
// colour fades of the canvas groups and button tints cost no rebuild. Layout results (the set
// font size, the lines, the link boxes) are valid after the canvas's layout pass of the frame.

#include "engine/render/text/TextLayout.h"
#include "engine/render/text/TextStyle.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

class Text : public Graphic {
public:
    using HAlign = render::HAlign;
    using VAlign = render::VAlign;

    // [SECTION] content
    // The text as given (references not yet decoded).
    [[nodiscard]] const std::string& text() const { return source_; }
    void set_text(std::string_view text);
    // The text as shown: references decoded, tags kept.
    [[nodiscard]] const std::string& decoded_text() const { return decoded_; }
    // The shown characters without tags (valid after the layout pass).
    [[nodiscard]] std::string plain_text() const;

    // [SECTION] style
    [[nodiscard]] float font_size() const { return font_size_; }
    void set_font_size(float size);
    [[nodiscard]] bool bold() const { return bold_; }
    void set_bold(bool on);
    [[nodiscard]] HAlign alignment() const { return align_; }
    [[nodiscard]] VAlign vertical_alignment() const { return valign_; }
    void set_alignment(HAlign align, VAlign valign = VAlign::Middle);
    [[nodiscard]] bool wrap() const { return wrap_; }
    void set_wrap(bool on);
    // Best fit: shrinks the font, down to min_size, until the text fits its rect.
    [[nodiscard]] bool best_fit() const { return best_fit_; }
    [[nodiscard]] float min_size() const { return min_size_; }
    void set_best_fit(bool on, float min_size = 10.0f);
    [[nodiscard]] bool rich_text() const { return rich_text_; }
    void set_rich_text(bool on);
    [[nodiscard]] float line_spacing() const { return line_spacing_; }
    void set_line_spacing(float spacing);
    // An outline of `width` canvas units round every glyph; 0 for none.
    void set_outline(float width, const glm::vec4& color = {0, 0, 0, 1});
    [[nodiscard]] float outline_width() const { return outline_width_; }
    // A drop shadow `offset` canvas units away (y up, so {0, -4} drops it below); zero for none.
    void set_shadow(glm::vec2 offset, const glm::vec4& color = {0, 0, 0, 0.45f});
    // Colour of links that have no colour tag of their own, and whether links are underlined.
    void set_link_style(const glm::vec4& color, bool underline = true);

    // [SECTION] results of the layout pass
    // The font size used after best fit, in canvas units (0 before the first layout).
    [[nodiscard]] float rendered_font_size() const;
    [[nodiscard]] int line_count() const { return layout_ ? layout_->line_count() : 0; }
    [[nodiscard]] bool fits() const { return layout_ ? layout_->fits() : true; }
    // The size the text needs without wrapping, in canvas units (lays it out now; needs fonts).
    [[nodiscard]] glm::vec2 preferred_size() const;
    // The id of the <link> under a screen point (pixels, origin bottom-left), grown by `slop`
    // canvas units on every side; nullopt over plain text or outside the text.
    [[nodiscard]] std::optional<std::string> link_at_screen_point(glm::vec2 screen, float slop = 0.0f) const;
    [[nodiscard]] const render::TextLayout* layout() const { return layout_ ? &*layout_ : nullptr; }
    // How `text` would be set in this element's style in a box of `box` canvas units at `scale`
    // pixels a canvas unit, without changing what the element shows; for tools and tests that
    // check texts against the boxes that show them.
    [[nodiscard]] render::TextLayout layout_for(std::string_view text, render::FontLibrary& fonts, glm::vec2 box,
                                                float scale) const;

    void populate(UiPainter& painter, const Rect& rect) override;

private:
    [[nodiscard]] render::TextStyle style_at(float scale) const;
    void ensure_layout(render::FontLibrary& fonts, glm::vec2 box, float scale);
    void changed_style();

    std::string source_;
    std::string decoded_;
    float font_size_ = 40.0f;
    bool bold_ = false;
    HAlign align_ = HAlign::Center;
    VAlign valign_ = VAlign::Middle;
    bool wrap_ = true;
    bool best_fit_ = false;
    float min_size_ = 10.0f;
    bool rich_text_ = true;
    float line_spacing_ = 1.0f;
    float outline_width_ = 0.0f;
    glm::vec4 outline_color_{0, 0, 0, 1};
    glm::vec2 shadow_offset_{0.0f};
    glm::vec4 shadow_color_{0, 0, 0, 0.45f};
    glm::vec4 link_color_{0.0f, 0.6f, 1.0f, 1.0f};
    bool underline_links_ = true;

    std::optional<render::TextLayout> layout_;
    bool layout_stale_ = true;
    glm::vec2 layout_box_{0.0f};  // pixels
    float layout_scale_ = 0.0f;   // pixels a canvas unit
    glm::vec3 layout_rgb_{-1.0f};  // the colour the layout was set in (opacity is applied later)
    glm::vec2 layout_offset_{0.0f}; // element space, pixel snapping of the last draw
};

} // namespace engine::ui
