/*
 * Fixes configuration strings in one pass each, building a new string. The case fixer decodes a
 * character, maps it through range checks for ASCII, Latin-1 and Cyrillic, and encodes it again.
 * Bytes that fail to decode are copied one at a time, and no replacement is longer than what it
 * replaces, so the reserved size is enough.
 */
#include "core/utilities/Extensions.h"

#include <cstdint>

namespace Utilities {
namespace {

// Decodes one UTF-8 character at text[pos]; returns its length, or 0 when the bytes there are
// not a well-formed character.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // pos must lie inside text, since this byte is read before any length check.
    const unsigned char lead = byte(pos);
    std::size_t length;
    char32_t code;
    // C0 and C1 could only start overlong two-byte forms, and F5 upward would pass 10FFFF, so they
    // end in the failure return below, as do stray continuation bytes. For C3 A9 the lead gives 3,
    // and 3 << 6 | 0x29 is E9.
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 has a valid shape but spells 0, and
    // surrogates are not characters.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    out = code;
    return length;
}

// Makes no check of its own, so it expects a code that DecodeUtf8 accepted. U+0416 becomes D0 96.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char32_t ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1 letters, not the sign x
    if (c >= 0x410 && c <= 0x42F) return c + 32;             // Cyrillic A..Ya
    if (c >= 0x400 && c <= 0x40F) return c + 80;             // Cyrillic Io and the others
    return c;
}

char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // FF stays as it is because its capital lies outside Latin-1; F7 is the division sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

} // namespace

std::string Extensions::ParceOnNewLine(std::string_view str) {
    std::string result;
    result.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        // The bounds test keeps a lone backslash at the end of the text.
        if (str[i] == '\\' && i + 1 < str.size() && str[i + 1] == 'n') {
            result += NewLine;
            ++i;
        } else {
            result += str[i];
        }
    }
    return result;
}

std::string Extensions::ToLowerFirstUp(std::string_view str) {
    std::string result;
    result.reserve(str.size());
    bool first = true;
    for (std::size_t pos = 0; pos < str.size();) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(str, pos, code);
        if (length == 0) {
            result += str[pos]; // not UTF-8: kept as it is
            pos += 1;
        } else {
            AppendUtf8(result, first ? ToUpper(ToLower(code)) : ToLower(code));
            pos += length;
        }
        // Whatever comes first uses up the capital, even a digit or a stray byte: "1ABC" gives
        // "1abc".
        first = false;
    }
    return result;
}

} // namespace Utilities
