#pragma once
// ExactJsonParser: parses JSON text into an nlohmann::json tree the way the save reader needs it:
// - every number with a fraction or exponent is read from its own text as a 32-bit float (the
//   save data's only floating type) and stored as that float's exact double, so a float read
//   back equals the float written, with no double rounding on the way;
// - integers keep their 64-bit value (never through a double);
// - nesting deeper than MaxDepth is refused, so hostile input cannot exhaust the stack or memory
//   of the code that walks the tree;
// - a member given twice in one object keeps its last value, and its place can be reported;
// - it never throws: a failure comes back as false with a message naming the position.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Common::BaseLogic::Data {

class ExactJsonParser {
public:
    static constexpr std::size_t MaxDepth = 64;

    // Fills out and returns true, or returns false with error set. A leading UTF-8 byte-order
    // mark is skipped. When duplicates is given, it receives the place of every member given
    // more than once in its object, in the order met, written as the save reader names fields
    // ("PlayerData.MoneyData.Money", "List[2].Name").
    [[nodiscard]] static bool Parse(std::string_view text, nlohmann::json& out, std::string& error,
                                    std::vector<std::string>* duplicates = nullptr);
};

} // namespace Common::BaseLogic::Data
