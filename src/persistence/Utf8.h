#pragma once
// Utf8: the well-formedness check of UTF-8 text (no overlong forms, no surrogates, nothing past
// U+10FFFF), applied to the decoded bytes of a save file before they are read as JSON.

#include <cstddef>
#include <string_view>

namespace Common::BaseLogic::Data {

class Utf8 {
public:
    // True when the bytes are well-formed UTF-8; otherwise false with the offset of the first
    // bad byte in badOffset.
    [[nodiscard]] static bool IsValid(std::string_view bytes, std::size_t* badOffset = nullptr);
};

} // namespace Common::BaseLogic::Data
