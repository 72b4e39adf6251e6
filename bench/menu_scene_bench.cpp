// One frame of the game's own menu scene, headless: the wash scene after its loading bar, with
// the menu under the top bar (and, in the second case, the settings popup open over them). The
// frame is the engine's (updates, tweens, routines), the UI's pointer dispatch, layout and
// batching, and the null renderer's walk of the batches — everything but the GPU. Reported per
// frame; a 60 Hz frame has 16.7 ms.

#include "core/GameManager.h"
#include "engine/app/Engine.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/render/scene/SceneComponents.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/ui/UiSystem.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "persistence/DataManager.h"
#include "scenes/SceneNames.h"
#include "scenes/Scenes.h"
#include "ui/GUIController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace Common::BaseLogic;

void MenuSceneFrame(benchmark::State& state) {
    const bool popup = state.range(0) != 0;
    auto data = std::filesystem::temp_directory_path() / "carwash-menu-bench";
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
        Scenes::RegisterAll(eng);
        eng.scenes().load_first(Scenes::kLoading);
        auto menuShown = [] {
            if (!UI::GUIController::IsAwake()) return false;
            auto* m = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
            return m && m->IsShowed();
        };
        // A player who has won a level before: the menu waits for Play.
        for (int i = 0; i < 120 && !(Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded()); ++i) {
            eng.tick(1.0f / 60.0f);
        }
        if (Data::DataManager::IsAwake()) Data::DataManager::Instance().SetIdLevel(1);
        auto settled = [&] { return menuShown() && GameManager::Instance().CurrentStateGame() == StateGameEnum::Menu; };
        for (int i = 0; i < 1200 && !settled(); ++i) eng.tick(1.0f / 60.0f);
        if (!menuShown()) {
            state.SkipWithError("the menu never showed");
            return;
        }
        if (popup) {
            UI::GUIController::Instance().PushScreen<UI::PopupSetting>(true);
        }
        for (int i = 0; i < 60; ++i) eng.tick(1.0f / 60.0f); // effects settle
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            eng.tick(1.0f / 60.0f);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["ui_quads"] = renderer.stats().ui_quads;
    }
    engine::Log::set_enabled(true);
    std::filesystem::remove_all(data);
}
BENCHMARK(MenuSceneFrame)->Arg(0)->Arg(1)->ArgName("popup")->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
