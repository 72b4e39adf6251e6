/*
 * Splits marked-up UTF-8 into code points that each carry the colour, link and boldness in force
 * at their place. parse() walks the string once and offers each complete tag to apply_tag, which
 * changes a stack of open tags or refuses the tag. Whatever is refused goes through the same path
 * as ordinary text. Colours and link ids are collected in side lists, and characters refer to them
 * by index.
 */
#include "engine/render/text/RichText.h"

#include "engine/render/text/Utf8.h"

#include <algorithm>
#include <cctype>

namespace engine::render {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: UTF-8 bytes above 0x7F can be negative as char, and tolower() is undefined
    // for such values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view s) {
    s = trim(s);
    // Only a matching pair is removed, so a value with a quote at one end keeps it. The size check
    // stops a single quote character from counting as both ends.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

enum class TagKind { Color, Link, Bold };

} // namespace

std::optional<glm::vec4> parse_color(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        std::string_view hex = text.substr(1);
        // Checking every digit first means the helpers below never compute with hex_digit()'s -1.
        for (char c : hex) {
            if (hex_digit(c) < 0) return std::nullopt;
        }
        auto byte = [&](std::size_t i) { return (hex_digit(hex[i]) * 16 + hex_digit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 doubles the digit, as the short form means: 8 becomes 136, which is
        // 0x88, and f becomes 255.
        auto nibble = [&](std::size_t i) { return hex_digit(hex[i]) * 17 / 255.0f; };
        switch (hex.size()) {
        case 6: return glm::vec4(byte(0), byte(2), byte(4), 1.0f);
        case 8: return glm::vec4(byte(0), byte(2), byte(4), byte(6));
        case 3: return glm::vec4(nibble(0), nibble(1), nibble(2), 1.0f);
        case 4: return glm::vec4(nibble(0), nibble(1), nibble(2), nibble(3));
        default: return std::nullopt;
        }
    }
    struct Named {
        const char* name;
        glm::vec4 color;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},
    };
    const std::string l = lower(text);
    for (const Named& n : kNames) {
        if (l == n.name) return n.color;
    }
    return std::nullopt;
}

RichText RichText::parse(std::string_view utf8, bool markup) {
    RichText out;
    // An open tag. For Color and Link, value is an index into out.colors or out.links; for Bold it
    // is 1.
    struct Open {
        TagKind kind;
        int value;
    };
    std::vector<Open> stack;
    // Searches from the innermost tag outwards; -1 means none of this kind is open, which is also
    // what RichChar uses for no colour and no link.
    auto current = [&](TagKind kind) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (it->kind == kind) return it->value;
        }
        return -1;
    };
    auto close = [&](TagKind kind) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (it->kind == kind) {
                // erase() needs a forward iterator, and next(it).base() is the one for the element
                // that it points to. Tags above it stay open, so kinds may close out of order:
                // after <b><color=red></b> the text is still red.
                stack.erase(std::next(it).base());
                return;
            }
        }
    };
    // Returns true when the tag was understood (and so is not shown).
    auto apply_tag = [&](std::string_view body) {
        body = trim(body);
        if (body.empty()) return false;
        if (body.front() == '/') {
            const std::string name = lower(trim(body.substr(1)));
            if (name == "color") close(TagKind::Color);
            else if (name == "link") close(TagKind::Link);
            else if (name == "b") close(TagKind::Bold);
            else return false;
            return true;
        }
        if (body.front() == '#') {
            const auto c = parse_color(body);
            // Refused before anything is stored, so a bad colour leaves no entry behind and its
            // tag stays visible.
            if (!c) return false;
            out.colors.push_back(*c);
            stack.push_back({TagKind::Color, static_cast<int>(out.colors.size() - 1)});
            return true;
        }
        const std::size_t eq = body.find('=');
        // Without '=' eq is npos, and substr(0, npos) gives the whole body as the name.
        const std::string name = lower(trim(body.substr(0, eq)));
        if (eq == std::string_view::npos) {
            if (name == "b") {
                stack.push_back({TagKind::Bold, 1});
                return true;
            }
            return false;
        }
        const std::string_view value = unquote(body.substr(eq + 1));
        if (name == "color") {
            const auto c = parse_color(value);
            if (!c) return false;
            out.colors.push_back(*c);
            stack.push_back({TagKind::Color, static_cast<int>(out.colors.size() - 1)});
            return true;
        }
        if (name == "link") {
            // Each link tag gets its own entry even when an id repeats, so two neighbouring links
            // with one id stay separate runs.
            out.links.emplace_back(value);
            stack.push_back({TagKind::Link, static_cast<int>(out.links.size() - 1)});
            return true;
        }
        return false;
    };

    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Comparing single bytes is enough, because no byte of a multi-byte UTF-8 sequence equals
        // an ASCII character.
        if (markup && utf8[pos] == '<') {
            // The tag runs to the next '>', outside quotes; another '<' first means it is text.
            std::size_t end = pos + 1;
            char quote = 0;
            bool found = false;
            for (; end < utf8.size(); ++end) {
                const char c = utf8[end];
                // Inside quotes only the same quote character has an effect, so <link="a>b"> gives
                // the id a>b.
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    found = true;
                    break;
                } else if (c == '<' || c == '\n') {
                    break;
                }
            }
            // When no end was found or the tag was refused, pos still stands on the '<'. That one
            // character is then added as text and scanning goes on right after it, so in <x<b> the
            // inner <b> still works.
            if (found && apply_tag(utf8.substr(pos + 1, end - pos - 1))) {
                pos = end + 1;
                continue;
            }
        }
        const char32_t cp = utf8::next(utf8, pos);
        // The stack is read for each character, so a later tag does not alter characters already
        // stored.
        out.chars.push_back({cp, current(TagKind::Color), current(TagKind::Link), current(TagKind::Bold) > 0});
    }
    return out;
}

std::string RichText::plain_text() const {
    // Built from the parsed characters, so refused tags appear in it and understood ones do not.
    std::string s;
    for (const RichChar& c : chars) utf8::append(s, c.code);
    return s;
}

} // namespace engine::render
