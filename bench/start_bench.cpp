// The start of the game in process, headless, up to the first frame on which the menu takes a
// tap: the managers, the loading scene, the wash scene with its bay and screens, for a player who
// has won a level before (the menu then waits for Play). From the second iteration on, the
// sound clips and the sprites painted from code come from the cache folder, as on a player's
// later start; the first iteration makes them. The engine's teardown is not counted.

#include "HeadlessGame.h"
#include "core/types/SceneNames.h"
#include "persistence/DataManager.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace Common::BaseLogic;

void StartToMenu(benchmark::State& state) {
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "carwash-start-bench-cache";
    std::filesystem::remove_all(cache);
    int frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench_support::HeadlessGame game("carwash-start-bench", cache);
        Scenes::RegisterAll(game.eng);
        game.eng.scenes().load_first(Scenes::kLoading);
        game.tick_until([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 120);
        if (Data::DataManager::IsAwake()) Data::DataManager::Instance().SetIdLevel(1);
        frames = 0;
        if (!game.tick_until([&] { return ++frames, Scenes::MainGame::MenuIsInteractive(); }, 2000)) {
            state.SkipWithError("the menu never took a tap");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(cache);
}
BENCHMARK(StartToMenu)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
