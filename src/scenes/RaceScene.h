#pragma once
// The race scene ("game_meta_race"): its screen manager on a canvas, the chase camera, the track
// with one Location a place the race can be driven in, the parent of the race car, and the game
// object (MetaRaceGame) with its controllers, their editor values and the race's content (the
// race levels and locations, the car catalogue with the race layer's driving component fitted
// to every race model, the upgrade catalogue and the side-game thresholds). The content is read
// once a run and shared by every visit.

namespace engine {
class Engine;
}

namespace Common::BaseLogic::Scenes {

// Registers the race screen's template and the scene with the engine.
void RegisterRaceScene(engine::Engine& engine);
// Builds the scene's objects (the scene's builder).
void BuildRaceScene();

} // namespace Common::BaseLogic::Scenes
