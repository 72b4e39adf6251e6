#pragma once
// The whole game in process for the benchmarks, on the platform runner with the headless backend,
// as `carwash --headless` runs it: a fresh data folder of its own, the screen at 540 x 960, the
// UI, the sound clips, and the null renderer drawing every frame (the vehicle portraits, the
// cameras' views, the UI); every mesh, scenery and portrait is built as in a window. Logging is
// off while it lives; the data folder goes with it. With `cache` the sound clips and the sprites
// painted from code are kept in that folder (outside the data folder, so that it outlives the
// game), as the game keeps them in its data folder; without, each game makes them anew.

#include "engine/platform/Platform.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "game/screens/VehiclePortraits.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench_support {

class HeadlessGame {
public:
    explicit HeadlessGame(const std::string& name, const std::filesystem::path& cache = {})
        : data_(prepare(std::filesystem::temp_directory_path() / name)),
          platform_(engine::Platform::start(options(data_, cache))),
          eng(platform_->engine()),
          renderer(platform_->renderer()) {
        platform_->before_scene(
            [](engine::render::Renderer& r) { Common::BaseLogic::Game::VehiclePortraits::Shared().Draw(r); });
    }
    ~HeadlessGame() {
        platform_.reset();
        engine::Log::set_enabled(true);
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void tick() { platform_->step(); }
    // Ticks until `done` holds, at most `frames` times; whether it holds.
    template <class F>
    bool tick_until(F&& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) tick();
        return done();
    }

private:
    static std::filesystem::path prepare(const std::filesystem::path& data) {
        std::filesystem::remove_all(data);
        engine::Log::set_enabled(false);
        return data;
    }
    static engine::PlatformOptions options(const std::filesystem::path& data, const std::filesystem::path& cache) {
        engine::PlatformOptions o;
        o.headless = true;
        o.data_dir = data;
        o.cache_dir = cache; // empty: the data folder's own
        return o;
    }

    std::filesystem::path data_;
    std::unique_ptr<engine::Platform> platform_;

public:
    engine::Engine& eng;
    engine::render::Renderer& renderer;
};

} // namespace bench_support
