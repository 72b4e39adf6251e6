/*
 * Turns handle calls into reads and writes on the tween's pooled record. Each call looks the
 * record up afresh: slot and serial find the manager, index and generation find the record, and a
 * mismatch makes the call do nothing or return zero. Settings are written straight into the
 * record, where the manager picks them up; killing and completing are left to the manager, since
 * they run callbacks and end the record. Settings that would upset a started or placed tween are
 * refused with a warning.
 */
#include "engine/tween/Tween.h"

#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::tween {
namespace {

using detail::TweenRecord;

void refuse(const TweenRecord& r, const char* what, const char* why) {
    Log::warning(std::string("Tween::") + what + " on " + detail::describe(r) + ": " + why + "; ignored");
}

// A callback may not replace itself while it runs (that would destroy the code being run).
void assign_callback(TweenRecord& r, Action& slot, Action action, const char* what) {
    // The slot's address tells which callback is running, so on_complete may still set a new
    // on_kill, but not a new on_complete.
    if (r.running_callback == &slot) {
        refuse(r, what, "a callback cannot replace itself while it runs");
        return;
    }
    slot = std::move(action);
}

} // namespace

TweenManager* Tween::manager() const {
    if (manager_serial_ == 0) return nullptr;
    const auto& slots = detail::manager_slots();
    if (manager_slot_ >= slots.size()) return nullptr;
    const detail::ManagerSlot& slot = slots[manager_slot_];
    // A slot can be taken over by a later manager; a handle made under serial 5 then finds another
    // serial and reads as having no manager.
    return slot.serial == manager_serial_ ? slot.manager : nullptr;
}

detail::TweenRecord* Tween::record() const {
    TweenManager* m = manager();
    // The generation tells this tween from a later one that reuses the same index.
    return m != nullptr ? m->resolve(index_, generation_) : nullptr;
}

bool Tween::is_active() const { return record() != nullptr; }

bool Tween::is_playing() const {
    const TweenRecord* r = record();
    return r != nullptr && manager()->playing(*r);
}

float Tween::duration() const {
    const TweenRecord* r = record();
    if (r == nullptr) return 0.0f;
    // Until it starts, a sequence can still grow, so the length placed so far is the answer.
    if (r->kind == ValueKind::Sequence && !r->started) return static_cast<float>(r->seq_length);
    return r->duration;
}

float Tween::elapsed() const {
    const TweenRecord* r = record();
    // A position below zero reads as 0 s played.
    return r != nullptr ? static_cast<float>(std::max(r->position, 0.0)) : 0.0f;
}

int Tween::completed_loops() const {
    const TweenRecord* r = record();
    // The count is 64-bit and is capped before the cast, so a very long run of tiny passes cannot
    // wrap to a negative number.
    return r != nullptr ? static_cast<int>(std::min<std::int64_t>(detail::loops_done(*r, r->position), INT32_MAX)) : 0;
}

Tween Tween::set_ease(Ease ease, const EaseParams& params) {
    if (TweenRecord* r = record()) {
        r->ease = ease;
        r->ease_params = params;
        // Cleared so that an earlier custom function does not outlive the switch to a named ease.
        r->custom_ease = nullptr;
    }
    return *this;
}

Tween Tween::set_ease(EaseFunction ease) {
    if (TweenRecord* r = record()) r->custom_ease = ease;
    return *this;
}

Tween Tween::set_delay(float seconds) {
    TweenRecord* r = record();
    if (r == nullptr) return *this;
    if (r->locked) {
        refuse(*r, "set_delay", "it has already started or sits in a sequence; set the delay when making it");
        return *this;
    }
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        refuse(*r, "set_delay", "the delay must be a time of 0 s or more");
        return *this;
    }
    r->delay = seconds;
    // The countdown is set along with the delay, because it is what remains to be waited out.
    r->delay_left = seconds;
    return *this;
}

