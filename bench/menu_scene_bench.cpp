// One frame of the game's own menu scene, headless: the wash scene after its loading bar, with
// the menu under the top bar (and, in the second case, the settings popup open over them). The
// frame is the engine's (updates, tweens, routines), the UI's pointer dispatch, layout and
// batching, and the null renderer's walk of the batches — everything but the GPU. Reported per
// frame; a 60 Hz frame has 16.7 ms.

#include "HeadlessGame.h"
#include "core/GameManager.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "persistence/DataManager.h"
#include "core/types/SceneNames.h"
#include "scenes/Scenes.h"
#include "gui/GUIController.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace Common::BaseLogic;

void MenuSceneFrame(benchmark::State& state) {
    const bool popup = state.range(0) != 0;
    bench_support::HeadlessGame game("carwash-menu-bench");
    Scenes::RegisterAll(game.eng);
    game.eng.scenes().load_first(Scenes::kLoading);
    auto menuShown = [] {
        if (!UI::GUIController::IsAwake()) return false;
        auto* m = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
        return m && m->IsShowed();
    };
    // A player who has won a level before: the menu waits for Play.
    game.tick_until([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 120);
    if (Data::DataManager::IsAwake()) Data::DataManager::Instance().SetIdLevel(1);
    if (!game.tick_until([&] { return menuShown() && GameManager::Instance().CurrentStateGame() == StateGameEnum::Menu; },
                         1200)) {
        state.SkipWithError("the menu never showed");
        return;
    }
    if (popup) {
        UI::GUIController::Instance().PushScreen<UI::PopupSetting>(true);
    }
    for (int i = 0; i < 60; ++i) game.tick(); // effects settle
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game.tick();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["ui_quads"] = game.renderer.stats().ui_quads;
}
BENCHMARK(MenuSceneFrame)->Arg(0)->Arg(1)->ArgName("popup")->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
