#pragma once
// LevelsInforationConfig: the race levels in play order, and where the repeating part of the list
// begins once every level has been played. Read from assets/race/RaceLevels.json:
//
//   { "minRandom": 3,
//     "levels": [ { "location": "Loc1", "sizePlatform": [1.0, 6], "countMoney": [6, 9] }, ... ] }
//
// sizePlatform is [width scale, floor pieces], countMoney [fewest, most] pickups. A broken level
// is reported with the file and the field and left out. The list as a whole is refused when it
// holds no level or is not longer than minRandom (then no race number could be mapped onto the
// repeating part); LoadOrDefault then plays one built-in level instead.
//
// Level selection: race number r (the races already finished) plays level r while r < n, and
// afterwards minRandom + ((r - n) mod (n - minRandom)), so the levels are played once in order
// and then the tail from minRandom to n - 1 repeats.

#include "engine/services/DataReader.h"
#include "meta/race/LevelData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

struct LevelsInforationConfig {
    static constexpr std::string_view kFile = "race/RaceLevels.json"; // under the assets folder
    // The largest values a level file may give: a road of 200 pieces and 8 times the width, at
    // most 200 pickups. Shipped levels stay far below.
    static constexpr float kMaxWidth = 8.0f;
    static constexpr int kMaxPieces = 200;
    static constexpr int kMaxMoney = 200;

    std::vector<LevelSystem::LevelData> _levelData;
    int _minRandom = 4;

    [[nodiscard]] const std::vector<LevelSystem::LevelData>& LevelData() const { return _levelData; }
    [[nodiscard]] int MinRandom() const { return _minRandom; }

    // The level a race number plays, and what had to be mended to find it: a race number below
    // 0 plays as 0, a minRandom outside the list as its nearest index. Index is -1 only for an
    // empty list. Repair is empty when nothing was mended.
    struct Choice {
        int Index = -1;
        std::string Repair;
    };
    [[nodiscard]] Choice ChooseLevel(int idLevel) const;
    [[nodiscard]] int LevelIndex(int idLevel) const { return ChooseLevel(idLevel).Index; }

    // Reads JSON text; `file` names it in messages. Empty when the list is refused.
    [[nodiscard]] static std::optional<LevelsInforationConfig> Parse(std::string_view text, const std::string& file,
                                                                      engine::DataIssues& issues);
    [[nodiscard]] static std::optional<LevelsInforationConfig> ReadFile(const std::filesystem::path& path,
                                                                         engine::DataIssues& issues);
    // The file, or the built-in level when it is missing or refused (the problem is reported).
    [[nodiscard]] static LevelsInforationConfig LoadOrDefault(const std::filesystem::path& path,
                                                              engine::DataIssues& issues);
    // One city level of 8 pieces with 5 to 8 pickups, repeating itself.
    [[nodiscard]] static LevelsInforationConfig BuiltIn();
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
