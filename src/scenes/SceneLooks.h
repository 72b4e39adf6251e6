#pragma once
// The static looks of scenes that have no game of their own: the loading splash (the game's name
// over a blue wash-bay gradient with a few bubbles, and a localized "Loading...").

namespace Common::BaseLogic::Scenes {

void BuildLoadingLook();

} // namespace Common::BaseLogic::Scenes
