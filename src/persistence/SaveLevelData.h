#pragma once
// SaveLevelData: the wash game's progress: configured levels completed, over levels completed
// after the configured list ran out, and the current and next over level.

#include "core/types/LevelData.h"

namespace Common::BaseLogic::Data {

struct SaveLevelData {
    int IdLastLevel = 0; // configured levels completed, also the index of the next one to play
    int IdOverLevel = 0; // over levels completed
    Game::LevelSystem::LevelData CurrentLevelData;
    Game::LevelSystem::LevelData NextLevelData;

    friend bool operator==(const SaveLevelData&, const SaveLevelData&) = default;
};

} // namespace Common::BaseLogic::Data
