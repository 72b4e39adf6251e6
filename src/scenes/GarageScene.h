#pragma once
// The garage scene ("game_meta_garage"): its screen manager on a canvas, the garage's lot (the
// ground, the driveway and what stands around the garage, from garage/models/Lot.json), one
// parent per stage where the stage catalogue places it, the garage camera rig (menu, garage and
// stage framings round the garage's middle) and the game object with its controllers
// (MetaGarage::MetaGarageGame), their fields filled from the data assets.

namespace Common::BaseLogic::Scenes {

void BuildGarageScene();

} // namespace Common::BaseLogic::Scenes
