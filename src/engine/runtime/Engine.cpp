/*
 * Owns the world, scheduler, scenes and services of a running game and advances them one frame per
 * tick(). The order of calls in tick() is the contract the rest relies on: input settles before
 * fixed steps, updates come before rendering, and destruction and scene switches wait until the
 * frame is drawn. Hooks let outside code run at set points between those steps. A file-level
 * pointer tracks the current engine.
 */
#include "engine/runtime/Engine.h"

#include "engine/services/Log.h"

#include <stdexcept>

namespace engine {

namespace {
Engine* current_engine = nullptr;
}

Engine::Engine(std::unique_ptr<SoundService> sound)
    : world_(std::make_unique<World>()),
      scheduler_(std::make_unique<Scheduler>(time_)),
      scenes_(std::make_unique<SceneManager>(*world_)),
      settings_(std::make_unique<Settings>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      analytics_(std::make_unique<LocalAnalytics>()),
      sound_(std::move(sound)),
      physics_(std::make_unique<PhysicsWorld>()),
      assets_(std::make_unique<Addressables>(*scheduler_)),
      browser_(std::make_unique<RecordingBrowser>()),
      previous_(current_engine) {
    // Thrown before current_engine is set, so a failed construction leaves the previous engine
    // current.
    if (!sound_) {
        throw std::invalid_argument("An engine needs a sound service: pass the backend's (HeadlessSoundService in tests)");
    }
    current_engine = this;
    // Whatever looped a sound or started a scene's music goes with its scene.
    scenes_->scene_unloading.subscribe([this](const Scene&) { sound_->on_scene_change(); });
}

Engine::~Engine() {
    // Routines first (their frames may hold references into objects), then the objects.
    scheduler_->clear();
    world_->clear();
    // Cleared again for whatever was scheduled while the objects were being destroyed.
    scheduler_->clear();
    for (auto& list : hooks_) {
        list.clear();
    }
    if (current_engine == this) {
        current_engine = previous_;
    }
}

Engine& Engine::current() {
    if (!current_engine) {
        throw std::logic_error("No engine is running. Create an engine::Engine first.");
    }
    return *current_engine;
}

bool Engine::has_current() { return current_engine != nullptr; }

int Engine::add_hook(FramePhase phase, std::function<void()> hook) {
    // Ids are unique across phases, so remove_hook() needs no phase.
    int id = next_hook_++;
    hooks_[static_cast<int>(phase)].push_back(Hook{id, std::move(hook)});
    return id;
}

void Engine::remove_hook(int id) {
    for (auto& list : hooks_) {
        for (auto& h : list) {
            if (h.id == id) {
                h.fn = nullptr; // removed lazily: the list may be walked right now
            }
        }
    }
}

void Engine::run_hooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    // Walks by index against the live size: a hook added to this phase during the walk still runs
    // in the same pass.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].fn) {
            auto fn = list[i].fn; // a hook may add hooks, which may move the list
            try {
                fn();
            } catch (const std::exception& e) {
                Log::error(std::string("A frame hook failed: ") + e.what());
            }
        }
    }
    // Entries emptied by remove_hook() are erased only here, once the walk is over.
    std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void Engine::tick(float unscaled_dt) {
    time_.begin_frame(unscaled_dt);
    // Real time, so sound keeps advancing while the time scale is 0.
    sound_->update(time_.unscaled_delta_time());

    input_.begin_frame();
    run_hooks(FramePhase::Input);
    input_.end_events();
    run_hooks(FramePhase::AfterInput);
    browser_->deliver_results();

    // Leftover time carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // about 0.01 for the next frame.
    fixed_accumulator_ += time_.delta_time();
    int steps = 0;
    float fixed = time_.fixed_delta_time();
    while (fixed_accumulator_ >= fixed && steps < max_fixed_steps) {
        world_->run_fixed_update();
        physics_->step();
        run_hooks(FramePhase::FixedStep);
        fixed_accumulator_ -= fixed;
        ++steps;
    }
    // Drops the backlog only if a whole step is still owed at the cap; a smaller remainder is
    // kept. A 0.5 second frame at 0.02 runs 8 steps and discards the other 0.34.
    if (steps == max_fixed_steps && fixed_accumulator_ >= fixed) {
        fixed_accumulator_ = 0.0;
    }

    world_->run_start();
    world_->run_update();
    run_hooks(FramePhase::AfterUpdate);
    scenes_->advance_async_loads();
    scheduler_->run_routines();
    world_->run_late_update();
    run_hooks(FramePhase::AfterLateUpdate);
    run_hooks(FramePhase::Render);
    scheduler_->run_end_of_frame();
    world_->flush_destroyed();
    // Comes after rendering, so a scene requested during update replaces the old one only once
    // this frame is drawn.
    scenes_->process_switch();
    scheduler_->sweep();
    run_hooks(FramePhase::EndOfFrame);
}

float Engine::fixed_step_fraction() const {
    const double fixed = time_.fixed_delta_time();
    if (!(fixed > 0.0)) return 0.0f;
    // Can pass 1 when asked from a FixedStep hook, as the step's time is subtracted after the
    // hooks; hence the clamp.
    const double share = fixed_accumulator_ / fixed;
    return static_cast<float>(share < 0.0 ? 0.0 : share > 1.0 ? 1.0 : share);
}

void Engine::shutdown() {
    if (shut_down_) {
        return;
    }
    // Set first, so a quit handler that calls shutdown() again returns at once.
    shut_down_ = true;
    world_->application_quit();
    run_hooks(FramePhase::Quit);
}

} // namespace engine
