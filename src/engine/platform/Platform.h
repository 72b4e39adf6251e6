#pragma once
// Platform: the one runner of the game, the preview tools and the benchmarks. It starts a
// backend (SDL with a window, or headless), points the asset and data folders, makes the engine
// with the backend's services and the UI system, and runs the frame:
//
//   clock -> backend events, then the script's taps and drags -> engine tick, whose Render
//   phase draws: clear to the sky's horizon, before_scene callbacks (render textures), every
//   camera's view, the UI, then the frame's screenshots, after_draw callbacks -> present
//   -> clock (holds the frame rate in a window)
//
// Drive it with run(), or call step() once a frame from an outside loop: a browser build hands
// step() to emscripten_set_main_loop and stops the loop once it returns false, which is why no
// frame loop lives anywhere else.
//
// One platform at a time (it makes the running Engine). Destroy it to end the run: the engine
// goes first, then the window, then SDL.

#include "engine/backend/headless/ScriptedInput.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A screenshot the run takes by itself after drawing `frame`.
struct ScriptedShot {
    std::string path;
    long long frame = 0;
};

struct PlatformOptions {
    // No window, no sound, a fixed clock: the headless backend.
    bool headless = false;
    std::string title = "Car Wash";
    // The window (headless: the screen) in pixels.
    int width = 540;
    int height = 960;
    bool vsync = true;
    int msaa = 0;
    // Frames last this long in headless runs, and in window runs with fixed_step.
    float frame_time = 1.0f / 60.0f;
    // A window run that steps at frame_time, as fast as it can draw, so it plays the same every
    // time (scripted and automatic runs).
    bool fixed_step = false;
    // Frames to run; 0 runs until quit (or the window closes).
    long long frames = 0;
    // Empty: the defaults (assets beside the executable, the user's data folder).
    std::filesystem::path assets_dir;
    std::filesystem::path data_dir;
    // The sound clips are made from assets/sounds/recipes.json.
    bool load_sounds = true;
    // Where the sound clips and the sprites painted from code are kept between runs; empty: the
    // data folder's cache/ (a benchmark keeps its own, so that it outlives its data folders).
    std::filesystem::path cache_dir;
    // A UI system for the canvases (fonts and sprites from the assets).
    bool ui = true;
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedDrag> drags;
    std::vector<ScriptedShot> shots;
};

class Platform {
public:
    using DrawCall = std::function<void(render::Renderer&)>;

    // Starts the backend the options ask for; null, having logged why, when it cannot start.
    [[nodiscard]] static std::unique_ptr<Platform> start(const PlatformOptions& options);
    // Runs on a backend made by the caller (tests: a double of the headless backend).
    [[nodiscard]] static std::unique_ptr<Platform> start(const PlatformOptions& options, std::unique_ptr<Backend> backend);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] Backend& backend() { return *backend_; }
    [[nodiscard]] render::Renderer& renderer() { return backend_->renderer(); }
    // Valid when the options asked for a UI.
    [[nodiscard]] ui::UiSystem& ui() { return *ui_; }
    [[nodiscard]] bool has_ui() const { return ui_ != nullptr; }
    // Frames run so far; during a frame, the number of the frame running (from 0).
    [[nodiscard]] long long frame() const { return frame_; }
    [[nodiscard]] const PlatformOptions& options() const { return options_; }

    // Drawn into every frame before the cameras' views (pictures drawn into render textures).
    void before_scene(DrawCall call) { before_scene_.push_back(std::move(call)); }
    // Called after each frame's picture is finished, before it is shown (reading it back).
    void after_draw(DrawCall call) { after_draw_.push_back(std::move(call)); }
    // Replaces the drawing of the scene and the UI (a tool that draws on its own).
    void draw_with(std::function<void(render::Renderer&, glm::ivec2 drawable)> draw) { draw_ = std::move(draw); }

    // Runs one frame; false, running none, once the run is over (quit asked, the window closed,
    // the frames run out).
    bool step();
    // Steps until the run is over, calling `after_frame` after each frame; then shuts the
    // engine down. Returns the frames run.
    long long run(const std::function<void()>& after_frame = {});
    // Tells every component that the application quits (once); the destructor does it too.
    void shutdown();
    // The last frame a scripted run needs (its last shot, tap or drag), 0 without a script.
    [[nodiscard]] long long script_end() const;
    // Whether the script's taps and drags go on after the frame running (or the last one run).
    [[nodiscard]] bool script_pending() const { return script_.acts_from(frame_ + 1); }

private:
    Platform(const PlatformOptions& options, std::unique_ptr<Backend> backend);
    void draw();

    PlatformOptions options_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<FrameClock> fixed_clock_; // window runs with fixed_step
    ScriptedInput script_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::vector<DrawCall> before_scene_;
    std::vector<DrawCall> after_draw_;
    std::function<void(render::Renderer&, glm::ivec2)> draw_;
    long long frame_ = 0;
    bool open_ = true;
};

} // namespace engine
