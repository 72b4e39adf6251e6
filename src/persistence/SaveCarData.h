#pragma once
// SaveCarData: one car the player has had and its parts. A new entry for a car type carries a
// new SaveUpgradeCarData (the base parts).

#include "core/types/CarTypes.h"
#include "persistence/SaveUpgradeCarData.h"

namespace Common::BaseLogic::Data {

struct SaveCarData {
    MetaCar::TypeCarEnum TypeCar = MetaCar::TypeCarEnum::Car1;
    SaveUpgradeCarData UpgradeCarData;

    SaveCarData() = default;
    explicit SaveCarData(MetaCar::TypeCarEnum typeCar) : TypeCar(typeCar) {}

    friend bool operator==(const SaveCarData&, const SaveCarData&) = default;
};

} // namespace Common::BaseLogic::Data
