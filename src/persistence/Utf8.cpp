/*
 * Checks for well-formed UTF-8 in one forward pass, without computing code points. The lead byte
 * fixes the sequence length and narrows the range of the second byte, which is enough to rule out
 * overlong forms, surrogates and values past the Unicode limit.
 */
#include "persistence/Utf8.h"

namespace Common::BaseLogic::Data {

bool Utf8::IsValid(std::string_view bytes, std::size_t* badOffset) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = at(i);
        std::size_t length = 0;
        unsigned char low = 0x80; // allowed range of the second byte
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;  // overlong
            if (lead == 0xED) high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;  // overlong
            if (lead == 0xF4) high = 0x8F; // past U+10FFFF
        } else {
            // Reached by stray continuation bytes 80 to BF, by C0 and C1, and by F5 to FF.
            if (badOffset != nullptr) *badOffset = i;
            return false;
        }
        // Must come before the reads below, which would otherwise run past the end.
        if (i + length > bytes.size()) {
            if (badOffset != nullptr) *badOffset = i;
            return false;
        }
        if (at(i + 1) < low || at(i + 1) > high) {
            if (badOffset != nullptr) *badOffset = i;
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if ((at(i + k) & 0xC0) != 0x80) {
                // Reports where the sequence starts: 41 E2 82 41 gives 1, not 3.
                if (badOffset != nullptr) *badOffset = i;
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace Common::BaseLogic::Data
