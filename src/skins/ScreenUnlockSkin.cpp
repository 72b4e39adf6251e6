/*
 * Shows how far the next skin has been earned and, once it reaches 100 percent, offers to unlock
 * it for free or for a watched video. Init loads the icons and sets the old progress; OnShow then
 * starts a timed routine that fades the icon in, fills it to the new progress and reveals the
 * buttons that apply. Every button, and the back key, ends in GiveResult, which lets one outcome
 * through per Init and hides the screen.
 */
#include "skins/ScreenUnlockSkin.h"

#include "ads/AdmobRewardedAds.h"
#include "core/GameSound.h"
#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "localization/ZephTextSource.h"
#include "gui/GUIController.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Skins {

namespace {

using engine::tween::tweens;

// The fade is killed first, since a running one would write its own alpha over the zero.
void Reset(engine::ui::CanvasGroup* group) {
    if (!group) return;
    tweens().kill_target(group);
    group->set_alpha(0.0f);
    group->game_object().set_active(false);
}

void PlayClip(const std::string& clip) {
    if (!clip.empty()) GameSound::PlaySound(clip);
}

} // namespace

void ScreenUnlockSkin::awake() {
    if (auto* b = _skipButton.get()) b->on_click.set([this] { Skip(); });
    if (auto* b = _openUnlockSkinAdsButton.get()) b->on_click.set([this] { OpenUnlockSkinAds(); });
    if (auto* b = _openUnlockSkinFreeButton.get()) b->on_click.set([this] { OpenUnlockSkinFree(); });
    if (auto* b = _nextButton.get()) b->on_click.set([this] { Next(); });
    // All groups start hidden; Appear brings in those that fit the result.
    for (auto* group : {_openUnlockSkinAdsCanvasGroup.get(), _openUnlockSkinFreeCanvasGroup.get(), _skipCanvasGroup.get(),
                        _nextCanvasGroup.get(), _unlockCanvasGroup.get()}) {
        Reset(group);
    }
    if (auto* complete = _completeObject.get()) complete->set_active(false);
}

void ScreenUnlockSkin::on_destroy() {
    GUIScreen::on_destroy();
    ReleaseIcons();
}

// Called both before new icons load and on destruction; the validity test lets it run when nothing
// is held.
void ScreenUnlockSkin::ReleaseIcons() {
    if (_itemHandle.is_valid()) _itemHandle.release();
    if (_itemLockHandle.is_valid()) _itemLockHandle.release();
}

// Rounds to whole percent: 0.456 gives "46%". Values above 1 are not capped, so 1.2 gives "120%",
// and a NaN or infinite value gives "0%".
std::string ScreenUnlockSkin::PercentText(float fraction) {
    const double percent = std::isfinite(fraction) ? static_cast<double>(fraction) * 100.0 : 0.0;
    return std::to_string(std::lround(percent)) + "%";
}

engine::Task<void> ScreenUnlockSkin::Init(std::string iconSprite, std::string itemLockSprite, float percentUnlockObjectOld,
                                          float percentUnlockObject, std::function<void()> onNextAction,
                                          std::function<void()> onUnlockSkinAction,
                                          std::function<void()> onSkipUnlockSkinAction, bool isFreeUnlockSkin,
                                          std::function<void()> onShowedAction) {
    engine::Ref<ScreenUnlockSkin> self(this);
    OnNextAction = std::move(onNextAction);
    OnUnlockSkinAction = std::move(onUnlockSkinAction);
    OnSkipUnlockSkinAction = std::move(onSkipUnlockSkinAction);
    OnShowedAction = std::move(onShowedAction);
    _isFreeUnlockSkin = isFreeUnlockSkin;
    // Allows one new outcome, so the same screen can be used again after an earlier result.
    _resultGiven = false;
    ReleaseIcons();
    auto& assets = engine::Engine::current().assets();
    _itemHandle = assets.load_asset_async<SkinIcon>(iconSprite);
    _itemLockHandle = assets.load_asset_async<SkinIcon>(itemLockSprite);
    // Waiting is done on local copies because a second Init or the destruction of the screen can
    // release or replace the members meanwhile.
    const auto itemHandle = _itemHandle;
    const auto itemLockHandle = _itemLockHandle;
    auto item = co_await itemHandle;
    auto itemLock = co_await itemLockHandle;
    if (!self) co_return;
    if (auto* image = _unlockNextProgressImage.get(); image && item) image->set_sprite(item->Sprite());
    if (auto* image = _lockNextProgressImage.get(); image && itemLock) image->set_sprite(itemLock->Sprite());
    // The inputs are percentages and the members fractions: 40 and 65 become 0.4 and 0.65. Exactly
    // 100 already counts as ready to unlock.
    _isNeedUnlock = percentUnlockObject >= 100.0f;
    _percentUnlockObject = percentUnlockObject / 100.0f;
    _percentUnlockObjectOld = percentUnlockObjectOld / 100.0f;
    // A fill still running from an earlier show would overwrite the starting value set next.
    tweens().kill_id(kFillTweenId);
    SetFill(_percentUnlockObjectOld);
    if (auto* hint = _hintText.get()) {
        const std::string& key = _isNeedUnlock ? _readyKey : _hintKey;
        hint->set_text(_texts ? _texts(key) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(key));
    }
}

