#pragma once
// LevelData: one wash level's settings: scenery, vehicle, the completion at which a step counts
// as washed, and its rewards. It is both an entry of the configured level list and part of the
// save data (the current and next over level), where its fields are stored under their own
// names, underscore included. A record made without arguments is all zeros: vehicle Random,
// which marks a saved record not yet filled.
//
// A plain value type: the level system reads it through the accessors; the save reader and the
// level configuration loader fill the fields directly.

#include "core/types/LevelTypes.h"

#include <cstdint>

namespace Common::BaseLogic::Game::LevelSystem {

struct LevelData {
    TypeVisualEnum _typeVisual = TypeVisualEnum::Random;
    TypeLevelObjectEnum _typeLevelObject = TypeLevelObjectEnum::Random;
    float _percentComplete = 0.0f;   // percent, 0 to 100
    std::int64_t _rewardLevelFail = 0; // money; stored and copied, never paid (no level is lost)
    std::int64_t _rewardLevel = 0;     // money paid for a won level

    LevelData() = default;
    LevelData(TypeVisualEnum typeVisual, TypeLevelObjectEnum typeLevelObject, float percentComplete,
              std::int64_t rewardLevelFail, std::int64_t rewardLevel)
        : _typeVisual(typeVisual), _typeLevelObject(typeLevelObject), _percentComplete(percentComplete),
          _rewardLevelFail(rewardLevelFail), _rewardLevel(rewardLevel) {}

    [[nodiscard]] TypeVisualEnum TypeVisual() const { return _typeVisual; }
    [[nodiscard]] TypeLevelObjectEnum TypeLevelObject() const { return _typeLevelObject; }
    [[nodiscard]] float PercentComplete() const { return _percentComplete; }
    [[nodiscard]] std::int64_t RewardLevelFail() const { return _rewardLevelFail; }
    [[nodiscard]] std::int64_t RewardLevel() const { return _rewardLevel; }

    friend bool operator==(const LevelData&, const LevelData&) = default;
};

} // namespace Common::BaseLogic::Game::LevelSystem
