#pragma once
// Event<Args...>: a list of handlers called in subscription order. Emitting walks a snapshot of the
// list, so a handler may subscribe or unsubscribe (itself or others) while it runs: a handler removed
// during an emit is not called later in that emit; one added is called from the next emit on.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for unsubscribe().
    int subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{next_id_++, std::move(handler), true});
        entries_.push_back(entry);
        return entry->id;
    }

    void unsubscribe(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
        }
    }

    void emit(Args... args) {
        auto snapshot = entries_;
        for (auto& entry : snapshot) {
            if (entry->live) {
                entry->handler(args...);
            }
        }
    }

    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    void clear() {
        for (auto& e : entries_) {
            e->live = false;
        }
        entries_.clear();
    }

private:
    struct Entry {
        int id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int next_id_ = 1;
};

} // namespace engine
