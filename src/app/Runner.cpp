#include "app/Runner.h"

#include "ads/TestAdmobController.h"
#include "autoplay/AutoPlay.h"
#include "core/GameManager.h"
#include "core/types/SceneNames.h"
#include "core/utilities/Random.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/Settings.h"
#include "engine/services/SystemLanguage.h"
#include "engine/services/ads/LocalAdsService.h"
#include "game/screens/VehiclePortraits.h"
#include "localization/LocalizationSource.h"
#include "policy/PolicyView.h"
#include "policy/PolicyWindow.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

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
    p.assets_dir = o.assets_dir;
    p.taps = o.taps;
    p.drags = o.drags;
    p.shots = o.shots;
    return p;
}

void configure(const Options& o, engine::Engine& engine) {
    // A code that names no language is refused with its own warning; a language the game has no
    // texts in is told once here (the game speaks English then, as on such a device).
    if (!o.language.empty() && engine::Application::set_system_language(o.language)) {
        const engine::Language language = engine::SystemLanguage::current();
        const ZephTools::LocalizationSource texts(ZephTools::LocalizationSource::FolderReader({}));
        if (texts.CodeOf(language).empty()) {
            engine::Log::warning("--language " + o.language + ": the game has no texts in " +
                                 std::string(engine::SystemLanguage::name(language)) + "; it speaks English");
        }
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
// quits there. Checked after every frame's drawing, so the menu has been on screen. The flag
// makes no taps of its own: when the run waits for one that nothing will make (the privacy
// policy of a first start, a start advertisement) or a new player's first level starts without
// the menu, it says so and the run ends with a failure instead of waiting for ever.
class MenuWatch {
public:
    explicit MenuWatch(const Options& o) : exit_(o.exit_at_menu), start_(std::chrono::steady_clock::now()) {}
    // What the watch needs to know that nothing will end a wait: whether scripted or automatic
    // input is still to come, and the advertisements.
    void watch_waits(std::function<bool()> input_to_come, engine::ads::LocalAdsService* ads) {
        input_to_come_ = std::move(input_to_come);
        ads_ = ads;
    }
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
        if (seen_) return;
        if (!Scenes::MainGame::MenuIsInteractive()) {
            if (exit_) check_waits();
            return;
        }
        seen_ = true;
        tell("Menu ready");
        if (exit_) engine::Application::quit();
    }

private:
    void tell(const char* what) const {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        engine::Log::info(std::string(what) + " " + std::to_string(static_cast<long long>(ms)) + " ms after the start");
    }

    void check_waits() const {
        if (input_to_come_ && input_to_come_()) return;
        auto& engine = engine::Engine::current();
        std::string why;
        if (engine.scenes().active_scene().name == std::string(Scenes::kPolicy)) {
            for (auto* view : engine.world().find_objects_of_type<PolicyPopup::PolicyView>()) {
                if (view->window && view->window->okButton) {
                    why = "this is a first start, and the privacy policy waits for its OK; accept it once without the flag, "
                          "or tap OK with --tap X,Y@FRAME";
                }
            }
        } else if (ads_ && ads_->is_full_screen_open() &&
                   ads_->settings().outcome == engine::ads::ShowOutcome::Player) {
            why = "an advertisement covers the menu and waits for its close button; start with --ads-fill never, "
                  "or close it with --tap X,Y@FRAME";
        } else if (GameManager::IsAwake() && GameManager::Instance().CurrentStateGame() == StateGameEnum::Game) {
            why = "no level is won in this data folder yet, so the first level starts without the menu";
        }
        if (!why.empty()) engine::Application::fail("--exit-at-menu: the menu will not come: " + why);
    }

    bool exit_;
    bool first_frame_ = false;
    bool scene_ready_ = false;
    bool seen_ = false;
    std::chrono::steady_clock::time_point start_;
    std::function<bool()> input_to_come_;
    engine::ads::LocalAdsService* ads_ = nullptr;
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

// The data folder must be the player's own and free before anything is kept in it; the lock
// is held until the run ends. Returns the lock, or nothing after saying why.
std::optional<engine::DataFolderLock> take_data_folder(const Options& o) {
    if (!o.data_dir.empty()) {
        engine::Paths::set_data_dir(o.data_dir);
    }
    const auto folder = engine::Paths::data_dir();
    if (auto prepared = engine::DataFolder::prepare(folder); !prepared.ok) {
        engine::Log::error("Can't start: " + prepared.error);
        return std::nullopt;
    }
    std::string error;
    auto lock = engine::DataFolderLock::acquire(folder, error);
    if (!lock) {
        engine::Log::error("Can't start: " + error);
        return std::nullopt;
    }
    engine::Log::info("Data folder: " + folder.string());
    return lock;
}

// Everything one run of the game holds, from the data folder's lock to the automatic player;
// on the heap, because in a web page the run outlives the call that starts it.
struct GameRun {
    explicit GameRun(const Options& o) : options(o), menu(options) {}
    Options options;
    std::optional<engine::DataFolderLock> lock;
    MenuWatch menu;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::ads::LocalAdsService> ads;
    std::unique_ptr<Tools::AutoPlay> autoplay;
};

// Starts the game on the platform; false when it cannot run (logged).
bool start_game(GameRun& run) {
    const Options& o = run.options;
    run.platform = engine::Platform::start(platform_options(o));
    if (!run.platform) {
        return false; // logged: no window or no GL ES
    }
    auto& engine = run.platform->engine();
    configure(o, engine);
    run.ads = make_ads(o, engine);
    // The vehicle portraits are drawn into their render textures before the cameras' views.
    run.platform->before_scene([](engine::render::Renderer& renderer) { Game::VehiclePortraits::Shared().Draw(renderer); });
    MenuWatch* menu = &run.menu;
    run.platform->after_draw([menu](engine::render::Renderer&) { menu->after_frame(); });
    run.autoplay = make_autoplay(o, engine, run.ads.get(), run.platform->backend().window_size());
    engine::Platform* running = run.platform.get();
    const bool autoplay = o.autoplay;
    run.menu.watch_waits([running, autoplay] { return autoplay || running->script_pending(); }, run.ads.get());
    if (!Scenes::CheckWashContent() || !engine.scenes().load_first(Scenes::FirstScene())) {
        return false;
    }
    if (o.ads_panel) {
        Ads::TestAdmobController::BuildPanel();
    }
    return true;
}

// A run that failed ends with 1, whatever its own code.
int exit_code(int code) {
    if (engine::Application::failed()) {
        // Said in the log already, unless the run switched the log off.
        if (!engine::Log::enabled()) {
            std::fprintf(stderr, "%s\n", engine::Application::failure().c_str());
        }
        return 1;
    }
    return code;
}

} // namespace

int run(const Options& options) {
    engine::Application::reset_quit();
    auto game = std::make_shared<GameRun>(options);
    game->lock = take_data_folder(options);
    if (!game->lock) {
        return 1;
    }
    if (!start_game(*game)) {
        game.reset();
        return exit_code(1);
    }
    // A desktop runs the frames here; a web page runs them from its animation callback after
    // this returns (and is told the code at the end).
    GameRun* running = game.get(); // owned by the finish, which runs after the last frame
    const auto code = engine::FrameLoop::run([running] { return running->platform->step(); },
                                             [game]() mutable {
                                                 game->platform->shutdown();
                                                 const int code = autoplay_exit_code(game->options, game->autoplay.get());
                                                 game.reset(); // the engine, the window and the lock go now
                                                 return exit_code(code);
                                             });
    return code.value_or(0);
}

} // namespace Common::BaseLogic::App
