#pragma once
// The static looks of scenes that have no game of their own: the loading splash (the game's name
// over a blue wash-bay gradient with a few bubbles, and a localized "Loading...") and the splash
// that stands in for a side game of a later version.

namespace engine {
class GameObject;
}

namespace Common::BaseLogic::Scenes {

// The splash under `root` (a canvas or a full-screen element): gradient, bubbles, drop, title.
void BuildSplash(engine::GameObject* root);
void BuildLoadingLook();

} // namespace Common::BaseLogic::Scenes
