#pragma once
// Task<T>: the game's coroutine type, for routines (Task<void>) and asynchronous results.
//
// A task is lazy: it runs when it is awaited by another task, or when it is handed to the
// Scheduler as a routine (Scheduler::start / start_routine), which runs it at once until its first
// suspension. Everything resumes on the main thread, inside the frame loop. A failure (an
// exception) thrown in a task is carried to whoever awaits it; a routine's unhandled failure is
// logged. A routine owned by an object is cancelled when the object is destroyed: its coroutine
// frames are destroyed and never resume, so nothing runs into a destroyed scene.
//
//     engine::Task<int> count_down() { co_await engine::wait_seconds(1.0f); co_return 3; }
//     engine::Task<> intro() { int n = co_await count_down(); ... }
//     engine::start_routine(this, intro());

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

struct RoutineContext;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::shared_ptr<RoutineContext> context;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

// What every task does with its coroutine: owns the frame (moved, never copied; destroyed with
// the task) and, when awaited, starts it with the awaiting coroutine as its continuation and
// routine context. The derived task adds how the result comes out.
template <class Promise>
class TaskHandle {
public:
    using Handle = std::coroutine_handle<Promise>;

    TaskHandle() = default;
    explicit TaskHandle(Handle h) : h_(h) {}
    TaskHandle(TaskHandle&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    TaskHandle& operator=(TaskHandle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    ~TaskHandle() { reset(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }
    [[nodiscard]] bool done() const { return h_ && h_.done(); }
    [[nodiscard]] Handle handle() const { return h_; }
    [[nodiscard]] std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }

    // Awaiting a task starts it and resumes the awaiting coroutine when it has finished.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        h_.promise().continuation = awaiting;
        h_.promise().context = awaiting.promise().context;
        return h_;
    }

protected:
    Handle h_;

private:
    void reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
};

} // namespace detail

template <class T = void>
class [[nodiscard]] Task;

namespace detail {
template <class T>
struct ValuePromise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};
struct VoidPromise : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};
} // namespace detail

template <class T>
class [[nodiscard]] Task : public detail::TaskHandle<detail::ValuePromise<T>> {
    using Base = detail::TaskHandle<detail::ValuePromise<T>>;

public:
    using promise_type = detail::ValuePromise<T>;
    using typename Base::Handle;
    using Base::Base;

    T await_resume() {
        if (!this->h_) {
            throw std::logic_error("Awaited an empty Task");
        }
        if (this->h_.promise().error) {
            std::rethrow_exception(this->h_.promise().error);
        }
        if (!this->h_.promise().value) {
            throw std::logic_error("Awaited Task finished without a value");
        }
        return std::move(*this->h_.promise().value);
    }
};

template <>
class [[nodiscard]] Task<void> : public detail::TaskHandle<detail::VoidPromise> {
    using Base = detail::TaskHandle<detail::VoidPromise>;

public:
    using promise_type = detail::VoidPromise;
    using Base::Base;

    void await_resume() {
        if (h_ && h_.promise().error) {
            std::rethrow_exception(h_.promise().error);
        }
    }
};

namespace detail {
template <class T>
Task<T> ValuePromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<ValuePromise<T>>::from_promise(*this));
}
inline Task<void> VoidPromise::get_return_object() {
    return Task<void>(std::coroutine_handle<VoidPromise>::from_promise(*this));
}
} // namespace detail

using Routine = Task<void>;

} // namespace engine
