#pragma once
// SaveMetaGameData: the three meta games' records, in stored order.

#include "persistence/SaveMetaCarData.h"
#include "persistence/SaveMetaGarageData.h"
#include "persistence/SaveMetaRaceData.h"

namespace Common::BaseLogic::Data {

struct SaveMetaGameData {
    // Qualified: each member is named after its type.
    Data::SaveMetaGarageData SaveMetaGarageData;
    Data::SaveMetaCarData SaveMetaCarData;
    Data::SaveMetaRaceData SaveMetaRaceData;

    friend bool operator==(const SaveMetaGameData&, const SaveMetaGameData&) = default;
};

} // namespace Common::BaseLogic::Data
