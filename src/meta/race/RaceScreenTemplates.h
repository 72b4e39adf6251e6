#pragma once
// RaceScreenTemplates: the stock layout of the race's screen, registered as a template and as an
// addressable asset under the address the race game makes it by, "ScreenGameMetaRace":
//
//     RegisterRaceScreenTemplates(engine);   // once, before the race scene is built
//     auto* screen = co_await GUIController::Instance().CreateScreen<ScreenGameMetaRace>("ScreenGameMetaRace");
//
// The screen keeps the road free: under the top bar the back button and the progress bar (a road
// strip with the finish flag at its end and the player's little car riding on it), the money of
// this race at the top right, the steering hint near the bottom and the "Finish!" banner in the
// middle, hidden until the finish. Nothing but the back button catches a finger, so a drag
// anywhere else steers.

#include "game/screens/ScreenTexts.h"

#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Common::BaseLogic::MetaRace {

inline constexpr std::string_view kScreenGameMetaRaceAddress = "ScreenGameMetaRace";
// The dictionary texts of the race's screens.
inline constexpr std::string_view kHintSteerKey = "race_hint_steer";
inline constexpr std::string_view kFinishKey = "race_finish";
inline constexpr std::string_view kTitleWinRaceKey = "title_win_race";  // "Race {0} complete!"

// Registers the template and its address (again: the new recipe replaces the old).
void RegisterRaceScreenTemplates(engine::Engine& engine, Game::TextLookup texts = {});
void UnregisterRaceScreenTemplates(engine::Engine& engine);

// The layout itself, built on the root object of a new copy.
void BuildScreenGameMetaRace(engine::GameObject& root, const Game::TextLookup& texts);

} // namespace Common::BaseLogic::MetaRace
