/*
 * Holds suspended coroutines in lists and resumes them in two frame phases. start() stores the
 * root task in roots_ and runs it; its awaits come back through add_wait() or add_ready(), and
 * resume() removes the root once it has finished or been stopped. The lists hold plain handles
 * that own nothing, so the cancelled flag in the shared context tells whether a handle may still
 * be used. Any code that destroys a root must set that flag first.
 */
#include "engine/async/Scheduler.h"

#include "engine/services/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
Scheduler* current_scheduler = nullptr;

// An exception_ptr can't be inspected directly, so the failure is rethrown here to be caught by
// type.
void log_failure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::error(std::string("Unhandled failure in a routine: ") + e.what());
    } catch (...) {
        Log::error("Unhandled failure of an unknown kind in a routine");
    }
}
} // namespace

// Schedulers nest: the newest becomes current and remembers the one before it, which the
// destructor puts back if this one is still current.
Scheduler::Scheduler(const Time& time) : time_(time), previous_(current_scheduler) { current_scheduler = this; }

Scheduler::~Scheduler() {
    clear();
    if (current_scheduler == this) {
        current_scheduler = previous_;
    }
}

Scheduler& Scheduler::current() {
    if (!current_scheduler) {
        throw std::logic_error("No scheduler exists. Create an engine::Engine before starting routines.");
    }
    return *current_scheduler;
}

bool Scheduler::has_current() { return current_scheduler != nullptr; }

RoutineId Scheduler::start(Object* owner, Routine routine) {
    // Ids begin at 1, so 0 means the routine was refused. Its body never ran, and stop(0) and
    // is_running(0) find nothing.
    if (!routine.valid()) {
        return 0;
    }
    if (owner && (!owner->alive() || owner->destroy_requested())) {
        return 0; // nothing runs for an object on its way out
    }
    auto ctx = std::make_shared<RoutineContext>();
    ctx->id = next_id_++;
    ctx->scheduler = this;
    ctx->has_owner = owner != nullptr;
    ctx->owner = Ref<Object>(owner);
    auto handle = routine.handle();
    // Must be set before the first resume: scheduler_of() throws when an await finds no context in
    // the promise.
    handle.promise().context = ctx;
    RoutineId id = ctx->id;
    // Stored before it runs, so that resume() can find the root by id even if the routine ends
    // without suspending. Moving the task keeps the same coroutine frame, so the handle taken
    // above stays valid.
    roots_.emplace(id, Root{std::move(routine), ctx});
    resume(ctx, handle);
    return roots_.count(id) ? id : id; // the id stays meaningful for is_running() either way
}

void Scheduler::resume(const std::shared_ptr<RoutineContext>& ctx, std::coroutine_handle<> h) {
    if (ctx->cancelled) {
        return;
    }
    // While this is set, stop() only marks the routine, since destroying a coroutine that is
    // executing is undefined behaviour; the root is then destroyed below, after control has
    // returned.
    ctx->running = true;
    h.resume();
    ctx->running = false;
    if (ctx->cancelled) {
        destroy_root(ctx->id);
    } else {
        // The handle may belong to an inner task that the routine awaits, so completion is judged
        // by the root task and not by the handle just resumed.
        finish_if_done(ctx->id);
    }
}

void Scheduler::finish_if_done(RoutineId id) {
    auto it = roots_.find(id);
    if (it == roots_.end() || !it->second.task.done()) {
        return;
    }
    if (auto error = it->second.task.error()) {
        log_failure(error);
    }
    // Entries still queued with this context are skipped from now on; their handles would point
    // into the frame destroyed by the erase.
    it->second.ctx->cancelled = true;
    roots_.erase(it);
}

void Scheduler::destroy_root(RoutineId id) {
    auto it = roots_.find(id);
    if (it == roots_.end()) {
        return;
    }
    it->second.ctx->cancelled = true;
    // Move the root out first: destroying its frames may run destructors that touch the scheduler.
    Root root = std::move(it->second);
    roots_.erase(it);
}

void Scheduler::stop(RoutineId id) {
    auto it = roots_.find(id);
    if (it == roots_.end()) {
        return;
    }
    auto ctx = it->second.ctx;
    ctx->cancelled = true;
    if (!ctx->running) {
        destroy_root(id);
    }
    // A running routine is destroyed by resume() when it next suspends.
}

