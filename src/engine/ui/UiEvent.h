#pragma once
// UiEvent<Args...>: the listener list of a UI control (a button's on_click, a toggle's or a
// slider's on_value_changed). Listeners are called in the order they were added. add() returns an
// id for remove(); clear() drops them all; set() replaces them all by one, which is how a screen
// takes over a button laid out elsewhere. A listener may add or remove listeners (itself too)
// while it runs: removed ones are not called later in the same invoke, added ones from the next.

#include "engine/util/Event.h"

#include <functional>
#include <utility>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int add(Listener listener) { return event_.subscribe(std::move(listener)); }
    void remove(int id) { event_.unsubscribe(id); }
    void clear() { event_.clear(); }
    int set(Listener listener) {
        clear();
        return add(std::move(listener));
    }
    void invoke(Args... args) { event_.emit(args...); }
    [[nodiscard]] std::size_t count() const { return event_.size(); }
    [[nodiscard]] bool empty() const { return event_.empty(); }

private:
    Event<Args...> event_;
};

} // namespace engine::ui
