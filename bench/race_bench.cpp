// The race, headless and in process, as `carwash --headless` runs it:
//
//   BM_RaceStep      one physics step of a race being driven: the race car's move (with its
//                    trigger stretched along the step) and the trigger pass over the whole track
//                    (road, pickups, finish line, the roadside scenery). The car drives the
//                    first race's road from the start to just before the finish and starts again.
//   BM_SimulatedRace a whole race driven by the automatic player's hands, from the moment the
//                    game is asked for the race scene to the win screen: the scene's building,
//                    the loading bar, the drive collecting the pickups, the finish and the 1.5 s
//                    before the win screen. sim_per_wall is simulated seconds per wall second:
//                    how many times faster than real time a race plays without drawing;
//                    sim_per_cpu the same against the processor time the process had (the
//                    figure to compare on a machine shared with other work).
//
// Runs from the build folder, where the assets are copied.

#include "HeadlessGame.h"
#include "autoplay/RaceAutoPlayer.h"
#include "core/GameManager.h"
#include "core/types/SceneNames.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/screens/ScreenWin.h"
#include "gui/GUIController.h"
#include "meta/race/CarRaceModel.h"
#include "meta/race/FinishPlatform.h"
#include "meta/race/LevelController.h"
#include "meta/race/MetaRaceGame.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdint>

namespace {

using namespace Common::BaseLogic;
using MetaRace::MetaRaceGame;

// The race scene's game object; looked up again only once the one found before is gone.
MetaRaceGame* FindRace(engine::Engine& eng) {
    static engine::Ref<MetaRaceGame> found;
    if (found) return found.get();
    auto games = eng.world().find_objects_of_type<MetaRaceGame>();
    found = engine::Ref<MetaRaceGame>(games.empty() ? nullptr : games.front());
    return found.get();
}

// The game booted into the wash scene, the automatic player's hands on the race's road.
struct RaceBench {
    explicit RaceBench(const char* name) : game(name) {
        Scenes::RegisterAll(game.eng);
        game.eng.scenes().load_first(Scenes::kLoading);
        ready = game.tick_until(
            [&] {
                auto games = game.eng.world().find_objects_of_type<Scenes::MainGame>();
                return !games.empty() && games.front()->IsInitial();
            },
            2000);
        game.eng.add_hook(engine::FramePhase::Input, [this] {
            if (!racer) return;  // between two races
            if (MetaRaceGame* race = FindRace(game.eng)) {
                racer->Feed(*race, [this](std::int64_t cost) { collected += cost; });
            } else {
                racer->Release();
            }
        });
    }
    // Asks for the race scene and ticks until its race has begun; the race, or null.
    MetaRaceGame* StartRace() {
        racer.reset();
        GameManager::Instance().LoadMetaRaceGame();
        // The scene of a race before goes first; new hands for the new road.
        game.tick_until([&] { return FindRace(game.eng) == nullptr; }, 600);
        racer = std::make_unique<Tools::RaceAutoPlayer>(game.eng.input(), glm::vec2(540.0f, 960.0f));
        MetaRaceGame* race = nullptr;
        game.tick_until(
            [&] {
                race = FindRace(game.eng);
                return race && race->IsPlaying();
            },
            3000);
        return race && race->IsPlaying() ? race : nullptr;
    }

    bench_support::HeadlessGame game;
    bool ready = false;
    std::unique_ptr<Tools::RaceAutoPlayer> racer;
    std::int64_t collected = 0;
};

void BM_RaceStep(benchmark::State& state) {
    RaceBench bench("carwash-race-step-bench");
    MetaRaceGame* race = bench.ready ? bench.StartRace() : nullptr;
    if (!race) {
        state.SkipWithError("the race never began");
        return;
    }
    // Driving: the hands have started the car.
    bench.game.tick_until([&] { return race->RaceCar() && !race->RaceCar()->IsBlock(); }, 600);
    MetaRace::CarRaceModel* car = race->RaceCar();
    auto* finish = race->LevelController()->FinishPlatform();
    if (!car || car->IsBlock() || !finish) {
        state.SkipWithError("the car never started");
        return;
    }
    bench.racer.reset();  // the steps below move the car; nothing else
    const glm::vec3 start = car->transform().position();
    const float end = finish->transform().position().z - 10.0f;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::current();
    for (auto _ : state) {
        car->OnFixedUpdate();
        physics.step();
        if (car->transform().position().z > end) car->transform().set_position(start);
    }
    state.counters["colliders"] = static_cast<double>(physics.last_pass().colliders);
    state.counters["bound_pairs"] = static_cast<double>(physics.last_pass().bound_pairs);
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

void BM_SimulatedRace(benchmark::State& state) {
    RaceBench bench("carwash-race-bench");
    if (!bench.ready) {
        state.SkipWithError("the wash scene never got ready");
        return;
    }
    double simulated = 0.0, wall = 0.0, cpu = 0.0;
    int taken = 0, onRoad = 0;
    for (auto _ : state) {
        const double simStart = bench.game.eng.time().unscaled_time();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        MetaRaceGame* race = bench.StartRace();
        const bool won = race && bench.game.tick_until(
                                     [&] {
                                         if (!race->WinShown()) return false;
                                         auto* win = UI::GUIController::Instance().FoundScreen<Game::ScreenWin>();
                                         return win && win->IsShowed();
                                     },
                                     60 * 120);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (!won) {
            state.SkipWithError("a race did not reach its win screen");
            return;
        }
        state.SetIterationTime(seconds);
        wall += seconds;
        simulated += bench.game.eng.time().unscaled_time() - simStart;
        taken += bench.racer->CoinsTaken();
        onRoad += bench.racer->CoinsOnTheRoad();
    }
    state.counters["coins_taken_share"] = onRoad > 0 ? static_cast<double>(taken) / onRoad : 0.0;
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    // The same against the processor time the game had: the figure on a machine shared with others.
    state.counters["sim_per_cpu"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["sim_s_per_race"] = simulated / static_cast<double>(state.iterations());
    state.counters["coins_per_race"] = static_cast<double>(bench.collected) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulatedRace)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
