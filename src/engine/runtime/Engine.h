#pragma once
// Engine: one running game: the clock, the world of objects, the scenes, the routines, input and
// the services, and the frame loop that drives them.
//
// One frame, on the main thread (tick()):
//   input -> [AfterInput hooks: what covers the game takes its input] -> fixed steps (from
//   scaled time; none while the time scale is 0; capped per frame; each: fixed_update, then the
//   trigger pass, then [FixedStep hooks])
//   -> start of new components -> update -> [AfterUpdate hooks: tweens] -> async scene loads
//   -> routines, results and delayed calls due -> late update -> [AfterLateUpdate hooks: UI]
//   -> [Render hooks] -> end-of-frame routines -> deferred destruction and scene switch
//   -> [EndOfFrame hooks]
// Only one engine lives at a time; Engine::current() reaches it.

#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Settings.h"
#include "engine/services/sound/SoundService.h"
#include "engine/services/Browser.h"
#include "engine/services/assets/Addressables.h"
#include "engine/time/Time.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Input: backends and scripts feed the frame's events. AfterInput: the events are settled; a
// layer in front of the game (a full-screen advertisement) may take its share before any
// component reads them.
enum class FramePhase { Input, AfterInput, FixedStep, AfterUpdate, AfterLateUpdate, Render, EndOfFrame, Quit, Count };

class Engine {
public:
    // The sound service comes from the backend that runs the engine (silent headless, the mixer
    // on the desktop); the engine itself holds no backend.
    explicit Engine(std::unique_ptr<SoundService> sound);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& current();
    [[nodiscard]] static bool has_current();

    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] World& world() { return *world_; }
    [[nodiscard]] Scheduler& scheduler() { return *scheduler_; }
    [[nodiscard]] SceneManager& scenes() { return *scenes_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] Settings& settings() { return *settings_; }
    [[nodiscard]] Haptics& haptics() { return *haptics_; }
    [[nodiscard]] Analytics& analytics() { return *analytics_; }
    // The backend's sound service, given to the constructor or set_sound().
    [[nodiscard]] SoundService& sound() { return *sound_; }
    [[nodiscard]] PhysicsWorld& physics() { return *physics_; }
    [[nodiscard]] Addressables& assets() { return *assets_; }
    [[nodiscard]] Browser& browser() { return *browser_; }

    // Replaces a service (backends in main; test doubles in tests).
    void set_settings(std::unique_ptr<Settings> settings) { settings_ = std::move(settings); }
    void set_haptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }
    void set_analytics(std::unique_ptr<Analytics> analytics) { analytics_ = std::move(analytics); }
    void set_sound(std::unique_ptr<SoundService> sound) { sound_ = std::move(sound); }
    // Headless runs and tests keep the default recording browser; the desktop runner sets a
    // DesktopBrowser.
    void set_browser(std::unique_ptr<Browser> browser) { browser_ = std::move(browser); }

    // Adds a call to a phase of every frame; returns an id for remove_hook(). Hooks of a phase
    // run in the order they were added.
    int add_hook(FramePhase phase, std::function<void()> hook);
    void remove_hook(int id);

    // Runs one frame that lasted `unscaled_dt` seconds of real time.
    void tick(float unscaled_dt);
    // Tells every component that the application quits and runs the Quit hooks; once.
    void shutdown();

    // Fixed steps at most per frame; the rest of a long frame's fixed time is dropped.
    int max_fixed_steps = 8;

    // Where this frame stands between the last fixed step and the next one, 0 to 1 (the game
    // time not yet stepped over the step's length): what the drawing of something that moves
    // in fixed steps interpolates with, so it glides at any frame rate.
    [[nodiscard]] float fixed_step_fraction() const;

private:
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    void run_hooks(FramePhase phase);

    Time time_;
    Input input_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<SoundService> sound_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Addressables> assets_;
    std::unique_ptr<Browser> browser_;
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    int next_hook_ = 1;
    double fixed_accumulator_ = 0.0;
    bool shut_down_ = false;
    Engine* previous_ = nullptr;
};

} // namespace engine
