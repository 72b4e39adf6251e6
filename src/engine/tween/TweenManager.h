#pragma once
// TweenManager: runs every tween of the game: value animations, sequences, shakes and delayed
// calls. The frame loop owns one and ticks it once a frame with update(scaled, unscaled).
//
// A tween animates through a getter and a setter, so it knows nothing of the objects it moves:
//   tweens.to([t] { return t->scale(); }, [t](glm::vec3 s) { t->set_scale(s); }, glm::vec3(1), 0.2f)
//       .set_target(t).set_alive(weak_t);
// to() reads the start value through the getter when the tween starts (after its delay);
// from_to() is given both ends. The setter receives the value on every step, exactly the end
// value on the last one. A target key lets callers kill, pause or complete every tween of one
// object; a liveness check (set_alive) lets a tween whose object is gone end silently, without
// calling its setter or callbacks.
//
// Timing. A tween made between two updates takes its first step in the next update, with that
// update's time; a tween made by a callback during an update waits for the next one. Game-time
// tweens take `scaled_dt` and stand still at time scale 0; real-time tweens take `unscaled_dt`.
// Within an update, tweens step in the order they were made.
//
// Reentrancy. Callbacks may create, kill, pause and complete tweens, themselves included. New
// tweens are queued and join at the start of the next update; ended records are swept at the end
// of each update, so nothing a callback does invalidates the walk. A killed tween runs no further
// callbacks (except its on_kill). complete() asked of a tween from inside one of its own
// callbacks takes effect as soon as that callback returns. A getter, setter or callback that
// throws is logged with the tween's name and the tween goes on.
//
// Lifetime. Records are pooled and reused; handles read inactive when their tween has ended or
// the manager is gone. Destroying the manager ends every tween without running callbacks; never
// destroy it from inside one of its callbacks. Main thread only.
//
// Index: [SECTION] creation, [SECTION] control by id and target, [SECTION] queries.

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenTypes.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::tween {

namespace detail {
// The registry that lets a handle find out whether its manager still exists.
struct ManagerSlot {
    TweenManager* manager = nullptr;
    std::uint32_t serial = 0;
};
std::vector<ManagerSlot>& manager_slots();

template <class Getter>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<std::decay_t<Getter>&>>;
} // namespace detail

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    TweenManager(TweenManager&&) = delete;
    TweenManager& operator=(TweenManager&&) = delete;

    // Advances every tween. scaled_dt: game seconds of this frame (0 while the game is frozen);
    // unscaled_dt: real seconds. Negative or non-finite times count as 0.
    void update(float scaled_dt, float unscaled_dt);

    // [SECTION] creation ------------------------------------------------------------------------

    // Animates from the getter's value at the start to `end` over `duration` seconds. The value
    // type (float, int, glm::vec2/3/4, glm::quat) is the getter's return type.
    template <class Getter, class Setter>
        requires TweenValue<detail::GetterValue<Getter>> &&
                 std::invocable<std::decay_t<Setter>&, detail::GetterValue<Getter>>
    Tween to(Getter&& getter, Setter&& setter, std::type_identity_t<detail::GetterValue<Getter>> end,
             float duration) {
        using T = detail::GetterValue<Getter>;
        return make_value(ValueTraits<T>::kind, wrap_getter<T>(std::forward<Getter>(getter)),
                          wrap_setter<T>(std::forward<Setter>(setter)), glm::vec4(0.0f),
                          ValueTraits<T>::pack(end), duration);
    }

    // Animates from `from` to `to` over `duration` seconds; needs no getter.
    template <class T, class Setter>
        requires TweenValue<T> && std::invocable<std::decay_t<Setter>&, T>
    Tween from_to(Setter&& setter, T from, std::type_identity_t<T> to, float duration) {
        return make_value(ValueTraits<T>::kind, {}, wrap_setter<T>(std::forward<Setter>(setter)),
                          ValueTraits<T>::pack(from), ValueTraits<T>::pack(to), duration);
    }

    // Changes only the alpha of a colour (red, green, blue, alpha), leaving the other channels to
    // whatever the getter reads on each step.
    template <class Getter, class Setter>
        requires std::same_as<detail::GetterValue<Getter>, glm::vec4> &&
                 std::copy_constructible<std::decay_t<Getter>> &&
                 std::invocable<std::decay_t<Setter>&, glm::vec4>
    Tween fade_alpha(Getter&& getter, Setter&& setter, float alpha, float duration) {
        std::decay_t<Getter> read(std::forward<Getter>(getter));
        auto get = [read]() mutable { return read().a; };
        auto set = [read, write = std::decay_t<Setter>(std::forward<Setter>(setter))](float a) mutable {
            glm::vec4 colour = read();
            colour.a = a;
            write(colour);
        };
        return to(std::move(get), std::move(set), alpha, duration);
    }

    // Shakes a vector value around where it is when the shake starts and returns it there.
    // strength: largest offset on each axis (for a rotation shake, Euler degrees); vibrato: kicks
    // per second; randomness: how far, in degrees (0 to 180), each kick may turn away from
    // straight back; fade_out: kicks shrink towards the end. Deterministic for a given seed
    // (set_random_seed). Linear ease by default.
    template <class Getter, class Setter>
        requires std::same_as<detail::GetterValue<Getter>, glm::vec3> &&
                 std::invocable<std::decay_t<Setter>&, glm::vec3>
    Tween shake(Getter&& getter, Setter&& setter, float duration, glm::vec3 strength, int vibrato = 10,
                float randomness = 90.0f, bool fade_out = true) {
        return make_shake(wrap_getter<glm::vec3>(std::forward<Getter>(getter)),
                          wrap_setter<glm::vec3>(std::forward<Setter>(setter)), duration, strength,
                          vibrato, randomness, fade_out);
    }

    // Runs `action` after `seconds` of game time (or real time). The returned handle kills it.
    Tween delayed_call(float seconds, Action action, bool real_time = false);

    // An empty sequence; see Sequence.
    Sequence sequence();

    // [SECTION] control by id and target --------------------------------------------------------
    // Each returns how many tweens it acted on. Tweens made by callbacks during the call are left
    // alone. complete = true jumps each tween to its end first (on_complete runs).

    int kill_id(std::string_view id, bool complete = false);
    int kill_id(int id, bool complete = false);
    int kill_target(TargetKey target, bool complete = false);
    template <class T>
    int kill_target(const T* object, bool complete = false) { return kill_target(target_key(object), complete); }
    template <class T>
    int pause_target(const T* object) { return pause_target(target_key(object)); }
    template <class T>
    int resume_target(const T* object) { return resume_target(target_key(object)); }
    int kill_all(bool complete = false);

    int pause_id(std::string_view id);
    int pause_id(int id);
    int pause_target(TargetKey target);
    int pause_all();
    int resume_id(std::string_view id);
    int resume_id(int id);
    int resume_target(TargetKey target);
    int resume_all();

    // [SECTION] queries -------------------------------------------------------------------------

    // Whether some active tween has this id or target (only playing ones when playing_only).
    // Not const: a tween found to belong to an object that is gone ends here, silently.
    [[nodiscard]] bool is_tweening_id(std::string_view id, bool playing_only = false);
    [[nodiscard]] bool is_tweening_id(int id, bool playing_only = false);
    [[nodiscard]] bool is_tweening_target(TargetKey target, bool playing_only = false);
    template <class T>
    [[nodiscard]] bool is_tweening_target(const T* object, bool playing_only = false) {
        return is_tweening_target(target_key(object), playing_only);
    }

    // Active top-level tweens (sequences count once, with their content).
    [[nodiscard]] std::size_t active_count() const;
    // Records the pool holds, in use or free: the high-water mark of tweens alive at once.
    [[nodiscard]] std::size_t pool_size() const { return record_count_; }

    // The ease of value tweens that set none (kDefaultEase unless changed).
    void set_default_ease(Ease ease) { default_ease_ = ease; }
    [[nodiscard]] Ease default_ease() const { return default_ease_; }
    // Seed of the random source of shakes.
    void set_random_seed(std::uint32_t seed) { random_state_ = seed != 0 ? seed : 0x9E3779B9u; }

private:
    friend class Tween;
    friend class Sequence;
    using Record = detail::TweenRecord;
    using Getter4 = SmallFunction<glm::vec4()>;
    using Setter4 = SmallFunction<void(const glm::vec4&)>;

    struct Entry {
        std::uint32_t index;
        std::uint64_t serial;
    };

    template <class T, class Getter>
    static Getter4 wrap_getter(Getter&& getter) {
        return Getter4([get = std::decay_t<Getter>(std::forward<Getter>(getter))]() mutable {
            return ValueTraits<T>::pack(get());
        });
    }
    template <class T, class Setter>
    static Setter4 wrap_setter(Setter&& setter) {
        return Setter4([set = std::decay_t<Setter>(std::forward<Setter>(setter))](const glm::vec4& v) mutable {
            set(ValueTraits<T>::unpack(v));
        });
    }

    Tween make_value(ValueKind kind, Getter4 getter, Setter4 setter, glm::vec4 from, glm::vec4 to,
                     float duration);
    Tween make_shake(Getter4 getter, Setter4 setter, float duration, glm::vec3 strength, int vibrato,
                     float randomness, bool fade_out);

    // Pool.
    [[nodiscard]] Record& rec(std::uint32_t index) const { return chunks_[index >> kChunkShift][index & kChunkMask]; }
    std::uint32_t allocate(bool top_level);
    void release(std::uint32_t index);
    [[nodiscard]] Record* resolve(std::uint32_t index, std::uint32_t generation) const;
    [[nodiscard]] Tween handle(std::uint32_t index) const;

    // Playing.
    void tick(Record& r, float dt);
    bool start_record(Record& r);
    void advance_top(Record& r, double dt);
    void move_to(Record& r, double to, bool silent);
    void move_simple(Record& r, double to, bool silent);
    void move_sequence(Record& s, double to, bool silent);
    void render_children(Record& s, double time, bool silent);
    bool render_value(Record& r);
    bool fire(Record& r, Action& callback);
    void finish(Record& r);
    void end_silently(Record& r);
    void mark_dead(Record& r);
    bool kill_record(Record& r, bool complete);
    void complete_record(Record& r);
    void build_shake(Record& r);
    [[nodiscard]] float next_random();
    [[nodiscard]] bool playing(const Record& r) const;

    // Sequences.
    bool place_in_sequence(Record& seq, std::uint32_t child, double at);
    std::uint32_t make_callback_record(Action action);

    template <class Match, class Act>
    int for_each_match(Match&& match, Act&& act);
    template <class Match>
    [[nodiscard]] bool any_match(Match&& match, bool playing_only);
    // True (and the record ended silently) when the record's liveness check says its object is gone.
    bool object_gone(Record& r);

    static constexpr std::uint32_t kChunkShift = 6;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
    static constexpr std::uint32_t kChunkMask = kChunkSize - 1;

    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::uint32_t record_count_ = 0;
    std::uint32_t free_head_ = detail::kNoIndex;
    std::uint64_t next_serial_ = 1;
    std::vector<Entry> pending_; // made since the last update
    std::vector<Entry> active_;  // stepping, in the order made
    bool updating_ = false;
    bool warned_bad_time_ = false;
    Ease default_ease_ = kDefaultEase;
    std::uint32_t random_state_ = 0x2545F491u;
    std::uint32_t slot_ = 0;
    std::uint32_t slot_serial_ = 0;
};

} // namespace engine::tween
