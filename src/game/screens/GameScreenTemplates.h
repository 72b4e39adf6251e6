#pragma once
// GameScreenTemplates: the stock layouts of the wash game's two screens, registered as templates
// and as addressable assets under the addresses the main game makes them by, "ScreenGame" and
// "ScreenWin":
//
//     RegisterGameScreenTemplates(engine);                  // once, before the scenes are built
//     auto* game = co_await GUIController::Instance().CreateScreen<ScreenGame>("ScreenGame");
//     auto* win = co_await GUIController::Instance().CreateScreen<ScreenWin>("ScreenWin");
//
// The game screen keeps the middle of the window free for the bay: the level label and the back
// button under the top bar, the progress bar below them, the start hint near the bottom and the
// hose marker at the lower right. The win screen dims the bay and shows a card with the earned
// money, the bonus zones and the bonus button; the continue button comes under the card.
//
// The labels are looked up by their localization keys when a layout is made (the level label
// when the screen is initialised); without a lookup the shared localization source answers.

#include "game/screens/ScreenTexts.h"

#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Common::BaseLogic::Game {

inline constexpr std::string_view kScreenGameAddress = "ScreenGame";
inline constexpr std::string_view kScreenWinAddress = "ScreenWin";
// The click sound of the buttons and the sound of the win screen's appearance.
inline constexpr std::string_view kClickSound = "click";
inline constexpr std::string_view kWinShowSound = "coin";

// Registers both templates and their addresses (again: the new recipes replace the old).
void RegisterGameScreenTemplates(engine::Engine& engine, TextLookup texts = {});
// Forgets them again.
void UnregisterGameScreenTemplates(engine::Engine& engine);

// The layouts themselves, built on the root object of a new copy.
void BuildScreenGame(engine::GameObject& root, const TextLookup& texts);
void BuildScreenWin(engine::GameObject& root, const TextLookup& texts);
class PartLevelProgress;
// The stock step segment of the progress bar, made under `parent` (the bar's recipe).
PartLevelProgress* MakeStepSegment(engine::GameObject& parent);

} // namespace Common::BaseLogic::Game
