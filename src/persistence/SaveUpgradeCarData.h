#pragma once
// SaveUpgradeCarData: one car's parts: the part fitted in each category (at most one entry per
// category) and the parts owned (each at most once). A new record holds the base part of every
// category, fitted and owned; the owned list is in the order the game has always stored it,
// [ColorBase, Spoiler1, Wheel1, FrontBumper1, RearBumper1], not sorted.

#include "core/types/CarTypes.h"

#include <vector>

namespace Common::BaseLogic::Data {

struct SaveUpgradeCarData {
    std::vector<MetaCar::CarUpgradeData> CurrentTypeUpgradeDataset = NewCarFittedParts();
    std::vector<MetaCar::TypeUpgradeCarEnum> UnlockTypeUpgrades = NewCarOwnedParts();

    // The base part of every category, in category order.
    [[nodiscard]] static std::vector<MetaCar::CarUpgradeData> NewCarFittedParts() {
        using MetaCar::TypeCategoryUpgradeCarEnum;
        using MetaCar::TypeUpgradeCarEnum;
        return {
            {TypeCategoryUpgradeCarEnum::Color, TypeUpgradeCarEnum::ColorBase},
            {TypeCategoryUpgradeCarEnum::FrontBumper, TypeUpgradeCarEnum::FrontBumper1},
            {TypeCategoryUpgradeCarEnum::RearBumper, TypeUpgradeCarEnum::RearBumper1},
            {TypeCategoryUpgradeCarEnum::Wheel, TypeUpgradeCarEnum::Wheel1},
            {TypeCategoryUpgradeCarEnum::Spoiler, TypeUpgradeCarEnum::Spoiler1},
        };
    }
    // [1, 201, 151, 51, 101].
    [[nodiscard]] static std::vector<MetaCar::TypeUpgradeCarEnum> NewCarOwnedParts() {
        using MetaCar::TypeUpgradeCarEnum;
        return {TypeUpgradeCarEnum::ColorBase, TypeUpgradeCarEnum::Spoiler1, TypeUpgradeCarEnum::Wheel1,
                TypeUpgradeCarEnum::FrontBumper1, TypeUpgradeCarEnum::RearBumper1};
    }

    friend bool operator==(const SaveUpgradeCarData&, const SaveUpgradeCarData&) = default;
};

} // namespace Common::BaseLogic::Data
