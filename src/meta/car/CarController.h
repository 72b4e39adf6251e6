#pragma once
// CarController: spawns the player's current car in a scene, from the car catalogue (CarConfig):
// the show model for the car scene, or the race model for the race. At most one of each exists
// at a time; spawning again replaces the one before.
//
//     carController->_contentCar = stage;                      // the parent of the car (editor)
//     carController->Init(CarConfig::LoadDefault());           // reads the stored current car
//     CarModel* car = carController->SpawnModelCar();          // null when nothing could be spawned
//     upgradeController->SetModel(carController->CurrentTypeCar(), car);
//
// Init reads the stored current car; a car the catalogue does not hold (a save from a richer
// build, a hand-edited file) is repaired to the catalogue's first car and logged, so a spawn
// never looks up a car that is not there. A spawn that still finds no entry (an empty
// catalogue) logs and spawns nothing. Main thread only; the models belong to the scene.

#include "core/types/CarTypes.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "meta/car/CarConfig.h"
#include "meta/car/CarModel.h"
#include "meta/car/ICarRaceModel.h"

#include <memory>

namespace Common::BaseLogic::MetaCar {

class CarController : public engine::Component {
public:
    engine::Ref<engine::GameObject> _contentCar;  // parent of the spawned car; this object when empty

    void Init(std::shared_ptr<const CarConfig> carConfig);
    // Replaces the show model with one of the current car; null (logged) when it has no entry.
    CarModel* SpawnModelCar();
    // Replaces the race model with one of the current car and starts its driving component with
    // the three callbacks; null (logged) when the car has no entry or its race model carries no
    // driving component (the model is spawned all the same).
    ICarRaceModel* SpawnRaceCar(ICarRaceModel::InputsFunc onGetInputs, ICarRaceModel::MoneyAction onAddMoneyAction,
                                ICarRaceModel::StartAction onStartAction);
    // The race car's idle engine loop becomes the audible one; nothing without a race car.
    void EnableSoundRaceCar();

    [[nodiscard]] CarModel* CurrentCarModel() const { return _currentCarModel.get(); }
    [[nodiscard]] ICarRaceModel* CurrentRaceModel() const;
    [[nodiscard]] engine::GameObject* CurrentRaceObject() const { return _currentRaceModel.get(); }
    // The visible car of the race model.
    [[nodiscard]] CarModel* CurrentRaceCarModel() const;
    [[nodiscard]] TypeCarEnum CurrentTypeCar() const { return _currentTypeCar; }
    [[nodiscard]] const std::shared_ptr<const CarConfig>& GetCarConfig() const { return _carConfig; }

private:
    [[nodiscard]] const CarInformationData* CurrentEntry(const char* operation) const;
    [[nodiscard]] engine::GameObject* Content();

    std::shared_ptr<const CarConfig> _carConfig;
    engine::Ref<CarModel> _currentCarModel;
    engine::Ref<engine::GameObject> _currentRaceModel;
    TypeCarEnum _currentTypeCar = TypeCarEnum::Car1;
};

} // namespace Common::BaseLogic::MetaCar