Tween Tween::set_loops(int count, LoopType type) {
    TweenRecord* r = record();
    if (r == nullptr) return *this;
    if (r->parent != detail::kNoIndex) {
        refuse(*r, "set_loops", "it sits in a sequence; set its loops before placing it");
        return *this;
    }
    // Zero passes count as one, and a negative count such as -5 means forever.
    if (count == 0) count = 1;
    if (count < 0) count = -1;
    if (r->started) {
        // Passes of 0 s take up no time, so an endless number of them could never be played
        // through.
        if (count < 0 && r->duration <= 0.0f) {
            refuse(*r, "set_loops", "a tween of 0 s cannot loop forever");
            return *this;
        }
        // A running tween keeps the passes it has begun.
        if (count > 0) {
            // The pass in progress counts as begun: at 2.5 s into passes of 1 s, two are done and
            // three begun, so set_loops(1) is raised to 3 and the tween ends with its current
            // pass.
            const std::int64_t begun = detail::loops_done(*r, std::max(r->position, 0.0)) + 1;
            count = static_cast<int>(std::max<std::int64_t>(count, std::min<std::int64_t>(begun, INT32_MAX)));
        }
    }
    r->loops = count;
    r->loop_type = type;
    return *this;
}

Tween Tween::set_relative(bool relative) {
    TweenRecord* r = record();
    if (r == nullptr) return *this;
    if (r->locked) {
        refuse(*r, "set_relative", "it has already started or sits in a sequence");
        return *this;
    }
    r->relative = relative;
    return *this;
}

Tween Tween::set_id(std::string_view id) {
    // The text is copied, so the caller's string may go away afterwards.
    if (TweenRecord* r = record()) r->id.assign(id.data(), id.size());
    return *this;
}

Tween Tween::set_id(int id) {
    if (TweenRecord* r = record()) {
        r->int_id = id;
        // The flag marks the number as set, so 0 can serve as an id too. A text id is kept beside
        // it.
        r->has_int_id = true;
    }
    return *this;
}

Tween Tween::set_target(TargetKey target) {
    if (TweenRecord* r = record()) r->target = target;
    return *this;
}

Tween Tween::set_alive(AliveCheck alive) {
    // There is one check per tween: a later set_alive, set_life or set_owner replaces it.
    if (TweenRecord* r = record()) r->alive = std::move(alive);
    return *this;
}

Tween Tween::set_life(const engine::Object& object) {
    // The lambda keeps its own copy of the token, so the flag can still be read once the object is
    // gone.
    return set_alive(AliveCheck([life = object.life_token()] { return life->alive; }));
}

Tween Tween::set_real_time(bool real_time) {
    TweenRecord* r = record();
    if (r == nullptr) return *this;
    // Tests for a parent and not for locked, so a free tween can switch clocks while it runs.
    if (r->parent != detail::kNoIndex) {
        refuse(*r, "set_real_time", "it sits in a sequence and runs on the sequence's time");
        return *this;
    }
    r->real_time = real_time;
    return *this;
}

Tween Tween::on_update(Action action) {
    // If the tween is inactive or the slot is refused, the action passed in is simply dropped.
    if (TweenRecord* r = record()) assign_callback(*r, r->on_update, std::move(action), "on_update");
    return *this;
}

Tween Tween::on_step(Action action) {
    if (TweenRecord* r = record()) assign_callback(*r, r->on_step, std::move(action), "on_step");
    return *this;
}

Tween Tween::on_complete(Action action) {
    if (TweenRecord* r = record()) assign_callback(*r, r->on_complete, std::move(action), "on_complete");
    return *this;
}

Tween Tween::on_kill(Action action) {
    if (TweenRecord* r = record()) assign_callback(*r, r->on_kill, std::move(action), "on_kill");
    return *this;
}

void Tween::pause() {
    TweenRecord* r = record();
    if (r == nullptr) return;
    if (r->parent != detail::kNoIndex) {
        refuse(*r, "pause", "it sits in a sequence; pause the sequence");
        return;
    }
    // Just the flag changes; position and remaining delay are kept, so resume carries on from the
    // same point.
    r->paused = true;
}

void Tween::resume() {
    TweenRecord* r = record();
    if (r == nullptr) return;
    if (r->parent != detail::kNoIndex) {
        refuse(*r, "resume", "it sits in a sequence; resume the sequence");
        return;
    }
    r->paused = false;
}

void Tween::kill(bool complete) {
    // A record that resolves implies a live manager, so its pointer needs no test. A second kill
    // finds no record and does nothing.
    if (TweenRecord* r = record()) manager()->kill_record(*r, complete);
}

void Tween::complete() {
    if (TweenRecord* r = record()) manager()->complete_record(*r);
}

} // namespace engine::tween
