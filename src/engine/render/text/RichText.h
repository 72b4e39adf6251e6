#pragma once
// RichText: a UTF-8 string with markup, split into code points that each carry a colour and a
// link. Understood tags (case-insensitive names):
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color="#RRGGBB"> <color=red> ... </color>
//   <#RRGGBB> <#RRGGBBAA> (short form, closed by </color>)
//   <link="id"> <link='id'> <link=id> ... </link>   (an unquoted id runs to the '>')
//   <b> ... </b>                                     (bold, where a bold font is loaded)
// Tags nest; a closing tag ends the innermost open one of its kind; unclosed tags run to the end;
// a closing tag with nothing open is dropped. Anything else in angle brackets, including a tag
// with a bad value, stays in the text as written.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct RichChar {
    char32_t code = 0;
    int color = -1; // index into RichText::colors, -1 for the text's own colour
    int link = -1;  // index into RichText::links, -1 outside links
    bool bold = false;
};

struct RichText {
    std::vector<RichChar> chars;
    std::vector<glm::vec4> colors;
    std::vector<std::string> links;

    // With markup = false the whole string is plain text.
    [[nodiscard]] static RichText parse(std::string_view utf8, bool markup = true);
    // The code points without the markup, as UTF-8.
    [[nodiscard]] std::string plain_text() const;
};

// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name (red, green, blue, white, black,
// yellow, orange, purple, grey/gray, cyan, magenta); nullopt for anything else.
[[nodiscard]] std::optional<glm::vec4> parse_color(std::string_view text);

} // namespace engine::render
