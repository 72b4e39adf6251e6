#pragma once
// ProgressViewer: the level progress bar of the game screen, a plain record kept by ScreenGame.
// Between the current vehicle's picture and the next vehicle's it shows one segment per wash
// step, then the end segment, which lights up when the whole vehicle is clean. The overall
// progress glides towards each reported value (a fifteenth of the way per tick), and the segments
// follow it: the washed steps full and lit, the current one filling, the rest dark and empty.
// With the fast counter the shown value jumps instead and only the lit segments follow (each
// washed step lights its own); the fills stay as they are, and the end segment is left to the
// glide.
//
// Calling order: Init(start, next, steps) once the screen's layout is set (the screen does it in
// its Init), then OnProgressChange from the level controller (the screen registers the viewer as
// a level listener) and UpdateProgress once a tick (the screen's OnUpdate). A second Init builds
// the bar anew: the segments made before are destroyed.
//
// The level controller holds the viewer's address: it can be neither copied nor moved.

#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/ILevelListener.h"
#include "game/screens/PartLevelProgress.h"
#include "game/screens/VehiclePicture.h"
#include "gui/widgets/SmoothChangers.h"

#include <functional>
#include <vector>

namespace Common::BaseLogic::Game {

class ProgressViewer : public LevelSystem::ILevelListener {
public:
    // Makes one step segment, a UI element under `parent`; null when it cannot.
    using SegmentRecipe = std::function<PartLevelProgress*(engine::GameObject& parent)>;
    // Seconds the bar takes to fade in at Init and at OnActivate.
    static constexpr float kFadeSeconds = 1.0f;

    ProgressViewer() = default;
    ProgressViewer(const ProgressViewer&) = delete;
    ProgressViewer& operator=(const ProgressViewer&) = delete;
    ~ProgressViewer() override = default;

    // [SECTION] set in the screen's layout
    VehiclePictureSlot _startImage;               // the current vehicle
    VehiclePictureSlot _endImage;                 // the next vehicle
    engine::Ref<PartLevelProgress> _endPart;      // the segment already placed at the end of the bar
    SegmentRecipe _centerPart;                    // makes one step segment
    engine::Ref<engine::GameObject> _contentTransform; // the step segments go here, side by side
    engine::Ref<engine::ui::CanvasGroup> _progressTransformCanvasGroup; // the whole bar
    bool _isFastCounter = false;                  // jump to each reported value instead of gliding

    // Builds the bar for `countPart` steps (at least 1 is assumed; fewer count as 1).
    void Init(const VehiclePicture& startSprite, const VehiclePicture& nextSprite, int countPart);
    // A new overall progress (0 to 1) and the number of washed steps.
    void OnProgressChange(float currentProgress, int countComplete) override;
    void OnLevelStageChange(LevelSystem::LevelStageEnum) override {}
    // One glide step; the segments are redrawn when the shown value moved.
    void UpdateProgress();
    // Fades the bar in over kFadeSeconds (the argument is not used).
    void OnActivate(bool isActive);

    // [SECTION] state
    // The step segments in order, then the end segment.
    [[nodiscard]] const std::vector<engine::Ref<PartLevelProgress>>& Parts() const { return _partLevel; }
    [[nodiscard]] float CurrentProgress() const { return _currentProgress; }
    [[nodiscard]] int CountComplete() const { return _countComplete; }
    [[nodiscard]] float OnePartProgress() const { return _onePartProgress; }
    [[nodiscard]] float TargetProgress() const { return _smoothFloatChanger.NewValue(); }

private:
    void FadeIn();
    void ShowParts();

    UI::SmoothFloatChanger _smoothFloatChanger;
    std::vector<engine::Ref<PartLevelProgress>> _partLevel;
    std::vector<engine::Ref<engine::GameObject>> _made; // the step segments this viewer made
    int _countComplete = 0;
    float _currentProgress = 0.0f;
    float _onePartProgress = 1.0f;
};

} // namespace Common::BaseLogic::Game
