/*
 * Drives one wash level from vehicle loading to step progress. Init takes the level records from
 * LevelChoice, then tries catalogue entries through LoadObjectLevelConfig until one yields a
 * vehicle with steps; those loads run the loaders that RegisterVehicleAddresses put in the asset
 * service. The step count and step share found there, together with _currentStep, drive StageUp,
 * GetCurrentStep and DisplayProgress. The coroutines hold a Ref to the controller and test it
 * after each co_await, since the object may be gone when they resume.
 */
#include "game/level/LevelController.h"

#include "core/utilities/Random.h"
#include "engine/object/Ref.h"
#include "engine/services/Log.h"
#include "engine/services/assets/Addressables.h"
#include "game/vehicles/ContentNames.h"
#include "game/level/LevelChoice.h"
#include "persistence/DataManager.h"

#include <algorithm>
#include <stdexcept>

namespace Common::BaseLogic::Game::LevelSystem {

void LevelController::RegisterVehicleAddresses(engine::Addressables& assets,
                                               std::shared_ptr<const Content::VehicleCatalogue> catalogue,
                                               const Content::VehicleBuildOptions& options) {
    if (!catalogue) return;
    for (const Content::VehicleCatalogueEntry& entry : catalogue->Entries()) {
        const auto type = entry.TypeLevelObject;
        // The loader runs later, at load time, so it captures the shared catalogue to keep it
        // alive and takes type and options by value.
        assets.add<ObjectLevelConfig>(
            entry.ObjectLevelConfigAssetReference,
            [catalogue, type, options](const engine::ResourceLocation& where) -> std::shared_ptr<const ObjectLevelConfig> {
                Content::ContentIssues issues;
                std::unique_ptr<Content::VehicleModel> vehicle = catalogue->LoadVehicle(type, options, issues);
                if (!vehicle) {
                    throw std::runtime_error("the vehicle of " + where.address + " does not load: " + issues.text());
                }
                // A vehicle without steps counts as a failed load: InitLevelData divides 1 by the
                // step count.
                if (vehicle->Steps.empty()) {
                    throw std::runtime_error("the vehicle of " + where.address + " has no wash step; add one to its file");
                }
                auto config = std::make_shared<ObjectLevelConfig>();
                config->Vehicle = std::shared_ptr<Content::VehicleModel>(std::move(vehicle));
                return config;
            },
            {"vehicles"}, "vehicle");
    }
}

engine::Task<bool> LevelController::Init(std::vector<LevelData> levels, const Content::VehicleCatalogue& catalogue,
                                         int idLevel, Utilities::IRandomSource* random) {
    engine::Ref<LevelController> self(this);
    _currentStep = 0;
    const bool loaded = co_await InitLevelData(idLevel, std::move(levels), catalogue, random ? *random : Utilities::Random::Shared());
    if (!self) co_return false;
    // A first Init finds the stage already None, so SetLevelStage returns early and no listener is
    // told; after an earlier level this announces the reset.
    SetLevelStage(LevelStageEnum::None);
    Data::DataManager::Instance().UnlockObject(_currentLevelData.TypeLevelObject());
    co_return loaded;
}

engine::Task<bool> LevelController::InitLevelData(int currentIdLevel, std::vector<LevelData> levels,
                                                  const Content::VehicleCatalogue& catalogue,
                                                  Utilities::IRandomSource& random) {
    engine::Ref<LevelController> self(this);
    // Choose returns indexes into this list, and they are used on entries below, so Types() and
    // Entries() must keep the same order.
    const std::vector<TypeLevelObjectEnum> types = catalogue.Types();
    const LevelChoiceResult choice =
        LevelChoice::Choose(currentIdLevel, levels, types, Data::DataManager::Instance(), random);
    _currentLevelData = choice.current;
    _nextLevelData = choice.next;
    // A copy: the catalogue need not outlive the loads below.
    const std::vector<Content::VehicleCatalogueEntry> entries = catalogue.Entries();
    _nextObjectLevelConfigData.reset();
    if (choice.nextEntry) _nextObjectLevelConfigData = entries[static_cast<std::size_t>(*choice.nextEntry)];

    // The chosen vehicle first; when its file is broken, the others in catalogue order.
    std::vector<std::size_t> order{static_cast<std::size_t>(choice.currentEntry)};
    // With four entries and currentEntry 2 the order becomes 2, 0, 1, 3.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i != order.front()) order.push_back(i);
    }
    // Zeroed before the loads, so that when none succeeds GetCurrentStep gives null and StageUp
    // returns true at once.
    _countStep = 0;
    _percentStep = 0.0f;
    for (std::size_t index : order) {
        const Content::VehicleCatalogueEntry& entry = entries[index];
        auto config = co_await LoadObjectLevelConfig(entry.ObjectLevelConfigAssetReference);
        if (!self) co_return false;
        // Vehicle must be tested before the steps are read, because ObjectLevelConfig::Steps()
        // dereferences it too.
        if (!config || !config->Vehicle || config->Vehicle->Steps.empty()) continue;
        if (index != order.front()) {
            engine::Log::warning("Level: the vehicle " + std::string(Content::VehicleName(entries[order.front()].TypeLevelObject)) +
                                 " can't be loaded; " + std::string(Content::VehicleName(entry.TypeLevelObject)) +
                                 " is washed instead");
        }
        _currentObjectLevelConfigData = entry;
        _currentObjectLevelConfig = std::move(config);
        _countStep = static_cast<int>(_currentObjectLevelConfig->Steps().size());
        _percentStep = 1.0f / static_cast<float>(_countStep);
        co_return true;
    }
    engine::Log::error("Level: no vehicle of the catalogue loads; the level has nothing to wash. Check the vehicle files "
                       "named in " + std::string(Content::VehicleCatalogue::kFile));
    co_return false;
}

