#pragma once
// The languages the player can choose in the settings; stored in the save file as its value.

#include <cstdint>

namespace Common::BaseLogic::Data {

enum class TypeLanguageEnum : std::int32_t {
    English = 0,
    Russian = 1,
};

[[nodiscard]] constexpr bool IsValidTypeLanguage(std::int64_t value) { return value >= 0 && value <= 1; }

} // namespace Common::BaseLogic::Data
