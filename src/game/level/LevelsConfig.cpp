/*
 * Reads the level list from JSON into LevelData records, keeping the file's order. Load checks the
 * file as a whole, then each entry in two passes: first that the fields have the right types and
 * known names, then that the numbers are in range. If nothing is left, it adds a built-in level,
 * so the returned list is never empty, which LevelChoice::Choose requires.
 */
#include "game/level/LevelsConfig.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "game/vehicles/ContentNames.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Common::BaseLogic::Game::LevelSystem {

namespace {
// The number in the name becomes the enum value, so "Visual3" gives the enumerator with value 3;
// Visual1 to Visual4 must keep the values 1 to 4. Matching is exact: "visual1" and "Visual5" give
// nullopt.
std::optional<TypeVisualEnum> ParseVisual(const std::string& name) {
    if (name == "Random") return TypeVisualEnum::Random;
    for (int i = 1; i <= 4; ++i) {
        if (name == "Visual" + std::to_string(i)) return static_cast<TypeVisualEnum>(i);
    }
    return std::nullopt;
}
} // namespace

std::filesystem::path LevelsConfig::DefaultPath() { return engine::Paths::assets_dir() / "levels" / "Levels.json"; }

std::vector<LevelData> LevelsConfig::Load(const std::filesystem::path& file) {
    std::vector<LevelData> levels;
    const std::string where = file.string();
    auto read = engine::Files::read_file(where);
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    auto json = read.ok ? nlohmann::json::parse(read.contents, nullptr, false) : nlohmann::json();
    if (!read.ok || json.is_discarded() || !json.is_object() || !json.contains("levels") || !json["levels"].is_array()) {
        engine::Log::error(where + ": not a level list (" + (read.ok ? "expected {\"levels\": [...]}" : read.error) + ")");
    } else {
        const auto& list = json["levels"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            // The index in the message counts from 0, so the second entry is levels[1].
            const std::string field = where + ": levels[" + std::to_string(i) + "]";
            auto visual = e.contains("visual") && e["visual"].is_string() ? ParseVisual(e["visual"].get<std::string>()) : std::nullopt;
            auto vehicle = e.contains("vehicle") && e["vehicle"].is_string()
                               ? Content::ParseVehicleName(e["vehicle"].get<std::string>())
                               : std::nullopt;
            // A missing key falls back to null and fails its test. percentComplete may be 88 or
            // 88.5, but a reward of 20.5 is refused.
            const bool numbers = e.value("percentComplete", nlohmann::json()).is_number() &&
                                 e.value("rewardLevel", nlohmann::json()).is_number_integer() &&
                                 e.value("rewardLevelFail", nlohmann::json()).is_number_integer();
            if (!visual || !vehicle || !numbers) {
                engine::Log::error(field + ": needs visual (Random, Visual1..4), vehicle (a vehicle name), percentComplete, "
                                   "rewardLevelFail and rewardLevel; left out");
                continue;
            }
            float percent = e["percentComplete"].get<float>();
            auto reward = e["rewardLevel"].get<std::int64_t>();
            auto rewardFail = e["rewardLevelFail"].get<std::int64_t>();
            if (!std::isfinite(percent) || percent <= 0.0f || percent > 100.0f || reward < 0 || rewardFail < 0) {
                engine::Log::error(field + ": percentComplete must be in (0, 100] and the rewards not negative; left out");
                continue;
            }
            // Both names were checked above, so the value_or fallbacks are not reached. The
            // failure reward is passed before the full one.
            levels.emplace_back(visual.value_or(TypeVisualEnum::Random), vehicle.value_or(TypeLevelObjectEnum::Taxi), percent,
                                rewardFail, reward);
        }
    }
    // Reached for an unreadable file, an empty list and a list whose entries were all left out.
    if (levels.empty()) {
        engine::Log::error(where + ": no level to play; a single Taxi level stands in");
        levels.emplace_back(TypeVisualEnum::Visual1, TypeLevelObjectEnum::Taxi, 90.0f, 20, 100);
    }
    return levels;
}

} // namespace Common::BaseLogic::Game::LevelSystem
