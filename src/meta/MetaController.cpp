/*
 * Decides which side game is open or due by comparing the player's stored progress with the
 * thresholds of a config. The controller keeps no progress of its own: questions read the data
 * manager and level-ups are passed on to it. Without a config every question answers false and no
 * level-up goes through.
 */
#include "meta/MetaController.h"

#include "engine/services/Log.h"
#include "persistence/DataManager.h"

namespace Common::BaseLogic::Meta {

namespace {
Data::DataManager& Data() { return Data::DataManager::Instance(); }
} // namespace

const MetaGameConfig* MetaController::Config() const {
    if (!_metaGameConfig) {
        engine::Log::error("MetaController has no MetaGameConfig; call Init(config) before asking which game is due");
    }
    return _metaGameConfig.get();
}

bool MetaController::AccessMetaGarageGame() const {
    const auto* c = Config();
    return c && Data().CurrentStageMetaGarage() >= c->MinLevelUnlockMetaGarage();
}

bool MetaController::AccessMetaCarGame() const {
    const auto* c = Config();
    // The car game is unlocked by the garage stage, not by progress in the cars.
    return c && Data().CurrentStageMetaGarage() >= c->MinIndexStageUnlockCar();
}

bool MetaController::MaxMetaGarageGame() const {
    const auto* c = Config();
    return c && Data().CurrentStageMetaGarage() >= c->MaxStageMetaGarage();
}

bool MetaController::MaxMetaCarGame() const {
    const auto* c = Config();
    return c && Data().CurrentCategoryMetaCar() >= c->MaxCategoryMetaCar();
}

bool MetaController::CheckMetaGarageGame() const {
    const auto* c = Config();
    // At stage 0 the garage game is due whatever the count, so a new player need not complete
    // anything first.
    return c && (Data().CountCompleteToNextStageGarage() >= c->CountToNextStage() || Data().CurrentStageMetaGarage() == 0);
}

bool MetaController::CheckMetaCarGame() const {
    const auto* c = Config();
    return c && AccessMetaCarGame() && Data().CountCompleteToNextCategoryCar() >= c->CountToNextCategoryCar();
}

bool MetaController::CheckMetaRaceGame() const {
    const auto* c = Config();
    // Races share the car game's unlock but have their own counter.
    return c && AccessMetaCarGame() && Data().CountCompleteToNextRace() >= c->CountToNextToNextRace();
}

bool MetaController::CheckFirstMetaCarGame() const { return AccessMetaCarGame() && Data().CurrentCategoryMetaCar() == 0; }

void MetaController::LevelUpToStageMetaGarage() {
    // The config is tested separately because MaxMetaGarageGame also answers false when there is
    // none, which alone would let the level-up through.
    if (Config() && !MaxMetaGarageGame()) Data().LevelUpToStageMetaGarage();
}

void MetaController::LevelUpToUnlockCarCategory() {
    if (Config() && !MaxMetaCarGame()) Data().LevelUpToUnlockCarCategory();
}

void MetaController::LevelUpToStartRace() {
    if (Config()) Data().LevelUpToStartRace();
}

} // namespace Common::BaseLogic::Meta
