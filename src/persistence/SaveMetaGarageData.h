#pragma once
// SaveMetaGarageData: the garage meta game: one entry per stage reached, in stage order (the
// list's length is the current stage), won levels counted towards the next stage, and whether
// the garage tutorial is done.

#include "persistence/SaveStageData.h"

#include <vector>

namespace Common::BaseLogic::Data {

struct SaveMetaGarageData {
    std::vector<SaveStageData> SaveStageDataset;
    int CountCompleteToNextStageGarage = 0;
    bool CompleteCarTutorStage = false;

    friend bool operator==(const SaveMetaGarageData&, const SaveMetaGarageData&) = default;
};

} // namespace Common::BaseLogic::Data
