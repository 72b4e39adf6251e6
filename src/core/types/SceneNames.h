#pragma once
// The scenes of the build, in build order. Which scene a game type loads is the loading
// screen's table (gui/loading/ScreenLoadingScene).

namespace Common::BaseLogic::Scenes {

inline constexpr const char* kPolicy = "policy";
inline constexpr const char* kLoading = "loading";
inline constexpr const char* kGameUniversal = "game_universal";
inline constexpr const char* kGameMetaGarage = "game_meta_garage";
inline constexpr const char* kGameMetaCar = "game_meta_car";
inline constexpr const char* kGameMetaRace = "game_meta_race";


} // namespace Common::BaseLogic::Scenes
