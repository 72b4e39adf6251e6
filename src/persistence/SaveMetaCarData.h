#pragma once
// SaveMetaCarData: the car meta game: one entry per car type known (at most one per type), the
// car shown, the upgrade categories opened (each at most once; the list's length is the current
// category), won levels counted towards the next category, and whether the car tutorial is done.

#include "core/types/CarTypes.h"
#include "persistence/SaveCarData.h"

#include <vector>

namespace Common::BaseLogic::Data {

struct SaveMetaCarData {
    std::vector<SaveCarData> CarDataset;
    MetaCar::TypeCarEnum CurrentTypeCar = MetaCar::TypeCarEnum::Car1;
    std::vector<MetaCar::TypeCategoryUpgradeCarEnum> UnlockCategoryCar;
    int CountCompleteToNextCategoryCar = 0;
    bool CompleteCarTutorUnlockCategory = false;

    friend bool operator==(const SaveMetaCarData&, const SaveMetaCarData&) = default;
};

} // namespace Common::BaseLogic::Data
