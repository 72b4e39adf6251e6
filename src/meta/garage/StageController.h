#pragma once
// StageController: the rules of the garage's stages for one visit of the garage scene. It
// decides which stage the visit is about and whether it may be built now, shows every built
// stage with its model in use, makes the models of the stage being looked at (hidden until
// shown), answers which stages and models are open, bought or in use, buys and switches models,
// stores the result through the data manager at once, and tells the garage game when a stage
// shows a model and when the garage tutorial must start.
//
//     stages->_stageContents = {floorParent, carParent, ...};       // one parent per stage (editor)
//     stages->InitAction(startTutor, stageShowsModel);
//     stages->Init(config, MetaGameConfig::Load());                // places the built stages
//     const auto& models = stages->LoadStageModels(stage);          // the stage's offer
//     stages->BuyUpgradeStage(stage, model, ok, failed, skipped);
//
// The visit's stage (Init), with N stages configured, B built and C wash levels won since the
// counter was last reset: B >= N: the last stage, not new; C < CountToNextStage and B > 0: the
// last built stage, not new; otherwise stage B, new (with none built the first is always new).
// A stage can be opened when it is built or is the visit's new stage.
//
// A purchase: a model bought before is put in use for free (never paid twice); a free model
// (price 0 or less, not a video's) is had by a switch; a video model asks for a rewarded video;
// otherwise its price is spent, or the not-enough-money toast shows and onFailed runs. Exactly
// one of the three callbacks runs per call. A switch puts a bought or free model in use (a
// free one on the new stage builds it). After every purchase or switch: when C reached
// CountToNextStage the counter goes back to 0 (the data manager does so only once three stages
// or more are built), except while the visit's new stage is still unbuilt: buying or switching
// on an earlier stage does not use the new stage up; then, when the garage tutorial is due in
// this visit and its stage is built, the tutorial starts, aimed at that stage's model.
//
// Nothing here indexes past the content: a stage or model the catalogue does not hold, or a
// model whose entry is missing (it shows nothing), fails the operation with a log line (and
// onFailed). Stored stages and models beyond the catalogue are repaired when read (Init), and
// logged: a stage's index becomes its place, a model in use the stage does not offer becomes
// its first bought model that can show (or its first model that can), and stages past the
// catalogue are kept in the save but not shown. Main thread only; a video's result may come
// frames later (a video watched after the scene went still stores the model).

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "meta/MetaGameConfig.h"
#include "meta/garage/StageInforationConfig.h"
#include "meta/garage/StageModel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaGarage {

class StageController : public engine::Component {
public:
    using Action = std::function<void()>;
    using TutorAction = std::function<void(engine::GameObject* target)>;
    using StageModelAction = std::function<void(int stage, int model, StageModel* instance)>;
    using TextLookup = std::function<std::string(std::string_view key)>;

    struct UsedStageData {
        int IndexStage = 0;
        int IndexModel = -1;
        engine::Ref<StageModel> CurrentStageModel;  // empty: nothing shows
    };

    // [SECTION] editor values
    std::vector<engine::Ref<engine::GameObject>> _stageContents;  // models of stage i go under element i
    std::string _keyNotMoney = "message_not_enough_money";
    TextLookup _texts;  // the texts of the toasts; the shared localization when empty

    // [SECTION] callbacks
    TutorAction OnStartTutorStageAction;
    StageModelAction OnSetNewStageAction;
    // The garage tutorial is due in this visit.
    bool NeedTutorStage = false;

    // [SECTION] set-up
    void InitAction(TutorAction onStartTutorStageAction, StageModelAction onSetNewStageAction);
    // Repairs the stored stages, decides the visit's stage and places the built stages (each is
    // told to the stage-model callback).
    void Init(std::shared_ptr<const StageInforationConfig> stageInforationConfig,
              std::shared_ptr<const Meta::MetaGameConfig> metaGameConfig);

    // [SECTION] the visit
    // The stage the visit is about; -1 when the catalogue has no stage.
    [[nodiscard]] int GetCurrentIndex() const { return _getCurrentIndex; }
    [[nodiscard]] bool IsNewStage() const { return _isNewStage; }
    [[nodiscard]] const std::vector<StageData>& GetStageDataset() const;

    // [SECTION] stages and models
    // Makes the stage's models (hidden) under its parent and returns its model list; an empty
    // list (logged) for a stage the catalogue does not hold.
    const std::vector<StageModelData>& LoadStageModels(int stage);
    [[nodiscard]] bool OnCheckUnlockStage(int stage) const;
    [[nodiscard]] bool OnCheckUnlock(int stage, int model) const;
    [[nodiscard]] bool OnCheckUse(int stage, int model) const;
    void BuyUpgradeStage(int stage, int model, Action onSuccess, Action onFailed, Action onSkipped);
    // False (logged, nothing changes) for a model that is neither bought nor free, or that
    // cannot be shown.
    bool SetUpgradeStage(int stage, int model);

    // [SECTION] state, for the scene and tests
    [[nodiscard]] const std::vector<UsedStageData>& UsedStageDataset() const { return _usedStageDataset; }
    [[nodiscard]] const std::vector<UsedStageData>& CurrentLoadDataset() const { return _currentLoadDataset; }
    // The stage whose models LoadStageModels made last; -1 before.
    [[nodiscard]] int LoadedStage() const { return _loadedStage; }
    // The model a built stage shows, or null.
    [[nodiscard]] StageModel* ShownModel(int stage) const;
    [[nodiscard]] const std::shared_ptr<const StageInforationConfig>& Config() const { return _stageInforationConfig; }

private:
    // The model's entry when the stage and model exist and it can show; null (logged) otherwise.
    [[nodiscard]] const StageModelData* UsableModel(const char* operation, int stage, int model) const;
    [[nodiscard]] engine::GameObject* Content(int stage);
    [[nodiscard]] int Built() const;
    void RepairSave();
    // Shows the model (the stage's models made first when they are not) and stores it.
    bool UpdateLoadStage(int stage, int model);
    void AfterChange();
    void NotEnoughMoney();

    std::shared_ptr<const StageInforationConfig> _stageInforationConfig;
    std::shared_ptr<const Meta::MetaGameConfig> _metaGameConfig;
    std::vector<UsedStageData> _usedStageDataset;
    std::vector<UsedStageData> _currentLoadDataset;
    int _loadedStage = -1;
    int _getCurrentIndex = -1;
    bool _isNewStage = false;
};

} // namespace Common::BaseLogic::MetaGarage
