#include "app/Runner.h"

#include "ads/TestAdmobController.h"
#include "core/utilities/Random.h"
#include "engine/app/Engine.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Browser.h"
#include "engine/services/Paths.h"
#include "engine/services/ads/LocalAdsService.h"
#include "engine/services/sound/SoundLibrary.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/backend/sdl/GlesRenderer.h"
#include "engine/backend/sdl/MixerSoundService.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/scene/SceneComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/VehiclePortraits.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"
#include "tools/AutoPlay.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    if (o.level > 0) {
        if (engine::Application::is_development_build()) {
            Scenes::SetStartLevel(o.level);
        } else {
            engine::Log::warning("--level is a development tool; this build ignores it");
        }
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
    int loaded = engine::SoundLibrary::load_file(recipes, engine.sound(), engine::Paths::data_dir() / "cache");
    engine::Log::info("Sound: " + std::to_string(loaded) + " clips ready");
}

// Taps and screenshots asked for on the command line, fed in by frame number. Taps are given
// from the window's top-left corner; the input counts from the bottom-left.
class Script {
public:
    Script(const Options& o, engine::Engine& engine, int window_height) : o_(o), engine_(engine), height_(window_height) {
        engine.add_hook(engine::FramePhase::Input, [this] { feed(); });
    }
    void after_draw(engine::render::Renderer& renderer) {
        for (const auto& shot : o_.shots) {
            if (shot.frame == frame_) {
                engine::render::FrameCapture::request(shot.path, [](bool ok, const std::string& path) {
                    if (ok) {
                        engine::Log::info("Took screenshot to: " + path);
                    } else {
                        engine::Log::error("Screenshot failed: couldn't write " + path);
                    }
                });
            }
        }
        engine::render::FrameCapture::serve(renderer);
        ++frame_;
    }
    [[nodiscard]] long long last_frame_wanted() const {
        long long last = 0;
        for (const auto& s : o_.shots) last = std::max(last, s.frame + 1);
        for (const auto& t : o_.taps) last = std::max(last, t.frame + 2);
        for (const auto& d : o_.drags) last = std::max(last, d.to + 2);
        return last;
    }

private:
    void feed() {
        auto& input = engine_.input();
        for (const auto& d : o_.drags) {
            if (frame_ < d.from || frame_ > d.to + 1) continue;
            if (frame_ == d.to + 1) {
                input.set_mouse_button(0, false);
                continue;
            }
            float t = d.to == d.from ? 1.0f : static_cast<float>(frame_ - d.from) / static_cast<float>(d.to - d.from);
            glm::vec2 at(static_cast<float>(d.x0) + t * static_cast<float>(d.x1 - d.x0),
                         static_cast<float>(height_ - d.y0) - t * static_cast<float>(d.y1 - d.y0));
            input.set_mouse_position(at);
            input.set_mouse_button(0, true);
        }
        for (const auto& t : o_.taps) {
            glm::vec2 at(static_cast<float>(t.x), static_cast<float>(height_ - t.y));
            if (t.frame == frame_) {
                input.set_mouse_position(at);
                input.set_mouse_button(0, true);
            } else if (t.frame + 1 == frame_) {
                input.set_mouse_position(at);
                input.set_mouse_button(0, false);
            }
        }
    }
    const Options& o_;
    engine::Engine& engine_;
    int height_;
    long long frame_ = 0;
};

// The drawing of one frame: the scene's cameras, then the UI over them.
void draw_frame(engine::render::Renderer& renderer, engine::ui::UiSystem& ui, glm::ivec2 drawable) {
    renderer.set_clear_color(glm::vec4(engine::render::SceneDrawing::environment().sky.horizon, 1.0f));
    renderer.begin_frame(drawable.x, drawable.y);
    Game::VehiclePortraits::Shared().Draw(renderer);
    engine::render::SceneDrawing::draw(renderer, drawable.x, drawable.y);
    ui.render(renderer);
    renderer.end_frame();
}

// The desktop's stand-in for the ads network: assets/ads/local_ads.json, with --ads-fill on top.
std::unique_ptr<engine::ads::LocalAdsService> make_ads(const Options& o, engine::Engine& engine) {
    std::vector<std::string> errors;
    auto settings = engine::ads::LocalAdsSettings::load_file(engine::Paths::assets_dir() / "ads" / "local_ads.json", &errors);
    for (const auto& e : errors) {
        engine::Log::warning(e);
    }
    if (auto fill = engine::ads::FillRule::parse(o.ads_fill)) {
        settings.set_fill_everywhere(*fill);
    }
    return std::make_unique<engine::ads::LocalAdsService>(engine, std::move(settings));
}

// Tells, once, how long the start took until the menu first took a tap, and with --exit-at-menu
// quits there. Checked after every frame's drawing, so the menu has been on screen.
class MenuWatch {
public:
    explicit MenuWatch(const Options& o) : exit_(o.exit_at_menu), start_(std::chrono::steady_clock::now()) {}
    void after_frame() {
        if (!first_frame_) {
            first_frame_ = true;
            tell("First frame drawn");
        }
        if (!scene_ready_) {
            auto games = engine::Engine::current().world().find_objects_of_type<Scenes::MainGame>();
            if (!games.empty() && games.front()->IsInitial()) {
                scene_ready_ = true;
                tell("Wash scene ready");
            }
        }
        if (seen_ || !Scenes::MainGame::MenuIsInteractive()) return;
        seen_ = true;
        tell("Menu ready");
        if (exit_) engine::Application::quit();
    }

private:
    void tell(const char* what) const {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        engine::Log::info(std::string(what) + " " + std::to_string(static_cast<long long>(ms)) + " ms after the start");
    }

