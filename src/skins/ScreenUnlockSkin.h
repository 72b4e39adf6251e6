#pragma once
// ScreenUnlockSkin: after a won level, the progress towards the target game skin: the skin's
// locked icon with its unlocked icon filling it from the progress before the win to the progress
// after it, and the percentage; a lock badge over the icon stays until the progress reaches 100 %. Below 100 % a button to go on fades in; at 100 % a button to
// claim the skin (for a rewarded video, or free) and, a little later, one to skip it.
//
// The main game, after a win, when SkinHoseController::IsUnlockScreenDue():
//
//     co_await unlock->Init(skins->GetNextUnlockSkinGameSprite(), skins->GetNextUnlockSkinLockGameSprite(),
//                           skins->GetLastPercentUnlockingSkin(), skins->GetPercentUnlockingSkin(),
//                           win,                                         // go on
//                           [=] { skins->UnlockGameSkin(); win(); },     // claimed
//                           [=] { skins->ResetUnlockingSkin(); win(); }, // skipped
//                           false, nullptr);
//     gui.ShowScreen<Skins::ScreenUnlockSkin>(false);
//
// Percentages are given from 0 to 100. Exactly one of the three results is given per Init, once,
// whatever the player taps (or the back key: skip at 100 %, go on below); each button hides the
// screen. The appear routine runs on game time. Main thread only.

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"
#include "engine/services/assets/AssetHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "skins/SkinIcon.h"
#include "gui/GUIScreen.h"

#include <functional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Skins {

class ScreenUnlockSkin : public UI::GUIScreen {
public:
    static constexpr const char* kFillTweenId = "percentProgress";
    static constexpr float kBlockFadeSeconds = 0.5f;
    static constexpr float kFillSeconds = 1.5f;

    // [SECTION] set by Init
    std::function<void()> OnUnlockSkinAction;
    std::function<void()> OnNextAction;
    std::function<void()> OnSkipUnlockSkinAction;
    std::function<void()> OnShowedAction;

    // [SECTION] set in the layout
    engine::Ref<engine::ui::Button> _skipButton;
    engine::Ref<engine::ui::Button> _openUnlockSkinAdsButton;
    engine::Ref<engine::ui::Button> _openUnlockSkinFreeButton;
    engine::Ref<engine::ui::Button> _nextButton;
    engine::Ref<engine::ui::CanvasGroup> _openUnlockSkinAdsCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _openUnlockSkinFreeCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _skipCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _nextCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _unlockCanvasGroup;
    engine::Ref<engine::ui::Image> _lockNextProgressImage;
    engine::Ref<engine::ui::Image> _unlockNextProgressImage;
    engine::Ref<engine::ui::Text> _percentText;
    // The lock over the icon: the locked look stays whole while the progress is below 100 % and
    // goes when the skin is earned (the fill would cut a lock drawn into the icon); may be empty.
    engine::Ref<engine::GameObject> _lockBadgeObject;
    // Shown only once the progress has reached 100 % (a glow behind the icon); may be empty.
    engine::Ref<engine::GameObject> _completeObject;
    // A line under the percentage: the text of _hintKey below 100 %, of _readyKey at 100 %.
    engine::Ref<engine::ui::Text> _hintText;
    std::string _hintKey = "unlock_skin_hint";
    std::string _readyKey = "unlock_skin_ready";
    std::function<std::string(std::string_view key)> _texts; // empty: the shared localization
    float _timeUnlock = 0.5f;
    float _waitShowNextCanvasGroup = 1.5f;
    float _showNextCanvasGroup = 0.5f;
    float _timeShowOpenUnlockSkin = 0.5f;
    float _timeWaitShowSkip = 2.0f;
    float _timeShowOpenSkip = 0.5f;
    std::string _buttonClickAudioClip, _showAudioClip, _rewardAudioClip;

    engine::Task<void> Init(std::string iconSprite, std::string itemLockSprite, float percentUnlockObjectOld,
                            float percentUnlockObject, std::function<void()> onNextAction,
                            std::function<void()> onUnlockSkinAction, std::function<void()> onSkipUnlockSkinAction,
                            bool isFreeUnlockSkin, std::function<void()> onShowedAction);

    // [SECTION] what the buttons do (public for tools and tests)
    void Next();
    void OpenUnlockSkinAds();
    void OpenUnlockSkinFree();
    void Skip();

    // [SECTION] GUIScreen
    void OnShow() override;
    void BackButton() override;

    // [SECTION] state, for tests and tools
    [[nodiscard]] bool IsNeedUnlock() const { return _isNeedUnlock; }
    [[nodiscard]] float ShownFraction() const { return _percentUnlockObjectOld; }
    [[nodiscard]] float TargetFraction() const { return _percentUnlockObject; }
    [[nodiscard]] bool ResultGiven() const { return _resultGiven; }
    // The lock badge is shown (the skin looks locked).
    [[nodiscard]] bool LockShown() const;
    // "{0:P0}": the fraction as a whole percentage, "40%".
    [[nodiscard]] static std::string PercentText(float fraction);

protected:
    void awake() override;
    void on_destroy() override;

private:
    engine::Routine Appear();
    void SetFill(float fraction);
    // Gives `result` unless a result was given already; then hides the screen.
    void GiveResult(std::function<void()>& result);
    void FadeIn(engine::ui::CanvasGroup* group, float seconds);
    void ReleaseIcons();

    float _percentUnlockObject = 0.0f;
    float _percentUnlockObjectOld = 0.0f;
    bool _isFreeUnlockSkin = false;
    bool _isNeedUnlock = false;
    bool _resultGiven = false;
    engine::RoutineId _appearRoutine = 0;
    engine::AssetHandle<SkinIcon> _itemHandle;
    engine::AssetHandle<SkinIcon> _itemLockHandle;
};

} // namespace Common::BaseLogic::Skins
