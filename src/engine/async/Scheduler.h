#pragma once
// Scheduler: runs routines and delayed calls on the frame loop.
//
// The frame loop calls run_routines() after the updates and run_end_of_frame() after drawing.
// A routine is a Task<void> started with start(); it runs at once until its first co_await and
// is resumed later by the waits below. Waits registered during a frame are due from the next
// frame on (a wait of 0 seconds still lasts one frame). A routine or delayed call with an owner
// ends, without running further, when its owner is destroyed.
//
// Waits, to co_await inside a task:
//   next_frame()            the routines phase of the next frame
//   end_of_frame()          the end of this frame, after drawing
//   wait_seconds(s)         s seconds of game time (stands still while the time scale is 0)
//   wait_real_seconds(s)    s seconds of real time
//   wait_until(pred)        the first frame (from the next on) at which pred() is true
//   Completion<T>           a result that some service delivers later (see Completion.h)

#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Time;
class Scheduler;

using RoutineId = std::uint64_t;

struct RoutineContext {
    RoutineId id = 0;
    Scheduler* scheduler = nullptr;
    Ref<Object> owner;
    bool has_owner = false;
    bool cancelled = false; // stopped, owner gone, or finished
    bool running = false;   // inside a resume right now
};

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running engine.
    [[nodiscard]] static Scheduler& current();
    [[nodiscard]] static bool has_current();

    // Starts a routine owned by `owner` (nullptr: no owner, it runs until it ends). Returns its
    // id, valid until it ends. The routine runs at once up to its first suspension.
    RoutineId start(Object* owner, Routine routine);
    // Stops a routine; safe from inside the routine itself (it ends at its next suspension).
    void stop(RoutineId id);
    void stop_all_owned_by(const Object* owner);
    [[nodiscard]] bool is_running(RoutineId id) const;
    [[nodiscard]] std::size_t routine_count() const { return roots_.size(); }

    // Calls `action` after `seconds` of game time (real time when `real_time`). Returns an id
    // for cancel_delayed(). With an owner, the call is dropped when the owner is destroyed.
    std::uint64_t delayed_call(Object* owner, float seconds, std::function<void()> action, bool real_time = false);
    void cancel_delayed(std::uint64_t id);
    void cancel_delayed_owned_by(const Object* owner);

    // Frame phases.
    void run_routines();
    void run_end_of_frame();
    // Ends routines and delayed calls whose owner has been destroyed.
    void sweep();
    // Ends everything (engine shutdown).
    void clear();

    // [SECTION] used by the awaitables
    enum class WaitKind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };
    void add_wait(const std::shared_ptr<RoutineContext>& ctx, std::coroutine_handle<> h, WaitKind kind,
                  double seconds = 0.0, std::function<bool()> pred = {});
    // Queues a coroutine to resume in the routines phase (this one if it is running, else the next).
    void add_ready(const std::shared_ptr<RoutineContext>& ctx, std::coroutine_handle<> h);

private:
    struct Root {
        Routine task;
        std::shared_ptr<RoutineContext> ctx;
    };
    struct Wait {
        std::shared_ptr<RoutineContext> ctx;
        std::coroutine_handle<> handle;
        WaitKind kind;
        std::int64_t frame;
        double until;
        std::function<bool()> pred;
    };
    struct Delayed {
        std::uint64_t id;
        Ref<Object> owner;
        bool has_owner;
        bool real_time;
        double due;
        std::int64_t frame;
        std::function<void()> action;
    };

    void resume(const std::shared_ptr<RoutineContext>& ctx, std::coroutine_handle<> h);
    void finish_if_done(RoutineId id);
    void destroy_root(RoutineId id);
    [[nodiscard]] bool due(const Wait& w) const;

    const Time& time_;
    RoutineId next_id_ = 1;
    std::uint64_t next_delay_id_ = 1;
    std::unordered_map<RoutineId, Root> roots_;
    std::vector<Wait> waits_;
    std::vector<Wait> end_waits_;
    std::vector<std::pair<std::shared_ptr<RoutineContext>, std::coroutine_handle<>>> ready_;
    std::vector<Delayed> delayed_;
    std::vector<RoutineId> deferred_destroy_;
    // Buffers of the frame's walks, kept so a settled frame allocates nothing: the waits and
    // delayed calls being walked, those kept for later, the routines found dead by the sweep.
    std::vector<Wait> walk_waits_;
    std::vector<Wait> kept_waits_;
    std::vector<Delayed> walk_delayed_;
    std::vector<Delayed> kept_delayed_;
    std::vector<RoutineId> dead_;
    Scheduler* previous_ = nullptr;
};

namespace detail {
template <class P>
Scheduler& scheduler_of(std::coroutine_handle<P> h) {
    auto& ctx = h.promise().context;
    if (!ctx || !ctx->scheduler) {
        throw std::logic_error("A wait was awaited outside a routine. Start the task with engine::start_routine().");
    }
    return *ctx->scheduler;
}

struct SchedulerWait {
    Scheduler::WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};
} // namespace detail

// [SECTION] waits
detail::SchedulerWait next_frame();
detail::SchedulerWait end_of_frame();
detail::SchedulerWait wait_seconds(float seconds);
detail::SchedulerWait wait_real_seconds(float seconds);
detail::SchedulerWait wait_until(std::function<bool()> pred);

// Shortcuts on the running engine's scheduler.
RoutineId start_routine(Object* owner, Routine routine);
void stop_routine(RoutineId id);
std::uint64_t delayed_call(Object* owner, float seconds, std::function<void()> action, bool real_time = false);

} // namespace engine

#include "engine/async/Scheduler.inl"
