// The garage scene's load, headless: from the game manager's load of the garage (from the wash
// game's menu) to the first frame on which the garage's screen takes a tap (shown, no loading
// screen over it). That is the loading scene, the garage scene's build (content, icons, the
// stage models, the car on its stand), the loading bar, the camera's move to the garage and the
// screen's fade; each frame at the fixed frame time of `carwash --headless`, as fast as the CPU
// runs them. Reported: wall time per load, and the frames it took (game time = frames / 60).
// The first load of a run paints the garage's icons or reads them from the data folder's cache;
// the loads after it find them made.

#include "HeadlessGame.h"
#include "core/GameManager.h"
#include "core/types/SceneNames.h"
#include "menu/ScreenMenu.h"
#include "meta/garage/MetaGarageGame.h"
#include "persistence/DataManager.h"
#include "scenes/Scenes.h"
#include "gui/GUIController.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace Common::BaseLogic;

bool MenuShown() {
    if (!UI::GUIController::IsAwake()) return false;
    auto* m = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
    return m && m->IsShowed() && GameManager::Instance().CurrentStateGame() == StateGameEnum::Menu;
}

void GarageLoadToFirstTap(benchmark::State& state) {
    bench_support::HeadlessGame game("carwash-garage-bench");
    Scenes::RegisterAll(game.eng);
    game.eng.scenes().load_first(Scenes::kLoading);
    game.tick_until([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 120);
    if (Data::DataManager::IsAwake()) Data::DataManager::Instance().SetIdLevel(1);
    if (!game.tick_until(MenuShown, 1200)) {
        state.SkipWithError("the menu never showed");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GameManager::Instance().LoadMetaGarageGame();
        int n = 0;
        while (!MetaGarage::MetaGarageGame::ScreenIsInteractive() && n < 1200) {
            game.tick();
            ++n;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (n >= 1200) {
            state.SkipWithError("the garage never took a tap");
            return;
        }
        frames = n;
        // Back to the menu for the next load (not timed).
        state.PauseTiming();
        GameManager::Instance().LoadMenu();
        game.tick_until(MenuShown, 1200);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(GarageLoadToFirstTap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
