/*
 * Drives the race screen's widgets from calls made by the race game. Init stores the callbacks and
 * registers the progress bar and the screen through them, and on_destroy takes both back. In
 * between, the Show methods update the sum, the hint and the banner, and most widgets are checked
 * first because a layout may lack them.
 */
#include "meta/race/ScreenGameMetaRace.h"

#include "core/GameSound.h"
#include "core/utilities/StringParser.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "gui/widgets/GroupFade.h"

namespace Common::BaseLogic::MetaRace {

void ScreenGameMetaRace::awake() {
    // OnBack looks up OnBackAction at the moment of the press, so the button can be wired before
    // Init has supplied the action.
    if (auto* b = _backButton.get()) b->on_click.set([this] { OnBack(); });
}

void ScreenGameMetaRace::Init(std::function<void()> onBackAction, LevelListenerAction onChangeRegisterLevelListenerAction,
                              UpdatableAction onChangeRegisterUpdatableListenerAction) {
    OnBackAction = std::move(onBackAction);
    OnChangeRegisterLevelListenerAction = std::move(onChangeRegisterLevelListenerAction);
    OnChangeRegisterUpdatableListenerAction = std::move(onChangeRegisterUpdatableListenerAction);
    Register(true);
    _progressViewer.Init();
    _collected = 0;
    if (auto* text = _collectedText.get()) text->set_text(Utilities::StringParser::GetShortMoney(0));
    if (auto* banner = _finishCanvasGroup.get()) {
        // A fade still running would go on writing alpha and bring the banner back, so it is
        // stopped first.
        engine::tween::tweens().kill_target(banner);
        banner->set_alpha(0.0f);
    }
}

void ScreenGameMetaRace::Register(bool isAdd) {
    // A screen destroyed before Init has registered nothing, so there is nothing to take back.
    if (!isAdd && !_registered) return;
    _registered = isAdd;
    if (OnChangeRegisterLevelListenerAction) OnChangeRegisterLevelListenerAction(&_progressViewer, isAdd);
    if (OnChangeRegisterUpdatableListenerAction) OnChangeRegisterUpdatableListenerAction(this, isAdd);
}

void ScreenGameMetaRace::on_destroy() {
    GUIScreen::on_destroy();
    // The listeners were given plain pointers to this screen and to its member _progressViewer,
    // which must not be called once the screen is gone.
    Register(false);
}

void ScreenGameMetaRace::ShowHelperTutor(bool show) {
    UI::FadeGroup(_helperTextCanvasGroup.get(), show ? 1.0f : 0.0f, kHintFadeSeconds);
}

void ScreenGameMetaRace::ShowCollected(std::int64_t collected) {
    // Compared before the new sum is stored: 50 to 80 pops, 80 to 80 only rewrites the text.
    const bool grew = collected > _collected;
    _collected = collected;
    if (auto* text = _collectedText.get()) text->set_text(Utilities::StringParser::GetShortMoney(collected));
    engine::GameObject* panel = _collectedPanel.get();
    if (!grew || !panel) return;
    // A quick pop of the counter, back to its size.
    engine::Transform& t = panel->transform();
    // A pickup may come during the last pop. Without the stop and the reset to 1, the new pop
    // would start from a swollen size and return to that. Two loops of 0.12 seconds go up and
    // back.
    engine::tween::tweens().kill_target(&t);
    t.set_local_scale(glm::vec3(1.0f));
    engine::tween::scale(t, glm::vec3(1.22f, 1.22f, 1.0f), 0.12f)
        .set_ease(engine::tween::Ease::OutQuad)
        .set_loops(2, engine::tween::LoopType::Yoyo);
}

void ScreenGameMetaRace::ShowFinish() {
    // Comes before the banner check, so the bar is completed even in a layout without a banner.
    _progressViewer.Complete();
    engine::ui::CanvasGroup* banner = _finishCanvasGroup.get();
    if (!banner) return;
    UI::FadeGroup(banner, 1.0f, 0.2f);
    engine::Transform& t = banner->transform();
    t.set_local_scale(glm::vec3(0.4f, 0.4f, 1.0f));
    // OutBack shoots a little past full size before settling.
    engine::tween::scale(t, glm::vec3(1.0f), 0.45f).set_ease(engine::tween::Ease::OutBack);
}

void ScreenGameMetaRace::OnBack() {
    // The sound goes first because the action may leave this screen.
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
    if (OnBackAction) OnBackAction();
}

} // namespace Common::BaseLogic::MetaRace
