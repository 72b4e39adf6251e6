#pragma once
// SaveStageData: one garage stage reached: its position, the model chosen for it and the models
// unlocked at it (each at most once). The data manager makes the entry of stage s with model m
// as {s, m, [m]}.

#include <vector>

namespace Common::BaseLogic::Data {

struct SaveStageData {
    int IndexStage = 0;
    int IndexModel = 0;
    std::vector<int> UnlockModels;

    SaveStageData() = default;
    SaveStageData(int indexStage, int indexModel) : IndexStage(indexStage), IndexModel(indexModel), UnlockModels{indexModel} {}

    friend bool operator==(const SaveStageData&, const SaveStageData&) = default;
};

} // namespace Common::BaseLogic::Data
