/*
 * Turns progress reports into the state of a row of segments. Init lays the row out and resets it,
 * OnProgressChange stores the washed count and passes the value to the smoother, and
 * UpdateProgress advances the smoother and redraws the row. The count changes at once while the
 * gliding value lags behind, so ShowParts has to cope with the two disagreeing.
 */
#include "game/screens/ProgressViewer.h"

#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Common::BaseLogic::Game {

void ProgressViewer::FadeIn() {
    engine::Ref<engine::ui::CanvasGroup> group = _progressTransformCanvasGroup;
    if (!group) return;
    auto& tweens = engine::tween::tweens();
    // A fade still running would write the same alpha. The new one starts from the present alpha,
    // so a bar already at 1 shows no change.
    tweens.kill_target(group.get());
    tweens
        .to([group] { return group ? group->alpha() : 0.0f; },
            [group](float a) {
                if (group) group->set_alpha(a);
            },
            1.0f, kFadeSeconds)
        .set_owner(*group);
}

void ProgressViewer::Init(const VehiclePicture& startSprite, const VehiclePicture& nextSprite, int countPart) {
    const int steps = std::max(countPart, 1);
    // Only segments made here are destroyed; _endPart comes from the layout and is used again.
    for (auto& made : _made) {
        if (auto* go = made.get()) engine::destroy(go);
    }
    _made.clear();
    _partLevel.clear();
    _smoothFloatChanger.Init(0.0f);
    FadeIn();

    _countComplete = 0;
    _currentProgress = 0.0f;
    _onePartProgress = 1.0f / static_cast<float>(steps);

    _startImage.Show(startSprite);
    _endImage.Show(nextSprite);

    engine::GameObject* content = _contentTransform.get();
    for (int i = 0; i < steps && _centerPart && content; ++i) {
        PartLevelProgress* part = _centerPart(*content);
        if (!part) continue;
        engine::GameObject* copy = &part->game_object();
        _made.emplace_back(copy);
        copy->set_active(true);
        // Side by side, each an equal share of the content's width.
        if (auto* rect = engine::ui::rect_of(copy)) {
            rect->set_anchors({static_cast<float>(i) / steps, 0.0f}, {static_cast<float>(i + 1) / steps, 1.0f});
            rect->set_size_delta({0.0f, 0.0f});
            rect->set_anchored_position({0.0f, 0.0f});
        }
        part->SetValue(0.0f);
        part->DisablePoint(i == 0);
        _partLevel.emplace_back(part);
    }
    // Coming last gives it the index equal to the step count when every step segment was made, so
    // ShowParts lights it once that many steps are washed.
    if (_endPart) _partLevel.push_back(_endPart);
    for (auto& part : _partLevel) {
        if (part) part->SetSprite(false);
    }
    if (_endPart) _endPart->SetValue(0.0f);
}

void ProgressViewer::OnProgressChange(float currentProgress, int countComplete) {
    _countComplete = countComplete;
    if (!_isFastCounter) {
        _smoothFloatChanger.SetNewValue(currentProgress);
        return;
    }
    _smoothFloatChanger.Init(currentProgress);
    _currentProgress = currentProgress;
    // With a count of 2, segments 0 and 1 light up; segment 2 stays dark, whereas ShowParts would
    // light it as the current one.
    for (std::size_t i = 0; i < _partLevel.size(); ++i) {
        if (auto* part = _partLevel[i].get()) part->SetSprite(countComplete >= static_cast<int>(i) + 1);
    }
}

void ProgressViewer::UpdateProgress() {
    if (!_smoothFloatChanger.UpdateValue()) return;
    _currentProgress = _smoothFloatChanger.CurValue();
    ShowParts();
}

void ProgressViewer::ShowParts() {
    const int c = _countComplete;
    const float p = _onePartProgress;
    for (std::size_t index = 0; index < _partLevel.size(); ++index) {
        auto* part = _partLevel[index].get();
        if (!part) continue;
        const int a = static_cast<int>(index);
        if (a < c) {
            part->SetSprite(true);
            part->SetValue(1.0f);
        } else if (a == c) {
            part->SetSprite(true);
            // With 4 steps p is 0.25: at 0.6 with 2 washed the fill is (0.6 - 0.5) / 0.25 = 0.4.
            // While the glide is still at 0.4 the result is -0.4, which SetValue clamps to empty.
            part->SetValue((_currentProgress - p * static_cast<float>(c)) / p);
        } else {
            part->SetSprite(false);
            part->SetValue(0.0f);
        }
    }
}

void ProgressViewer::OnActivate(bool) { FadeIn(); }

} // namespace Common::BaseLogic::Game
