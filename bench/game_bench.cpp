// The whole wash game played by the automatic player, headless and in process: the cost of one
// level from the moment its scene is ready to the moment the player has left it (washing every
// step, the win, the next scene's loading), against the simulated time it took. The counter
// sim_per_wall is simulated seconds per wall second: how many times faster than real time a
// level plays without drawing. The boot (policy, loading, the first scene) is not counted.

#include "engine/app/Engine.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/render/scene/SceneComponents.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/ui/UiSystem.h"
#include "scenes/MainGame.h"
#include "scenes/SceneNames.h"
#include "scenes/Scenes.h"
#include "tools/AutoPlay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace Common::BaseLogic;

void SimulatedLevel(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / "carwash-level-bench";
    std::filesystem::remove_all(data);
    engine::Paths::set_data_dir(data);
    engine::Log::set_enabled(false);
    {
        engine::Engine eng;
        engine::render::NullRenderer renderer;
        engine::ui::UiSystem ui(eng, {.assets_dir = engine::Paths::assets_dir()});
        ui.set_screen_size({540, 960});
        eng.add_hook(engine::FramePhase::Render, [&] {
            renderer.begin_frame(540, 960);
            engine::render::SceneDrawing::draw(renderer, 540, 960);
            ui.render(renderer);
            renderer.end_frame();
        });
        Tools::AutoPlay::Options options;
        options.levels = 0;
        options.seed = 11;
        options.print = [](const std::string&) {};
        Tools::AutoPlay player(eng, nullptr, options);
        Scenes::RegisterAll(eng);
        eng.scenes().load_first(Scenes::kLoading);
        auto ready = [&] {
            auto games = eng.world().find_objects_of_type<Scenes::MainGame>();
            return !games.empty() && games.front()->IsInitial();
        };
        for (int i = 0; i < 2000 && !ready(); ++i) eng.tick(1.0f / 60.0f);
        if (!ready()) {
            state.SkipWithError("the wash scene never got ready");
            return;
        }
        double simulated = 0.0, wall = 0.0;
        for (auto _ : state) {
            const std::size_t won = player.Levels().size();
            const double simStart = eng.time().unscaled_time();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 200000 && player.Levels().size() == won && !player.Stuck(); ++i) eng.tick(1.0f / 60.0f);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (player.Levels().size() == won) {
                state.SkipWithError("a level was not won");
                return;
            }
            state.SetIterationTime(seconds);
            wall += seconds;
            simulated += eng.time().unscaled_time() - simStart;
        }
        state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
        state.counters["sim_s_per_level"] = simulated / static_cast<double>(state.iterations());
    }
    engine::Log::set_enabled(true);
    std::filesystem::remove_all(data);
}
BENCHMARK(SimulatedLevel)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
