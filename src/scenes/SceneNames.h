/*
 * Holds the scene name constants and maps a game type to the scene that plays it.
 */
#pragma once
// The scenes of the build, in build order.

#include "core/GameTypes.h"

namespace Common::BaseLogic::Scenes {

inline constexpr const char* kLoading = "loading";
inline constexpr const char* kGameUniversal = "game_universal";
inline constexpr const char* kGameMetaGarage = "game_meta_garage";
inline constexpr const char* kGameMetaCar = "game_meta_car";
inline constexpr const char* kGameMetaRace = "game_meta_race";

// Default leaves the switch and gets the wash scene, as does a value matching no case, so the
// result is never null.
inline const char* SceneForGameType(TypeGameEnum type) {
    switch (type) {
    case TypeGameEnum::MetaGarage: return kGameMetaGarage;
    case TypeGameEnum::MetaCar: return kGameMetaCar;
    case TypeGameEnum::MetaRace: return kGameMetaRace;
    case TypeGameEnum::Default: break;
    }
    return kGameUniversal;
}

} // namespace Common::BaseLogic::Scenes
