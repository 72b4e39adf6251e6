#pragma once
// Utf8: decoding of UTF-8 text into code points. Malformed input (stray continuation bytes,
// truncated sequences, overlong forms, surrogates, values past U+10FFFF) never fails: each bad
// sequence becomes one U+FFFD REPLACEMENT CHARACTER and decoding goes on with the next byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::render::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. pos must be < text.size().
[[nodiscard]] char32_t next(std::string_view text, std::size_t& pos);
[[nodiscard]] std::u32string decode(std::string_view text);
[[nodiscard]] std::string encode(std::u32string_view text);
void append(std::string& out, char32_t code_point);

} // namespace engine::render::utf8
