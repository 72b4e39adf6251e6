/*
 * Decides the level to play now, the one after it and the catalogue entry of each one's vehicle.
 * Ids inside the level list read from the list; beyond it, both levels come from the player's
 * saved pair. Choose fills empty or unplayable saved records with random draws through DataManager
 * and reads them back through the same reference, so later calls find the same levels while the
 * records stay playable.
 */
#include "game/level/LevelChoice.h"

#include "engine/services/Log.h"
#include "persistence/DataManager.h"

#include <cmath>
#include <string>

namespace Common::BaseLogic::Game::LevelSystem {

namespace {
std::string Describe(const LevelData& l) {
    return "vehicle " + std::to_string(static_cast<int>(l._typeLevelObject)) + ", scenery " +
           std::to_string(static_cast<int>(l._typeVisual)) + ", completion " + std::to_string(l._percentComplete) +
           ", reward " + std::to_string(l._rewardLevel) + "/" + std::to_string(l._rewardLevelFail);
}
} // namespace

// With duplicates in the catalogue the first match wins.
std::optional<int> LevelChoice::FindEntry(const std::vector<TypeLevelObjectEnum>& catalogue, TypeLevelObjectEnum type) {
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (catalogue[i] == type) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

LevelData LevelChoice::RandomOverLevel(const std::vector<LevelData>& levels, const std::vector<TypeLevelObjectEnum>& catalogue,
                                       Utilities::IRandomSource& random) {
    // Neither list may be empty: back() needs a level, and the draw needs a vehicle. The index
    // relies on Range leaving out its upper bound, so 5 entries must give 0 to 4.
    const LevelData& last = levels.back();
    auto vehicle = catalogue[static_cast<std::size_t>(random.Range(0, static_cast<int>(catalogue.size())))];
    return LevelData(last._typeVisual, vehicle, last._percentComplete, last._rewardLevelFail, last._rewardLevel);
}

bool LevelChoice::IsPlayableSaved(const LevelData& level, const std::vector<TypeLevelObjectEnum>& catalogue) {
    // A vehicle no longer in the catalogue makes the record unplayable. Completion must be finite
    // and above zero, while rewards of zero are accepted.
    return FindEntry(catalogue, level._typeLevelObject).has_value() &&
           IsValidTypeVisual(static_cast<std::int64_t>(level._typeVisual)) && std::isfinite(level._percentComplete) &&
           level._percentComplete > 0.0f && level._rewardLevel >= 0 && level._rewardLevelFail >= 0;
}

LevelChoiceResult LevelChoice::Choose(int currentIdLevel, const std::vector<LevelData>& levels,
                                      const std::vector<TypeLevelObjectEnum>& catalogue, Data::DataManager& data,
                                      Utilities::IRandomSource& random) {
    auto& saved = data.GetCurrentData().PlayerData.LevelData;
    auto fresh = [&] { return RandomOverLevel(levels, catalogue, random); };
    // A saved record that names a vehicle but can't be played is replaced like an empty one.
    auto checked = [&](const LevelData& level, const char* which) {
        // Random marks an empty record and returns false without a warning, so callers test for
        // Random themselves.
        if (level._typeLevelObject == TypeLevelObjectEnum::Random || IsPlayableSaved(level, catalogue)) {
            return false;
        }
        engine::Log::warning(std::string("The saved ") + which + " level can't be played (" + Describe(level) +
                             "); a new one is drawn");
        return true;
    };

    LevelChoiceResult r;
    const int n = static_cast<int>(levels.size());
    // With 10 levels, id 8 takes 8 and 9 from the list, id 9 takes its next level from the save,
    // and id 10 or a negative id takes both from the save.
    if (currentIdLevel >= 0 && currentIdLevel < n) {
        r.current = levels[static_cast<std::size_t>(currentIdLevel)];
        if (currentIdLevel + 1 < n) {
            r.next = levels[static_cast<std::size_t>(currentIdLevel + 1)];
        } else {
            if (saved.NextLevelData._typeLevelObject == TypeLevelObjectEnum::Random || checked(saved.NextLevelData, "next")) {
                data.SetNextLevel(fresh());
            }
            r.next = saved.NextLevelData;
        }
    } else {
        // Checked once and remembered, so the warning is logged once and the result still
        // describes the record as it was before the setters below change it.
        bool badNext = checked(saved.NextLevelData, "next");
        if (saved.CurrentLevelData._typeLevelObject == TypeLevelObjectEnum::Random || checked(saved.CurrentLevelData, "current")) {
            bool nextUsable = !badNext && saved.NextLevelData._typeLevelObject != TypeLevelObjectEnum::Random;
            // A usable next level moves up to current and a fresh draw takes its place. The order
            // matters: SetNextLevel first would overwrite the record that is to move up.
            data.SetCurrentLevel(nextUsable ? saved.NextLevelData : fresh());
            data.SetNextLevel(fresh());
        } else if (saved.NextLevelData._typeLevelObject == TypeLevelObjectEnum::Random || badNext) {
            data.SetNextLevel(fresh());
        }
        r.current = saved.CurrentLevelData;
        r.next = saved.NextLevelData;
    }

    r.nextEntry = FindEntry(catalogue, r.next._typeLevelObject);
    auto current = FindEntry(catalogue, r.current._typeLevelObject);
    // A list level whose vehicle isn't in the catalogue gets a random entry here. The draw isn't
    // saved, so another call may pick a different one; nextEntry stays empty in the same case.
    r.currentEntry = current ? *current : random.Range(0, static_cast<int>(catalogue.size()));
    return r;
}

} // namespace Common::BaseLogic::Game::LevelSystem
