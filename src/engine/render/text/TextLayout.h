#pragma once
// TextLayout: a text set into a box: lines broken, aligned, shrunk to fit when asked, and turned
// into glyph quads ready for a QuadBatch. Positions are canvas pixels relative to the box's
// top-left corner (y down). Build it again when the text, the style or the box change, not every
// frame: building renders any new glyphs into the atlas and costs a few microseconds a glyph.
//
// Lines break between words: after spaces and hyphens, and between the characters of Chinese,
// Japanese and Korean (a run of katakana stays together), never before closing punctuation nor
// after opening punctuation; the last line of a Chinese or Japanese paragraph never holds a lone
// character when the line above can give it one more; a text of several lines gets them as even
// as they come at the same count. A word wider than the whole line is cut only as a last resort:
// such a text does not fit, so best fit shrinks it until its words fit (down to min_size).
//
// Link hit testing: link_at(point) gives the id of the <link> under a point in the same frame.
// The layout refers to the FontLibrary's atlas pages, so the library must outlive it.

#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/RichText.h"
#include "engine/render/text/TextStyle.h"
#include "engine/render/sprites/UiRect.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct TextQuad {
    UiRect rect;
    glm::vec4 uv{0.0f};
    Texture* page = nullptr;
    glm::u8vec4 color{255};
};

struct TextLinkBox {
    int link = -1; // index into links()
    UiRect rect;
};

class TextLayout {
public:
    // box: width (<= 0 for no limit: no wrapping) and height (<= 0 for no limit).
    [[nodiscard]] static TextLayout build(FontLibrary& fonts, std::string_view utf8, const TextStyle& style,
                                          const glm::vec2& box);

    [[nodiscard]] const std::vector<TextQuad>& quads() const { return quads_; }
    [[nodiscard]] const std::vector<std::string>& links() const { return links_; }
    [[nodiscard]] const std::vector<TextLinkBox>& link_boxes() const { return link_boxes_; }
    // The id of the link under `point` (box coordinates), grown by `slop` pixels on every side.
    [[nodiscard]] std::optional<std::string> link_at(const glm::vec2& point, float slop = 0.0f) const;

    [[nodiscard]] float font_size() const { return font_size_; }  // after best fit
    [[nodiscard]] int line_count() const { return line_count_; }
    [[nodiscard]] const UiRect& bounds() const { return bounds_; } // of the set lines
    // The text lies within the box and no word is cut.
    [[nodiscard]] bool fits() const { return fits_; }
    // The characters of each line as set, without the spaces at its end (UTF-8).
    [[nodiscard]] const std::vector<std::string>& line_texts() const { return line_texts_; }
    // Lines that begin inside a word, because the word was wider than the box (0 when it fits).
    [[nodiscard]] int word_cuts() const { return word_cuts_; }
    // Code points no font could draw (each once); they show as boxes.
    [[nodiscard]] const std::u32string& missing() const { return missing_; }
    [[nodiscard]] std::string plain_text() const { return plain_; }

private:
    std::vector<TextQuad> quads_;
    std::vector<std::string> links_;
    std::vector<TextLinkBox> link_boxes_;
    float font_size_ = 0.0f;
    int line_count_ = 0;
    UiRect bounds_;
    bool fits_ = true;
    std::vector<std::string> line_texts_;
    int word_cuts_ = 0;
    std::u32string missing_;
    std::string plain_;
};

} // namespace engine::render
