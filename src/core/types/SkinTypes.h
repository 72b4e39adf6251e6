#pragma once
// The hose skins. Stored in the save file as integer values, so a value never changes meaning.

#include <cstdint>

namespace Common::BaseLogic::Skins {

enum class TypeSkinHoseEnum : std::int32_t {
    Skin1 = 0,
    Skin2 = 1,
    Skin3 = 2,
    Skin4 = 3,
    Skin5 = 4,
    Skin6 = 5,
    Skin7 = 6,
    Skin8 = 7,
    Skin9 = 8,
    Skin10 = 9,
    Skin11 = 10,
    Skin12 = 11,
};

inline constexpr int SkinHoseCount = 12;

[[nodiscard]] constexpr bool IsValidTypeSkinHose(std::int64_t value) { return value >= 0 && value < SkinHoseCount; }

} // namespace Common::BaseLogic::Skins
