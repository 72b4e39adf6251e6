#pragma once
// ProgressViewerRace: the race screen's progress bar, a plain record kept by ScreenGameMetaRace.
// The track tells it the share of the road travelled (0 to 1); the bar glides there (a fifteenth
// of the way a tick) or, with the fast counter, jumps. The slider's handle is the little car that
// rides along the bar to the finish flag.
//
// Calling order: Init() once the layout is set (the screen does it in its Init), then
// OnProgressChange from the track (the screen registers the viewer as a level listener) and
// UpdateProgress once a tick (the screen's OnUpdate). The track holds the viewer's address: it can
// be neither copied nor moved.

#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/level/ILevelListener.h"
#include "gui/widgets/SmoothChangers.h"

namespace Common::BaseLogic::MetaRace {

class ProgressViewerRace : public Game::LevelSystem::ILevelListener {
public:
    // Seconds the bar takes to fade in at Init and at OnActivate.
    static constexpr float kFadeSeconds = 1.0f;

    ProgressViewerRace() = default;
    ProgressViewerRace(const ProgressViewerRace&) = delete;
    ProgressViewerRace& operator=(const ProgressViewerRace&) = delete;
    ~ProgressViewerRace() override = default;

    // [SECTION] set in the screen's layout
    engine::Ref<engine::ui::CanvasGroup> _progressTransformCanvasGroup;
    engine::Ref<engine::ui::Slider> _progressSlider;  // 0 to 1
    bool _isFastCounter = false;

    // Back to the start (0), and the bar fades in.
    void Init();
    // The bar fades in, whatever isOn says.
    void OnActivate(bool isOn);
    // One glide step; the slider follows when the value moved.
    void UpdateProgress();
    // The whole way driven: the bar jumps to its end (at the finish the glide stops with the
    // game state).
    void Complete();

    // [SECTION] ILevelListener
    void OnProgressChange(float currentProgress, int countComplete) override;
    void OnLevelStageChange(Game::LevelSystem::LevelStageEnum) override {}

    [[nodiscard]] float CurrentProgress() const { return _currentProgress; }
    [[nodiscard]] float TargetProgress() const { return _smoothFloatChanger.NewValue(); }

private:
    void FadeIn();
    void Show();

    UI::SmoothFloatChanger _smoothFloatChanger;
    float _currentProgress = 0.0f;
};

} // namespace Common::BaseLogic::MetaRace
