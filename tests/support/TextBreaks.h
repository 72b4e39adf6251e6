#pragma once
// How a test tells a good line break from a bad one, independently of the layout's own rules: a
// line may end where the text has a space, after a hyphen, or between two characters of which one
// is Chinese, Japanese or Korean, never before closing punctuation; and the last line of a
// Chinese or Japanese text is more than one lone character.

#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

inline bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

inline bool IsClosingPunctuation(char32_t c) {
    return std::u32string_view(U",.!?:;)]}»’”…、。」』】〕〉》ー！），．：；？").find(c) != std::u32string_view::npos;
}

// What is wrong with how `plain` (the text without markup) was broken into `lines` (each without
// its trailing spaces); empty when nothing is.
inline std::string BadBreak(std::string_view plain, const std::vector<std::string>& lines) {
    const std::u32string text = engine::render::utf8::decode(plain);
    std::size_t at = 0; // where the next line's characters begin in `text`
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::u32string line = engine::render::utf8::decode(lines[li]);
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n') && (line.empty() || text[at] != line.front())) ++at;
        if (text.compare(at, line.size(), line) != 0) return "line " + std::to_string(li) + " is not the text's next part";
        if (li > 0 && !line.empty() && at > 0) {
            const char32_t before = text[at - 1];
            const char32_t first = line.front();
            const bool space = before == ' ' || before == '\n';
            const bool hyphen = before == '-';
            const bool cjk = (IsCjk(before) || IsCjk(first)) && !IsClosingPunctuation(first);
            if (!space && !hyphen && !cjk) return "a word is cut before line " + std::to_string(li) + " \"" + lines[li] + "\"";
            if (!space && IsClosingPunctuation(first)) return "line " + std::to_string(li) + " begins with closing punctuation";
        }
        at += line.size();
    }
    if (lines.size() > 1) {
        const std::u32string last = engine::render::utf8::decode(lines.back());
        int characters = 0;
        for (char32_t c : last) characters += c != ' ' && !IsClosingPunctuation(c);
        if (!last.empty() && IsCjk(last.front()) && characters == 1) return "a lone character on the last line";
    }
    return {};
}

} // namespace test
