#pragma once
// LevelStep and WashObjectDataPaint: a wash step of a vehicle and one of its dirty surfaces, as
// the level system and the wash controller name them. The vehicle content builds them
// (Content::VehicleStepData and Content::WashSurfaceData, see VehicleModel.h); every step of a
// vehicle lives in its VehicleModel, so "instantiating" a step means showing the vehicle at the
// step's turntable angle and counting the step's surfaces.
//
// ObjectLevelConfig is the asset loaded by a vehicle's address: the built vehicle with its steps
// in playing order. The asset service hands it out as a shared constant; the vehicle inside is
// painted, so it is held through a pointer to a mutable model.

#include "game/vehicles/VehicleModel.h"

#include <memory>
#include <vector>

namespace Common::BaseLogic::Game::LevelSystem {

using LevelStep = Content::VehicleStepData;
using WashObjectDataPaint = Content::WashSurfaceData;

struct ObjectLevelConfig {
    std::shared_ptr<Content::VehicleModel> Vehicle;

    [[nodiscard]] const std::vector<LevelStep>& Steps() const { return Vehicle->Steps; }
};

} // namespace Common::BaseLogic::Game::LevelSystem
