#pragma once
// WashController: turns the player's spraying into wash progress and stages the scene around it.
//
// For the current step of the level it watches the step's dirty surfaces through their change
// counters, reports the step's progress every tick (OnUpdateProgressAction, 0 to 1), flashes a
// surface green once it is clean enough (its own BaseProgressStep percent of clean texels) and
// reports the end of the step once (OnEndGameAction). Around that it turns the turntable to each
// step's angle and back between steps, turns it idly while the finger is up, slides the hose in
// and out (blocking the input meanwhile, OnBlockInputAction), switches the painting object on and
// off, switches the water jet (WashObject) on while the finger is down and aims it, plays the
// looping spray sound and gives light haptic ticks while spraying.
//
// Progress of a step: a surface contributes its clean share divided by its BaseProgressStep
// (capped at 1; reaching 1 completes it for good), and the step's progress is the average of the
// contributions divided by the level's completion percentage, capped at 1. A step whose surfaces
// are dirty never completes before the water has cleaned them: the counters are exact from the
// first tick.
//
// Calling order (the main game, WashBay for tools):
//   Configure(setup) once; Init(); InitAction(...); SetVehicle(vehicle) and SetStep(step, percent);
//   register with the update dispatcher (OnUpdate: progress; OnLateUpdate: painting) and as a
//   level listener; wire the input's callbacks to OnActivateWashWater, OnUpdateWashWater and
//   OnRotateBase, and the level controller's step callback to SetStep.
// The vehicle must outlive its use here (the level controller holds it for the scene).

#include "core/IUpdatable.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/paint/ChangeCounter.h"
#include "game/level/ILevelListener.h"
#include "game/level/LevelStep.h"
#include "game/wash/WashObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Common::BaseLogic::Game {

class WashController : public engine::Component, public IUpdatable, public LevelSystem::ILevelListener {
public:
    // The counters of one dirty surface of the current step.
    struct ChangeCounter {
        ChangeCounter(engine::paint::ChangeCounter counter, float basePercent)
            : SurfaceCounterList{counter}, BasePercent(basePercent) {}
        std::vector<engine::paint::ChangeCounter> SurfaceCounterList;
        float BasePercent = 100.0f;  // percent of clean texels at which the surface is complete
        float T = 0.0f;              // its last contribution, 0 to 1
        bool IsComplete = false;
    };

    // The scene pieces, made by the scene's builder (WashBay).
    struct Setup {
        engine::Ref<engine::GameObject> paintTransform;   // active while spraying is allowed
        engine::Ref<engine::GameObject> hoseTransform;
        engine::Ref<engine::GameObject> fallowTransform;  // the point the jet aims at
        engine::Ref<engine::GameObject> spawnTransform;   // carries the vehicle
        std::vector<engine::Ref<engine::GameObject>> rotateLevelTransform;  // the turntable's turning parts
        float startAngel = 0.0f;       // degrees about the vertical axis, at start and between steps
        float speedRotate = 1.5f;      // seconds of a turntable turn, and of the wait before turning back
        float speedRotateIdle = 1.5f;  // degrees a frame of the idle turn
        float timeVibration = 1.5f;    // seconds between haptic ticks while spraying
        bool blockWashRotate = false;  // the jet is not aimed
        engine::Ref<WashObject> washObject;
        engine::Ref<engine::GameObject> waterTransform;   // turned towards fallowTransform
        std::string shootAudioClip = "spray_loop";      // empty: no sound
    };

    std::function<void(float)> OnUpdateProgressAction;
    std::function<void()> OnEndGameAction;
    std::function<glm::vec3(const glm::vec3&)> OnGetPositionWashFunc;
    std::function<void(bool)> OnBlockInputAction;

    void Configure(const Setup& setup);
    // Turntable to its start angle, hose out of sight, jet retracted, washing allowed.
    void Init();
    void InitAction(std::function<void(float)> onUpdateProgressAction, std::function<void()> onEndGameAction,
                    std::function<void(bool)> onBlockInputAction,
                    std::function<glm::vec3(const glm::vec3&)> onGetPositionWashFunc);
    // The vehicle whose surfaces the jet paints (all of them stop the water).
    void SetVehicle(Content::VehicleModel* vehicle);
    // Makes `step` the current one: its surfaces are counted from now on, and only they take
    // paint. Washing is not allowed again by this (see OnLevelStageChange).
    void SetStep(const LevelSystem::LevelStep& step, float percentComplete);
    void InitSurfaceCounters(const LevelSystem::WashObjectDataPaint& main,
                             const std::vector<LevelSystem::WashObjectDataPaint>& seconds);
    void CalculateProgressWash();

    // [SECTION] IUpdatable
    engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override { CalculateProgressWash(); }
    // Paints with the jet as aimed this frame.
    void OnLateUpdate() override;

    // [SECTION] ILevelListener
    void OnProgressChange(float, int) override {}
    void OnLevelStageChange(LevelSystem::LevelStageEnum stage) override;

    void RotateCurrentStep();
    void EnableHose();
    void DisableHose(std::function<void()> onEndAction);
    [[nodiscard]] engine::Routine EndStateEnumerator();

    // [SECTION] the input's callbacks
    void OnActivateWashWater(bool isOn);
    void PlaySound();
    void OnUpdateWashWater();
    void OnRotateBase();

    // [SECTION] state
    [[nodiscard]] const std::vector<ChangeCounter>& ChangeCounterList() const { return _changeCounterList; }
    [[nodiscard]] const LevelSystem::LevelStep* CurrentLevelStep() const { return _currentLevelStep; }
    [[nodiscard]] bool IsCanWash() const { return _isCanWash; }
    // The progress of the current step as last computed (0 to 1; 0 for a new step).
    [[nodiscard]] float StepProgress() const { return _stepProgress; }
    // The player can wash now: the step counts, the hose is in place and the painting object on.
    [[nodiscard]] bool IsWashing() const;
    [[nodiscard]] bool IsPlayingMusic() const { return _isPlayingMusic; }
    [[nodiscard]] float PercentComplete() const { return _percentComplete; }
    [[nodiscard]] WashObject* GetWashObject() const { return _washObject.get(); }
    [[nodiscard]] Content::VehicleModel* Vehicle() const { return _vehicle; }
    [[nodiscard]] const Setup& Settings() const { return _setup; }

private:
    static void SetFinishColor(const LevelSystem::LevelStep& step);
    [[nodiscard]] static engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
        return object ? &object->transform() : nullptr;
    }

    Setup _setup;
    engine::Ref<engine::GameObject> _paintTransform;
    engine::Ref<engine::GameObject> _hoseTransform;
    engine::Ref<engine::GameObject> _fallowTransform;
    engine::Ref<engine::GameObject> _spawnTransform;
    std::vector<engine::Ref<engine::GameObject>> _rotateLevelTransform;
    engine::Ref<WashObject> _washObject;
    engine::Ref<engine::GameObject> _waterTransform;

    Content::VehicleModel* _vehicle = nullptr;
    std::vector<engine::paint::PaintTarget> _targets;
    std::vector<ChangeCounter> _changeCounterList;
    const LevelSystem::LevelStep* _currentLevelStep = nullptr;
    float _percentComplete = 100.0f;
    float _timerVibration = 0.0f;
    bool _isCanWash = false;
    float _stepProgress = 0.0f;
    bool _isPlayingMusic = false;
    glm::vec3 _startPositionHose{0.0f};
};

} // namespace Common::BaseLogic::Game
