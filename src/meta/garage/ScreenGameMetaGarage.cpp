/*
 * Switches one panel between a list of stages and the models of the stage opened, and passes every
 * action on through callbacks. Init has to run before a stage is opened: it stores the open-stage
 * query, fills the stage buttons, wires the model slots and ends on the stage list. A tap on a
 * stage leads to OnOpenStage, which fetches the models, fills and arranges the slots and then
 * swaps the panels; ShowStages swaps them back. _openedStage records which panel is up, with -1
 * for the list.
 */
#include "meta/garage/ScreenGameMetaGarage.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/RectTransform.h"
#include "localization/ZephTextSource.h"

namespace Common::BaseLogic::MetaGarage {

namespace {

// Keeps the object's active flag and the group's shown state in step. A group that is not set is
// passed over.
void Switch(const engine::Ref<engine::ui::CanvasGroup>& group, bool on) {
    auto* g = group.get();
    if (!g) return;
    g->game_object().set_active(on);
    if (on) {
        g->show();
    } else {
        g->hide();
    }
}

} // namespace

void ScreenGameMetaGarage::awake() {
    GUIScreen::awake();
    engine::Ref<ScreenGameMetaGarage> self(this);
    for (auto& button : _exitMenuButtons) {
        if (button) button->on_click.set([self] {
            if (self) self->Leave();
        });
    }
    for (auto& button : _showStageButtons) {
        if (button) button->on_click.set([self] {
            if (!self) return;
            self->PlayClick();
            self->ShowStages();
        });
    }
    if (auto* test = _upTestButton.get()) test->game_object().set_active(false);
}

void ScreenGameMetaGarage::Init(const std::vector<StageData>& stageDataset, PartGarageButton::UpgradeAction onBuyUpgradeStage,
                                PartGarageButton::UseAction onSetUpgradeStage, PartGarageButton::CheckFunc onCheckUnlock,
                                PartGarageButton::CheckFunc onCheckUse, std::function<void()> onExitAction,
                                OpenStageFunc onOpenStageFunc, std::function<bool(int)> onCheckStageUnlockFunc) {
    OnOpenStageFunc = std::move(onOpenStageFunc);
    _stageNames.clear();
    for (const StageData& stage : stageDataset) _stageNames.push_back(stage.NameKey());
    engine::Ref<ScreenGameMetaGarage> self(this);
    _anyLocked = false;
    // Button i stands for stage i, and an empty entry still uses up its index. With 3 stages and 5
    // buttons, buttons 0 to 2 are filled and 3 and 4 are switched off.
    for (std::size_t i = 0; i < _stageButtons.size(); ++i) {
        StageMetaGarageButton* button = _stageButtons[i].get();
        if (!button) continue;
        const bool shown = i < stageDataset.size();
        button->game_object().set_active(shown);
        if (!shown) continue;
        button->Init(static_cast<int>(i), stageDataset[i], [self](int stage) {
            if (self) self->OnOpenStage(stage);
        }, onCheckStageUnlockFunc);
        // Read after the button's Init, which is handed the unlock check. _anyLocked is worked out
        // only in this loop, so the locked hint follows the locks as they stood at the last Init.
        _anyLocked = _anyLocked || button->IsLocked();
    }
    if (stageDataset.size() > _stageButtons.size()) {
        engine::Log::warning("ScreenGameMetaGarage: the garage has " + std::to_string(stageDataset.size()) + " stages and the screen " +
                             std::to_string(_stageButtons.size()) + " stage buttons; the stages past them cannot be opened");
    }
    auto refresh = [self] {
        if (self) self->UpdateButtons();
    };
    // The slots must be wired before OnOpenStage fills them, because PartGarageButton::Init asks
    // the check functions straight away. All slots get the same refresh, so a switch made in one
    // also updates the mark of the slot that was in use before.
    for (auto& slot : _modelButtons) {
        if (slot) slot->InitActions(onBuyUpgradeStage, onSetUpgradeStage, onCheckUnlock, onCheckUse, refresh);
    }
    OnExitAction = std::move(onExitAction);
    // On a first Init no stage is open yet, so this shows the list without calling
    // OnShowStagesAction.
    ShowStages();
}

void ScreenGameMetaGarage::OnOpenStage(int stageIndex) {
    if (!OnOpenStageFunc) return;
    const std::vector<StageModelData> models = OnOpenStageFunc(stageIndex);
    for (std::size_t j = 0; j < _modelButtons.size(); ++j) {
        PartGarageButton* slot = _modelButtons[j].get();
        if (!slot) continue;
        // A missing model leaves its slot off and the later ones keep their index. If model 1 of
        // three is missing, slots 0 and 2 are shown and slot 2 still buys model 2.
        const bool shown = j < models.size() && !models[j].IsMissing();
        slot->game_object().set_active(shown);
        if (shown) slot->Init(stageIndex, static_cast<int>(j), models[j]);
    }
    if (models.size() > _modelButtons.size()) {
        engine::Log::warning("ScreenGameMetaGarage: stage " + std::to_string(stageIndex) + " offers " + std::to_string(models.size()) +
                             " models and the screen has " + std::to_string(_modelButtons.size()) + " slots; the rest are not offered");
    }
    // Comes after the loop because it picks the slots by the active flags set there.
    ArrangeSlots();
    _openedStage = stageIndex;
    if (auto* title = _titleText.get()) {
        // An index outside the names stored by Init falls back to the general title instead of
        // reading past the list.
        const bool named = stageIndex >= 0 && stageIndex < static_cast<int>(_stageNames.size());
        title->set_text(Localized(named ? _stageNames[static_cast<std::size_t>(stageIndex)] : _titleKey));
    }
    ShowPanel(false);
}

void ScreenGameMetaGarage::UpdateButtons() {
    for (auto& slot : _modelButtons) {
        // A slot that is switched off may still hold the data of a stage opened earlier, so it is
        // left out; OnOpenStage fills it again before it is used.
        if (slot && slot->game_object().active_self()) slot->UpdateData();
    }
}

void ScreenGameMetaGarage::ShowStages() {
    // Remembered before the reset, so that OnShowStagesAction is called only when a stage was
    // really open. Calling ShowStages while the list is already up just sets the title and the
    // panels again.
    const bool was = _openedStage >= 0;
    _openedStage = -1;
    if (auto* title = _titleText.get()) title->set_text(Localized(_titleKey));
    ShowPanel(true);
    if (was && OnShowStagesAction) OnShowStagesAction();
}

void ScreenGameMetaGarage::ShowPanel(bool stages) {
    Switch(_stageCanvasGroup, stages);
    Switch(_buttonsCanvasGroup, !stages);
    if (auto* hint = _lockedHint.get()) hint->set_active(stages && _anyLocked);
}

// Places the shown slots symmetrically around x = 0 and leaves their height alone. With a spacing
// of 200, three slots give middle = 1 and x = -200, 0, 200; two give middle = 0.5 and x = -100,
// 100. Slots that are off take no place, so a missing model leaves no gap. A spacing of 0 or less
// keeps the positions of the layout.
void ScreenGameMetaGarage::ArrangeSlots() {
    if (_slotSpacing <= 0.0f) return;
    std::vector<engine::ui::RectTransform*> shown;
    for (auto& slot : _modelButtons) {
        if (slot && slot->game_object().active_self()) {
            if (auto* rect = engine::ui::rect_of(&slot->game_object())) shown.push_back(rect);
        }
    }
    const float middle = (static_cast<float>(shown.size()) - 1.0f) * 0.5f;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const glm::vec2 at = shown[k]->anchored_position();
        shown[k]->set_anchored_position({(static_cast<float>(k) - middle) * _slotSpacing, at.y});
    }
}

void ScreenGameMetaGarage::BackButton() { Leave(); }

// The exit buttons and the back key both end here, so they share the click and the exit action.
// With no exit action set, only the click is left.
void ScreenGameMetaGarage::Leave() {
    PlayClick();
    if (OnExitAction) OnExitAction();
}

void ScreenGameMetaGarage::PlayClick() const {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
}

std::string ScreenGameMetaGarage::Localized(std::string_view key) const {
    return _texts ? _texts(key) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(key);
}

} // namespace Common::BaseLogic::MetaGarage
