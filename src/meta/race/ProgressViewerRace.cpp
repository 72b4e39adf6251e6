/*
 * Keeps the slider in step with a smoothed progress value: the track's calls set where it should
 * go, ticks move it, and Show copies the current value to the bar.
 */
#include "meta/race/ProgressViewerRace.h"

#include "gui/widgets/GroupFade.h"

#include <cmath>

namespace Common::BaseLogic::MetaRace {

void ProgressViewerRace::FadeIn() { UI::FadeGroup(_progressTransformCanvasGroup.get(), 1.0f, kFadeSeconds); }

void ProgressViewerRace::Show() {
    _currentProgress = _smoothFloatChanger.CurValue();
    if (auto* slider = _progressSlider.get()) slider->set_value_without_notify(_currentProgress);
}

void ProgressViewerRace::Init() {
    _smoothFloatChanger.Init(0.0f);
    FadeIn();
    Show();
}

void ProgressViewerRace::OnActivate(bool) { FadeIn(); }

void ProgressViewerRace::OnProgressChange(float currentProgress, int) {
    // The track's share is a number from 0 to 1; anything else would stall the glide.
    const float progress = std::isfinite(currentProgress) ? currentProgress : 0.0f;
    // Init takes the value over at once; SetNewValue leaves the way there to the UpdateProgress
    // ticks.
    if (_isFastCounter) {
        _smoothFloatChanger.Init(progress);
    } else {
        _smoothFloatChanger.SetNewValue(progress);
    }
    Show();
}

void ProgressViewerRace::Complete() {
    _smoothFloatChanger.Init(1.0f);
    Show();
}

void ProgressViewerRace::UpdateProgress() {
    // Skips the slider while the value rests.
    if (_smoothFloatChanger.UpdateValue()) Show();
}

} // namespace Common::BaseLogic::MetaRace
