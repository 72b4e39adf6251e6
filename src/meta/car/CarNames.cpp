/*
 * Turns the enum values of cars, categories and upgrades into the names the car files use, and
 * back. Cars and categories go through tables indexed by the enum value, while an upgrade's name
 * is put together from its category's name and a number worked out from its value. That
 * arithmetic, one block of 50 values per category, is repeated in UpgradeName, ParseUpgradeName,
 * CategoryOf and BaseUpgrade, so a change to the numbering must reach all four.
 */
#include "meta/car/CarNames.h"

#include <utility>

namespace Common::BaseLogic::MetaCar {

namespace {

// Indexed by enum value in CarName and by position in kAllCars in ParseCarName, so the order must
// agree with both.
constexpr std::array<std::string_view, kCarCount> kCarNames{"Car1", "Car2", "Car3"};
constexpr std::array<std::string_view, kCategoryCount> kCategoryNames{"Color", "FrontBumper", "RearBumper", "Wheel",
                                                                     "Spoiler"};

std::string Join(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

} // namespace

std::string_view CarName(TypeCarEnum car) {
    const auto i = static_cast<std::int64_t>(car);
    return IsValidTypeCar(i) ? kCarNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<TypeCarEnum> ParseCarName(std::string_view name) {
    for (std::size_t i = 0; i < kCarNames.size(); ++i) {
        if (kCarNames[i] == name) return kAllCars[i];
    }
    return std::nullopt;
}

std::string_view CategoryName(TypeCategoryUpgradeCarEnum category) {
    const auto i = static_cast<std::int64_t>(category);
    return IsValidTypeCategoryUpgradeCar(i) ? kCategoryNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<TypeCategoryUpgradeCarEnum> ParseCategoryName(std::string_view name) {
    for (std::size_t i = 0; i < kCategoryNames.size(); ++i) {
        if (kCategoryNames[i] == name) return kAllCategories[i];
    }
    return std::nullopt;
}

std::string UpgradeName(TypeUpgradeCarEnum upgrade) {
    const int value = static_cast<int>(upgrade);
    if (upgrade == TypeUpgradeCarEnum::None) return "None";
    if (upgrade == TypeUpgradeCarEnum::ColorBase) return "ColorBase";
    const auto category = CategoryOf(upgrade);
    if (!category) return std::to_string(value);
    // Colours count from 0 at ColorBase, the rest from 1: value 3 gives 3 - 1 + 0, "Color2"; value
    // 53 gives 53 - 51 + 1, "FrontBumper3".
    const int number = value - (static_cast<int>(*category) * 50 + 1) + (*category == TypeCategoryUpgradeCarEnum::Color ? 0 : 1);
    return std::string(CategoryName(*category)) + std::to_string(number);
}

std::optional<TypeUpgradeCarEnum> ParseUpgradeName(std::string_view name) {
    if (name == "None") return TypeUpgradeCarEnum::None;
    if (name == "ColorBase") return TypeUpgradeCarEnum::ColorBase;
    for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
        const std::string_view prefix = CategoryName(category);
        // Exactly one character may follow the category name, so "Wheel" and "Wheel12" match no
        // category and end as nullopt.
        if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) continue;
        const char digit = name.back();
        if (digit < '1' || digit > '5') return std::nullopt;
        // Colour n is the (n + 1)-th colour, after ColorBase; the other categories start at 1.
        const int first = static_cast<int>(category) * 50 + 1;
        // "Wheel3" gives 151 + 2 + 0 = 153; "Color1" gives 1 + 0 + 1 = 2.
        const int value = first + (digit - '1') + (category == TypeCategoryUpgradeCarEnum::Color ? 1 : 0);
        return static_cast<TypeUpgradeCarEnum>(value);
    }
    return std::nullopt;
}

std::string KnownCarNames() { return Join(kCarNames); }
std::string KnownCategoryNames() { return Join(kCategoryNames); }

std::optional<TypeCategoryUpgradeCarEnum> CategoryOf(TypeUpgradeCarEnum upgrade) {
    const int value = static_cast<int>(upgrade);
    if (upgrade == TypeUpgradeCarEnum::None || !IsValidTypeUpgradeCar(value)) return std::nullopt;
    // Each block starts one above a multiple of 50, hence the - 1: value 151 gives 150 / 50 = 3,
    // Wheel.
    return static_cast<TypeCategoryUpgradeCarEnum>((value - 1) / 50);
}

TypeUpgradeCarEnum BaseUpgrade(TypeCategoryUpgradeCarEnum category) {
    return static_cast<TypeUpgradeCarEnum>(static_cast<int>(category) * 50 + 1);
}

} // namespace Common::BaseLogic::MetaCar
