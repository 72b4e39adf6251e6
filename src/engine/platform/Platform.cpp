/*
 * Sets up a run from its options and carries it frame by frame. Construction makes the engine from
 * the backend's services and hangs two hooks on it: one gathers input, the other draws. step()
 * decides whether the run goes on, then ticks the engine between the two halves of a clock, and
 * that tick is what fires the hooks. The hooks and step() share the frame number, which picks the
 * scripted input and the screenshots, and the flag that the window is still open.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/FrameLoop.h"

#include "engine/backend/headless/FixedClock.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/sound/SoundLibrary.h"

#include <algorithm>

namespace engine {

std::unique_ptr<Platform> Platform::start(const PlatformOptions& options) {
    std::unique_ptr<Backend> backend;
    if (options.headless) {
        backend = std::make_unique<HeadlessBackend>(
            HeadlessBackend::Options{.width = options.width, .height = options.height, .frame_time = options.frame_time});
    } else {
        SdlWindow::Options window;
        window.title = options.title;
        window.width = options.width;
        window.height = options.height;
        window.vsync = options.vsync;
        window.msaa = options.msaa;
        backend = SdlBackend::create(window);
        if (!backend) return nullptr; // logged
    }
    return start(options, std::move(backend));
}

std::unique_ptr<Platform> Platform::start(const PlatformOptions& options, std::unique_ptr<Backend> backend) {
    if (!backend) {
        Log::error("The platform was given no backend to run on");
        return nullptr;
    }
    // Plain new, because make_unique cannot reach the private constructor.
    return std::unique_ptr<Platform>(new Platform(options, std::move(backend)));
}

Platform::Platform(const PlatformOptions& options, std::unique_ptr<Backend> backend)
    : options_(options), backend_(std::move(backend)), script_(options.taps, options.drags) {
    // The folders are set first: the cache path, the sound recipes and the UI below all ask Paths
    // for them.
    if (!options_.data_dir.empty()) Paths::set_data_dir(options_.data_dir);
    if (!options_.assets_dir.empty()) Paths::set_assets_dir(options_.assets_dir);
    if (options_.fixed_step && !options_.headless) {
        fixed_clock_ = std::make_unique<FixedClock>(options_.frame_time);
    }
    if (options_.frames == 0 && !options_.shots.empty()) {
        // Set only when the caller gave no count. With a last shot on frame 10 and no later input
        // this is 11, so frames 0 to 10 run.
        options_.frames = script_end(); // a scripted run ends after its last shot
    }
    // The quit request is static state, so one left by an earlier run in this process would end
    // this run at its first step.
    Application::reset_quit();
    FrameLoop::keep_files();

    engine_ = std::make_unique<Engine>(backend_->make_sound());
    engine_->set_haptics(backend_->make_haptics());
    engine_->set_browser(backend_->make_browser());
    const std::filesystem::path cache = options_.cache_dir.empty() ? Paths::data_dir() / "cache" : options_.cache_dir;
    if (options_.load_sounds) {
        const auto recipes = Paths::assets_dir() / "sounds" / "recipes.json";
        const int loaded = SoundLibrary::load_file(recipes, engine_->sound(), cache);
        Log::info("Sound: " + std::to_string(loaded) + " clips ready");
    }
    if (options_.ui) {
        ui_ = std::make_unique<ui::UiSystem>(*engine_,
                                             ui::UiSystem::Options{.assets_dir = Paths::assets_dir(), .sprite_cache_dir = cache});
        ui_->set_screen_size(glm::vec2(backend_->window_size()));
    }

    engine_->add_hook(FramePhase::Input, [this] {
        // poll() stands before the && so that events are still taken in after the window has
        // closed, and open_ never turns true again once false.
        open_ = backend_->poll(engine_->input()) && open_;
        script_.feed(engine_->input(), frame_, backend_->window_size().y);
        if (ui_) {
            const glm::ivec2 window = backend_->window_size();
            ui_->set_screen_size(glm::vec2(window));
            // Drawable pixels per window unit: 1080 over 540 gives 2. The max keeps a window of
            // width 0 from dividing by zero.
            ui_->set_pixel_ratio(static_cast<float>(backend_->drawable_size().x) / static_cast<float>(std::max(1, window.x)));
        }
    });
    engine_->add_hook(FramePhase::Render, [this] { draw(); });
}

// Components hear of the quit while the UI and the backend still exist. Then each part goes before
// the one it was made from: UI, engine, backend.
Platform::~Platform() {
    shutdown();
    ui_.reset();
    engine_.reset();
    backend_.reset();
}

// A function given to draw_with() takes over everything from the clear to end_frame(), including
// the before_scene callbacks. Screenshots, the after_draw callbacks and present() happen either
// way.
void Platform::draw() {
    auto& renderer = backend_->renderer();
    const glm::ivec2 drawable = backend_->drawable_size();
    if (draw_) {
        draw_(renderer, drawable);
    } else {
        renderer.set_clear_color(glm::vec4(render::SceneDrawing::environment().sky.horizon, 1.0f));
        renderer.begin_frame(drawable.x, drawable.y);
        for (auto& call : before_scene_) call(renderer);
        render::SceneDrawing::draw(renderer, drawable.x, drawable.y);
        if (ui_) ui_->render(renderer);
        renderer.end_frame();
    }
    // Shots are only queued here. serve() runs after the after_draw callbacks, so a capture one of
    // them requests is taken from this same frame, and before present(), while the picture can
    // still be read back.
    for (const auto& shot : options_.shots) {
        if (shot.frame != frame_) continue;
        render::FrameCapture::request(shot.path, [](bool ok, const std::string& path) {
            if (ok) {
                Log::info("Took screenshot to: " + path);
            } else {
                Log::error("Screenshot failed: couldn't write " + path);
            }
        });
    }
    for (auto& call : after_draw_) call(renderer);
    render::FrameCapture::serve(renderer);
    backend_->present();
}

bool Platform::step() {
    // A page cannot close itself: the game's quit (the menu's back key) leaves a played run
    // going there, as a phone puts the game in the background. Scripted, automatic and counted
    // runs end as anywhere, and so does a failed one.
    if (FrameLoop::in_page() && Application::quit_requested() && !Application::failed() && options_.frames == 0 &&
        !options_.fixed_step) {
        Application::reset_quit();
        Log::info("The page keeps the game running (a page cannot close itself)");
    }
    // Tested before the frame runs, so a quit or a closed window lets the current frame finish and
    // stops the next one. A count of 3 runs frames 0, 1 and 2.
    if (!open_ || Application::quit_requested() || (options_.frames > 0 && frame_ >= options_.frames)) {
        return false;
    }
    FrameClock& clock = fixed_clock_ ? *fixed_clock_ : backend_->clock();
    engine_->tick(clock.begin_frame());
    // The clock holds the frame rate: vertical sync may not (software drawing under a virtual
    // display has none), and a scene that set no target (the privacy policy's, before the game
    // manager sets one) gets the platform's.
    clock.end_frame(fixed_clock_ ? 0 : engine_->time().paced_frame_rate());
    // Raised only after the tick, so hooks and components see the first frame as 0, while
    // after_frame in run() already sees 1.
    ++frame_;
    return true;
}

long long Platform::run(const std::function<void()>& after_frame) {
    while (step()) {
        if (after_frame) after_frame();
    }
    shutdown();
    return frame_;
}

void Platform::shutdown() {
    if (engine_) engine_->shutdown();
}

long long Platform::script_end() const {
    long long last = script_.end_frame();
    // A shot's frame is an index and the result a count, hence the + 1.
    for (const auto& s : options_.shots) last = std::max(last, s.frame + 1);
    return last;
}

} // namespace engine