void Scheduler::stop_all_owned_by(const Object* owner) {
    // Ids are collected first because stop() can erase from roots_, which would invalidate the
    // iterator of the loop.
    std::vector<RoutineId> ids;
    for (auto& [id, root] : roots_) {
        if (root.ctx->has_owner && root.ctx->owner.get() == owner) {
            ids.push_back(id);
        }
    }
    for (RoutineId id : ids) {
        stop(id);
    }
}

bool Scheduler::is_running(RoutineId id) const {
    auto it = roots_.find(id);
    // A routine that was stopped while executing counts as ended at once, although its root
    // remains until it suspends.
    return it != roots_.end() && !it->second.ctx->cancelled;
}

std::uint64_t Scheduler::delayed_call(Object* owner, float seconds, std::function<void()> action, bool real_time) {
    std::uint64_t id = next_delay_id_++;
    double now = real_time ? time_.unscaled_time() : time_.time();
    // The deadline uses the clock chosen by real_time: 0.5 seconds asked for at time 10 is due at
    // 10.5. The frame number is kept too, so that a delay of 0 still waits for a later frame.
    delayed_.push_back(Delayed{id, Ref<Object>(owner), owner != nullptr, real_time, now + seconds, time_.frame_count(),
                               std::move(action)});
    return id;
}

void Scheduler::cancel_delayed(std::uint64_t id) {
    for (auto& d : delayed_) {
        if (d.id == id) {
            // An empty action marks the entry as cancelled; sweep() erases it later, so the list
            // isn't reshaped here.
            d.action = nullptr;
        }
    }
}

void Scheduler::cancel_delayed_owned_by(const Object* owner) {
    for (auto& d : delayed_) {
        if (d.has_owner && d.owner.get() == owner) {
            d.action = nullptr;
        }
    }
}

void Scheduler::add_wait(const std::shared_ptr<RoutineContext>& ctx, std::coroutine_handle<> h, WaitKind kind,
                         double seconds, std::function<bool()> pred) {
    Wait w{ctx, h, kind, time_.frame_count(), 0.0, std::move(pred)};
    if (kind == WaitKind::GameSeconds) {
        w.until = time_.time() + seconds;
    } else if (kind == WaitKind::RealSeconds) {
        w.until = time_.unscaled_time() + seconds;
    }
    // End-of-frame waits have their own list because they are resumed by run_end_of_frame()
    // without the frame test in due().
    if (kind == WaitKind::EndOfFrame) {
        end_waits_.push_back(std::move(w));
    } else {
        waits_.push_back(std::move(w));
    }
}

void Scheduler::add_ready(const std::shared_ptr<RoutineContext>& ctx, std::coroutine_handle<> h) {
    ready_.emplace_back(ctx, h);
}

bool Scheduler::due(const Wait& w) const {
    // A wait registered in frame 7 is first considered in frame 8, whatever its kind. This also
    // stops a routine that loops on next_frame() from being resumed twice in one frame.
    if (w.frame >= time_.frame_count()) {
        return false; // registered this frame: due from the next one
    }
    switch (w.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return time_.time() >= w.until;
    case WaitKind::RealSeconds: return time_.unscaled_time() >= w.until;
    case WaitKind::Until: return !w.pred || w.pred();
    case WaitKind::EndOfFrame: return true;
    }
    return true;
}

void Scheduler::sweep() {
    dead_.clear();
    for (auto& [id, root] : roots_) {
        if (root.ctx->has_owner && !root.ctx->owner.valid()) {
            dead_.push_back(id);
        }
    }
    for (RoutineId id : dead_) {
        stop(id);
    }
    dead_.clear();
    // Comes after the stops above, which set the flag tested here, so the waits of routines just
    // found ownerless go in the same sweep.
    std::erase_if(waits_, [](const Wait& w) { return w.ctx->cancelled; });
    std::erase_if(end_waits_, [](const Wait& w) { return w.ctx->cancelled; });
    std::erase_if(delayed_, [](const Delayed& d) { return !d.action || (d.has_owner && !d.owner.valid()); });
}

