/*
 * Counts one wash step at a time and stages the scene around it. SetStep picks the surfaces that
 * take paint and count, CalculateProgressWash turns their counters into progress on each update,
 * and OnLateUpdate passes the vehicle's surfaces to the jet. The Wash stage turns the turntable
 * and slides the hose in, and the end of that slide switches on the painting object, without which
 * OnLateUpdate paints nothing. _isCanWash gates the counting and drops when a step completes, so
 * its end is reported once. SetVehicle has to precede SetStep, which switches the vehicle's
 * surfaces off before enabling the step's own.
 */
#include "game/wash/WashController.h"

#include "core/GameSound.h"
#include "core/VibrationManager.h"
#include "engine/runtime/Engine.h"
#include "engine/render/RenderMath.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <span>

namespace Common::BaseLogic::Game {

using LevelSystem::LevelStageEnum;

namespace {
// A contribution this close to 1 counts as reached: (1 - ratio) x 100 / threshold in floats
// lands a hair below 1 for some shares that are exactly at the threshold.
constexpr float kReached = 1.0f - 1e-5f;

float FrameTime() { return engine::Engine::current().time().delta_time(); }
} // namespace

void WashController::Configure(const Setup& setup) {
    _setup = setup;
    _paintTransform = setup.paintTransform;
    _hoseTransform = setup.hoseTransform;
    _fallowTransform = setup.fallowTransform;
    _spawnTransform = setup.spawnTransform;
    _rotateLevelTransform.assign(setup.rotateLevelTransform.begin(), setup.rotateLevelTransform.end());
    _washObject = setup.washObject;
    _waterTransform = setup.waterTransform;
}

void WashController::Init() {
    for (auto& part : _rotateLevelTransform) {
        if (part) part->transform().set_euler_angles({0.0f, _setup.startAngel, 0.0f});
    }
    // Read while the hose is at rest, since WaitNextStep puts it back to this local position after
    // each slide-out.
    if (auto* hose = TransformOf(_hoseTransform)) _startPositionHose = hose->local_position();
    if (auto* jet = _washObject.get()) {
        // The jet records its extended end point here, so this must come before DisablePrepare
        // starts to pull that point in.
        jet->Init();
        jet->DisablePrepare();
    }
    if (_hoseTransform) _hoseTransform->set_active(false);
    _isCanWash = true;
    _isPlayingMusic = false;
}

void WashController::InitAction(std::function<void(float)> onUpdateProgressAction, std::function<void()> onEndGameAction,
                                std::function<void(bool)> onBlockInputAction,
                                std::function<glm::vec3(const glm::vec3&)> onGetPositionWashFunc) {
    OnUpdateProgressAction = std::move(onUpdateProgressAction);
    OnEndGameAction = std::move(onEndGameAction);
    OnBlockInputAction = std::move(onBlockInputAction);
    OnGetPositionWashFunc = std::move(onGetPositionWashFunc);
}

void WashController::SetVehicle(Content::VehicleModel* vehicle) {
    _vehicle = vehicle;
    // OnLateUpdate rebuilds the targets only when their number differs from the surfaces', so
    // without this a new vehicle with as many surfaces would keep the old one's targets.
    _targets.clear();
}

// [SECTION] steps and progress

void WashController::SetStep(const LevelSystem::LevelStep& step, float percentComplete) {
    // Only the address is kept: the step must stay alive and in place while it is current.
    _currentLevelStep = &step;
    _percentComplete = percentComplete;
    _stepProgress = 0.0f;
    _changeCounterList.clear();
    InitSurfaceCounters(step.MainWashObjectDataPaint, step.SecondWashObjectDataPaint);
    // Only the step's own surfaces take paint, so washing one side never cleans the next step in
    // advance; every surface still stops the water.
    if (_vehicle) {
        for (Content::VehicleSurface& surface : _vehicle->Surfaces) surface.Paint->set_enabled(false);
    }
    auto enable = [](engine::paint::PaintSurface* s) {
        if (s) s->set_enabled(true);
    };
    enable(step.MainWashObjectDataPaint.SurfaceTexture);
    for (const auto& s : step.SecondWashObjectDataPaint) enable(s.SurfaceTexture);
    // Extra surfaces take paint but get no counter record, so they do not weigh on the progress.
    for (auto* s : step.ExtraSurfaceTextures) enable(s);
}

void WashController::InitSurfaceCounters(const LevelSystem::WashObjectDataPaint& main,
                                         const std::vector<LevelSystem::WashObjectDataPaint>& seconds) {
    // One record per surface, each with the same weight in the average, whatever the surface's
    // size.
    _changeCounterList.emplace_back(main.SurfaceChangeCounter, main.BaseProgressStep);
    for (const auto& s : seconds) _changeCounterList.emplace_back(s.SurfaceChangeCounter, s.BaseProgressStep);
}

void WashController::CalculateProgressWash() {
    if (!_isCanWash || _changeCounterList.empty()) return;
    float sum = 0.0f;
    for (ChangeCounter& record : _changeCounterList) {
        // A completed surface counts as 1 without being measured again, so its share cannot fall
        // back.
        float v = 1.0f;
        if (!record.IsComplete) {
            const float r = std::clamp(engine::paint::ChangeCounter::group_ratio(record.SurfaceCounterList), 0.0f, 1.0f);
            // r is the share still dirty. With r = 0.6 and BasePercent 80, 40 percent is clean and
            // the contribution is 40 / 80 = 0.5.
            v = (1.0f - r) * 100.0f / record.BasePercent;
            record.T = v;
            if (v >= kReached) {
                for (const auto& counter : record.SurfaceCounterList) {
                    if (auto* surface = counter.surface()) surface->finish_replace();
                }
                record.IsComplete = true;
                v = 1.0f;
            }
        }
        sum += v;
    }
    const float average = sum / static_cast<float>(_changeCounterList.size());
    // Contributions of 0.5 and 1 average 0.75: that is progress 0.75 at a completion percentage of
    // 100, and already 1 at 75.
    float progress = std::clamp(average * 100.0f / _percentComplete, 0.0f, 1.0f);
    if (progress >= kReached) progress = 1.0f;
    _stepProgress = progress;
    if (OnUpdateProgressAction) OnUpdateProgressAction(progress);
    if (progress >= 1.0f) {
        // Cleared before the callback, so that a callback which starts the next Wash stage at once
        // does not have its permission overwritten here. The finish colour also goes first, while
        // _currentLevelStep is still the step just completed.
        _isCanWash = false;
        if (_currentLevelStep) SetFinishColor(*_currentLevelStep);
        if (OnEndGameAction) OnEndGameAction();
    }
}

// False during the slide-in as well, because EnableHose switches the painting object on only when
// the hose has arrived.
bool WashController::IsWashing() const {
    return _isCanWash && _currentLevelStep && _paintTransform && _paintTransform->active_in_hierarchy();
}

void WashController::SetFinishColor(const LevelSystem::LevelStep& step) {
    if (step.MainWashObjectDataPaint.SurfaceTexture) step.MainWashObjectDataPaint.SurfaceTexture->replace();
    for (const auto& s : step.SecondWashObjectDataPaint) {
        if (s.SurfaceTexture) s.SurfaceTexture->replace();
    }
    for (auto* s : step.ExtraSurfaceTextures) {
        if (s) s->replace();
    }
}

void WashController::OnLateUpdate() {
    WashObject* jet = _washObject.get();
    if (!jet) return;
    if (!_paintTransform || !_paintTransform->active_in_hierarchy() || !_vehicle || !jet->IsSpraying()) {
        jet->StopPainting();
        return;
    }
    // Without a spawn point the vehicle is taken to stand unturned at the world origin.
    const glm::mat4& placed = _spawnTransform ? _spawnTransform->transform().local_to_world() : glm::mat4(1.0f);
    if (_targets.size() != _vehicle->Surfaces.size()) _targets = _vehicle->PaintTargets(placed);
    // The placement is refreshed every painted frame, since the list itself is kept while the
    // spawn point may turn or move.
    for (auto& target : _targets) target.object_to_world = placed;
    (void)jet->PaintFrame(_targets);
}

// [SECTION] stages

void WashController::OnLevelStageChange(LevelStageEnum stage) {
    switch (stage) {
    case LevelStageEnum::Preparation:
        if (OnUpdateProgressAction) OnUpdateProgressAction(0.0f);
        if (_paintTransform) _paintTransform->set_active(false);
        break;
    case LevelStageEnum::Wash:
        // Progress counts again from here even when the hose's slide-out (which also allows it)
        // was cut short by this slide-in.
        _isCanWash = true;
        RotateCurrentStep();
        EnableHose();
        break;
    case LevelStageEnum::WaitNextStep:
        if (_paintTransform) _paintTransform->set_active(false);
        engine::start_routine(this, EndStateEnumerator());
        // The slide-out takes 0.2 seconds, and counting is allowed again only when it ends. The
        // hose is hidden before it jumps back to its rest position, so the jump is not seen.
        DisableHose([this] {
            if (auto* jet = _washObject.get()) jet->DisablePrepare();
            if (_hoseTransform) {
                _hoseTransform->set_active(false);
                _hoseTransform->transform().set_local_position(_startPositionHose);
            }
            _isCanWash = true;
        });
        if (OnUpdateProgressAction) OnUpdateProgressAction(0.0f);
        break;
    case LevelStageEnum::End:
        if (_paintTransform) _paintTransform->set_active(false);
        engine::start_routine(this, EndStateEnumerator());
        // Unlike WaitNextStep, the end of this slide neither allows counting again nor returns the
        // hose to its rest position.
        DisableHose([this] {
            if (_hoseTransform) _hoseTransform->set_active(false);
        });
        break;
    case LevelStageEnum::None:
        break;
    }
}

void WashController::RotateCurrentStep() {
    const float angle = _currentLevelStep ? _currentLevelStep->AngelStep : _setup.startAngel;
    for (auto& part : _rotateLevelTransform) {
        if (!part) continue;
        // A turn still running would go on writing the same rotation, so it is ended before the
        // new one starts.
        engine::tween::tweens().kill_target(&part->transform());
        engine::tween::rotate(part->transform(), engine::render::euler_degrees(0.0f, angle, 0.0f), _setup.speedRotate);
    }
}

void WashController::EnableHose() {
    auto* hose = TransformOf(_hoseTransform);
    if (!hose) return;
    // The target is read before the hose is moved. For a target of (5, 1, 0) the hose starts at
    // (3, 1, 0) and reaches the target in half a second; only then do painting and input open.
    const glm::vec3 target = OnGetPositionWashFunc ? OnGetPositionWashFunc(hose->position()) : hose->position();
    _hoseTransform->set_active(true);
    engine::tween::tweens().kill_target(hose);
    hose->set_position(target + glm::vec3(-2.0f, 0.0f, 0.0f));
    engine::tween::move(*hose, target, 0.5f).on_complete([this] {
        if (_paintTransform) _paintTransform->set_active(true);
        if (OnBlockInputAction) OnBlockInputAction(false);
    });
}

// Input is blocked even when there is no hose. In that case the end action runs at once, so the
// stage's follow-up work is not lost.
void WashController::DisableHose(std::function<void()> onEndAction) {
    if (OnBlockInputAction) OnBlockInputAction(true);
    auto* hose = TransformOf(_hoseTransform);
    if (!hose) {
        if (onEndAction) onEndAction();
        return;
    }
    engine::tween::tweens().kill_target(hose);
    engine::tween::move(*hose, hose->position() + glm::vec3(2.0f, 0.0f, 0.0f), 0.2f)
        .on_complete([end = std::move(onEndAction)] {
            if (end) end();
        });
}

engine::Routine WashController::EndStateEnumerator() {
    co_await engine::next_frame();
    if (_paintTransform) _paintTransform->set_active(false);
    // The wait lasts as long as a turn and the turn back takes the same time again: with
    // speedRotate 1.5 the parts are back at the start angle about 3 seconds after the stage
    // change.
    co_await engine::wait_seconds(_setup.speedRotate);
    for (auto& part : _rotateLevelTransform) {
        if (!part) continue;
        engine::tween::tweens().kill_target(&part->transform());
        engine::tween::rotate(part->transform(), engine::render::euler_degrees(0.0f, _setup.startAngel, 0.0f),
                              _setup.speedRotate);
    }
}

// [SECTION] water

void WashController::OnActivateWashWater(bool isOn) {
    if (isOn) {
        if (auto* jet = _washObject.get()) jet->EnablePrepare();
        VibrationManager::Instance().TriggerLightImpact();
        // The press has just given a tick, so the next one waits a full interval.
        _timerVibration = _setup.timeVibration;
        PlaySound();
    } else {
        if (auto* jet = _washObject.get()) jet->DisablePrepare();
        // The flag keeps a release without a running loop from reaching StopAllSounds; Init also
        // retracts the jet but leaves the sound alone.
        if (_isPlayingMusic) {
            GameSound::StopAllSounds();
            _isPlayingMusic = false;
        }
    }
}

// The flag keeps a repeated activation from starting a second loop. With an empty clip name it
// stays false, so there is nothing to stop later.
void WashController::PlaySound() {
    if (!_isPlayingMusic && !_setup.shootAudioClip.empty()) {
        (void)GameSound::PlayLoop(_setup.shootAudioClip);
        _isPlayingMusic = true;
    }
}

void WashController::OnUpdateWashWater() {
    // Counts down by frame time, so the tick rate does not depend on the frame rate: an interval
    // of 1.5 seconds is about 90 calls at 60 frames a second.
    if (_timerVibration <= 0.0f) {
        _timerVibration = _setup.timeVibration;
        VibrationManager::Instance().TriggerLightImpact();
    } else {
        _timerVibration -= FrameTime();
    }
    if (!_setup.blockWashRotate && _waterTransform && _fallowTransform) {
        _waterTransform->transform().look_at(_fallowTransform->transform().position());
    }
}

// Adds a fixed angle per call, not per second: at 1.5 degrees a full circle takes 240 calls.
void WashController::OnRotateBase() {
    for (auto& part : _rotateLevelTransform) {
        if (part) part->transform().rotate({0.0f, _setup.speedRotateIdle, 0.0f});
    }
}

} // namespace Common::BaseLogic::Game
