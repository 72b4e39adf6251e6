#pragma once
// ScreenGameMetaGarage: the garage's screen. A panel at the foot of the screen (the garage
// stands above it) shows either the stage list (StageMetaGarageButton, one per stage, locked
// while a stage cannot be opened) or, for the stage opened, its models (PartGarageButton, slot j
// for model j, with its price, video or in-use state). The exit buttons and the back key leave
// the garage; the back buttons of the model panel return to the stage list.
//
// The screen holds no controller: everything goes through the callbacks of Init, which are the
// stage controller's operations and the garage game's exit:
//
//     screen->Init(stages->GetStageDataset(), buy, use, isBought, isUsed, leave, open, isOpen);
//     screen->OnOpenStage(stages->GetCurrentIndex());   // a visit with a new stage opens it
//     gui.ShowScreen(screen, false);
//
// Slots and stage buttons never read past the lists they show: a slot past the stage's model
// list, or for a model whose entry is missing, is switched off, and so is a stage button past
// the stage list (stages beyond the buttons cannot be opened from here, logged at Init).

#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gui/GUIScreen.h"
#include "meta/garage/PartGarageButton.h"
#include "meta/garage/StageInforationConfig.h"
#include "meta/garage/StageMetaGarageButton.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaGarage {

class ScreenGameMetaGarage : public UI::GUIScreen {
public:
    using OpenStageFunc = std::function<std::vector<StageModelData>(int stage)>;
    using TextLookup = std::function<std::string(std::string_view key)>;

    // [SECTION] set by Init
    std::function<void()> OnExitAction;
    OpenStageFunc OnOpenStageFunc;
    // Told when the model panel gives way to the stage list (the garage game's camera steps back).
    std::function<void()> OnShowStagesAction;

    // [SECTION] set in the layout
    std::vector<engine::Ref<PartGarageButton>> _modelButtons;
    std::vector<engine::Ref<StageMetaGarageButton>> _stageButtons;
    engine::Ref<engine::ui::CanvasGroup> _stageCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _buttonsCanvasGroup;
    std::vector<engine::Ref<engine::ui::Button>> _exitMenuButtons;
    std::vector<engine::Ref<engine::ui::Button>> _showStageButtons;
    engine::Ref<engine::ui::Button> _upTestButton;
    engine::Ref<engine::ui::Text> _titleText;  // the panel's title; may be empty
    engine::Ref<engine::GameObject> _lockedHint;  // shown on the stage list while a stage is locked; may be empty
    float _slotSpacing = 0.0f;  // above 0: the slots shown stand centred in a row, this far apart
    std::string _titleKey = "garage_title";
    std::string _buttonClickAudioClip;
    TextLookup _texts;  // empty: the shared localization

    void Init(const std::vector<StageData>& stageDataset, PartGarageButton::UpgradeAction onBuyUpgradeStage,
              PartGarageButton::UseAction onSetUpgradeStage, PartGarageButton::CheckFunc onCheckUnlock,
              PartGarageButton::CheckFunc onCheckUse, std::function<void()> onExitAction, OpenStageFunc onOpenStageFunc,
              std::function<bool(int)> onCheckStageUnlockFunc);
    // Opens a stage: its models are made (the open-stage query) and shown in the slots.
    void OnOpenStage(int stageIndex);
    void UpdateButtons();
    // Back to the stage list.
    void ShowStages();
    void BackButton() override;

    // [SECTION] state
    [[nodiscard]] bool IsStagePanelShown() const { return _openedStage < 0; }
    // The stage whose models are on show; -1 on the stage list.
    [[nodiscard]] int OpenedStage() const { return _openedStage; }

protected:
    void awake() override;

private:
    void ShowPanel(bool stages);
    void ArrangeSlots();
    void Leave();
    void PlayClick() const;
    [[nodiscard]] std::string Localized(std::string_view key) const;

    std::vector<std::string> _stageNames;
    bool _anyLocked = false;
    int _openedStage = -1;
};

} // namespace Common::BaseLogic::MetaGarage
