#pragma once
// TutorTemplates: the stock layout of the tutorial screen, registered as a template and as an
// addressable asset under the address the side games make it by, "ScreenTutor":
//
//     RegisterTutorTemplates(engine);                       // once, before the scenes are built
//     auto* tutor = co_await GUIController::Instance().CreateScreen<ScreenTutor>("ScreenTutor");
//
// The screen lies over every other screen of the scene but the loading bar. Its tip element has
// the mask (four dark pieces and a soft frame round the hole, with a glowing rim), the bubble
// (a white rounded card with the text), the dialog (a card with the text and a "Let's go!"
// button), an arrow a side of the bubble and a white-gloved pointing hand. The sprites are painted
// into the UI atlas the first time a layout is made.

#include "game/screens/ScreenTexts.h"

#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Common::BaseLogic::Game::Tutorial {

// The dialog button's label.
inline constexpr std::string_view kTutorButtonKey = "tutor_button_go";

// Registers the template and its address (again: the new recipe replaces the old).
void RegisterTutorTemplates(engine::Engine& engine, TextLookup texts = {});
// Forgets them again.
void UnregisterTutorTemplates(engine::Engine& engine);

// The layout itself, built on the root object of a new copy.
void BuildScreenTutor(engine::GameObject& root, const TextLookup& texts);

} // namespace Common::BaseLogic::Game::Tutorial
