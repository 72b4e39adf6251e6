/*
 * Runs the win screen from its opening to the next action. Init stores the reward and actions and
 * opens the buttons, OnShow starts the routine that fades the parts in, and the slider's tween
 * keeps the bonus label in step with the pointer. _phase decides whether a tap counts: the bonus
 * path goes from Open to WaitingForVideo, then back to Open or on to Leaving, while the continue
 * path goes straight to Leaving. Both paths finish in Leave. Init must come before showing,
 * because the appearing routine reads the reward to decide whether the bonus comes in.
 */
#include "game/screens/ScreenWin.h"

#include "ads/AdmobRewardedAds.h"
#include "core/GameSound.h"
#include "core/utilities/StringParser.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Toast.h"
#include "persistence/DataManager.h"
#include "gui/GUIController.h"

namespace Common::BaseLogic::Game {

namespace {
using engine::tween::tweens;
} // namespace

// Neighbouring zones share their border value, so no slider value from 0 to 1 falls between two of
// them.
std::vector<BonusPanelInfo> DefaultBonusZones() {
    return {
        {{}, {0.00f, 0.24f}, 2},
        {{}, {0.24f, 0.42f}, 3},
        {{}, {0.42f, 0.58f}, 5},
        {{}, {0.58f, 0.76f}, 3},
        {{}, {0.76f, 1.00f}, 2},
    };
}

// [SECTION] set-up

void ScreenWin::awake() {
    if (auto* b = _nextLevelButton.get()) b->on_click.set([this] { NextLevel(); });
    if (auto* b = _doubleRewardMoneyButton.get()) b->on_click.set([this] { DoubleReward(); });
    for (auto* group : {_panelEarnedCanvasGroup.get(), _sliderCanvasGroup.get(), _doubleRewardCanvasGroup.get(),
                        _nextCanvasGroup.get()}) {
        if (!group) continue;
        group->game_object().set_active(false);
        // A fade still running would overwrite the alpha set below, so it is ended first.
        tweens().kill_target(group);
        group->set_alpha(0.0f);
    }
    if (auto* slider = _bonusSlider.get()) {
        tweens().kill_target(slider);
        slider->set_value_without_notify(0.0f);
    }
}

void ScreenWin::Init(std::string titleText, std::function<void()> onShowAction, std::function<void()> onNextAction,
                     std::int64_t reward) {
    OnShowAction = std::move(onShowAction);
    OnNextAction = std::move(onNextAction);
    _reward = reward;
    _bonus = 0;
    ++_visit;
    // A step still waiting from the last visit would call Leave and run the new next action at
    // once.
    if (_nextCall != 0) {
        engine::Scheduler::current().cancel_delayed(_nextCall);
        _nextCall = 0;
    }
    _phase = Phase::Open;
    // This needs the new _reward, since the bonus button's state depends on OffersBonus.
    SetButtonsLive(true);
    if (!OffersBonus()) {
        for (auto* group : {_sliderCanvasGroup.get(), _doubleRewardCanvasGroup.get()}) {
            if (!group) continue;
            tweens().kill_target(group);
            group->set_alpha(0.0f);
            group->game_object().set_active(false);
        }
    }
    if (auto* text = _addMoneyText.get()) text->set_text(Utilities::StringParser::GetShortMoney(reward));
    if (auto* text = _titleText.get(); text && !titleText.empty()) text->set_text(titleText);
}

// [SECTION] appearing

void ScreenWin::OnShow() {
    if (OnShowAction) OnShowAction();
    // Two of these routines at once would fade the same groups in twice, so the old one goes
    // first.
    if (_appearRoutine != 0) engine::stop_routine(_appearRoutine);
    _appearRoutine = engine::start_routine(this, Appear());
    if (!_showAudioClip.empty()) GameSound::PlaySound(_showAudioClip);
}

// Fades from the alpha the group has now, so a group already fully visible does not flicker. The
// callbacks hold a Ref and test it, because the group may be gone before the tween ends. A missing
// group gives an empty tween.
engine::tween::Tween ScreenWin::FadeIn(engine::ui::CanvasGroup* group, float seconds) {
    if (!group) return {};
    group->game_object().set_active(true);
    tweens().kill_target(group);
    engine::Ref<engine::ui::CanvasGroup> ref(group);
    return tweens()
        .to([ref] { return ref ? ref->alpha() : 0.0f; },
            [ref](float a) {
                if (ref) ref->set_alpha(a);
            },
            1.0f, seconds)
        .set_owner(*group);
}

engine::Routine ScreenWin::Appear() {
    // The routine belongs to the screen's object: it ends, between two waits, if that goes.
    co_await engine::next_frame();
    // Asked once, so the whole sequence keeps to one answer even if Init changes the reward during
    // a wait.
    const bool bonus = OffersBonus();
    if (bonus) StartSlider();
    // The fades are not awaited, only the waits add up. With the default times the panel starts at
    // 0.15 s, the slider at 0.25 s, the bonus button at 0.45 s and the continue button at 1.95 s,
    // so the early fades overlap.
    co_await engine::wait_seconds(_waitShowPanelEarnedCanvasGroup);
    FadeIn(_panelEarnedCanvasGroup.get(), _showPanelEarnedCanvasGroup);
    co_await engine::wait_seconds(_waitShowSliderCanvasGroup);
    if (bonus) FadeIn(_sliderCanvasGroup.get(), _showSliderCanvasGroup);
    co_await engine::wait_seconds(_waitShowDoubleRewardCanvasGroup);
    if (bonus) FadeIn(_doubleRewardCanvasGroup.get(), _showDoubleRewardCanvasGroup);
    co_await engine::wait_seconds(_waitShowNextCanvasGroup);
    FadeIn(_nextCanvasGroup.get(), _showNextCanvasGroup);
    // Zero tells OnShow that there is no routine left to stop.
    _appearRoutine = 0;
}

void ScreenWin::StartSlider() {
    engine::Ref<engine::ui::Slider> slider = _bonusSlider;
    if (!slider) return;
    slider->game_object().set_active(true);
    tweens().kill_target(slider.get());
    engine::Ref<ScreenWin> self(this);
    // The sweep turns back at each end without stopping; at the default 0.65 s, there and back
    // takes 1.3 s. The label is refreshed from on_update, as the value is set without notifying.
    _sliderTween = tweens()
                       .to([slider] { return slider ? slider->value() : 0.0f; },
                           [slider](float v) {
                               if (slider) slider->set_value_without_notify(v);
                           },
                           1.0f, _valueTimeMoveSlider)
                       .set_ease(engine::tween::Ease::Linear)
                       .set_loops(-1, engine::tween::LoopType::Yoyo)
                       .set_owner(*slider)
                       .on_update([self] {
                           if (self) self->RefreshBonusText();
                       });
}

// [SECTION] the bonus

int ScreenWin::MultiplierAt(float value, int outside) const {
    int m = outside;
    // The loop does not stop at the first match. With the default zones 0.42 lies in the second
    // and the third, so m becomes 3, then 5, and 5 is returned.
    for (const BonusPanelInfo& zone : _bonusPanelInfos) {
        if (zone.BoundVector2.x <= value && value <= zone.BoundVector2.y) m = zone.multy;
    }
    return m;
}

void ScreenWin::RefreshBonusText() {
    const float value = _bonusSlider ? _bonusSlider->value() : 0.0f;
    // Widened before multiplying, so the product is 64-bit. At 0.5 in the default zones a reward
    // of 150 gives 5 * 150 = 750.
    _bonus = static_cast<std::int64_t>(MultiplierAt(value, 1)) * _reward;
    if (auto* text = _addMoneyBonusText.get()) {
        text->set_text(Utilities::StringParser::FillPlaceholder("+ {0}", Utilities::StringParser::GetShortMoney(_bonus)));
    }
}

void ScreenWin::DoubleReward() {
    if (_phase != Phase::Open || !OffersBonus()) return;
    PlayClick();
    // The pointer is stopped before it is read, so it stays at the place the amount was worked out
    // from. The callbacks carry that amount, and nothing recalculates it after the video.
    _sliderTween.pause();
    const float value = _bonusSlider ? _bonusSlider->value() : 0.0f;
    const std::int64_t amount = static_cast<std::int64_t>(MultiplierAt(value, 2)) * _reward;
    // Nothing works from this tap on until the video has given its answer.
    _phase = Phase::WaitingForVideo;
    SetButtonsLive(false);
    const std::uint64_t visit = ++_visit;
    engine::Ref<ScreenWin> self(this);
    auto* ads = Ads::AdmobRewardedAds::Instance();
    if (!ads || ads->VideoIsRequested()) {
        // No video service, or one busy with another request that would drop ours unanswered.
        OnVideoMissed(kVideoFailedKey);
        return;
    }
    // An answer counts only if the screen still exists, no Init or newer request has raised
    // _visit, and the phase is still waiting. The phase test also drops a second answer to the
    // same request, such as a skip after a success.
    auto mine = [self, visit] { return self && self->_visit == visit && self->_phase == Phase::WaitingForVideo; };
    ads->ShowRewardedVideo(
        nullptr,
        [self, mine, amount] {
            if (mine()) self->OnVideoSuccess(amount);
        },
        [self, mine] {
            if (mine()) self->OnVideoMissed(kVideoFailedKey);
        },
        [self, mine] {
            if (mine()) self->OnVideoMissed(kVideoSkippedKey);
        });
}

void ScreenWin::OnVideoSuccess(std::int64_t amount) {
    // Paid before the delay, so the money does not depend on the delayed step being reached.
    Data::DataManager::Instance().AddMoney(amount);
    _phase = Phase::Leaving;
    engine::Ref<ScreenWin> self(this);
    // Owned by the screen: a scene that goes away meanwhile takes the step with it.
    _nextCall = engine::delayed_call(
        this, kNextAfterVideoSeconds,
        [self] {
            if (!self) return;
            // Cleared before Leave, because the next action may call Init, which would otherwise
            // try to cancel the very call that is running.
            self->_nextCall = 0;
            self->Leave();
        },
        true);
}

void ScreenWin::OnVideoMissed(std::string_view toastKey) {
    const std::string text = OrSharedTexts(_texts)(toastKey);
    if (!text.empty()) engine::ui::Toast::show(text);
    // The sweep goes on from where the tap paused it, and the player may try again.
    _sliderTween.resume();
    _phase = Phase::Open;
    SetButtonsLive(true);
}

// [SECTION] going on

void ScreenWin::NextLevel() {
    // The back key comes here without passing through a button, so switching the buttons off would
    // not be enough to stop it.
    if (_phase != Phase::Open) return;
    PlayClick();
    _phase = Phase::Leaving;
    Leave();
}

void ScreenWin::Leave() {
    engine::Ref<ScreenWin> self(this);
    if (OnNextAction) OnNextAction();
    // The next action may destroy this screen, for example by changing the scene; after that no
    // member may be touched.
    if (!self) return;
    if (UI::GUIController::IsAwake()) {
        UI::GUIController::Instance().HideScreen(this);
    } else {
        Hide();
    }
}

void ScreenWin::SetButtonsLive(bool live) {
    if (auto* b = _nextLevelButton.get()) b->set_interactable(live);
    // Without a reward the bonus button stays off even when the buttons are turned on.
    if (auto* b = _doubleRewardMoneyButton.get()) b->set_interactable(live && OffersBonus());
}

void ScreenWin::PlayClick() const {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
}

} // namespace Common::BaseLogic::Game