void Scheduler::run_routines() {
    sweep();
    // The waits due this frame are walked from a buffer of their own; waits registered while
    // resuming land in waits_ and go after the ones kept, in registration order.
    std::vector<Wait>& waits = walk_waits_;
    std::vector<Wait>& keep = kept_waits_;
    waits.clear();
    keep.clear();
    waits.swap(waits_);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        Wait& w = waits[i];
        // Checked again although sweep() has run, because a routine resumed earlier in this walk
        // may have stopped this one or destroyed its owner.
        if (w.ctx->cancelled) {
            continue;
        }
        if (w.ctx->has_owner && !w.ctx->owner.valid()) {
            stop(w.ctx->id);
            continue;
        }
        bool is_due = false;
        try {
            is_due = due(w);
        } catch (const std::exception& e) {
            Log::error(std::string("A wait_until condition failed: ") + e.what() + "; the routine is stopped");
            stop(w.ctx->id);
            continue;
        }
        if (is_due) {
            resume(w.ctx, w.handle);
        } else {
            keep.push_back(std::move(w));
        }
    }
    // With waits A, B and C where only B is due and waits again, the new order is A, C, B.
    for (auto& w : waits_) {
        keep.push_back(std::move(w));
    }
    waits_.clear();
    waits_.swap(keep);
    waits.clear();

    // Results delivered by services; resuming may deliver more (bounded by the list's growth).
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        // Copied out, and the loop uses an index, because the resumed routine may deliver another
        // result and make ready_ reallocate.
        auto [ctx, h] = ready_[i];
        if (!ctx->cancelled && (!ctx->has_owner || ctx->owner.valid())) {
            resume(ctx, h);
        }
    }
    ready_.clear();

    std::vector<Delayed>& delayed = walk_delayed_;
    std::vector<Delayed>& pending = kept_delayed_;
    delayed.clear();
    pending.clear();
    delayed.swap(delayed_);
    for (auto& d : delayed) {
        if (!d.action || (d.has_owner && !d.owner.valid())) {
            continue;
        }
        double now = d.real_time ? time_.unscaled_time() : time_.time();
        // Both tests must hold. Calls added by routines or actions during this phase carry the
        // current frame number, so they stay pending even with a delay of 0.
        if (d.frame < time_.frame_count() && now >= d.due) {
            auto action = std::move(d.action);
            try {
                action();
            } catch (const std::exception& e) {
                Log::error(std::string("A delayed call failed: ") + e.what());
            }
        } else {
            pending.push_back(std::move(d));
        }
    }
    for (auto& d : delayed_) {
        pending.push_back(std::move(d));
    }
    delayed_.clear();
    delayed_.swap(pending);
    delayed.clear();
}

void Scheduler::run_end_of_frame() {
    // Taken out of the member first: a routine that awaits end_of_frame() again lands in the
    // emptied list and resumes next frame, not in this loop.
    auto waits = std::move(end_waits_);
    end_waits_.clear();
    for (auto& w : waits) {
        if (!w.ctx->cancelled && (!w.ctx->has_owner || w.ctx->owner.valid())) {
            resume(w.ctx, w.handle);
        }
    }
}

void Scheduler::clear() {
    // The order matters: contexts are flagged and the lists of handles emptied before the frames
    // they refer to are destroyed. The roots move to a local so that destructors in those frames
    // that call stop() find an empty map.
    for (auto& [id, root] : roots_) {
        root.ctx->cancelled = true;
    }
    waits_.clear();
    end_waits_.clear();
    ready_.clear();
    delayed_.clear();
    auto roots = std::move(roots_);
    roots_.clear();
    roots.clear();
}

// [SECTION] waits and shortcuts

detail::SchedulerWait next_frame() { return {Scheduler::WaitKind::NextFrame, 0.0, {}}; }
detail::SchedulerWait end_of_frame() { return {Scheduler::WaitKind::EndOfFrame, 0.0, {}}; }
// The returned value carries the duration alone; add_wait() reads the clock and computes the
// deadline.
detail::SchedulerWait wait_seconds(float seconds) { return {Scheduler::WaitKind::GameSeconds, seconds, {}}; }
detail::SchedulerWait wait_real_seconds(float seconds) { return {Scheduler::WaitKind::RealSeconds, seconds, {}}; }
detail::SchedulerWait wait_until(std::function<bool()> pred) { return {Scheduler::WaitKind::Until, 0.0, std::move(pred)}; }

RoutineId start_routine(Object* owner, Routine routine) { return Scheduler::current().start(owner, std::move(routine)); }

void stop_routine(RoutineId id) {
    // Stopping without a scheduler does nothing, so it can be called after the engine has gone,
    // whereas start_routine() and delayed_call() throw through current().
    if (Scheduler::has_current()) {
        Scheduler::current().stop(id);
    }
}

std::uint64_t delayed_call(Object* owner, float seconds, std::function<void()> action, bool real_time) {
    return Scheduler::current().delayed_call(owner, seconds, std::move(action), real_time);
}

} // namespace engine
