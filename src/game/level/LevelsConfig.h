#pragma once
// LevelsConfig: the configured wash levels, played in order (assets/levels/Levels.json):
//     { "levels": [ { "visual": "Visual1", "vehicle": "Taxi", "percentComplete": 88,
//                     "rewardLevelFail": 20, "rewardLevel": 100 }, ... ] }
// A broken entry is logged with the file and field and left out; a file that gives no level at
// all yields one safe level, so the game always has something to play.

#include "core/types/LevelData.h"

#include <filesystem>
#include <vector>

namespace Common::BaseLogic::Game::LevelSystem {

struct LevelsConfig {
    static std::vector<LevelData> Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultPath();
};

} // namespace Common::BaseLogic::Game::LevelSystem
