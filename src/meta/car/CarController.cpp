/*
 * Keeps at most one current show car and one current race car, both made from the current car's
 * catalogue entry. Init comes first: it takes the stored current car, or replaces one the
 * catalogue lacks, and the spawn calls look that car up through CurrentEntry. Each spawn call
 * removes its own earlier object before it tries to make another, so after a failed spawn the
 * earlier car is gone too. The spawned objects are held by references that are tested for null at
 * each use.
 */
#include "meta/car/CarController.h"

#include "engine/services/Log.h"
#include "meta/car/CarNames.h"
#include "persistence/DataManager.h"

#include <string>

namespace Common::BaseLogic::MetaCar {

namespace {

// Gone at the end of the frame; switched off at once so it neither draws nor touches triggers.
void Remove(engine::GameObject* object) {
    if (!object) return;
    object->set_active(false);
    engine::destroy(object);
}

} // namespace

void CarController::Init(std::shared_ptr<const CarConfig> carConfig) {
    // A null catalogue becomes an empty one, so a null _carConfig later means that Init has not
    // run, as CurrentEntry reports.
    _carConfig = carConfig ? std::move(carConfig) : std::make_shared<const CarConfig>();
    auto& data = Data::DataManager::Instance();
    _currentTypeCar = data.PlayerData().MetaGameData.SaveMetaCarData.CurrentTypeCar;
    if (_carConfig->Find(_currentTypeCar)) return;
    const auto& cars = _carConfig->CarInformationDataset();
    if (cars.empty()) {
        engine::Log::error("CarController: the car catalogue holds no car; no car can be shown (see the lines above)");
        return;
    }
    const TypeCarEnum repaired = cars.front().TypeCar();
    engine::Log::warning("CarController: the stored current car " + std::to_string(static_cast<int>(_currentTypeCar)) +
                         " is not in the car catalogue; it becomes " + std::string(CarName(repaired)));
    _currentTypeCar = repaired;
    // The stored value changes along with the member, so the player data and the spawned car name
    // the same car.
    data.SetCar(repaired);
}

const CarInformationData* CarController::CurrentEntry(const char* operation) const {
    const CarInformationData* entry = _carConfig ? _carConfig->Find(_currentTypeCar) : nullptr;
    if (!entry) {
        engine::Log::error(std::string("CarController.") + operation + ": " + std::string(CarName(_currentTypeCar)) +
                           (_carConfig ? " is not in the car catalogue" : ": Init was not called") + "; nothing is spawned");
    }
    return entry;
}

engine::GameObject* CarController::Content() {
    engine::GameObject* content = _contentCar.get();
    return content ? content : &game_object();
}

CarModel* CarController::SpawnModelCar() {
    if (CarModel* old = _currentCarModel.get()) Remove(&old->game_object());
    // The old object lives until the frame ends, so the reference is cleared now; otherwise a
    // failed spawn would leave it pointing at a car about to go.
    _currentCarModel.reset();
    const CarInformationData* entry = CurrentEntry("SpawnModelCar");
    if (!entry || !entry->Model()) return nullptr;
    engine::GameObject* object = entry->Model()->instantiate(Content());
    CarModel* model = object->get_component<CarModel>();
    if (!model) {
        engine::Log::error("CarController.SpawnModelCar: the model of " + std::string(CarName(_currentTypeCar)) +
                           " has no CarModel on its root; it is removed");
        Remove(object);
        return nullptr;
    }
    _currentCarModel = model;
    return model;
}

ICarRaceModel* CarController::SpawnRaceCar(ICarRaceModel::InputsFunc onGetInputs, ICarRaceModel::MoneyAction onAddMoneyAction,
                                           ICarRaceModel::StartAction onStartAction) {
    Remove(_currentRaceModel.get());
    _currentRaceModel.reset();
    const CarInformationData* entry = CurrentEntry("SpawnRaceCar");
    if (!entry || !entry->CarRaceModel()) return nullptr;
    _currentRaceModel = entry->CarRaceModel()->instantiate(Content());
    ICarRaceModel* race = CurrentRaceModel();
    // Unlike a show model without its CarModel, this object stays in the scene and
    // CurrentRaceCarModel can still search it, but the caller gets null and the three callbacks
    // are not handed over.
    if (!race) {
        engine::Log::error("CarController.SpawnRaceCar: the race model of " + std::string(CarName(_currentTypeCar)) +
                           " carries no driving component; it stands still");
        return nullptr;
    }
    race->Init(std::move(onGetInputs), std::move(onAddMoneyAction), std::move(onStartAction));
    return race;
}

void CarController::EnableSoundRaceCar() {
    if (ICarRaceModel* race = CurrentRaceModel()) race->SoundCar(false);
}

ICarRaceModel* CarController::CurrentRaceModel() const {
    engine::GameObject* object = _currentRaceModel.get();
    return object ? object->get_component<ICarRaceModel>() : nullptr;
}

// The race model holds its CarModel on a child rather than on the root, hence the search through
// the children.
CarModel* CarController::CurrentRaceCarModel() const {
    engine::GameObject* object = _currentRaceModel.get();
    return object ? object->get_component_in_children<CarModel>(true) : nullptr;
}

} // namespace Common::BaseLogic::MetaCar
