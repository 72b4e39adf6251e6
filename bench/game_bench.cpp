// The whole wash game played by the automatic player, headless and in process: the cost of one
// level from the moment its scene is ready to the moment the player has left it (washing every
// step, the win, the next scene's loading), against the simulated time it took. The counter
// sim_per_wall is simulated seconds per wall second: how many times faster than real time a
// level plays without drawing. The boot (policy, loading, the first scene) is not counted.

#include "HeadlessGame.h"
#include "scenes/MainGame.h"
#include "core/types/SceneNames.h"
#include "scenes/Scenes.h"
#include "autoplay/AutoPlay.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace Common::BaseLogic;

void SimulatedLevel(benchmark::State& state) {
    bench_support::HeadlessGame game("carwash-level-bench");
    Tools::AutoPlay::Options options;
    options.levels = 0;
    options.seed = 11;
    options.print = [](const std::string&) {};
    Tools::AutoPlay player(game.eng, nullptr, options);
    Scenes::RegisterAll(game.eng);
    game.eng.scenes().load_first(Scenes::kLoading);
    auto ready = [&] {
        auto games = game.eng.world().find_objects_of_type<Scenes::MainGame>();
        return !games.empty() && games.front()->IsInitial();
    };
    if (!game.tick_until(ready, 2000)) {
        state.SkipWithError("the wash scene never got ready");
        return;
    }
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        const std::size_t won = player.Levels().size();
        const double simStart = game.eng.time().unscaled_time();
        const auto start = std::chrono::steady_clock::now();
        game.tick_until([&] { return player.Levels().size() != won || player.Stuck(); }, 200000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (player.Levels().size() == won) {
            state.SkipWithError("a level was not won");
            return;
        }
        state.SetIterationTime(seconds);
        wall += seconds;
        simulated += game.eng.time().unscaled_time() - simStart;
    }
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s_per_level"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(SimulatedLevel)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
