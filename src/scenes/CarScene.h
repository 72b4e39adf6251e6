#pragma once
// The car scene ("game_meta_car"), where the player dresses the current car: its screen template,
// the car's content addresses (the catalogues and the painted icons) and the scene's builder.

namespace engine {
class Engine;
}

namespace Common::BaseLogic::Scenes {

// Registers the car screen's template, the car's content addresses (unless registered already,
// by another scene that fits the race driver onto the race models) and the scene.
void RegisterCarScene(engine::Engine& engine);

// Builds the car scene in the active scene: the screen manager on its canvas, the showroom's
// scenery, the turntable and the camera rig, and the game object (MetaCarGame) with its
// controllers, their data read from assets/cars, assets/meta and assets/tutorial.
void BuildCarScene();

} // namespace Common::BaseLogic::Scenes
