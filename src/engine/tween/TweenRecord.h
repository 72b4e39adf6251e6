#pragma once
// TweenRecord: the manager's private bookkeeping for one tween, sequence, sequence callback or
// delayed call. Records live in the manager's pool at stable addresses and are reused; callers
// only ever see them through Tween handles, which check the record's generation.
//
// Time inside a record: `position` is seconds played since the tween started (after its delay),
// over all loops, from kBeforeStart (not yet shown) to loops x duration. Loop k covers
// [k x duration, (k + 1) x duration); a position exactly on an inner loop boundary belongs to the
// next loop, the very end belongs to the last one.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine::tween::detail {

inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
// Position (and sequence time) of a record that has not been shown yet, or was rewound past its
// start inside a sequence: earlier than every moment of the timeline.
inline constexpr double kBeforeStart = -1.0;

enum class Phase : std::uint8_t {
    Free,  // in the free list
    Alive, // created and not yet ended
    Dead,  // ended (completed, killed or its object gone); released at the next sweep
};

// A child of a sequence, placed at `at` seconds of the sequence's timeline (the child's own
// delay already added).
struct SequenceItem {
    double at = 0.0;
    std::uint32_t record = kNoIndex;
};

struct TweenRecord {
    // ---- read on every frame ----
    std::uint32_t generation = 1;
    Phase phase = Phase::Free;
    ValueKind kind = ValueKind::None;
    LoopType loop_type = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool started = false;          // start value captured, timing fixed
    bool paused = false;
    bool real_time = false;        // driven by unscaled time
    bool relative = false;         // `end` is an offset from the start value
    bool from_current = false;     // start value read through the getter when the tween starts
    bool locked = false;           // timing settings fixed (started, or placed in a sequence)
    bool pending_complete = false; // complete() asked while one of its callbacks was running
    bool completing = false;       // complete() is under way; further requests are no-ops
    std::uint8_t busy = 0;         // depth of updates of this record on the stack
    int loops = 1;                 // passes; -1 plays forever
    float duration = 0.0f;         // seconds of one pass
    float delay = 0.0f;            // seconds before the start
    float delay_left = 0.0f;
    double position = kBeforeStart;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    glm::vec4 change{0.0f}; // end - start; for rotations the shortest turn from start to end
    EaseParams ease_params;
    EaseFunction custom_ease = nullptr;
    SmallFunction<void(const glm::vec4&)> setter;
    AliveCheck alive;
    Action on_update;

    // ---- read at the start, at the end, and by queries ----
    SmallFunction<glm::vec4()> getter;
    Action on_step;
    Action on_complete;
    Action on_kill;
    Action* running_callback = nullptr; // the callback now executing, which must not be replaced
    TargetKey target = kNoTarget;
    std::string id;
    int int_id = 0;
    bool has_int_id = false;
    std::uint64_t serial = 0;          // unique per allocation, never reused
    std::uint32_t index = kNoIndex;    // this record's place in the pool
    std::uint32_t parent = kNoIndex;   // the sequence holding this record
    std::uint32_t next_free = kNoIndex;

    // ---- sequences ----
    std::vector<SequenceItem> items;
    double seq_length = 0.0;       // end of the content placed so far
    double seq_last_at = 0.0;      // where the last tween was placed (for join)
    double seq_time = kBeforeStart; // timeline time last shown to the children
    std::int64_t seq_loop = 0;     // pass that seq_time belongs to

    // ---- shakes ----
    std::vector<glm::vec3> waypoints; // offsets visited in turn; the last one is zero
    int vibrato = 10;
    float randomness = 90.0f;
    bool fade_out = true;
};

// Seconds from the start to the end of all passes; infinite for a tween that loops forever.
[[nodiscard]] inline double total_of(const TweenRecord& r) {
    return r.loops < 0 ? std::numeric_limits<double>::infinity()
                       : static_cast<double>(r.duration) * r.loops;
}

// Passes finished at `position`.
[[nodiscard]] inline std::int64_t loops_done(const TweenRecord& r, double position) {
    if (r.loops >= 0 && position >= 0.0 && position >= total_of(r)) return r.loops;
    if (position <= 0.0 || r.duration <= 0.0f) return 0;
    auto k = static_cast<std::int64_t>(std::floor(position / r.duration));
    if (r.loops >= 0) k = std::min<std::int64_t>(k, r.loops - 1);
    return k;
}

// "tween 'fade'" / "tween #3" / "a tween", for log lines.
[[nodiscard]] std::string describe(const TweenRecord& r);

} // namespace engine::tween::detail
