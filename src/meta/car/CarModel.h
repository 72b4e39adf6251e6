#pragma once
// CarModel: the root component of a car's show model, the car the garage and the car scene
// display (and the race car carries as its visible model). It holds the model's part switcher
// (CarUpgrade) and one camera setting per upgrade category, which frames the category being
// edited.
//
//     model->Init(TypeCarEnum::Car2, colourLookup);   // the upgrade controller does this
//     model->SetUpgrade(inUse);                       // dresses it
//     if (const CameraSettingData* view = model->GetCameraSetting(category)) camera->ToCarPosition(...);
//
// Built by the car model builder from the car's model file; main thread only.

#include "core/types/CarTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "meta/car/CameraSettingData.h"
#include "meta/car/CarUpgrade.h"

#include <vector>

namespace Common::BaseLogic::MetaCar {

class CarModel : public engine::Component {
public:
    engine::Ref<CarUpgrade> _carUpgrade;
    std::vector<CameraSettingData> _cameraSettingDataset;
    TypeCarEnum _typeCar = TypeCarEnum::Car1;

    [[nodiscard]] CarUpgrade* GetCarUpgrade() const { return _carUpgrade.get(); }
    [[nodiscard]] TypeCarEnum TypeCar() const { return _typeCar; }

    // Takes the car type (also into the part switcher) and the colour lookup.
    void Init(TypeCarEnum typeCar, CarUpgrade::ColorLookup onGetColorFunc);
    // Applies the upgrades through the part switcher.
    void SetUpgrade(const std::vector<CarUpgradeData>& upgrades);
    // The first setting of the category; null (logged) when the model has none.
    [[nodiscard]] const CameraSettingData* GetCameraSetting(TypeCategoryUpgradeCarEnum category) const;
};

} // namespace Common::BaseLogic::MetaCar
