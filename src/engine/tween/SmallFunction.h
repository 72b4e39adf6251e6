#pragma once
// SmallFunction: a move-only callable with room for its captures inside the object itself.
//
// Tweens keep their getter, setter and callbacks in pooled records; std::function would allocate
// for every capture larger than two pointers, so creating a tween in the steady state would touch
// the heap. A SmallFunction stores any callable of up to `Capacity` bytes (a lambda capturing a
// pointer, a weak_ptr and a few values, or a std::function) in place and falls back to one heap
// block only for larger ones, so correctness never depends on the size of a capture.
//
// Empty when default-constructed, built from nullptr, a null function pointer or an empty
// std::function; calling an empty SmallFunction is a programming error (test with operator bool).

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};
} // namespace detail

template <class Signature, std::size_t Capacity = 32>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, SmallFunction> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    SmallFunction(F&& f) { // NOLINT(google-explicit-constructor): callables convert like std::function
        assign(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& other) noexcept { take(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    explicit operator bool() const noexcept { return invoke_ != nullptr; }

    R operator()(Args... args) { return invoke_(buffer_, std::forward<Args>(args)...); }

    void reset() noexcept {
        if (manage_ != nullptr) manage_(Op::Destroy, buffer_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    // True when the callable lives inside this object (no heap block). For tests and tuning.
    [[nodiscard]] bool is_inline() const noexcept { return invoke_ != nullptr && inline_; }

    static constexpr std::size_t capacity = Capacity;

private:
    enum class Op { Move, Destroy };
    using Invoke = R (*)(void*, Args&&...);
    using Manage = void (*)(Op, void*, void*) noexcept;

    template <class Fn>
    static constexpr bool kFitsInline = sizeof(Fn) <= Capacity &&
                                        alignof(Fn) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<Fn>;

    template <class F>
    void assign(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> ||
                      detail::IsStdFunction<Fn>::value) {
            if (!f) return; // an empty callable stays empty rather than failing when called
        }
        if constexpr (kFitsInline<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            inline_ = true;
            invoke_ = [](void* storage, Args&&... args) -> R {
                return std::invoke(*std::launder(static_cast<Fn*>(storage)), std::forward<Args>(args)...);
            };
            manage_ = [](Op op, void* self, void* other) noexcept {
                Fn* fn = std::launder(static_cast<Fn*>(self));
                if (op == Op::Move) ::new (other) Fn(std::move(*fn));
                fn->~Fn();
            };
        } else {
            Fn* heap = new Fn(std::forward<F>(f));
            ::new (static_cast<void*>(buffer_)) Fn*(heap);
            inline_ = false;
            invoke_ = [](void* storage, Args&&... args) -> R {
                return std::invoke(**static_cast<Fn**>(storage), std::forward<Args>(args)...);
            };
            manage_ = [](Op op, void* self, void* other) noexcept {
                Fn** slot = static_cast<Fn**>(self);
                if (op == Op::Move)
                    ::new (other) Fn*(*slot);
                else
                    delete *slot;
            };
        }
    }

    void take(SmallFunction& other) noexcept {
        if (other.manage_ == nullptr) return;
        other.manage_(Op::Move, other.buffer_, buffer_);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        inline_ = other.inline_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    Invoke invoke_ = nullptr;
    Manage manage_ = nullptr;
    bool inline_ = false;
};

} // namespace engine::tween