engine::Task<std::shared_ptr<const ObjectLevelConfig>> LevelController::LoadObjectLevelConfig(std::string address) {
    engine::Ref<LevelController> self(this);
    // The controller's own pointer to the old step list goes before the handle is released, so it
    // holds no asset it has given up. When InitLevelData tries several vehicles, each failed
    // handle is released here by the next attempt.
    if (_objectLevelConfigHandle.is_valid()) {
        _currentObjectLevelConfig.reset();
        _objectLevelConfigHandle.release();
    }
    auto handle = engine::Addressables::current().load_asset_async<ObjectLevelConfig>(address);
    // Stored before the wait, so on_destroy can release the handle while the load is still
    // running.
    _objectLevelConfigHandle = handle;
    std::shared_ptr<const ObjectLevelConfig> config = co_await handle;
    if (!self) co_return nullptr;
    co_return config;
}

void LevelController::SetLevelStage(LevelStageEnum stage) {
    if (stage == _currentLevelStage) return;
    // Stored before the listeners run, so CurrentLevelStage() already gives them the new stage,
    // and a listener setting the same stage again ends at the check above.
    _currentLevelStage = stage;
    // A copy: a listener may add or remove listeners while it is told.
    const std::vector<ILevelListener*> listeners = _levelListeners;
    for (ILevelListener* listener : listeners) listener->OnLevelStageChange(stage);
}

bool LevelController::StageUp() {
    // With three steps, the call after the last one raises _currentStep from 2 to 3 and returns
    // true; GetCurrentStep is null from then on. Listeners of the stage change below already see
    // the new index, and they are told before OnSetNewStepAction runs.
    ++_currentStep;
    if (_currentStep >= _countStep) return true;
    SetLevelStage(LevelStageEnum::WaitNextStep);
    if (OnSetNewStepAction) {
        if (const LevelStep* step = GetCurrentStep()) OnSetNewStepAction(*step, _currentLevelData.PercentComplete());
    }
    return false;
}

void LevelController::DisplayProgress(float currentCompleteStage) {
    // With four steps _percentStep is 0.25, so half of the third step (_currentStep 2) gives 0.125
    // + 0.5 = 0.625.
    const float progress = _percentStep * currentCompleteStage + _percentStep * static_cast<float>(_currentStep);
    const std::vector<ILevelListener*> listeners = _levelListeners;
    for (ILevelListener* listener : listeners) listener->OnProgressChange(progress, _currentStep);
}

const LevelStep* LevelController::GetCurrentStep() const {
    if (!_currentObjectLevelConfig || _currentStep < 0 || _currentStep >= _countStep) return nullptr;
    return &_currentObjectLevelConfig->Steps()[static_cast<std::size_t>(_currentStep)];
}

void LevelController::AddProgressListener(ILevelListener* listener) {
    // Null is ignored and a listener added twice is kept once, so it hears each change a single
    // time. The list holds plain pointers and owns nothing: a listener must be removed before it
    // is destroyed.
    if (listener && std::find(_levelListeners.begin(), _levelListeners.end(), listener) == _levelListeners.end()) {
        _levelListeners.push_back(listener);
    }
}

// Removing a listener that was never added does nothing.
void LevelController::RemoveProgressListener(ILevelListener* listener) { std::erase(_levelListeners, listener); }

void LevelController::ChangeProgressListener(ILevelListener* listener, bool isAdd) {
    if (isAdd) AddProgressListener(listener);
    else RemoveProgressListener(listener);
}

void LevelController::on_destroy() {
    _currentObjectLevelConfig.reset();
    if (_objectLevelConfigHandle.is_valid()) _objectLevelConfigHandle.release();
}

} // namespace Common::BaseLogic::Game::LevelSystem
