#pragma once
// LevelChoice: which level record and which vehicle a wash level uses.
//
// The configured levels are played in order; the player's count of completed ones is the level
// index. After the last one the game plays "over levels" without end: each copies the scenery,
// completion and rewards of the last configured level and draws its vehicle from the catalogue.
// The save remembers the current and the next over level, so a retried level keeps its vehicle
// and the vehicle announced as next is the one that follows.
//
// Saved over levels come from a file and are checked when read: a record whose vehicle has no
// catalogue entry, whose scenery is unknown, whose completion is not a positive number or whose
// reward is negative is logged and replaced by a fresh over level.

#include "core/utilities/IRandomSource.h"
#include "core/types/LevelData.h"

#include <optional>
#include <vector>

namespace Common::BaseLogic::Data {
class DataManager;
}

namespace Common::BaseLogic::Game::LevelSystem {

struct LevelChoiceResult {
    LevelData current;
    LevelData next;
    // Catalogue index of the current level's vehicle (drawn at random when the record names no
    // catalogued vehicle, e.g. a configured level of vehicle Random).
    int currentEntry = 0;
    // Catalogue index of the next level's vehicle, when it has one.
    std::optional<int> nextEntry;
};

class LevelChoice {
public:
    // `levels` and `catalogue` must not be empty (content is checked when it is loaded).
    // Changes the saved current/next over levels through the data manager where the rules say.
    [[nodiscard]] static LevelChoiceResult Choose(int currentIdLevel, const std::vector<LevelData>& levels,
                                                  const std::vector<TypeLevelObjectEnum>& catalogue,
                                                  Data::DataManager& data, Utilities::IRandomSource& random);

    // A new over level built from the last configured level with a vehicle drawn uniformly from
    // the catalogue (the same vehicle may come twice in a row).
    [[nodiscard]] static LevelData RandomOverLevel(const std::vector<LevelData>& levels,
                                                   const std::vector<TypeLevelObjectEnum>& catalogue,
                                                   Utilities::IRandomSource& random);

    // Whether a saved over level can be played as it is (see the top of the file).
    [[nodiscard]] static bool IsPlayableSaved(const LevelData& level, const std::vector<TypeLevelObjectEnum>& catalogue);

    // The first catalogue index of a vehicle, if any.
    [[nodiscard]] static std::optional<int> FindEntry(const std::vector<TypeLevelObjectEnum>& catalogue,
                                                      TypeLevelObjectEnum type);
};

} // namespace Common::BaseLogic::Game::LevelSystem
