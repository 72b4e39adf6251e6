#pragma once
// Completion<T>: a result that a service delivers later, to be awaited by a task.
//
// The service keeps the Completion and calls set_value() or set_error() once, on the main
// thread; awaiting tasks resume in the routines phase of the frame (never inside the service's
// call). Awaiting a completion that is already done continues at once.
//
//     engine::Completion<Texture*> done;  ...  done.set_value(tex);
//     Texture* t = co_await done;

#include "engine/async/Scheduler.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {

template <class T>
class Completion {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        std::vector<std::pair<std::shared_ptr<RoutineContext>, std::coroutine_handle<>>> waiters;
    };

public:
    Completion() : state_(std::make_shared<State>()) {}

    [[nodiscard]] bool is_done() const { return state_->done; }
    [[nodiscard]] bool failed() const { return state_->done && state_->error != nullptr; }
    // The value; valid once is_done() and not failed().
    [[nodiscard]] const T& value() const { return *state_->value; }

    void set_value(T v) {
        if (state_->done) {
            return;
        }
        state_->value.emplace(std::move(v));
        finish();
    }
    void set_error(std::exception_ptr e) {
        if (state_->done) {
            return;
        }
        state_->error = e;
        finish();
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            detail::scheduler_of(h);
            state->waiters.emplace_back(h.promise().context, h);
        }
        T await_resume() {
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    void finish() {
        state_->done = true;
        auto waiters = std::move(state_->waiters);
        state_->waiters.clear();
        for (auto& [ctx, h] : waiters) {
            if (ctx && ctx->scheduler && !ctx->cancelled) {
                ctx->scheduler->add_ready(ctx, h);
            }
        }
    }
    std::shared_ptr<State> state_;
};

} // namespace engine
