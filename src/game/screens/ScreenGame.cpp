/*
 * Connects the washing screen to its level through the callbacks given to Init. Init hides the
 * panels, registers the listeners and builds the bar; stage changes then fade the panels, progress
 * reports decide when the start hint goes, and each tick advances the bar. _isShowedMessageStart
 * and _startProgress carry the hint's state from one report to the next.
 */
#include "game/screens/ScreenGame.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "gui/widgets/GroupFade.h"

namespace Common::BaseLogic::Game {

void ScreenGame::awake() {
    if (auto* b = _backButton.get()) b->on_click.set([this] { OnBackButton(); });
    _startProgress = -1.0f;
}

void ScreenGame::Init(Joystick joystick, int idLevel, const VehiclePicture& startSprite,
                      const VehiclePicture& nextSprite, int countPart, std::function<void()> onBackAction,
                      LevelListenerAction onChangeRegisterLevelListenerAction,
                      UpdatableAction onChangeRegisterUpdatableListenerAction) {
    if (auto* pad = _touchPad.get()) pad->SetJoystick(std::move(joystick));
    OnBackAction = std::move(onBackAction);
    OnChangeRegisterLevelListenerAction = std::move(onChangeRegisterLevelListenerAction);
    OnChangeRegisterUpdatableListenerAction = std::move(onChangeRegisterUpdatableListenerAction);
    if (auto* text = _levelText.get()) text->set_text(NumberedText(_texts, _keyLevelText, idLevel));
    for (auto& group : _showCanvasGroups) {
        if (auto* g = group.get()) {
            // A fade left running would raise the alpha again after it is set to 0.
            engine::tween::tweens().kill_target(g);
            g->set_alpha(0.0f);
        }
    }
    Register(true);
    _progressViewer.Init(startSprite, nextSprite, countPart);
}

void ScreenGame::Register(bool isAdd) {
    // Destroying a screen that was never initialised makes no unregistering calls.
    if (!isAdd && !_registered) return;
    _registered = isAdd;
    if (OnChangeRegisterLevelListenerAction) {
        OnChangeRegisterLevelListenerAction(this, isAdd);
        // The bar is a member of this screen, so the address handed out here is good only as long
        // as the screen exists.
        OnChangeRegisterLevelListenerAction(&_progressViewer, isAdd);
    }
    if (OnChangeRegisterUpdatableListenerAction) OnChangeRegisterUpdatableListenerAction(this, isAdd);
}

void ScreenGame::on_destroy() {
    GUIScreen::on_destroy();
    Register(false);
}

void ScreenGame::Fade(engine::ui::CanvasGroup* group, float alpha) { UI::FadeGroup(group, alpha, _timeShowCanvasGroups); }

void ScreenGame::ShowPanelGame(bool isShow) {
    for (auto& group : _showCanvasGroups) Fade(group.get(), isShow ? 1.0f : 0.0f);
    _isShowedMessageStart = isShow;
}

void ScreenGame::OnBackButton() {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
    if (OnBackAction) OnBackAction();
}

void ScreenGame::OnLevelStageChange(LevelSystem::LevelStageEnum currentLevelStage) {
    switch (currentLevelStage) {
    case LevelSystem::LevelStageEnum::Wash:
        // Progress runs from 0 to 1, so -1 marks that this stage has had no report yet.
        _startProgress = -1.0f;
        ShowPanelGame(true);
        break;
    case LevelSystem::LevelStageEnum::End:
        ShowPanelGame(false);
        break;
    default:
        break;
    }
}

void ScreenGame::OnProgressChange(float currentProgress, int) {
    if (!_isShowedMessageStart) return;
    // The first report is only the baseline: after 0.25, another 0.25 changes nothing and 0.26
    // fades the hint. Clearing the flag then makes later reports return early until the panels are
    // shown again.
    if (_startProgress < 0.0f) {
        _startProgress = currentProgress;
        return;
    }
    if (currentProgress > _startProgress) {
        _isShowedMessageStart = false;
        Fade(_messageStartCanvasGroup.get(), 0.0f);
    }
}

} // namespace Common::BaseLogic::Game
