/*
 * Decides each frame whether leftover dirt should glow, and how strongly. update() turns the wash
 * controller's progress into a stall time, then a fade, then a pulse, and Apply() passes the
 * unfinished surfaces and the scaled colour to the vehicle view.
 */
#include "game/visual/DirtFinder.h"

#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "game/wash/VehicleView.h"
#include "game/wash/WashController.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Game {

void DirtFinder::Configure(WashController* wash, VehicleView* view) {
    _wash = engine::Ref<WashController>(wash);
    _view = engine::Ref<VehicleView>(view);
}

void DirtFinder::update() {
    WashController* wash = _wash.get();
    const float dt = engine::Engine::current().time().delta_time();
    // Without an awake GameManager the game counts as being played.
    const bool playing = !GameManager::IsAwake() || GameManager::Instance().CurrentStateGame() == StateGameEnum::Game;
    const bool washing = wash && playing && wash->IsWashing();
    if (wash && wash->CurrentLevelStep() != _step) {
        // A new side: its own count from nothing.
        _step = wash->CurrentLevelStep();
        _lastProgress = 0.0f;
        _stalled = 0.0f;
    }
    if (washing) {
        const float progress = wash->StepProgress();
        // _lastProgress moves only on a real gain, so slow washing still adds up: gains of 0.001 a
        // frame pass the 0.002 threshold on the third.
        if (progress > _lastProgress + kProgressStep) {
            _lastProgress = progress;
            _stalled = 0.0f;
        } else {
            _stalled += dt;
        }
        _finding = progress < 1.0f && (_stalled >= kStallSeconds || progress >= kNearlyDone);
    } else {
        // _stalled is kept, so a break in washing on the same side doesn't restart the wait.
        _finding = false;
    }
    _fade = std::clamp(_fade + (_finding ? dt : -dt) / kFadeSeconds, 0.0f, 1.0f);
    if (_fade > 0.0f) {
        _phase = std::fmod(_phase + dt / kPulseSeconds, 1.0f);
    } else {
        // Phase 0 is the dark end of the pulse, so the next glow rises from nothing.
        _phase = 0.0f;
    }
    // A soft pulse: from nothing up to full and back, once a period.
    const float pulse = 0.5f - 0.5f * std::cos(_phase * 6.2831853f);
    _glow = _fade * pulse;
    Apply();
}

void DirtFinder::Apply() {
    _lit.clear();
    WashController* wash = _wash.get();
    if (wash && _glow > 0.0f) {
        for (const auto& record : wash->ChangeCounterList()) {
            if (record.IsComplete) continue;
            for (const auto& counter : record.SurfaceCounterList) {
                if (const auto* surface = counter.surface()) _lit.push_back(surface);
            }
        }
    }
    // Sent even when the list is empty, so the view also hears that nothing glows.
    if (auto* view = _view.get()) view->SetDirtGlow(_lit, glowColor * _glow);
}

} // namespace Common::BaseLogic::Game
