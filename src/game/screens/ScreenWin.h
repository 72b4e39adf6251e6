#pragma once
// ScreenWin: the screen after a won level (and after a finished race): the title, the money
// earned, and the bonus. A pointer sweeps to and fro over zones of multipliers; the bonus button
// plays a rewarded video and, when it was watched, pays the reward times the multiplier under the
// pointer (on top of the reward the caller has already paid) and goes on. The continue button
// and the back key go on without a bonus.
//
// Made from the address "ScreenWin" (RegisterGameScreenTemplates); Init, then show it through the
// screen manager:
//
//     win->Init(NumberedText(texts, kTitleWinLevelKey, level), nullptr, [this] { CheckMetaGame(); },
//               reward);
//     GUIController::Instance().ShowScreen(win, false);
//
// Its parts appear in turn once it is shown: the earned panel, the zones, the bonus button, then
// (1.5 s later) the continue button. From the tap on the bonus button until the video has failed
// or been skipped, the buttons and the back key do nothing; after a watched video the screen goes
// on by itself 0.5 s later. Either way the next action runs once per Init. The delayed step and
// the routines belong to the screen's object and end with it, so leaving the scene cancels them.

#include "engine/async/Scheduler.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenTexts.h"
#include "gui/GUIScreen.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Common::BaseLogic::Game {

// One zone of the bonus slider: the multiplier `multy` for slider values from BoundVector2.x to
// BoundVector2.y, both included.
struct BonusPanelInfo {
    engine::Ref<engine::ui::Text> TitleText; // its label on the track; nothing reads it
    glm::vec2 BoundVector2{0.0f, 1.0f};
    int multy = 1;
};

class ScreenWin : public UI::GUIScreen {
public:
    // The video went well: the screen goes on this many real seconds later.
    static constexpr float kNextAfterVideoSeconds = 0.5f;

    // [SECTION] set in the screen's layout
    engine::Ref<engine::ui::Text> _titleText;     // may be absent
    engine::Ref<engine::ui::Text> _addMoneyText;
    engine::Ref<engine::ui::Text> _addMoneyBonusText;
    engine::Ref<engine::ui::Button> _nextLevelButton;
    engine::Ref<engine::ui::Button> _doubleRewardMoneyButton;
    std::vector<BonusPanelInfo> _bonusPanelInfos; // in order; a later zone wins where two overlap
    engine::Ref<engine::ui::Slider> _bonusSlider; // the sweeping pointer, 0 to 1
    float _valueTimeMoveSlider = 0.65f;           // seconds of one sweep
    engine::Ref<engine::ui::CanvasGroup> _panelEarnedCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _sliderCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _doubleRewardCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _nextCanvasGroup;
    float _waitShowPanelEarnedCanvasGroup = 0.15f;
    float _showPanelEarnedCanvasGroup = 0.5f;
    float _waitShowSliderCanvasGroup = 0.1f;
    float _showSliderCanvasGroup = 0.5f;
    float _waitShowDoubleRewardCanvasGroup = 0.2f;
    float _showDoubleRewardCanvasGroup = 0.5f;
    float _waitShowNextCanvasGroup = 1.5f;
    float _showNextCanvasGroup = 0.5f;
    std::string _buttonClickAudioClip; // empty: no click sound
    std::string _showAudioClip;        // empty: no sound when it appears
    TextLookup _texts;                 // empty: the shared localization source

    // [SECTION] set by Init
    std::function<void()> OnNextAction;
    std::function<void()> OnShowAction;

    // The title as it is to be shown (an empty one leaves the title the layout has), the actions
    // (either may be empty) and the level's reward, which the bonus multiplies. Makes the screen
    // usable again after an earlier visit. A reward of 0 or less offers no bonus: the zones and
    // the bonus button stay hidden (a video for nothing would be a cheat on the player).
    void Init(std::string titleText, std::function<void()> onShowAction, std::function<void()> onNextAction,
              std::int64_t reward);

    // The continue button and the back key.
    void NextLevel();
    void BackButton() override { NextLevel(); }
    // The bonus button.
    void DoubleReward();

    // The multiplier of the zones at a slider value: that of the last zone holding it, else
    // `outside`.
    [[nodiscard]] int MultiplierAt(float value, int outside) const;

    // [SECTION] state
    enum class Phase {
        Open,            // the buttons work
        WaitingForVideo, // the bonus video was asked for; nothing works until it fails or is skipped
        Leaving,         // the next action has run or is about to; nothing works any more
    };
    [[nodiscard]] Phase CurrentPhase() const { return _phase; }
    [[nodiscard]] std::int64_t Reward() const { return _reward; }
    // Whether the bonus is offered: there is a reward to multiply.
    [[nodiscard]] bool OffersBonus() const { return _reward > 0; }
    // The bonus shown under the pointer now.
    [[nodiscard]] std::int64_t BonusAmount() const { return _bonus; }
    [[nodiscard]] const engine::tween::Tween& SliderTween() const { return _sliderTween; }

protected:
    void awake() override;
    void OnShow() override;

private:
    engine::Routine Appear();
    void StartSlider();
    void RefreshBonusText();
    void SetButtonsLive(bool live);
    void OnVideoSuccess(std::int64_t amount);
    void OnVideoMissed(std::string_view toastKey);
    void Leave();
    void PlayClick() const;
    engine::tween::Tween FadeIn(engine::ui::CanvasGroup* group, float seconds);

    Phase _phase = Phase::Open;
    std::int64_t _reward = 0;
    std::int64_t _bonus = 0;
    engine::tween::Tween _sliderTween;
    engine::RoutineId _appearRoutine = 0;
    std::uint64_t _nextCall = 0;
    // Raised by every Init and every request, so a video result meant for an earlier one is let go.
    std::uint64_t _visit = 0;
};

// The zones the stock win screen paints on its track: x2, x3, x5 in the middle, x3, x2.
[[nodiscard]] std::vector<BonusPanelInfo> DefaultBonusZones();

} // namespace Common::BaseLogic::Game