    bool exit_;
    bool first_frame_ = false;
    bool scene_ready_ = false;
    bool seen_ = false;
    std::chrono::steady_clock::time_point start_;
};

std::unique_ptr<Tools::AutoPlay> make_autoplay(const Options& o, engine::Engine& engine,
                                               engine::ads::LocalAdsService* ads, glm::ivec2 window) {
    if (!o.autoplay) return nullptr;
    Tools::AutoPlay::Options options;
    options.levels = o.autoplay_levels;
    options.seed = o.seed.value_or(1u);
    options.screen = glm::vec2(window);
    options.shotsDir = o.autoplay_shots;
    return std::make_unique<Tools::AutoPlay>(engine, ads, options);
}

// An automatic run that gave up fails the process; one that ended before its levels were won
// (the frames ran out, the window closed) too.
int autoplay_exit_code(const Options& o, const Tools::AutoPlay* autoplay) {
    if (!autoplay) return 0;
    if (autoplay->Stuck()) {
        std::fprintf(stderr, "autoplay: %s\n", autoplay->Failure().c_str());
        return 3;
    }
    return o.autoplay_levels == 0 || autoplay->Done() ? 0 : 4;
}

int run_headless(const Options& o) {
    MenuWatch menu(o);
    engine::Engine engine;
    configure(o, engine);
    auto ads = make_ads(o, engine);
    load_sounds(engine);
    engine::render::NullRenderer renderer;
    engine::ui::UiSystem ui(engine, {.assets_dir = engine::Paths::assets_dir(),
                                     .sprite_cache_dir = engine::Paths::data_dir() / "cache"});
    ui.set_screen_size(glm::vec2(o.width, o.height));
    Script script(o, engine, o.height);
    engine.add_hook(engine::FramePhase::Render, [&] {
        draw_frame(renderer, ui, {o.width, o.height});
        script.after_draw(renderer);
        menu.after_frame();
    });
    auto autoplay = make_autoplay(o, engine, ads.get(), {o.width, o.height});
    if (!engine.scenes().load_first(Scenes::FirstScene())) {
        return 1;
    }
    long long frames = o.frames;
    for (long long frame = 0; (frames == 0 || frame < frames) && !engine::Application::quit_requested(); ++frame) {
        engine.tick(o.frame_time);
    }
    engine.shutdown();
    return autoplay_exit_code(o, autoplay.get());
}

int run_desktop(const Options& o) {
    MenuWatch menu(o);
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
        auto renderer = engine::render::GlesRenderer::create();
        if (!renderer) {
            engine::Log::error("Couldn't start drawing with OpenGL ES 3; see the lines above");
            SDL_Quit();
            return 1;
        }
        {
            engine::Engine engine;
            configure(o, engine);
            engine.set_sound(std::make_unique<engine::MixerSoundService>());
            engine.set_browser(std::make_unique<engine::DesktopBrowser>());
            auto ads = make_ads(o, engine);
            load_sounds(engine);
            engine::ui::UiSystem ui(engine, {.assets_dir = engine::Paths::assets_dir(),
                                             .sprite_cache_dir = engine::Paths::data_dir() / "cache"});
            ui.set_screen_size(glm::vec2(window->size()));
            Script script(o, engine, window->size().y);
            auto autoplay = make_autoplay(o, engine, ads.get(), window->size());
            bool open = true;
            engine.add_hook(engine::FramePhase::Input, [&] {
                open = window->poll(engine.input()) && open;
                ui.set_screen_size(glm::vec2(window->size()));
            });
            engine.add_hook(engine::FramePhase::Render, [&] {
                draw_frame(*renderer, ui, window->drawable_size());
                script.after_draw(*renderer);
                window->swap();
                menu.after_frame();
            });
            if (!engine.scenes().load_first(Scenes::FirstScene())) {
                code = 1;
            }
            if (o.ads_panel) {
                Ads::TestAdmobController::BuildPanel();
            }
            long long frames = o.frames;
            if (frames == 0 && !o.shots.empty()) {
                frames = script.last_frame_wanted(); // a scripted run ends after its last shot
            }
            using clock = std::chrono::steady_clock;
            auto last = clock::now();
            for (long long frame = 0; code == 0 && open && !engine::Application::quit_requested() &&
                                      (frames == 0 || frame < frames);
                 ++frame) {
                auto now = clock::now();
                float dt = std::chrono::duration<float>(now - last).count();
                last = now;
                // Scripted and automatic runs step at the fixed frame time, so they play the same
                // every run (and as fast as the drawing allows).
                const bool fixed = !o.shots.empty() || o.autoplay;
                engine.tick(frame == 0 || fixed ? o.frame_time : dt);
                // Without vertical sync, hold the target frame rate ourselves.
                int fps = engine.time().target_frame_rate();
                if (fps > 0 && !fixed) {
                    auto budget = std::chrono::duration<double>(1.0 / fps);
                    auto spent = clock::now() - now;
                    if (spent < budget) {
                        std::this_thread::sleep_for(budget - spent);
                    }
                }
            }
            engine.shutdown();
            if (code == 0) code = autoplay_exit_code(o, autoplay.get());
        }
        renderer.reset();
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
