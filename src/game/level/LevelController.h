#pragma once
// LevelController: the wash level of the main scene. It picks the level record and the vehicle
// (LevelChoice), loads the vehicle's step list by address through the asset service, keeps the
// current step and the level's stage, turns the current step's progress into the level's
// progress and tells its listeners (ILevelListener) of both. The main scene is loaded anew for
// every level, so one controller serves one level.
//
// Calling order:
//   1. RegisterVehicleAddresses(assets, catalogue) once, before the first Init (the addresses
//      stay registered across scenes).
//   2. co_await Init(levels, catalogue, DataManager.LastLevel) (inside a routine of the scene).
//   3. InitActions(onSetNewStep), or set OnSetNewStepAction; add the listeners.
//   4. SetLevelStage(...) as the game goes, UpdateProgress(p) every tick from the wash controller,
//      StageUp() when a step has been washed.
// The loaded step list is released when the controller's object is destroyed.
//
// A vehicle whose file fails to load is reported and the next catalogue entry that loads plays
// instead (the level record keeps its vehicle); Init yields false only when none loads, and then
// the controller has no step (CountStep() 0, GetCurrentStep() null, StageUp() true).
// A next level whose vehicle has no catalogue entry is fine: NextObjectLevelConfigData() is null.

#include "core/utilities/IRandomSource.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "engine/services/assets/AssetHandle.h"
#include "core/types/LevelData.h"
#include "game/vehicles/VehicleBuilder.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/level/ILevelListener.h"
#include "game/level/LevelStep.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Addressables;
}

namespace Common::BaseLogic::Game::LevelSystem {

class LevelController : public engine::Component {
public:
    // Told the new step and the level's completion percentage when a further step follows.
    std::function<void(const LevelStep&, float)> OnSetNewStepAction;

    // Registers every catalogue vehicle's address; a load of one yields an ObjectLevelConfig
    // built with `options`. Registering again replaces the earlier loaders.
    static void RegisterVehicleAddresses(engine::Addressables& assets,
                                         std::shared_ptr<const Content::VehicleCatalogue> catalogue,
                                         const Content::VehicleBuildOptions& options = {});

    // Chooses the level and loads its vehicle (see the top of the file). `levels` and the
    // catalogue must not be empty. Draws from `random` (Random::Shared() when null), which must
    // live until the task ends; the levels and the catalogue's entries are copied at the start.
    [[nodiscard]] engine::Task<bool> Init(std::vector<LevelData> levels,
                                          const Content::VehicleCatalogue& catalogue, int idLevel,
                                          Utilities::IRandomSource* random = nullptr);
    void InitActions(std::function<void(const LevelStep&, float)> onSetNewStepAction) {
        OnSetNewStepAction = std::move(onSetNewStepAction);
    }
    // Loads a step list by address; releases the one held first. Null when the load failed.
    [[nodiscard]] engine::Task<std::shared_ptr<const ObjectLevelConfig>> LoadObjectLevelConfig(std::string address);

    void SetLevelStage(LevelStageEnum stage);
    void StartWash() { SetLevelStage(LevelStageEnum::Wash); }
    void EndWash() { SetLevelStage(LevelStageEnum::End); }
    // Moves to the next step: true when the level has no step left (then nothing else changes);
    // otherwise the stage becomes WaitNextStep and OnSetNewStepAction gets the new step.
    [[nodiscard]] bool StageUp();
    // The current step's progress, 0 to 1.
    void UpdateProgress(float currentCompleteStage) { DisplayProgress(currentCompleteStage); }
    // Tells the listeners (completed steps + currentCompleteStage) / number of steps.
    void DisplayProgress(float currentCompleteStage);

    void AddProgressListener(ILevelListener* listener);
    void RemoveProgressListener(ILevelListener* listener);
    void ChangeProgressListener(ILevelListener* listener, bool isAdd);

    // [SECTION] state
    [[nodiscard]] LevelStageEnum CurrentLevelStage() const { return _currentLevelStage; }
    [[nodiscard]] const LevelData& CurrentLevelData() const { return _currentLevelData; }
    [[nodiscard]] const LevelData& NextLevelData() const { return _nextLevelData; }
    [[nodiscard]] const Content::VehicleCatalogueEntry& CurrentObjectLevelConfigData() const {
        return _currentObjectLevelConfigData;
    }
    // Null when the next level's vehicle has no catalogue entry.
    [[nodiscard]] const Content::VehicleCatalogueEntry* NextObjectLevelConfigData() const {
        return _nextObjectLevelConfigData ? &*_nextObjectLevelConfigData : nullptr;
    }
    [[nodiscard]] int CountStep() const { return _countStep; }
    [[nodiscard]] int CurrentStep() const { return _currentStep; }
    // The step at the current index; null when there is none (no vehicle, or past the last step).
    [[nodiscard]] const LevelStep* GetCurrentStep() const;
    // The vehicle of the level; null before Init or when none loaded.
    [[nodiscard]] Content::VehicleModel* Vehicle() const {
        return _currentObjectLevelConfig ? _currentObjectLevelConfig->Vehicle.get() : nullptr;
    }
    // The same, shared: for the scene's view of the vehicle.
    [[nodiscard]] std::shared_ptr<Content::VehicleModel> SharedVehicle() const {
        return _currentObjectLevelConfig ? _currentObjectLevelConfig->Vehicle : nullptr;
    }
    [[nodiscard]] std::size_t ListenerCount() const { return _levelListeners.size(); }

protected:
    void on_destroy() override;

private:
    [[nodiscard]] engine::Task<bool> InitLevelData(int currentIdLevel, std::vector<LevelData> levels,
                                                   const Content::VehicleCatalogue& catalogue,
                                                   Utilities::IRandomSource& random);

    LevelStageEnum _currentLevelStage = LevelStageEnum::None;
    LevelData _currentLevelData;
    LevelData _nextLevelData;
    std::shared_ptr<const ObjectLevelConfig> _currentObjectLevelConfig;
    Content::VehicleCatalogueEntry _currentObjectLevelConfigData;
    std::optional<Content::VehicleCatalogueEntry> _nextObjectLevelConfigData;
    engine::AssetHandle<ObjectLevelConfig> _objectLevelConfigHandle;
    int _currentStep = 0;
    int _countStep = 0;
    float _percentStep = 0.0f;
    std::vector<ILevelListener*> _levelListeners;
};

} // namespace Common::BaseLogic::Game::LevelSystem
