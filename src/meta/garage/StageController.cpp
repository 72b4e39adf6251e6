/*
 * Keeps the garage's shown models and the save in step while the player looks at, buys and
 * switches stage models. InitAction has to run before Init, because Init already reports the built
 * stages through the callbacks. Init fills _usedStageDataset, where place i is stage i;
 * LoadStageModels fills _currentLoadDataset with the candidates of one stage, where place j is
 * model j. A purchase or switch first passes the catalogue and open-stage checks, then
 * UpdateLoadStage shows a candidate and stores it, and AfterChange settles the wash counter and
 * the tutorial last.
 */
#include "meta/garage/StageController.h"

#include "ads/AdmobRewardedAds.h"
#include "engine/services/Log.h"
#include "engine/ui/Toast.h"
#include "localization/ZephTextSource.h"
#include "persistence/DataManager.h"

#include <algorithm>

namespace Common::BaseLogic::MetaGarage {

namespace {

using Data::DataManager;

void Run(const StageController::Action& action) {
    if (action) action();
}

std::string Where(int stage, int model) { return "stage " + std::to_string(stage) + ", model " + std::to_string(model); }

// Stores that the stage shows the model: a new stage is built with it, a built one switches.
void Store(int stage, int model) {
    auto& data = DataManager::Instance();
    // A stage number equal to the built count is the next one to build: with 2 built, stage 2 goes
    // up as new and stages 0 and 1 only switch. Callers must refuse a stage past the count
    // beforehand, since it would take the build branch too.
    if (stage >= data.CurrentStageMetaGarage()) {
        data.StageMetaGarageUp(model);
    } else {
        data.SetModelStageMetaGarage(stage, model);
    }
}

} // namespace

// [SECTION] set-up

void StageController::InitAction(TutorAction onStartTutorStageAction, StageModelAction onSetNewStageAction) {
    OnStartTutorStageAction = std::move(onStartTutorStageAction);
    OnSetNewStageAction = std::move(onSetNewStageAction);
}

void StageController::Init(std::shared_ptr<const StageInforationConfig> stageInforationConfig,
                           std::shared_ptr<const Meta::MetaGameConfig> metaGameConfig) {
    // A null config is replaced by an empty one, so the code that runs after Init reads both
    // pointers without testing them. An empty catalogue has Count 0 and gives _getCurrentIndex -1.
    _stageInforationConfig = stageInforationConfig ? std::move(stageInforationConfig) : std::make_shared<const StageInforationConfig>();
    _metaGameConfig = metaGameConfig ? std::move(metaGameConfig) : std::make_shared<const Meta::MetaGameConfig>();
    _usedStageDataset.clear();
    _currentLoadDataset.clear();
    _loadedStage = -1;
    _isNewStage = false;
    RepairSave();

    auto& data = DataManager::Instance();
    const int configured = _stageInforationConfig->Count();
    const int built = data.CurrentStageMetaGarage();
    const int won = data.CountCompleteToNextStageGarage();
    // With 5 stages configured and a CountToNextStage of 3: 5 built gives index 4, not new; 2
    // built and 1 won gives index 1, not new; 2 built and 3 won gives index 2, new; 0 built gives
    // index 0, new, whatever was won.
    if (built >= configured) {
        _getCurrentIndex = configured - 1;
    } else if (won < _metaGameConfig->CountToNextStage() && built > 0) {
        _getCurrentIndex = built - 1;
    } else {
        _getCurrentIndex = built;
        _isNewStage = true;
    }
    // The lower bound keeps an empty catalogue, whose index is -1, from matching a tutor index of
    // -1.
    NeedTutorStage = _getCurrentIndex >= 0 && _getCurrentIndex == _metaGameConfig->IndexStageTutor() &&
                     !data.PlayerData().MetaGameData.SaveMetaGarageData.CompleteCarTutorStage;

    // The built stages, each with its model in use (repaired above, so it is one the stage offers).
    const auto saved = data.GetSaveStageDataset();
    for (int stage = 0; stage < std::min(built, configured); ++stage) {
        const int model = saved[static_cast<std::size_t>(stage)].IndexModel;
        UsedStageData used{stage, model, {}};
        const StageModelData* entry = UsableModel("Init", stage, model);
        if (entry) {
            engine::GameObject* copy = entry->StageModelObject()->instantiate(Content(stage));
            used.CurrentStageModel = engine::Ref<StageModel>(copy->get_component<StageModel>());
        }
        // Added even when no model could be made, because ShownModel and UpdateLoadStage find a
        // stage by its place and the list's size is taken as the next stage to build.
        _usedStageDataset.push_back(used);
        if (used.CurrentStageModel && OnSetNewStageAction) OnSetNewStageAction(stage, model, used.CurrentStageModel.get());
    }
}

// Corrects wrong stage numbers in place but only collects the model replacements, which are
// applied at the end. With 6 stages saved and 4 configured, places 0 to 3 are checked.
void StageController::RepairSave() {
    auto& data = DataManager::Instance();
    auto& stages = data.PlayerData().MetaGameData.SaveMetaGarageData.SaveStageDataset;
    const int configured = _stageInforationConfig->Count();
    if (static_cast<int>(stages.size()) > configured) {
        engine::Log::warning("StageController: the save holds " + std::to_string(stages.size()) + " built stages, the garage " +
                             std::to_string(configured) + "; the stages past " + std::to_string(configured) +
                             " are kept in the save and not shown");
    }
    bool dirty = false;
    std::vector<std::pair<int, int>> models;  // stage, model in use to put right
    for (int stage = 0; stage < std::min(static_cast<int>(stages.size()), configured); ++stage) {
        Data::SaveStageData& saved = stages[static_cast<std::size_t>(stage)];
        if (saved.IndexStage != stage) {
            engine::Log::warning("StageController: the save's stage at place " + std::to_string(stage) + " says it is stage " +
                                 std::to_string(saved.IndexStage) + "; it becomes " + std::to_string(stage));
            saved.IndexStage = stage;
            dirty = true;
        }
        const auto& offer = _stageInforationConfig->Stage(stage)->StageModelDataset();
        auto usable = [&offer](int model) {
            return model >= 0 && model < static_cast<int>(offer.size()) && !offer[static_cast<std::size_t>(model)].IsMissing();
        };
        if (usable(saved.IndexModel)) continue;
        int repaired = -1;
        // Bought models come first, in the order of UnlockModels, so the player keeps something
        // already owned. With 4 models on offer and UnlockModels {7, 2}, 7 is out of range and 2
        // is taken unless it is missing.
        for (int bought : saved.UnlockModels) {
            if (usable(bought)) {
                repaired = bought;
                break;
            }
        }
        // Does nothing when a bought model was found; otherwise the test on repaired ends the loop
        // at the first usable model.
        for (int model = 0; repaired < 0 && model < static_cast<int>(offer.size()); ++model) {
            if (usable(model)) repaired = model;
        }
        if (repaired < 0) continue;  // a stage with no usable model is never in the catalogue
        engine::Log::warning("StageController: stage " + std::to_string(stage) + " of the save shows model " +
                             std::to_string(saved.IndexModel) + ", which the garage does not offer; it shows model " +
                             std::to_string(repaired));
        models.emplace_back(stage, repaired);
    }
    // The stage numbers were written straight into the save's list, so that change is flagged
    // here; the models below go through the data manager.
    if (dirty) data.SetDataDirty();
    // Applied after the walk: the data manager changes the list walked above.
    for (const auto& [stage, model] : models) data.SetModelStageMetaGarage(stage, model);
}

// [SECTION] queries

const std::vector<StageData>& StageController::GetStageDataset() const {
    static const std::vector<StageData> none;
    return _stageInforationConfig ? _stageInforationConfig->StageDataset() : none;
}

// Caps the saved count at the catalogue's: 6 saved stages and 4 configured give 4. Before Init
// there is no catalogue and the answer is 0, so the queries below find no stage open, bought or in
// use.
int StageController::Built() const {
    const int configured = _stageInforationConfig ? _stageInforationConfig->Count() : 0;
    return std::min(DataManager::Instance().CurrentStageMetaGarage(), configured);
}

// _isNewStage and _getCurrentIndex stay fixed after Init, so building the visit's stage opens no
// further one: once new stage 2 is built it passes by the count, and stage 3 stays closed for the
// visit.
bool StageController::OnCheckUnlockStage(int stage) const {
    if (stage < 0) return false;
    return stage < Built() || (_isNewStage && stage == _getCurrentIndex);
}

bool StageController::OnCheckUnlock(int stage, int model) const {
    // The new stage fails this test until it is built, so its models count as not bought.
    if (stage < 0 || stage >= Built()) return false;
    const auto& saved = DataManager::Instance().GetSaveStageDataset()[static_cast<std::size_t>(stage)];
    return std::find(saved.UnlockModels.begin(), saved.UnlockModels.end(), model) != saved.UnlockModels.end();
}

bool StageController::OnCheckUse(int stage, int model) const {
    if (stage < 0 || stage >= Built()) return false;
    return DataManager::Instance().GetSaveStageDataset()[static_cast<std::size_t>(stage)].IndexModel == model;
}

StageModel* StageController::ShownModel(int stage) const {
    if (stage < 0 || stage >= static_cast<int>(_usedStageDataset.size())) return nullptr;
    return _usedStageDataset[static_cast<std::size_t>(stage)].CurrentStageModel.get();
}

// A returned entry proves that both numbers are inside the catalogue and that there is a template
// to copy. The operation text only names the caller in the log.
const StageModelData* StageController::UsableModel(const char* operation, int stage, int model) const {
    const StageData* data = _stageInforationConfig ? _stageInforationConfig->Stage(stage) : nullptr;
    if (!data) {
        engine::Log::error(std::string("StageController.") + operation + ": the garage has no stage " + std::to_string(stage) +
                           "; nothing changes");
        return nullptr;
    }
    const StageModelData* entry = data->Model(model);
    if (!entry) {
        engine::Log::error(std::string("StageController.") + operation + ": stage " + std::to_string(stage) + " offers no model " +
                           std::to_string(model) + "; nothing changes");
        return nullptr;
    }
    if (entry->IsMissing()) {
        engine::Log::error(std::string("StageController.") + operation + ": " + Where(stage, model) +
                           " could not be made (see the catalogue's lines at the start); no model is shown");
        return nullptr;
    }
    return entry;
}

// [SECTION] models

engine::GameObject* StageController::Content(int stage) {
    if (stage >= 0 && stage < static_cast<int>(_stageContents.size()) && _stageContents[static_cast<std::size_t>(stage)]) {
        return _stageContents[static_cast<std::size_t>(stage)].get();
    }
    engine::Log::warning("StageController: the scene has no parent for stage " + std::to_string(stage) +
                         "; its models stand under the controller");
    return &game_object();
}

const std::vector<StageModelData>& StageController::LoadStageModels(int stage) {
    static const std::vector<StageModelData> none;
    const StageData* data = _stageInforationConfig ? _stageInforationConfig->Stage(stage) : nullptr;
    if (!data) {
        engine::Log::error("StageController.LoadStageModels: the garage has no stage " + std::to_string(stage) + "; nothing is offered");
        return none;
    }
    // Opening the same stage again must not make new copies; the candidates, including one that
    // may be on show by now, are kept.
    if (stage == _loadedStage) return data->StageModelDataset();
    // The candidates of the stage opened before go, except the one that stage now shows.
    for (const UsedStageData& candidate : _currentLoadDataset) {
        // UpdateLoadStage shares the chosen candidate with _usedStageDataset instead of copying
        // it, so destroying it here would leave the built stage without its model. Objects are
        // compared, not model numbers, because the copy placed by Init and the candidate of the
        // same model are two objects.
        if (candidate.CurrentStageModel && candidate.CurrentStageModel.get() != ShownModel(candidate.IndexStage)) {
            engine::destroy(&candidate.CurrentStageModel->game_object());
        }
    }
    _currentLoadDataset.clear();
    _loadedStage = stage;
    const auto& models = data->StageModelDataset();
    for (int model = 0; model < static_cast<int>(models.size()); ++model) {
        UsedStageData candidate{stage, model, {}};
        const StageModelData& entry = models[static_cast<std::size_t>(model)];
        if (entry.IsMissing()) {
            engine::Log::warning("StageController.LoadStageModels: " + Where(stage, model) +
                                 " could not be made (see the catalogue's lines at the start); its slot offers nothing");
        } else {
            engine::GameObject* copy = entry.StageModelObject()->instantiate(Content(stage));
            copy->set_active(false);
            candidate.CurrentStageModel = engine::Ref<StageModel>(copy->get_component<StageModel>());
        }
        // A missing model gets a slot as well, so that a place in the list stays the model number
        // UpdateLoadStage indexes with.
        _currentLoadDataset.push_back(candidate);
    }
    return models;
}

// Swaps the stage's shown model for the candidate and writes the choice to the save, without
// looking at price or ownership; BuyUpgradeStage and SetUpgradeStage settle those first.
bool StageController::UpdateLoadStage(int stage, int model) {
    if (!UsableModel("UpdateLoadStage", stage, model)) return false;
    const int built = static_cast<int>(_usedStageDataset.size());
    // Stages are built without gaps: with 2 in the list, stage 2 may be appended and stage 3 is
    // refused.
    if (stage > built) {
        engine::Log::error("StageController: stage " + std::to_string(stage) + " cannot be built before stage " +
                           std::to_string(built) + "; nothing changes");
        return false;
    }
    if (stage != _loadedStage) LoadStageModels(stage);
    StageModel* candidate = _currentLoadDataset[static_cast<std::size_t>(model)].CurrentStageModel.get();
    if (!candidate) return false;
    if (stage == built) {
        _usedStageDataset.push_back({stage, model, engine::Ref<StageModel>(candidate)});
    } else {
        UsedStageData& used = _usedStageDataset[static_cast<std::size_t>(stage)];
        if (StageModel* old = used.CurrentStageModel.get(); old && old != candidate) old->game_object().set_active(false);
        used.IndexModel = model;
        used.CurrentStageModel = engine::Ref<StageModel>(candidate);
    }
    candidate->game_object().set_active(true);
    // Runs before Store, so during the callback OnCheckUse and OnCheckUnlock still answer from the
    // save as it was.
    if (OnSetNewStageAction) OnSetNewStageAction(stage, model, candidate);
    Store(stage, model);
    return true;
}

// Has to run after the model is stored, because the built count decides whether the new stage
// still waits. With stage 2 new and 2 built, a switch on stage 0 leaves the counter alone (2 >=
// 2); once stage 2 is built the count is 3, and a full counter is asked to go back to 0.
void StageController::AfterChange() {
    auto& data = DataManager::Instance();
    // The visit's new stage stays on offer until it is built: a purchase or switch on an
    // earlier stage leaves the counter as it is.
    const bool newStageWaits = _isNewStage && _getCurrentIndex >= data.CurrentStageMetaGarage();
    if (!newStageWaits && data.CountCompleteToNextStageGarage() >= _metaGameConfig->CountToNextStage()) {
        data.SetLevelToStageMetaGarage(0);
    }
    const int tutorStage = _metaGameConfig->IndexStageTutor();
    if (NeedTutorStage && OnStartTutorStageAction) {
        // Until the tutor stage is built it shows no model, and the tutorial waits for a later
        // change.
        if (StageModel* model = ShownModel(tutorStage)) OnStartTutorStageAction(model->MainTransform());
    }
}

void StageController::BuyUpgradeStage(int stage, int model, Action onSuccess, Action onFailed, Action onSkipped) {
    const StageModelData* entry = UsableModel("BuyUpgradeStage", stage, model);
    if (!entry) {
        Run(onFailed);
        return;
    }
    if (!OnCheckUnlockStage(stage)) {
        engine::Log::error("StageController.BuyUpgradeStage: stage " + std::to_string(stage) + " is not open in this visit; nothing changes");
        Run(onFailed);
        return;
    }
    // Bought before, or free: a switch, never a payment.
    if (OnCheckUnlock(stage, model) || entry->IsFree()) {
        if (UpdateLoadStage(stage, model)) {
            // onSuccess runs before AfterChange, so it still sees the old wash counter and comes
            // ahead of the tutorial's start.
            Run(onSuccess);
            AfterChange();
        } else {
            Run(onFailed);
        }
        return;
    }
    // Reached only for a model that is neither bought nor free. The video test has to come before
    // the price: a video model with cost 0 is not free by IsFree and would otherwise go on to
    // SpendMoney(0).
    if (entry->IsAds()) {
        auto* ads = Ads::AdmobRewardedAds::Instance();
        if (!ads) {
            engine::Log::warning("StageController.BuyUpgradeStage: no rewarded videos in this scene; " + Where(stage, model) +
                                 " stays locked");
            Run(onFailed);
            return;
        }
        // The video ends later and the controller may be gone by then, so the callback holds a
        // reference it can test instead of a bare this, and its own copies of the numbers and
        // onSuccess.
        engine::Ref<StageController> self(this);
        ads->ShowRewardedVideo(nullptr, [self, stage, model, onSuccess] {
            if (StageController* controller = self.get()) {
                if (controller->UpdateLoadStage(stage, model)) {
                    Run(onSuccess);
                    controller->AfterChange();
                }
                return;
            }
            // The scene went while the video played: the watched video still stores the model,
            // when its stage is still the next to build or built.
            if (stage <= DataManager::Instance().CurrentStageMetaGarage()) Store(stage, model);
        }, onFailed, onSkipped);
        return;
    }
    // The price is above 0 here, as the free models were handled earlier.
    if (DataManager::Instance().SpendMoney(entry->CostUpgrade())) {
        UpdateLoadStage(stage, model);
        Run(onSuccess);
        AfterChange();
        return;
    }
    NotEnoughMoney();
    Run(onFailed);
}

// Refuses where BuyUpgradeStage would charge or ask for a video. On the visit's unbuilt new stage
// OnCheckUnlock is false for every model, so only a free one passes.
bool StageController::SetUpgradeStage(int stage, int model) {
    const StageModelData* entry = UsableModel("SetUpgradeStage", stage, model);
    if (!entry) return false;
    if (!OnCheckUnlockStage(stage)) {
        engine::Log::error("StageController.SetUpgradeStage: stage " + std::to_string(stage) + " is not open in this visit; nothing changes");
        return false;
    }
    if (!OnCheckUnlock(stage, model) && !entry->IsFree()) {
        engine::Log::error("StageController.SetUpgradeStage: " + Where(stage, model) + " is not bought and not free; nothing changes");
        return false;
    }
    if (!UpdateLoadStage(stage, model)) return false;
    AfterChange();
    return true;
}

// [SECTION] messages

void StageController::NotEnoughMoney() {
    // A lookup set in _texts replaces the shared localization, which is then not touched.
    const std::string text = _texts ? _texts(_keyNotMoney) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(_keyNotMoney);
    engine::ui::Toast::show(text);
}

} // namespace Common::BaseLogic::MetaGarage
