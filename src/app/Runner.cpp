#include "app/Runner.h"

#include "ads/TestAdmobController.h"
#include "autoplay/AutoPlay.h"
#include "core/utilities/Random.h"
#include "engine/platform/Platform.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/Settings.h"
#include "engine/services/ads/LocalAdsService.h"
#include "game/screens/VehiclePortraits.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"

#include <chrono>
#include <cstdio>

namespace Common::BaseLogic::App {

namespace {

engine::PlatformOptions platform_options(const Options& o) {
    engine::PlatformOptions p;
    // The one place that knows which backend runs; everything above the platform runs the same.
    const bool is_headless = o.headless;
    p.headless = is_headless;
    p.width = o.width;
    p.height = o.height;
    p.frame_time = o.frame_time;
    // Scripted and automatic window runs step at the fixed frame time, so they play the same
    // every run (and as fast as the drawing allows).
    p.fixed_step = !o.shots.empty() || o.autoplay;
    p.frames = o.frames;
    p.data_dir = o.data_dir;
    p.assets_dir = o.assets_dir;
    p.taps = o.taps;
    p.drags = o.drags;
    p.shots = o.shots;
    return p;
}

void configure(const Options& o, engine::Engine& engine) {
    if (!o.language.empty() && !engine::Application::set_system_language(o.language)) {
        engine::Log::warning("--language " + o.language + " names no language; the system's language is used");
    }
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
    if (o.clear_profile) {
        if (engine::Application::is_development_build()) {
            Scenes::SetClearProfile(true);
        } else {
            engine::Log::warning("--clear-profile is a development tool; this build ignores it");
        }
    }
    auto data = engine::Paths::data_dir();
    engine.set_settings(std::make_unique<engine::Settings>(data / "settings.json"));
    engine.set_analytics(std::make_unique<engine::LocalAnalytics>(data / "analytics_events.jsonl", o.analytics_status));
    Scenes::RegisterAll(engine);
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

} // namespace

int run(const Options& o) {
    MenuWatch menu(o);
    auto platform = engine::Platform::start(platform_options(o));
    if (!platform) {
        return 1; // logged: no window or no GL ES
    }
    auto& engine = platform->engine();
    configure(o, engine);
    auto ads = make_ads(o, engine);
    // The vehicle portraits are drawn into their render textures before the cameras' views.
    platform->before_scene([](engine::render::Renderer& renderer) { Game::VehiclePortraits::Shared().Draw(renderer); });
    platform->after_draw([&menu](engine::render::Renderer&) { menu.after_frame(); });
    auto autoplay = make_autoplay(o, engine, ads.get(), platform->backend().window_size());
    if (!engine.scenes().load_first(Scenes::FirstScene())) {
        return 1;
    }
    if (o.ads_panel) {
        Ads::TestAdmobController::BuildPanel();
    }
    platform->run();
    return autoplay_exit_code(o, autoplay.get());
}

} // namespace Common::BaseLogic::App
