// Benchmarks of the wash game's work in one frame while the finger sprays: the Taxi on the
// turntable in the bay, a step of four counted surfaces (its left side, left windows, left wheels
// and the roof), the jet sweeping across them.
//
// Index
//   [SECTION] BM_WashControllerTick        the whole wash tick: the jet aimed (OnUpdateWashWater), the jet's
//                                painting (OnLateUpdate), the vehicle's flashes and mask uploads to
//                                the drawing copies (VehicleView), the step's progress (OnUpdate)
//   [SECTION] BM_WashControllerProgress    the progress alone (four counter reads and the sums)
//   [SECTION] BM_WashControllerEngineFrame the same tick inside a whole engine frame (tweens, particles of the
//                                jet and the splash, the dispatcher), no drawing
//
// The vehicle is made dirty again whenever the step has been washed, outside the timing.
// Runs from the build folder, where the assets are copied. A frame at 60 Hz is 16.7 ms.

#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/input/InputController.h"
#include "game/wash/WashBay.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace Game = Common::BaseLogic::Game;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;

namespace {

struct Rig {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessSoundService>());
    std::shared_ptr<Content::VehicleModel> vehicle;
    Content::VehicleStepData step;
    Game::WashBay bay;
    int frame = 0;

    bool Make() {
        Content::ContentIssues issues;
        auto catalogue = Content::VehicleCatalogue::Load("assets", issues);
        if (!catalogue) return false;
        vehicle = catalogue->LoadVehicle(TypeLevelObjectEnum::Taxi, {}, issues);
        if (!vehicle) return false;
        auto surface = [&](const char* name, float threshold) {
            Content::WashSurfaceData d;
            d.Name = name;
            d.BaseProgressStep = threshold;
            d.SurfaceTexture = vehicle->FindSurface(name)->Paint.get();
            d.SurfaceChangeCounter = engine::paint::ChangeCounter(d.SurfaceTexture);
            return d;
        };
        step.AngelStep = 90.0f;
        step.MainWashObjectDataPaint = surface("body_left", 90);
        step.SecondWashObjectDataPaint = {surface("windows_left", 90), surface("wheels_left", 88), surface("roof", 88)};
        bay = Game::WashBay::Build(vehicle);
        bay.wash->SetStep(step, 100);
        bay.turntable->transform().set_euler_angles({0.0f, step.AngelStep, 0.0f});
        bay.paint->set_active(true);
        bay.wash->OnActivateWashWater(true);
        for (int i = 0; i < 30; ++i) engine->tick(1.0f / 60.0f);  // the jet extends
        return true;
    }
    // A finger sweeping the side: yaw back and forth, pitch slowly up and down.
    void Aim() {
        const float t = static_cast<float>(frame++) / 60.0f;
        bay.SetAim(17.0f + 4.0f * std::sin(t * 0.7f), 176.0f + 9.0f * std::sin(t * 2.3f));
    }
    void Redirty(benchmark::State& state) {
        if (bay.wash->IsCanWash()) return;
        state.PauseTiming();
        vehicle->MakeDirty();
        bay.wash->Init();
        bay.wash->SetStep(step, 100);
        bay.turntable->transform().set_euler_angles({0.0f, step.AngelStep, 0.0f});
        bay.paint->set_active(true);
        bay.wash->OnActivateWashWater(true);
        for (int i = 0; i < 30; ++i) engine->tick(1.0f / 60.0f);
        state.ResumeTiming();
    }
};

// [SECTION] BM_WashControllerTick
void BM_WashControllerTick(benchmark::State& state) {
    Rig rig;
    if (!rig.Make()) {
        state.SkipWithError("the Taxi does not load; run from the build folder");
        return;
    }
    std::int64_t stamps = 0, steps = 0;
    for (auto _ : state) {
        rig.Aim();
        rig.bay.wash->OnUpdateWashWater();
        rig.bay.wash->OnLateUpdate();
        rig.bay.view->Advance(1.0f / 60.0f);
        rig.bay.wash->OnUpdate();
        stamps += rig.bay.jet->LastHit() ? 1 : 0;
        if (!rig.bay.wash->IsCanWash()) ++steps;
        rig.Redirty(state);
    }
    state.counters["hit_share"] = benchmark::Counter(static_cast<double>(stamps) / static_cast<double>(state.iterations()));
    state.counters["steps_washed"] = static_cast<double>(steps);
}
BENCHMARK(BM_WashControllerTick)->Unit(benchmark::kMicrosecond);

// [SECTION] BM_WashControllerProgress
void BM_WashControllerProgress(benchmark::State& state) {
    Rig rig;
    if (!rig.Make()) {
        state.SkipWithError("the Taxi does not load; run from the build folder");
        return;
    }
    for (auto _ : state) rig.bay.wash->CalculateProgressWash();
}
BENCHMARK(BM_WashControllerProgress);

// [SECTION] BM_WashControllerEngineFrame
void BM_WashControllerEngineFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.Make()) {
        state.SkipWithError("the Taxi does not load; run from the build folder");
        return;
    }
    auto* updater = engine::GameObject::create("Updater")->add_component<Common::BaseLogic::UpdaterController>();
    updater->Init();
    updater->AddUpdatable(rig.bay.wash.get());
    Common::BaseLogic::GameManager::Instance().SetStateGame(Common::BaseLogic::StateGameEnum::Game);
    for (auto _ : state) {
        rig.Aim();
        rig.bay.wash->OnUpdateWashWater();
        rig.engine->tick(1.0f / 60.0f);
        rig.Redirty(state);
    }
}
BENCHMARK(BM_WashControllerEngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
