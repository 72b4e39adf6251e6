/*
 * Passes the car type, colour lookup and upgrades on to the part switcher, and finds a category's
 * camera setting by linear search. Without a switcher Init logs a warning and SetUpgrade does
 * nothing.
 */
#include "meta/car/CarModel.h"

#include "engine/services/Log.h"
#include "meta/car/CarNames.h"

#include <string>

namespace Common::BaseLogic::MetaCar {

void CarModel::Init(TypeCarEnum typeCar, CarUpgrade::ColorLookup onGetColorFunc) {
    _typeCar = typeCar;
    if (CarUpgrade* upgrade = _carUpgrade.get()) {
        upgrade->_typeCar = typeCar;
        // The lookup is moved into the switcher and kept nowhere else, so a model without one
        // drops it.
        upgrade->OnGetColorFunc = std::move(onGetColorFunc);
    } else {
        engine::Log::warning("CarModel: " + game_object().name() + " has no part switcher; its parts cannot change");
    }
}

void CarModel::SetUpgrade(const std::vector<CarUpgradeData>& upgrades) {
    if (CarUpgrade* upgrade = _carUpgrade.get()) upgrade->SetUpgrade(upgrades);
}

// The returned pointer refers into _cameraSettingDataset, so changing that vector can leave it
// dangling.
const CameraSettingData* CarModel::GetCameraSetting(TypeCategoryUpgradeCarEnum category) const {
    for (const CameraSettingData& setting : _cameraSettingDataset) {
        if (setting.TypeCategoryUpgrade == category) return &setting;
    }
    engine::Log::warning("CarModel: " + std::string(CarName(_typeCar)) + " has no camera setting for " +
                         std::string(CategoryName(category)) + "; the camera stays where it is");
    return nullptr;
}

} // namespace Common::BaseLogic::MetaCar
