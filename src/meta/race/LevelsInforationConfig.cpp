/*
 * Turns the race level JSON into a checked level list and maps race numbers onto indices in it.
 * LoadOrDefault calls ReadFile, which hands the text to Parse; Parse runs ReadLevel on the entries
 * and keeps those that raised no error. An empty result from either makes LoadOrDefault fall back
 * to BuiltIn. ChooseLevel checks its ranges again, because both fields are public and can be set
 * without Parse.
 */
#include "meta/race/LevelsInforationConfig.h"

#include "engine/services/Files.h"

#include <algorithm>
#include <array>

namespace Common::BaseLogic::MetaRace::LevelSystem {

namespace {

// The location names a level may use. LocationReader.cpp has a table of its own, so a new location
// must be added to both.
constexpr std::array<engine::NamedValue<TypeLocationEnum>, 3> kLocations{{
    {"Loc1", TypeLocationEnum::Loc1},
    {"Loc2", TypeLocationEnum::Loc2},
    {"Loc3", TypeLocationEnum::Loc3},
}};

// Reads one level; false (reported) when it cannot be played.
bool ReadLevel(engine::DataReader& r, const nlohmann::json& entry, const std::string& at, LevelData& level) {
    // A faulty field does not end the reading, so one pass can report several faults of a level;
    // comparing the count at the end decides whether the level is kept.
    const std::size_t before = r.error_count();
    if (!entry.is_object()) {
        r.error(at, "must be an object like {\"location\": \"Loc1\", \"sizePlatform\": [1, 6], \"countMoney\": [4, 8]}");
        return false;
    }
    r.unknown_keys(entry, at, {"location", "sizePlatform", "countMoney"});
    r.choice(entry, at, "location", level._typeLocation, std::span<const engine::NamedValue<TypeLocationEnum>>(kLocations),
             engine::Need::Required);
    float size[2] = {1.0f, 1.0f};
    if (r.numbers(entry, at, "sizePlatform", size, 2, engine::NumberRange::at_least(0.0), engine::Need::Required)) {
        if (size[0] > LevelsInforationConfig::kMaxWidth) {
            r.error(r.path(at, "sizePlatform[0]"), "is too wide a road; give a width scale up to 8");
        }
        if (size[1] > static_cast<float>(LevelsInforationConfig::kMaxPieces)) {
            r.error(r.path(at, "sizePlatform[1]"), "a road of " + std::to_string(static_cast<int>(size[1])) +
                                                       " pieces is too long; give at most 200");
        }
        // Also reached after a size error above; the raised error count still makes Parse leave
        // the level out.
        level._sizePlatform = {size[0], size[1]};
    }
    float money[2] = {0.0f, 0.0f};
    if (r.numbers(entry, at, "countMoney", money, 2,
                  engine::NumberRange::between(0.0, static_cast<double>(LevelsInforationConfig::kMaxMoney)),
                  engine::Need::Required)) {
        if (money[0] > money[1]) {
            r.warning(r.path(at, "countMoney"), "the fewest pickups are more than the most; the two are swapped");
            std::swap(money[0], money[1]);
        }
        level._countMoney = {money[0], money[1]};
    }
    return r.error_count() == before;
}

} // namespace

// Race numbers below the list's length play in order, later ones wrap inside the tail. With 5
// levels and _minRandom 3, race 5 gives 3 + 0 % 2 = 3, race 6 gives 4 and race 7 gives 3 again.
LevelsInforationConfig::Choice LevelsInforationConfig::ChooseLevel(int idLevel) const {
    Choice choice;
    const int n = static_cast<int>(_levelData.size());
    if (n == 0) {
        choice.Repair = "there is no race level to play";
        return choice;
    }
    if (idLevel < 0) {
        choice.Repair = "race number " + std::to_string(idLevel) + " is below 0; playing race 0";
        idLevel = 0;
    }
    if (idLevel < n) {
        choice.Index = idLevel;
        return choice;
    }
    int m = _minRandom;
    // Parse refuses a start at or past the end, but a config filled by hand can still bring one.
    // An m equal to n would make the modulo below divide by zero. With 3 levels and m at 4 the
    // clamp gives 2, so the last level repeats.
    if (m < 0 || m >= n) {
        const int mended = std::clamp(m, 0, n - 1);
        if (!choice.Repair.empty()) choice.Repair += "; ";
        choice.Repair += "the repeating levels start at " + std::to_string(m) + ", outside the " + std::to_string(n) +
                         " levels; repeating from level " + std::to_string(mended);
        m = mended;
    }
    // idLevel is at least n here, so the remainder is not negative, and m below n keeps the
    // divisor at 1 or more.
    choice.Index = m + (idLevel - n) % (n - m);
    return choice;
}

std::optional<LevelsInforationConfig> LevelsInforationConfig::Parse(std::string_view text, const std::string& file,
                                                                     engine::DataIssues& issues) {
    engine::DataReader r(file, issues);
    const auto root = r.parse_object(text, "{\"minRandom\": 3, \"levels\": [...]}");
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"minRandom", "levels"});
    LevelsInforationConfig config;
    r.whole(*root, "", "minRandom", config._minRandom, 0, kMaxPieces * 10);
    const nlohmann::json* levels = r.list(*root, "", "levels", engine::Need::Required,
                                          "[{\"location\": \"Loc1\", \"sizePlatform\": [1, 6], \"countMoney\": [4, 8]}]");
    if (!levels) return std::nullopt;
    // Levels after a broken one move up, so an index in _levelData can be lower than the entry's
    // place in the file.
    for (std::size_t i = 0; i < levels->size(); ++i) {
        LevelSystem::LevelData level;
        if (ReadLevel(r, (*levels)[i], r.index("levels", i), level)) config._levelData.push_back(level);
    }
    const int n = static_cast<int>(config._levelData.size());
    if (n == 0) {
        r.error("levels", "holds no playable level; give at least one");
        return std::nullopt;
    }
    // n counts the levels kept, not the entries listed: 5 entries of which 2 are broken leave n at
    // 3, and a minRandom of 3 is then refused.
    if (config._minRandom >= n) {
        r.error("minRandom", std::to_string(config._minRandom) + " leaves no level to repeat after the " +
                                 std::to_string(n) + " levels; give a number below " + std::to_string(n) +
                                 " or add levels");
        return std::nullopt;
    }
    return config;
}

std::optional<LevelsInforationConfig> LevelsInforationConfig::ReadFile(const std::filesystem::path& path,
                                                                        engine::DataIssues& issues) {
    const auto read = engine::Files::read_file(path.string());
    if (!read.ok) {
        issues.error(path.string() + ": cannot read the race levels (" + read.error + ")");
        return std::nullopt;
    }
    return Parse(read.contents, path.string(), issues);
}

LevelsInforationConfig LevelsInforationConfig::LoadOrDefault(const std::filesystem::path& path,
                                                             engine::DataIssues& issues) {
    if (auto config = ReadFile(path, issues)) return std::move(*config);
    issues.warning(path.string() + ": playing the built-in race level instead");
    return BuiltIn();
}

// _minRandom has to be set, as its default of 4 lies outside a list of one. Every later race r
// then gives 0 + (r - 1) % 1 = 0.
LevelsInforationConfig LevelsInforationConfig::BuiltIn() {
    LevelsInforationConfig config;
    config._levelData.push_back({TypeLocationEnum::Loc1, {1.0f, 8.0f}, {5.0f, 8.0f}});
    config._minRandom = 0;
    return config;
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
