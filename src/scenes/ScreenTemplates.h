#pragma once
// The screens of the game as templates, each addressed by its class name ("ScreenFakeLoading",
// "ScreenMenu", ...), so that a scene's screen manager makes them on demand.

namespace engine {
class Engine;
}

namespace Common::BaseLogic::Scenes {

void RegisterScreenTemplates(engine::Engine& engine);

} // namespace Common::BaseLogic::Scenes
