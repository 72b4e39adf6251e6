#pragma once
// Tween: a handle to one running tween (a value animation, a sequence or a delayed call).
//
// Handles are small and copyable; they never own the tween. A handle reads inactive as soon as
// its tween has completed, been killed or ended with its object, and also once the manager that
// made it is gone, so it is always safe to keep one in a component and test or kill it later.
//
// The settings return the handle, so a tween is configured in one expression:
//   tweens.to(get_alpha, set_alpha, 1.0f, 0.2f).set_ease(Ease::OutExpo).set_id("fade").on_complete(done);
// Timing settings (delay, relative) take effect only before the tween starts, that is before the
// first update after its creation; ease, loops, ids, target, callbacks and the real-time switch
// may change at any time. Inside a sequence a tween follows its sequence: its own timing, pause
// and real-time settings are fixed once it is placed.
//
// Main thread only, like the manager.

#include "engine/object/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine::tween {

class TweenManager;
namespace detail {
struct TweenRecord;
}

class Tween {
public:
    Tween() = default; // reads inactive

    // The tween exists: not yet completed, killed or ended (also while waiting out its delay).
    [[nodiscard]] bool is_active() const;
    // Active and not paused (a tween inside a sequence plays while its sequence plays).
    [[nodiscard]] bool is_playing() const;
    explicit operator bool() const { return is_active(); }

    // Seconds of one pass (for a sequence: its length, known once it has started).
    [[nodiscard]] float duration() const;
    // Seconds played since the start, over all passes, delay excluded; 0 when inactive.
    [[nodiscard]] float elapsed() const;
    // Passes finished so far.
    [[nodiscard]] int completed_loops() const;

    Tween set_ease(Ease ease, const EaseParams& params = {});
    Tween set_ease(EaseFunction ease);
    Tween set_delay(float seconds);
    // count passes (1 plays once, -1 forever); a Yoyo pair of passes goes there and back.
    Tween set_loops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value (for rotations: a turn applied after it).
    Tween set_relative(bool relative = true);
    Tween set_id(std::string_view id);
    Tween set_id(int id);
    Tween set_target(TargetKey target);
    template <class T>
    Tween set_target(const T* object) { return set_target(target_key(object)); }
    Tween set_alive(AliveCheck alive);
    template <class T>
    Tween set_alive(std::weak_ptr<T> owner) {
        return set_alive(AliveCheck([owner = std::move(owner)] { return !owner.expired(); }));
    }
    // Target and liveness check in one: the tween belongs to `owner` and ends with it.
    template <class T>
    Tween set_owner(const std::shared_ptr<T>& owner) {
        set_target(target_key(owner.get()));
        return set_alive(std::weak_ptr<T>(owner));
    }
    // The tween ends silently (no setter, no callback) once this game object or component has
    // been destroyed. The check reads the object's life token, never the object itself.
    Tween set_life(const engine::Object& object);
    // Target and life in one: kill_target(&object) reaches the tween, and it ends with the object.
    Tween set_owner(const engine::Object& object) {
        set_target(&object);
        return set_life(object);
    }
    // Driven by unscaled time: keeps playing while the game's time scale is 0.
    Tween set_real_time(bool real_time = true);

    // After every step of the value (and once when the tween starts).
    Tween on_update(Action action);
    // At the end of every pass, the last one included.
    Tween on_step(Action action);
    // When the tween reaches its end, by playing or through complete().
    Tween on_complete(Action action);
    // Last of all, whenever the tween ends, except when it ends because its object is gone.
    Tween on_kill(Action action);

    void pause();
    void resume();
    // Ends the tween where it is (on_kill runs), or first jumps it to its end (on_complete runs).
    void kill(bool complete = false);
    // Jumps to the end value, runs on_complete and on_kill, and ends the tween. A tween that loops
    // forever ends at the end of its current pass.
    void complete();

    bool operator==(const Tween& other) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::uint32_t manager_slot, std::uint32_t manager_serial, std::uint32_t index,
          std::uint32_t generation)
        : manager_slot_(manager_slot), manager_serial_(manager_serial), index_(index),
          generation_(generation) {}

    [[nodiscard]] TweenManager* manager() const;
    [[nodiscard]] detail::TweenRecord* record() const;

    std::uint32_t manager_slot_ = 0;
    std::uint32_t manager_serial_ = 0; // 0: no manager
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine::tween
