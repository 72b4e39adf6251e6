#pragma once
// AssetHandle<T>: the caller's side of one asynchronous load by address (or of one location
// lookup), to keep, to await and to release.
//
// A handle is a small shared value: copies see the same load. Its status is None while the load
// runs, then Succeeded or Failed, from the frame after the request on (always on the main
// thread, in the routines phase). A failed load has an empty result and an error text, and has
// been logged. result() is the loaded asset while the handle is valid and succeeded.
//
// release() gives the asset back: the handle (and every copy of it) becomes invalid, reads as
// None with an empty result, and the asset is unloaded once the last handle holding it lets go.
// A handle released before its load ends still completes (awaiting tasks resume), but holds
// nothing. Handles are never released by themselves: a screen or a controller releases the ones
// it keeps when it is destroyed.
//
//     engine::AssetHandle<engine::Template> h = assets.load_asset_async<engine::Template>("ScreenWin");
//     engine::TemplatePtr screen = co_await h;   // inside a task; nullptr when the load failed
//     ...
//     h.release();

#include "engine/async/Completion.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

enum class AsyncStatus { None, Succeeded, Failed };

[[nodiscard]] const char* to_string(AsyncStatus status);

namespace detail {

struct AssetCore;

// The shared state of a handle and its copies. Written only by Addressables.
struct AssetHandleState {
    std::string key;
    AsyncStatus status = AsyncStatus::None;
    bool done = false;
    bool released = false;
    std::string error;
    std::shared_ptr<const void> result;
    std::string cached_address; // the cache entry whose reference this handle holds
    bool holds_reference = false;
    std::weak_ptr<AssetCore> core;
    Completion<bool> completion;
};

void release_handle(AssetHandleState& state);

} // namespace detail

template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::AssetHandleState> state) : state_(std::move(state)) {}

    // False for an empty handle and after release().
    [[nodiscard]] bool is_valid() const { return state_ && !state_->released; }
    [[nodiscard]] AsyncStatus status() const { return is_valid() ? state_->status : AsyncStatus::None; }
    [[nodiscard]] bool is_done() const { return is_valid() && state_->done; }
    // The asset; nullptr unless valid and succeeded.
    [[nodiscard]] std::shared_ptr<const T> result() const {
        if (!is_valid() || state_->status != AsyncStatus::Succeeded) {
            return nullptr;
        }
        return std::static_pointer_cast<const T>(state_->result);
    }
    // Why the load failed; empty otherwise.
    [[nodiscard]] const std::string& error() const { return state_ ? state_->error : empty(); }
    // The address or label the load was asked for.
    [[nodiscard]] const std::string& key() const { return state_ ? state_->key : empty(); }

    // Gives the asset back (see the top of this file). Releasing twice is logged and ignored;
    // releasing an empty handle does nothing.
    void release() {
        if (state_) {
            detail::release_handle(*state_);
        }
    }

    // co_await inside a task: waits for the end of the load and yields result().
    struct Awaiter {
        std::shared_ptr<detail::AssetHandleState> state;
        typename Completion<bool>::Awaiter inner;
        bool await_ready() const noexcept { return inner.await_ready(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            inner.await_suspend(h);
        }
        std::shared_ptr<const T> await_resume() {
            inner.await_resume();
            return AssetHandle(state).result();
        }
    };
    Awaiter operator co_await() const {
        if (!state_) {
            Completion<bool> nothing;
            nothing.set_value(false);
            return Awaiter{nullptr, nothing.operator co_await()};
        }
        return Awaiter{state_, state_->completion.operator co_await()};
    }

private:
    static const std::string& empty() {
        static const std::string none;
        return none;
    }
    std::shared_ptr<detail::AssetHandleState> state_;
};

} // namespace engine
