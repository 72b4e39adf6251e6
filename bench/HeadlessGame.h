#pragma once
// The whole game in process for the benchmarks, headless: an engine in a fresh data folder of its
// own, the UI at 540 x 960 and the null renderer drawing every frame as the game's own headless
// runner does. Logging is off while it lives; the data folder goes with it. With `visuals` the
// meshes, sceneries and portraits are built for drawing as in a window, and the null renderer
// takes them. With `sprite_cache` the sprites painted from code are kept in that folder (outside
// the data folder, so that it outlives the game), as the game keeps them in its data folder.

#include "engine/app/Engine.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/render/scene/SceneComponents.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <string>

namespace bench_support {

class HeadlessGame {
public:
    explicit HeadlessGame(const std::string& name, bool visuals = false, const std::filesystem::path& sprite_cache = {})
        : data_(prepare(std::filesystem::temp_directory_path() / name, visuals)),
          ui(eng, {.assets_dir = engine::Paths::assets_dir(), .sprite_cache_dir = sprite_cache}) {
        ui.set_screen_size({540, 960});
        eng.add_hook(engine::FramePhase::Render, [this] {
            renderer.begin_frame(540, 960);
            engine::render::SceneDrawing::draw(renderer, 540, 960);
            ui.render(renderer);
            renderer.end_frame();
        });
    }
    ~HeadlessGame() {
        engine::Log::set_enabled(true);
        engine::Application::set_headless(false);
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void tick() { eng.tick(1.0f / 60.0f); }
    // Ticks until `done` holds, at most `frames` times; whether it holds.
    template <class F>
    bool tick_until(F&& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) tick();
        return done();
    }

private:
    static std::filesystem::path prepare(const std::filesystem::path& data, bool visuals) {
        // Without visuals as `carwash --headless` runs: no meshes, sceneries or portraits.
        engine::Application::set_headless(!visuals);
        std::filesystem::remove_all(data);
        engine::Paths::set_data_dir(data);
        engine::Log::set_enabled(false);
        return data;
    }

    std::filesystem::path data_;

public:
    engine::Engine eng;
    engine::render::NullRenderer renderer;
    engine::ui::UiSystem ui;
};

} // namespace bench_support
