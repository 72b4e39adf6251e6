#pragma once
// MetaGameConfig: the thresholds that decide when a side game is due after a won wash level,
// read from assets/meta/MetaGameConfig.json. Every field is optional; a missing one keeps its
// default, and a value that is not a whole number, or is negative, is reported (logged) with the
// file and the field and keeps its default too; so is an unknown field (most likely misspelt):
//
//     { "countToNextStage": 2, "minLevelUnlockMetaGarage": 1, "indexStageTutor": 1,
//       "maxStageMetaGarage": 6, "countToNextCategoryCar": 3, "minIndexStageUnlockCar": 1,
//       "maxCategoryMetaCar": 5, "countToNextToNextRace": 3 }

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Meta {

class MetaGameConfig {
public:
    static constexpr std::string_view kFile = "meta/MetaGameConfig.json"; // under the assets folder

    // Won levels that make the garage due.
    [[nodiscard]] int CountToNextStage() const { return _countToNextStage; }
    // Garage stages needed for the menu's garage button.
    [[nodiscard]] int MinLevelUnlockMetaGarage() const { return _minLevelUnlockMetaGarage; }
    // The garage stage that runs the garage tutorial.
    [[nodiscard]] int IndexStageTutor() const { return _indexStageTutor; }
    // Garage stages at which the garage counter stops.
    [[nodiscard]] int MaxStageMetaGarage() const { return _maxStageMetaGarage; }
    // Won levels that make the car game due.
    [[nodiscard]] int CountToNextCategoryCar() const { return _countToNextCategoryCar; }
    // Garage stages needed for the car and race games.
    [[nodiscard]] int MinIndexStageUnlockCar() const { return _minIndexStageUnlockCar; }
    // Unlocked car categories at which the car counter stops.
    [[nodiscard]] int MaxCategoryMetaCar() const { return maxCategoryMetaCar; }
    // Won levels that make the race due.
    [[nodiscard]] int CountToNextToNextRace() const { return _countToNextToNextRace; }

    // The shipped asset under the assets folder (defaults when it is missing).
    [[nodiscard]] static std::shared_ptr<const MetaGameConfig> LoadDefault();
    [[nodiscard]] static MetaGameConfig Load(const std::filesystem::path& file);
    // Reads JSON text; `origin` names it in the messages.
    [[nodiscard]] static MetaGameConfig Parse(std::string_view json, const std::string& origin);

    int _countToNextStage = 2;
    int _minLevelUnlockMetaGarage = 1;
    int _indexStageTutor = 1;
    int _maxStageMetaGarage = 6;
    int _countToNextCategoryCar = 3;
    int _minIndexStageUnlockCar = 1;
    int maxCategoryMetaCar = 5;
    int _countToNextToNextRace = 3;
};

} // namespace Common::BaseLogic::Meta
