#pragma once
// FloatText: floats as decimal text and back, exactly as <charconv> does it.
//
// The save file and the game's number formats write a float as the shortest decimal text that
// reads back as the same float, and read a float's text straight to the nearest float (never
// through a double, which could round twice). std::to_chars and std::from_chars do both; a C++
// library without their floating-point forms (the browser build's libc++ 13) gets the same
// texts from the C library's correctly rounded printf and strtof instead, through the
// `fallback_` functions, which are compiled everywhere so that the desktop tests compare them
// with <charconv> itself. The fallbacks assume the "C" locale's decimal point, which the game
// never changes.

#include <string>
#include <string_view>

namespace engine::FloatText {

// As std::to_chars(first, last, value): the shortest text that reads back as `value`, in fixed
// or scientific notation, whichever is shorter (fixed on a tie): "0.1", "100", "1e+10",
// "1.5e-07", "-0", "inf", "nan".
[[nodiscard]] std::string shortest(float value);

// As std::to_chars(first, last, value, std::chars_format::scientific): "1.5e+00", "1e-07".
[[nodiscard]] std::string shortest_scientific(float value);

// As std::from_chars(first, last, value) in the general format, over the whole text: true and
// the nearest float when all of `text` is a decimal number in the float's range; false (and
// `value` untouched) for any other text, and for a number too large for a float or so small
// that it reads as zero.
[[nodiscard]] bool parse(std::string_view text, float& value);

// The same, from the C library; what the functions above use where <charconv> lacks floats.
[[nodiscard]] std::string fallback_shortest(float value);
[[nodiscard]] std::string fallback_shortest_scientific(float value);
[[nodiscard]] bool fallback_parse(std::string_view text, float& value);

} // namespace engine::FloatText
