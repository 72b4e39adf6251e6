/*
 * Lays out a sequence's timeline: tweens and callbacks go to the manager with a start time, while
 * an interval just adds to the length. Two fields of the record steer the layout: seq_length is
 * where the next append goes, seq_last_at where the next join goes. A building call on a dead
 * handle logs a warning and still returns the handle, so a chain runs on.
 */
#include "engine/tween/Sequence.h"

#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::tween {
namespace {

// NaN, infinity and negative times become 0: insert(-0.5f, t) asks for a place at the very start.
double clean_time(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::warning(std::string("Sequence::") + what + ": " + std::to_string(seconds) +
                 " s is not a time on the timeline; using 0 s");
    return 0.0;
}

} // namespace

detail::TweenRecord* Sequence::live(const char* what) const {
    detail::TweenRecord* s = record();
    if (s == nullptr || s->kind != ValueKind::Sequence) {
        Log::warning(std::string("Sequence::") + what + " on a handle that is not an active sequence; ignored");
        return nullptr;
    }
    return s;
}

// The manager takes a bare index, which means nothing in another manager's pool, so the tween must
// be active and share the sequence's manager.
void Sequence::place(const Tween& tween, double at_seconds, bool at_join, const char* what) {
    detail::TweenRecord* s = live(what);
    if (s == nullptr) return;
    TweenManager* m = manager();
    if (tween.record() == nullptr || tween.manager() != m) {
        Log::warning(std::string("Sequence::") + what +
                     ": the tween is not active or belongs to another manager; ignored");
        return;
    }
    m->place_in_sequence(*s, tween.index_, at_join ? s->seq_last_at : at_seconds);
}

Sequence Sequence::append(Tween tween) {
    if (const detail::TweenRecord* s = live("append")) place(tween, s->seq_length, false, "append");
    return *this;
}

// The 0.0 is ignored, because at_join makes place read seq_last_at instead.
Sequence Sequence::join(Tween tween) {
    place(tween, 0.0, true, "join");
    return *this;
}

Sequence Sequence::insert(float at_seconds, Tween tween) {
    place(tween, clean_time(at_seconds, "insert"), false, "insert");
    return *this;
}

Sequence Sequence::append_interval(float seconds) {
    detail::TweenRecord* s = live("append_interval");
    if (s == nullptr) return *this;
    if (s->locked) {
        Log::warning("Sequence::append_interval: " + detail::describe(*s) +
                     " has already started; build a sequence completely before its first update. Ignored.");
        return *this;
    }
    // seq_last_at stays as it was: with 1 s placed, a 0.5 s interval moves the next append to 1.5
    // s, but a join still lines up with the tween before the gap.
    s->seq_length += clean_time(seconds, "append_interval");
    return *this;
}

Sequence Sequence::append_callback(Action action) {
    detail::TweenRecord* s = live("append_callback");
    if (s == nullptr) return *this;
    TweenManager* m = manager();
    const std::uint32_t callback = m->make_callback_record(std::move(action));
    // A refused callback has no sequence to belong to, so its new record is given back here.
    if (!m->place_in_sequence(*s, callback, s->seq_length)) m->release(callback);
    return *this;
}

Sequence Sequence::insert_callback(float at_seconds, Action action) {
    detail::TweenRecord* s = live("insert_callback");
    if (s == nullptr) return *this;
    TweenManager* m = manager();
    const std::uint32_t callback = m->make_callback_record(std::move(action));
    if (!m->place_in_sequence(*s, callback, clean_time(at_seconds, "insert_callback"))) m->release(callback);
    return *this;
}

float Sequence::length() const {
    const detail::TweenRecord* s = record();
    return s != nullptr && s->kind == ValueKind::Sequence ? static_cast<float>(s->seq_length) : 0.0f;
}

} // namespace engine::tween
