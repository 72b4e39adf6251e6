/*
 * Converts bytes to Base64 text and back. Both directions rest on one alphabet: Encode indexes it,
 * and Decode looks characters up in a reverse table built from it at compile time. A failed Decode
 * gives no partial result, only the reason.
 */
#include "persistence/Base64.h"

#include <array>
#include <cstdint>

namespace Common::BaseLogic::Data {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Has an entry for every byte value, so a lookup needs no range check: 'A' gives 0, '/' gives 63,
// and anything outside the alphabet, '=' included, gives -1.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) {
        entry = -1;
    }
    for (std::size_t i = 0; i < Alphabet.size(); ++i) {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto DecodeTable = MakeDecodeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<std::string> Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

} // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Goes through unsigned char, as a negative char would spread ones over the neighbouring
    // bytes.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits, read as four 6-bit values: "Man" gives 19, 22, 5, 46, so
        // "TWFu".
        const std::uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The missing bytes count as zero bits: "M" becomes "TQ==".
        const std::uint32_t v = byte(i) << 16;
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8);
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text, std::string* error) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) {
        return Fail(error, "the length " + std::to_string(text.size()) +
                               " is not a multiple of 4 (the text is cut off or has extra characters)");
    }
    std::size_t padding = 0;
    // Looks at the last two characters only; in "A===" the first '=' stays in the data and is
    // refused below.
    if (!text.empty() && text.back() == '=') {
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t dataLength = text.size() - padding;
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        const std::int8_t value = DecodeTable[static_cast<unsigned char>(text[i])];
        if (value < 0) {
            if (text[i] == '=') {
                return Fail(error, "padding '=' at position " + std::to_string(i) + " before the end");
            }
            return Fail(error, "character " + std::to_string(static_cast<unsigned char>(text[i])) + " at position " +
                                   std::to_string(i) + " is not in the Base64 alphabet");
        }
        // Old bits may fall off the top, as at most 12 are still needed here.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    // The bits left over are the unused low bits of the last character; a canonical encoder
    // writes them as zero.
    if (bits > 0 && (accumulator & ((1u << bits) - 1)) != 0) {
        // "TR==" ends here: it would read as "M" too, but leaves the bits 0001 over.
        return Fail(error, "the last character has non-zero unused bits (the text is damaged)");
    }
    return out;
}

} // namespace Common::BaseLogic::Data
