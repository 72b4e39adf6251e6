#pragma once
// The cars of the car meta game, the upgrade categories and the upgrades, and CarUpgradeData,
// the upgrade fitted in one category. The upgrades of a category are numbered upward from
// 50 x the category's value + 1, so the value tells the category (None is 0). All are stored in
// the save file as integer values, so a value never changes meaning.

#include <cstdint>

namespace Common::BaseLogic::MetaCar {

enum class TypeCarEnum : std::int32_t {
    Car1 = 0,
    Car2 = 1,
    Car3 = 2,
};

// In the order in which the categories open.
enum class TypeCategoryUpgradeCarEnum : std::int32_t {
    Color = 0,
    FrontBumper = 1,
    RearBumper = 2,
    Wheel = 3,
    Spoiler = 4,
};

enum class TypeUpgradeCarEnum : std::int32_t {
    None = 0,
    ColorBase = 1,
    Color1 = 2,
    Color2 = 3,
    Color3 = 4,
    Color4 = 5,
    Color5 = 6,
    FrontBumper1 = 51,
    FrontBumper2 = 52,
    FrontBumper3 = 53,
    FrontBumper4 = 54,
    FrontBumper5 = 55,
    RearBumper1 = 101,
    RearBumper2 = 102,
    RearBumper3 = 103,
    RearBumper4 = 104,
    RearBumper5 = 105,
    Wheel1 = 151,
    Wheel2 = 152,
    Wheel3 = 153,
    Wheel4 = 154,
    Wheel5 = 155,
    Spoiler1 = 201,
    Spoiler2 = 202,
    Spoiler3 = 203,
    Spoiler4 = 204,
    Spoiler5 = 205,
};

[[nodiscard]] constexpr bool IsValidTypeCar(std::int64_t value) { return value >= 0 && value <= 2; }
[[nodiscard]] constexpr bool IsValidTypeCategoryUpgradeCar(std::int64_t value) { return value >= 0 && value <= 4; }
[[nodiscard]] constexpr bool IsValidTypeUpgradeCar(std::int64_t value) {
    return (value >= 0 && value <= 6) || (value >= 51 && value <= 55) || (value >= 101 && value <= 105) ||
           (value >= 151 && value <= 155) || (value >= 201 && value <= 205);
}

// The upgrade fitted in one category of a car.
struct CarUpgradeData {
    TypeCategoryUpgradeCarEnum TypeCategoryUpgrade = TypeCategoryUpgradeCarEnum::Color;
    TypeUpgradeCarEnum TypeUpgrade = TypeUpgradeCarEnum::None;

    CarUpgradeData() = default;
    CarUpgradeData(TypeCategoryUpgradeCarEnum typeCategoryUpgrade, TypeUpgradeCarEnum typeUpgrade)
        : TypeCategoryUpgrade(typeCategoryUpgrade), TypeUpgrade(typeUpgrade) {}

    friend bool operator==(const CarUpgradeData&, const CarUpgradeData&) = default;
};

} // namespace Common::BaseLogic::MetaCar
