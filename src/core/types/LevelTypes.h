#pragma once
// The enumerations of the wash levels: the vehicles, the sceneries and the stages of a level.
// They are stored in the save file as their integer values, so a value never changes meaning;
// the IsValid... checks tell a stored number that names no value.

#include <cstdint>

namespace Common::BaseLogic::Game::LevelSystem {

// The vehicles of the wash game; Random stands for any vehicle (and, in a saved level record,
// for a record not yet filled).
enum class TypeLevelObjectEnum : std::int32_t {
    Random = 0,
    Bus = 1,
    Cadillac = 2,
    Metro = 3,
    Mustang = 4,
    Plane = 5,
    Train = 6,
    Bicycle = 7,
    BritBus = 8,
    Helicopter = 9,
    KickScooter = 10,
    MotoBike = 11,
    MotoFuture = 12,
    RetroCar = 13,
    RetroSportCar = 14,
    Scate = 15,
    Taxi = 16,
    Tram = 17,
    UFO = 18,
};

// The sceneries of a level; Random lets the visual controller choose.
enum class TypeVisualEnum : std::int32_t {
    Random = 0,
    Visual1 = 1,
    Visual2 = 2,
    Visual3 = 3,
    Visual4 = 4,
};

// The stages a level goes through.
enum class LevelStageEnum : std::int32_t {
    None = 0,
    Preparation = 1,
    Wash = 2,
    WaitNextStep = 3,
    End = 4,
};

[[nodiscard]] constexpr bool IsValidTypeLevelObject(std::int64_t value) { return value >= 0 && value <= 18; }
[[nodiscard]] constexpr bool IsValidTypeVisual(std::int64_t value) { return value >= 0 && value <= 4; }
[[nodiscard]] constexpr bool IsValidLevelStage(std::int64_t value) { return value >= 0 && value <= 4; }

} // namespace Common::BaseLogic::Game::LevelSystem
