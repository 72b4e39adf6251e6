#pragma once
// Base64: the standard alphabet of RFC 4648 ("A-Z", "a-z", "0-9", "+", "/"), padded with "=",
// on one line: the outer layer of the save file.
//
// Decoding is strict, so that a damaged file is noticed rather than read as something else:
// only the alphabet, a length that is a multiple of four, at most two "=" and only at the end,
// and zero bits in the unused low bits of the last character. Surrounding ASCII white space is
// ignored (an editor may add a line break at the end); white space inside is not.

#include <optional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Data {

class Base64 {
public:
    [[nodiscard]] static std::string Encode(std::string_view bytes);

    // The decoded bytes, or empty with error set to the reason.
    [[nodiscard]] static std::optional<std::string> Decode(std::string_view text, std::string* error = nullptr);
};

} // namespace Common::BaseLogic::Data
