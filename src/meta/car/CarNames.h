#pragma once
// CarNames: the names the car files use for cars, upgrade categories and upgrades ("Car2",
// "FrontBumper", "Wheel3"), both ways, and what the numbering of the upgrades tells: the upgrades
// of a category are numbered upward from 50 x the category's value + 1, so an upgrade names its
// category, and the first of each category is the base part a new car carries.

#include "core/types/CarTypes.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Common::BaseLogic::MetaCar {

inline constexpr int kCarCount = 3;
inline constexpr int kCategoryCount = 5;

inline constexpr std::array<TypeCarEnum, kCarCount> kAllCars{TypeCarEnum::Car1, TypeCarEnum::Car2, TypeCarEnum::Car3};
// In the order in which the categories open.
inline constexpr std::array<TypeCategoryUpgradeCarEnum, kCategoryCount> kAllCategories{
    TypeCategoryUpgradeCarEnum::Color, TypeCategoryUpgradeCarEnum::FrontBumper, TypeCategoryUpgradeCarEnum::RearBumper,
    TypeCategoryUpgradeCarEnum::Wheel, TypeCategoryUpgradeCarEnum::Spoiler};

// "Car1" ... "Car3"; "?" for a value that names no car.
[[nodiscard]] std::string_view CarName(TypeCarEnum car);
[[nodiscard]] std::optional<TypeCarEnum> ParseCarName(std::string_view name);
// "Color", "FrontBumper", "RearBumper", "Wheel", "Spoiler".
[[nodiscard]] std::string_view CategoryName(TypeCategoryUpgradeCarEnum category);
[[nodiscard]] std::optional<TypeCategoryUpgradeCarEnum> ParseCategoryName(std::string_view name);
// "None", "ColorBase", "Color1", ..., "Spoiler5"; a value that names nothing gives its number.
[[nodiscard]] std::string UpgradeName(TypeUpgradeCarEnum upgrade);
[[nodiscard]] std::optional<TypeUpgradeCarEnum> ParseUpgradeName(std::string_view name);
// Comma-separated lists of the names, for "use one of ..." in messages.
[[nodiscard]] std::string KnownCarNames();
[[nodiscard]] std::string KnownCategoryNames();

// The category an upgrade belongs to; empty for None and for values that name nothing.
[[nodiscard]] std::optional<TypeCategoryUpgradeCarEnum> CategoryOf(TypeUpgradeCarEnum upgrade);
// ColorBase, FrontBumper1, RearBumper1, Wheel1, Spoiler1.
[[nodiscard]] TypeUpgradeCarEnum BaseUpgrade(TypeCategoryUpgradeCarEnum category);

} // namespace Common::BaseLogic::MetaCar
