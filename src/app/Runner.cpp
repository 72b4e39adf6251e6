#include "app/Runner.h"

#include "core/utilities/Random.h"
#include "engine/app/Engine.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Browser.h"
#include "engine/services/Paths.h"
#include "engine/services/sound/SoundLibrary.h"
#include "engine/backend/sdl/MixerSoundService.h"
#include "scenes/Scenes.h"

#include <SDL.h>

#include <chrono>
#include <exception>
#include <thread>

namespace Common::BaseLogic::App {

namespace {

void configure(const Options& o, engine::Engine& engine) {
    if (!o.data_dir.empty()) {
        engine::Paths::set_data_dir(o.data_dir);
    }
    if (!o.assets_dir.empty()) {
        engine::Paths::set_assets_dir(o.assets_dir);
    }
    if (!o.language.empty() && !engine::Application::set_system_language(o.language)) {
        engine::Log::warning("--language " + o.language + " names no language; the system's language is used");
    }
    engine::Application::set_headless(o.headless);
    if (o.seed) {
        Utilities::Random::Shared().InitState(*o.seed);
    }
    auto data = engine::Paths::data_dir();
    engine.set_settings(std::make_unique<engine::Settings>(data / "settings.json"));
    engine.set_analytics(std::make_unique<engine::LocalAnalytics>(data / "analytics_events.jsonl", o.analytics_status));
    if (o.headless) {
        engine.set_haptics(std::make_unique<engine::RecordingHaptics>());
    } else {
        engine.set_haptics(std::make_unique<engine::LogHaptics>());
    }
    Scenes::RegisterAll(engine);
}

// The clips are made from their recipes at start-up; a missing or broken recipe file leaves the
// game silent, never stopped.
void load_sounds(engine::Engine& engine) {
    auto recipes = engine::Paths::assets_dir() / "sounds" / "recipes.json";
    int loaded = engine::SoundLibrary::load_file(recipes, engine.sound());
    engine::Log::info("Sound: " + std::to_string(loaded) + " clips ready");
}

int run_headless(const Options& o) {
    engine::Engine engine;
    configure(o, engine);
    load_sounds(engine);
    if (!engine.scenes().load_first(Scenes::FirstScene())) {
        return 1;
    }
    for (long long frame = 0; (o.frames == 0 || frame < o.frames) && !engine::Application::quit_requested(); ++frame) {
        engine.tick(o.frame_time);
    }
    engine.shutdown();
    return 0;
}

int run_desktop(const Options& o) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine::Log::error(std::string("Couldn't start SDL: ") + SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        std::unique_ptr<engine::SdlWindow> window;
        try {
            engine::SdlWindow::Options wo;
            wo.width = o.width;
            wo.height = o.height;
            window = std::make_unique<engine::SdlWindow>(wo);
        } catch (const std::exception& e) {
            engine::Log::error(e.what());
            SDL_Quit();
            return 1;
        }
        engine::Log::info("Window open: " + window->gl_description());
        engine::Engine engine;
        configure(o, engine);
        engine.set_sound(std::make_unique<engine::MixerSoundService>());
        engine.set_browser(std::make_unique<engine::DesktopBrowser>());
        load_sounds(engine);
        bool open = true;
        engine.add_hook(engine::FramePhase::Input, [&] { open = window->poll(engine.input()) && open; });
        engine.add_hook(engine::FramePhase::Render, [&] {
            window->clear(0.38f, 0.72f, 0.93f);
            window->swap();
        });
        if (!engine.scenes().load_first(Scenes::FirstScene())) {
            code = 1;
        }
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        for (long long frame = 0; code == 0 && open && !engine::Application::quit_requested() &&
                                  (o.frames == 0 || frame < o.frames);
             ++frame) {
            auto now = clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            engine.tick(frame == 0 ? 1.0f / 60.0f : dt);
            // Without vertical sync, hold the target frame rate ourselves.
            int fps = engine.time().target_frame_rate();
            if (fps > 0) {
                auto budget = std::chrono::duration<double>(1.0 / fps);
                auto spent = clock::now() - now;
                if (spent < budget) {
                    std::this_thread::sleep_for(budget - spent);
                }
            }
        }
        engine.shutdown();
    }
    SDL_Quit();
    return code;
}

} // namespace

int run(const Options& options) {
    engine::Application::reset_quit();
    return options.headless ? run_headless(options) : run_desktop(options);
}

} // namespace Common::BaseLogic::App
