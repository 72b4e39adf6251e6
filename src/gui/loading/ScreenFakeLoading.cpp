/*
 * Drives a timed progress bar with one coroutine. Init stores the values and starts Fill, which
 * reads them when it begins, moves the slider once a frame, and ends by running the end action and
 * hiding the screen. The slider is optional: without it the timing and both actions still run.
 */
#include "gui/loading/ScreenFakeLoading.h"

#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "gui/GUIController.h"

namespace Common::BaseLogic::UI {

void ScreenFakeLoading::Init(float fakeTimeValue, float startSliderValue, std::function<void()> startFakeAction,
                             std::function<void()> endFakeAction, std::function<bool()> isCanContinueLoad,
                             float timeStop) {
    _fakeTimeValue = fakeTimeValue;
    _startSliderValue = startSliderValue;
    _startFakeAction = std::move(startFakeAction);
    _fakeEndAction = std::move(endFakeAction);
    auto& scheduler = engine::Scheduler::current();
    // The id is kept after a fill has ended, so it is checked with the scheduler first. Without
    // the stop, two fills would write the same slider.
    if (_fill != 0 && scheduler.is_running(_fill)) {
        scheduler.stop(_fill);
    }
    _fill = scheduler.start(this, Fill(std::move(isCanContinueLoad), timeStop));
}

void ScreenFakeLoading::SetSlider(float value) {
    if (_loadSlider) {
        _loadSlider->set_value_without_notify(value);
    }
}

engine::Routine ScreenFakeLoading::Fill(std::function<bool()> isCanContinueLoad, float timeStop) {
    // The routine is owned by the screen: it never resumes once the screen is destroyed.
    const float s = _startSliderValue;
    const float total = _fakeTimeValue;
    float t = 0.0f; // seconds of game time filled so far
    SetSlider(s);
    if (_startFakeAction) {
        _startFakeAction();
    }
    bool hold = static_cast<bool>(isCanContinueLoad);
    auto& time = engine::Engine::current().time();
    while (true) {
        // Tested before the division below, so a fill time of 0 ends on the first pass instead of
        // dividing by it.
        if (t >= total) {
            if (_fakeEndAction) {
                _fakeEndAction();
            }
            co_await engine::wait_real_seconds(kHideDelaySeconds);
            GUIController::Instance().HideScreen(this);
            co_return;
        }
        if (hold && t > timeStop) {
            // Holding: time does not count and the bar stays where it is.
            if (isCanContinueLoad()) {
                hold = false;
            }
            // Gives the frame back while holding; without this wait the loop would spin without
            // letting the game go on.
            co_await engine::end_of_frame();
            continue;
        }
        co_await engine::end_of_frame();
        t += time.delta_time();
        // From 0.2 over 4 s, one second in gives 0.2 + 1 * 0.8 / 4 = 0.4.
        SetSlider(s + t * (1.0f - s) / total);
    }
}

} // namespace Common::BaseLogic::UI