// Draws one state of the fill; the tween calls it at each step. At 0.65 the unlocked icon fills to
// 0.65 and a filled locked icon to 0.35. The images get a clamped value, while the text and the
// stored fraction do not. Storing it means a restarted Appear goes on from where the fill stood.
void ScreenUnlockSkin::SetFill(float fraction) {
    _percentUnlockObjectOld = fraction;
    const float shown = std::clamp(fraction, 0.0f, 1.0f);
    if (auto* image = _unlockNextProgressImage.get()) image->set_fill_amount(shown);
    // A filled locked icon gives way where the unlocked one has filled in (its lock badge too).
    if (auto* image = _lockNextProgressImage.get(); image && image->type() == engine::ui::Image::Type::Filled) {
        image->set_fill_amount(1.0f - shown);
    }
    if (auto* text = _percentText.get()) text->set_text(PercentText(fraction));
    if (auto* lock = _lockBadgeObject.get()) lock->set_active(fraction < 1.0f);
}

bool ScreenUnlockSkin::LockShown() const {
    const auto* lock = _lockBadgeObject.get();
    return lock && lock->active_self();
}

void ScreenUnlockSkin::OnShow() {
    if (!IsShowed()) return;
    PlayClip(_showAudioClip);
    auto& scheduler = engine::Scheduler::current();
    // A second show must not leave two routines revealing buttons side by side.
    if (_appearRoutine) scheduler.stop(_appearRoutine);
    _appearRoutine = scheduler.start(this, Appear());
    if (OnShowedAction) OnShowedAction();
}

// Fades from the current alpha, so a group caught halfway does not jump back. The object is
// activated first, and an older fade is killed so that two do not write the same alpha.
void ScreenUnlockSkin::FadeIn(engine::ui::CanvasGroup* group, float seconds) {
    if (!group) return;
    group->game_object().set_active(true);
    tweens().kill_target(group);
    engine::Ref<engine::ui::CanvasGroup> ref(group);
    tweens()
        .to([ref] { return ref ? ref->alpha() : 1.0f; },
            [ref](float a) {
                if (ref) ref->set_alpha(a);
            },
            1.0f, seconds)
        .set_owner(*group);
}

// Plays the sequence: icon, fill, then either the next button, the free unlock, or the video offer
// followed by skip. The groups stay hidden until their turn.
engine::Routine ScreenUnlockSkin::Appear() {
    co_await engine::next_frame();
    FadeIn(_unlockCanvasGroup.get(), kBlockFadeSeconds);
    co_await engine::wait_seconds(_timeUnlock);
    engine::Ref<ScreenUnlockSkin> self(this);
    tweens()
        .from_to([self](float value) {
                     if (self) self->SetFill(value);
                 },
                 _percentUnlockObjectOld, _percentUnlockObject, kFillSeconds)
        .set_ease(engine::tween::Ease::Linear)
        .set_id(kFillTweenId)
        .set_owner(*this);
    // Counted from the start of the fill, not from its end, as the tween runs on its own.
    co_await engine::wait_seconds(_waitShowNextCanvasGroup);
    if (!_isNeedUnlock) {
        FadeIn(_nextCanvasGroup.get(), _showNextCanvasGroup);
        co_return;
    }
    if (auto* complete = _completeObject.get()) complete->set_active(true);
    if (_isFreeUnlockSkin) {
        FadeIn(_openUnlockSkinFreeCanvasGroup.get(), _timeShowOpenUnlockSkin);
        co_return;
    }
    FadeIn(_openUnlockSkinAdsCanvasGroup.get(), _timeShowOpenUnlockSkin);
    // Skip comes in later than the video offer, by a frame plus _timeWaitShowSkip.
    co_await engine::next_frame();
    co_await engine::wait_seconds(_timeWaitShowSkip);
    FadeIn(_skipCanvasGroup.get(), _timeShowOpenSkip);
}

// The argument is one of the three members cleared below, so the action is moved out first. The
// flag is set before the action runs, so a second tap or a call made from within the action does
// nothing.
void ScreenUnlockSkin::GiveResult(std::function<void()>& result) {
    if (_resultGiven) return;
    _resultGiven = true;
    auto action = std::exchange(result, nullptr);
    OnNextAction = nullptr;
    OnUnlockSkinAction = nullptr;
    OnSkipUnlockSkinAction = nullptr;
    if (action) action();
    if (UI::GUIController::IsAwake()) UI::GUIController::Instance().HideScreen(this);
}

void ScreenUnlockSkin::Next() {
    PlayClip(_buttonClickAudioClip);
    GiveResult(OnNextAction);
}

void ScreenUnlockSkin::OpenUnlockSkinAds() {
    PlayClip(_buttonClickAudioClip);
    if (_resultGiven) return;
    auto* ads = Ads::AdmobRewardedAds::Instance();
    if (!ads) return;
    // The reward may arrive after the screen is gone or another outcome was given; both are tested
    // before the unlock. Without a reward no result is given and the screen stays open.
    engine::Ref<ScreenUnlockSkin> self(this);
    ads->ShowRewardedVideo(nullptr, [self] {
        if (!self || self->_resultGiven) return;
        // Copied because the action or the hiding may destroy the screen before the sound is
        // played.
        const std::string clip = self->_rewardAudioClip;
        self->GiveResult(self->OnUnlockSkinAction);
        PlayClip(clip);
    }, nullptr, nullptr);
}

void ScreenUnlockSkin::OpenUnlockSkinFree() {
    PlayClip(_rewardAudioClip);
    GiveResult(OnUnlockSkinAction);
}

void ScreenUnlockSkin::Skip() {
    PlayClip(_buttonClickAudioClip);
    GiveResult(OnSkipUnlockSkinAction);
}

// The back key gives the same result as the button for the current state: skip when the skin is
// ready, next otherwise.
void ScreenUnlockSkin::BackButton() {
    if (_isNeedUnlock) Skip();
    else Next();
}

} // namespace Common::BaseLogic::Skins
