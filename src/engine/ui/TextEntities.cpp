/*
 * Replaces XML character references by UTF-8 text in one pass from left to right. decode() copies
 * bytes until it meets an ampersand, asks reference_at() what stands there, and either appends the
 * character or keeps the ampersand as written. Output is never read again, so "&amp;lt;" becomes
 * "&lt;" and not "<".
 */
#include "engine/ui/TextEntities.h"

#include "engine/render/text/Utf8.h"

#include <cstdint>

namespace engine::ui {
namespace {

// The code point of the reference starting at text[pos] ('&'), and its length; 0 when there is
// no well-formed reference there.
char32_t reference_at(std::string_view text, std::size_t pos, std::size_t& length) {
    const std::size_t semi = text.find(';', pos + 1);
    // Limits a reference to 13 bytes with "&" and ";", so a stray ampersand is not paired with a
    // far semicolon.
    if (semi == std::string_view::npos || semi - pos > 12) return 0;
    const std::string_view body = text.substr(pos + 1, semi - pos - 1);
    // Set before the name is checked, so length means something only when the result is not 0.
    length = semi - pos + 1;
    if (body == "amp") return '&';
    if (body == "lt") return '<';
    if (body == "gt") return '>';
    if (body == "quot") return '"';
    if (body == "apos") return '\'';
    if (body.size() >= 2 && body[0] == '#') {
        std::uint32_t value = 0;
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::size_t first = hex ? 2 : 1;
        if (first >= body.size()) return 0;
        for (std::size_t i = first; i < body.size(); ++i) {
            const char ch = body[i];
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (hex && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else if (hex && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else return 0;
            value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(d);
            // Tested after each digit, which also keeps the next multiplication well inside 32
            // bits.
            if (value > 0x10FFFF) return 0;
        }
        // No NUL, no surrogates: neither is a character.
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        return static_cast<char32_t>(value);
    }
    return 0;
}

std::string decode(std::string_view text, bool for_markup) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '&') {
            std::size_t length = 0;
            if (const char32_t cp = reference_at(text, pos, length)) {
                // Tests the code point rather than the spelling, so "&#60;" and "&#x3C;" are
                // guarded like "&lt;".
                if (cp == '<' && for_markup) {
                    out += "<<b></b>";
                } else {
                    render::utf8::append(out, cp);
                }
                pos += length;
                continue;
            }
        }
        // An ampersand that starts no valid reference also lands here; only that one byte is
        // copied, and a reference right after it is still found.
        out += text[pos++];
    }
    return out;
}

} // namespace

std::string decode_xml_entities(std::string_view text) { return decode(text, false); }

std::string decode_xml_entities_for_markup(std::string_view text) { return decode(text, true); }

} // namespace engine::ui
