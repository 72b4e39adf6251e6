#pragma once
// Sequence: a handle to a tween whose content is other tweens and callbacks laid out on a
// timeline. A sequence is a tween: it can be delayed, looped (Restart or Yoyo; Incremental plays
// as Restart), eased (Linear by default), paused, killed and completed like any other.
//
// Build it before its first update, with freshly made tweens that have not started:
//   auto seq = tweens.sequence();
//   seq.append(slide_in).join(fade_in).append_interval(0.5f).append_callback(show_button);
// append places a tween after everything placed so far; join places it at the same time as the
// tween placed last; insert places it at a given time. A tween's own delay shifts it further.
// Once placed, a tween is driven by the sequence only: its handle still reads active, and killing
// it silences it inside the sequence. A tween that loops forever plays once inside a sequence.
// The sequence's length is fixed when it starts; later additions are refused with a warning.

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence append(Tween tween);
    Sequence join(Tween tween);
    Sequence insert(float at_seconds, Tween tween);
    Sequence append_interval(float seconds);
    Sequence append_callback(Action action);
    Sequence insert_callback(float at_seconds, Action action);

    // Seconds of content placed so far (one pass).
    [[nodiscard]] float length() const;

private:
    friend class TweenManager;
    explicit Sequence(const Tween& tween) : Tween(tween) {}

    // This sequence's record, or null (with a warning naming `what`) when it is gone.
    [[nodiscard]] detail::TweenRecord* live(const char* what) const;
    void place(const Tween& tween, double at_seconds, bool at_join, const char* what);
};

} // namespace engine::tween
