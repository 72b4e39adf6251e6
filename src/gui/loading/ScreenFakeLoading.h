#pragma once
// ScreenFakeLoading: the loading bar shown at the start of a game scene while the scene's game
// object builds its controllers and loads its assets. Init() starts the fill: the bar runs
// linearly from the start value to full over a set time of game time (so it halts while the
// game's time is stopped). Given a readiness function, the bar holds just past `timeStop`
// seconds until the function first returns true, then fills the rest at the same rate. When the
// bar is full the end action runs, and 0.1 s of real time later the screen hides itself through
// the screen manager. The fill belongs to the screen and ends with it.
//
// Made by address "ScreenFakeLoading" (see FakeLoadingController).

#include "engine/async/Scheduler.h"
#include "engine/object/Ref.h"
#include "engine/ui/Slider.h"
#include "gui/GUIScreen.h"

#include <functional>

namespace Common::BaseLogic::UI {

class ScreenFakeLoading : public GUIScreen {
public:
    static constexpr const char* kAddress = "ScreenFakeLoading";
    // Real time between the full bar (end action) and the start of the hide.
    static constexpr float kHideDelaySeconds = 0.1f;

    // [SECTION] set in the screen's asset
    engine::Ref<engine::ui::Slider> _loadSlider; // 0 to 1

    // Stores the values and (re)starts the fill; a fill still running is stopped first.
    // fakeTimeValue: seconds of game time to fill; startSliderValue: 0 to 1; either action and the
    // readiness function may be empty; timeStop: seconds of filling after which the bar holds
    // until isCanContinueLoad() returns true.
    void Init(float fakeTimeValue, float startSliderValue, std::function<void()> startFakeAction,
              std::function<void()> endFakeAction, std::function<bool()> isCanContinueLoad, float timeStop);

    [[nodiscard]] float FakeTimeValue() const { return _fakeTimeValue; }
    [[nodiscard]] float StartSliderValue() const { return _startSliderValue; }
    // The bar's value; 0 without a slider.
    [[nodiscard]] float SliderValue() const { return _loadSlider ? _loadSlider->value() : 0.0f; }

private:
    engine::Routine Fill(std::function<bool()> isCanContinueLoad, float timeStop);
    void SetSlider(float value);

    float _fakeTimeValue = 0.0f;
    float _startSliderValue = 0.0f;
    std::function<void()> _startFakeAction;
    std::function<void()> _fakeEndAction;
    engine::RoutineId _fill = 0;
};

} // namespace Common::BaseLogic::UI
