#pragma once
// Ref<T>: a reference to a game object or component that reads empty once its object has been
// destroyed. Hold objects across frames only through Ref; re-check it after every co_await.
//
//     engine::Ref<Hose> hose = ...;
//     if (Hose* h = hose.get()) { h->slide_in(); }

#include "engine/object/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) {
            life_ = static_cast<const Object*>(object)->life_token();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr when it was never set or has been destroyed.
    [[nodiscard]] T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    [[nodiscard]] bool valid() const { return get() != nullptr; }
    explicit operator bool() const { return valid(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Identity comparison; two empty references are equal, a dead one equals an empty one.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

} // namespace engine
