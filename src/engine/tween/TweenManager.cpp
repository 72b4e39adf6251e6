/*
 * Runs value tweens, shakes, delayed calls and sequences from a pool of reusable records, which
 * outside code reaches through handles carrying a generation number. Creation takes a record and
 * queues it in pending_; update moves queued records to active_, steps them, then sweeps the ended
 * ones back to the free list. A step goes through tick, start_record and advance_top to move_to,
 * which either shows one value through the setter or walks a sequence's timeline and moves its
 * children the same way. Callbacks run in the middle of that walk, so ending a tween just marks
 * its record dead, and the release waits until the walk is over.
 */
#include "engine/tween/TweenManager.h"

#include "engine/services/Log.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

// Index:
// [SECTION] helpers          value shapes, rotations, shakes
// [SECTION] life of the manager and the pool
// [SECTION] creation
// [SECTION] the frame        update, tick, start
// [SECTION] moving a record  plain values, sequences
// [SECTION] endings          callbacks, kill, complete
// [SECTION] sequences        placing content
// [SECTION] control by id and target, queries

namespace engine::tween {

namespace detail {

// The list is built on first use, so a manager constructed during static initialisation finds it
// ready.
std::vector<ManagerSlot>& manager_slots() {
    static std::vector<ManagerSlot> slots;
    return slots;
}

// A string id wins over an integer id, and either wins over the kind, so log lines use the most
// specific name there is.
std::string describe(const TweenRecord& r) {
    if (!r.id.empty()) return "tween '" + r.id + "'";
    if (r.has_int_id) return "tween #" + std::to_string(r.int_id);
    switch (r.kind) {
    case ValueKind::Sequence: return "a sequence";
    case ValueKind::None: return "a delayed call";
    default: return "a tween";
    }
}

} // namespace detail

namespace {

using detail::kBeforeStart;
using detail::kNoIndex;
using detail::loops_done;
using detail::Phase;
using detail::total_of;
using Record = detail::TweenRecord;

// More loop ends than this in one step (a tiny pass length against a long frame) are skipped
// without their callbacks, so a bad duration cannot stall a frame.
constexpr std::int64_t kMaxLoopCrossings = 1000;

// [SECTION] helpers -----------------------------------------------------------------------------

struct Place {
    // Counted from 0, so the second pass is 1 and yoyo return passes are the odd ones.
    std::int64_t loop;
    float fraction; // of the pass, 0..1, before easing
};

// Splits a position into pass and fraction: with 2 s passes, 3 loops and a total of 6 s, position
// 5 gives pass 2, fraction 0.5. A position on an inner boundary belongs to the next pass, so 2 s
// gives pass 1, fraction 0. The end is tested first, which gives the last pass at fraction 1, and
// makes a tween with a total of 0 s show its end value at once.
Place locate(const Record& r, double position) {
    if (r.loops >= 0 && position >= 0.0 && position >= total_of(r)) return {std::max(r.loops - 1, 0), 1.0f};
    if (position <= 0.0 || r.duration <= 0.0f) return {0, 0.0f};
    const double d = r.duration;
    auto k = static_cast<std::int64_t>(std::floor(position / d));
    // Rounding in the division can lift a position just short of the total into a pass that does
    // not exist.
    if (r.loops >= 0) k = std::min<std::int64_t>(k, r.loops - 1);
    const double f = std::clamp((position - static_cast<double>(k) * d) / d, 0.0, 1.0);
    return {k, static_cast<float>(f)};
}

bool plays_backwards(const Record& r, std::int64_t loop) {
    return r.loop_type == LoopType::Yoyo && (loop & 1) != 0;
}

// Share of the way at a place: the ease, run backwards on the return passes of a yoyo.
float shape(const Record& r, std::int64_t loop, float fraction) {
    // Flipping the fraction before the ease makes the return an exact mirror in time of the way
    // out: 0.25 into a return pass gives the ease at 0.75.
    if (plays_backwards(r, loop)) fraction = 1.0f - fraction;
    if (r.custom_ease != nullptr) return r.custom_ease(fraction);
    return evaluate_ease(r.ease, fraction, r.ease_params);
}

// The vector keeps x, y, z, w, while this quaternion constructor takes w first; the two helpers
// must stay each other's inverse.
glm::quat to_quat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 to_vec(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

glm::quat normalized(const glm::quat& q) {
    const float length = glm::length(q);
    // Written as a negated comparison so that a NaN length also ends up as the identity rotation.
    if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / length;
}

// The turn q made k times over (q unit, w >= 0).
glm::quat quat_power(const glm::quat& q, std::int64_t k) {
    // For a unit quaternion w is the cosine of half the turn, so k turns multiply that half angle
    // by k. A quarter turn has a half angle of 45 degrees; with k = 2 it becomes 90, which is a
    // half turn.
    const double half = std::acos(std::clamp(static_cast<double>(q.w), -1.0, 1.0));
    const double s = std::sin(half);
    // With almost no turn the sine is near 0 and the axis cannot be recovered by dividing by it.
    if (std::abs(s) < 1e-9) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 axis = glm::vec3(q.x, q.y, q.z) / static_cast<float>(s);
    // The half angle repeats after 2 pi, so the remainder keeps both the rotation and the sign of
    // the quaternion while k grows.
    const double angle = std::fmod(half * static_cast<double>(k), 2.0 * std::numbers::pi);
    return glm::quat(static_cast<float>(std::cos(angle)), axis * static_cast<float>(std::sin(angle)));
}

// Walks in straight lines from zero through the waypoints, giving each an equal share of e. With 5
// waypoints and e = 0.5, s is 2.5, so the offset lies halfway between waypoints 1 and 2.
glm::vec3 shake_offset(const Record& r, float e) {
    const std::size_t n = r.waypoints.size();
    if (n == 0) return glm::vec3(0.0f);
    const float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
    // At e = 1, s equals n, one past the last index; the limit gives the last waypoint with t = 1.
    const std::size_t i = std::min(static_cast<std::size_t>(s), n - 1);
    const float t = std::clamp(s - static_cast<float>(i), 0.0f, 1.0f);
    const glm::vec3 from = i == 0 ? glm::vec3(0.0f) : r.waypoints[i - 1];
    return from + (r.waypoints[i] - from) * t;
}

// Runs a piece of the caller's code (getter, setter, callback). A throw is logged with the tween's
// name and swallowed, so one faulty callback cannot leave the manager half way through a frame.
template <class F>
void guarded(const Record& r, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error("TweenManager: the " + std::string(what) + " of " + detail::describe(r) + " threw: " + e.what() +
                   "; the tween goes on");
    } catch (...) {
        Log::error("TweenManager: the " + std::string(what) + " of " + detail::describe(r) +
                   " threw; the tween goes on");
    }
}

float clean_seconds(float seconds, const char* what) {
    // The finite test rejects NaN and infinity; either would otherwise spread into positions and
    // totals.
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::warning(std::string("TweenManager: ") + what + " of " + std::to_string(seconds) +
                 " s is not a time; using 0 s");
    return 0.0f;
}

} // namespace

// [SECTION] life of the manager and the pool ----------------------------------------------------

TweenManager::TweenManager() {
    auto& slots = detail::manager_slots();
    // The first vacated slot is taken again before the list grows, because handles store the
    // slot's index.
    std::size_t slot = 0;
    while (slot < slots.size() && slots[slot].manager != nullptr) ++slot;
    if (slot == slots.size()) slots.emplace_back();
    slots[slot].manager = this;
    // A new serial for each occupant lets a handle from an earlier manager in this slot be told
    // apart. On wrap-around the count skips 0 and goes to 1.
    slots[slot].serial = slots[slot].serial + 1 == 0 ? 1 : slots[slot].serial + 1;
    slot_ = static_cast<std::uint32_t>(slot);
    slot_serial_ = slots[slot].serial;
    pending_.reserve(64);
    active_.reserve(64);
}

TweenManager::~TweenManager() {
    // The slot is emptied but not erased, since erasing it would shift the indexes that other
    // managers and their handles hold.
    detail::manager_slots()[slot_].manager = nullptr;
}

// Takes a record from the free list, or the next unused one. Records sit in separately allocated
// chunks, so growing the pool moves no record and a Record& held across a callback stays valid
// when that callback creates tweens.
std::uint32_t TweenManager::allocate(bool top_level) {
    std::uint32_t index;
    if (free_head_ != kNoIndex) {
        index = free_head_;
        free_head_ = rec(index).next_free;
    } else {
        // The shift turns a record number into its chunk number; a new chunk is added when the
        // next record would fall past the last one.
        if ((record_count_ >> kChunkShift) >= chunks_.size())
            chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
        index = record_count_++;
    }
    Record& r = rec(index);
    r.phase = Phase::Alive;
    // The serial marks this use of the record. List entries store it with the index, so an entry
    // left over from an earlier use no longer matches.
    r.serial = next_serial_++;
    r.index = index;
    r.next_free = kNoIndex;
    r.ease = default_ease_;
    // Records made for a sequence's callbacks stay out of the queue, as the sequence steps them
    // itself.
    if (top_level) pending_.push_back({index, r.serial});
    return index;
}

// Resets a record to its defaults and puts it at the head of the free list. The generation is
// kept, since resetting it could make an old handle match again.
void TweenManager::release(std::uint32_t index) {
    Record& r = rec(index);
    if (r.phase == Phase::Free) return;
    // Children are dropped from the update lists when they are placed, so they return to the pool
    // together with their sequence.
    for (const detail::SequenceItem& item : r.items) release(item.record);
    // A dead record had its generation raised in mark_dead; one still alive, such as a child of an
    // ended sequence, needs it here to cut off its handles.
    if (r.phase == Phase::Alive) ++r.generation;
    // Callables are destroyed here, never while one of them may be running.
    r.setter.reset();
    r.getter.reset();
    r.on_update.reset();
    r.on_step.reset();
    r.on_complete.reset();
    r.on_kill.reset();
    r.alive.reset();
    r.running_callback = nullptr;
    r.id.clear(); // keeps its capacity, like the vectors below: reuse does not allocate
    r.items.clear();
    r.waypoints.clear();
    r.kind = ValueKind::None;
    r.loop_type = LoopType::Restart;
    r.started = r.paused = r.real_time = r.relative = r.from_current = r.locked = false;
    r.pending_complete = r.completing = false;
    r.busy = 0;
    r.loops = 1;
    r.duration = r.delay = r.delay_left = 0.0f;
    r.position = kBeforeStart;
    r.start = r.end = r.change = glm::vec4(0.0f);
    r.ease_params = EaseParams{};
    r.custom_ease = nullptr;
    r.target = kNoTarget;
    r.int_id = 0;
    r.has_int_id = false;
    r.parent = kNoIndex;
    r.seq_length = r.seq_last_at = 0.0;
    r.seq_time = kBeforeStart;
    r.seq_loop = 0;
    r.vibrato = 10;
    r.randomness = 90.0f;
    r.fade_out = true;
    r.phase = Phase::Free;
    r.next_free = free_head_;
    free_head_ = index;
}

// Turns a handle's numbers into a record, or null when the index is out of range, the record has
// been reused, or the tween has ended.
TweenManager::Record* TweenManager::resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= record_count_) return nullptr;
    Record& r = rec(index);
    return (r.generation == generation && r.phase == Phase::Alive) ? &r : nullptr;
}

Tween TweenManager::handle(std::uint32_t index) const {
    return Tween(slot_, slot_serial_, index, rec(index).generation);
}

// [SECTION] creation ----------------------------------------------------------------------------

Tween TweenManager::make_value(ValueKind kind, Getter4 getter, Setter4 setter, glm::vec4 from,
                               glm::vec4 to, float duration) {
    const std::uint32_t index = allocate(true);
    Record& r = rec(index);
    r.kind = kind;
    // Must be read before the next line moves the getter away. With a getter, the start value is
    // fetched when the tween starts and not now, so a delayed tween picks up the value of that
    // moment.
    r.from_current = static_cast<bool>(getter);
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.start = from;
    r.end = to;
    r.duration = clean_seconds(duration, "a tween's duration");
    return handle(index);
}

Tween TweenManager::make_shake(Getter4 getter, Setter4 setter, float duration, glm::vec3 strength,
                               int vibrato, float randomness, bool fade_out) {
    const std::uint32_t index = allocate(true);
    Record& r = rec(index);
    r.kind = ValueKind::Shake;
    r.from_current = true;
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    // The end field carries the strength until build_shake reads it; a shake has no end value of
    // its own.
    r.end = glm::vec4(strength, 0.0f);
    r.duration = clean_seconds(duration, "a shake's duration");
    r.vibrato = std::max(vibrato, 0);
    r.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
    r.fade_out = fade_out;
    // Replaces the default ease set by allocate, so the kicks are evenly spaced in time.
    r.ease = Ease::Linear;
    return handle(index);
}

// A tween without a value: the wait is its duration and the action its completion callback. Even
// with 0 seconds the action waits for an update and does not run inside this call.
Tween TweenManager::delayed_call(float seconds, Action action, bool real_time) {
    const std::uint32_t index = allocate(true);
    Record& r = rec(index);
    r.kind = ValueKind::None;
    r.duration = clean_seconds(seconds, "a delayed call's wait");
    r.on_complete = std::move(action);
    r.real_time = real_time;
    r.ease = Ease::Linear;
    return handle(index);
}

Sequence TweenManager::sequence() {
    const std::uint32_t index = allocate(true);
    Record& r = rec(index);
    r.kind = ValueKind::Sequence;
    // Linear lets sequence_time take its exact path; an ease would bend the time of the whole
    // timeline.
    r.ease = Ease::Linear;
    return Sequence(handle(index));
}

// An instant inside a sequence. render_children fires its on_complete when the play head crosses
// it, so it needs no duration and no place in the queue.
std::uint32_t TweenManager::make_callback_record(Action action) {
    const std::uint32_t index = allocate(false);
    Record& r = rec(index);
    r.kind = ValueKind::Callback;
    r.on_complete = std::move(action);
    r.ease = Ease::Linear;
    return index;
}

// [SECTION] the frame ---------------------------------------------------------------------------

void TweenManager::update(float scaled_dt, float unscaled_dt) {
    // A nested pass would append to and compact active_ while the outer pass is still walking it.
    if (updating_) {
        Log::warning("TweenManager::update was called from inside a tween callback; the nested call "
                     "is ignored. Tick the manager once a frame from the frame loop only.");
        return;
    }
    updating_ = true;
    // Both frame times share one warning flag, so a lasting bad clock does not fill the log.
    auto clean = [this](float dt) -> double {
        if (std::isfinite(dt) && dt >= 0.0f) return dt;
        if (!warned_bad_time_) {
            warned_bad_time_ = true;
            Log::warning("TweenManager::update: a frame time of " + std::to_string(dt) +
                         " s is negative or not a number; counted as 0 (warned once)");
        }
        return 0.0;
    };
    const double scaled = clean(scaled_dt);
    const double unscaled = clean(unscaled_dt);

    // 1. Tweens made since the last update join the walk; those already ended are dropped.
    for (const Entry& e : pending_) {
        Record& r = rec(e.index);
        // A differing serial means the record was released and reused since it was queued. A
        // parent means it now belongs to a sequence, which steps it.
        if (r.serial != e.serial || r.phase == Phase::Free || r.parent != kNoIndex) continue;
        if (r.phase == Phase::Dead) {
            // Ended before its first update, so no value was shown by the walk; it goes straight
            // back to the pool.
            release(e.index);
            continue;
        }
        active_.push_back(e);
    }
    // Tweens created by callbacks in the next step land in the emptied list and take their first
    // step in the following update.
    pending_.clear();

    // 2. Step every tween. Callbacks only mark records and queue new ones, so the list stands.
    const std::size_t count = active_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Entry e = active_[k];
        Record& r = rec(e.index);
        // Checked afresh for each entry, because a callback earlier in this same walk may have
        // ended or paused this tween, or placed it in a sequence.
        if (r.serial != e.serial || r.phase != Phase::Alive || r.parent != kNoIndex || r.paused) continue;
        tick(r, r.real_time ? unscaled : scaled);
    }

    // 3. Sweep: ended records go back to the pool; tweens placed in a sequence leave the walk.
    std::size_t kept = 0;
    // Compacts in place: kept does not overtake k, so no unread entry is overwritten. With A dead
    // in A, B, C, the entries B and C move to 0 and 1 and the size becomes 2. Paused tweens stay
    // in the list.
    for (std::size_t k = 0; k < active_.size(); ++k) {
        const Entry e = active_[k];
        Record& r = rec(e.index);
        if (r.serial != e.serial || r.phase == Phase::Free || r.parent != kNoIndex) continue;
        if (r.phase == Phase::Dead) {
            release(e.index);
            continue;
        }
        active_[kept++] = e;
    }
    active_.resize(kept);
    updating_ = false;
}

// Spends the delay first, then starts the tween if needed, then moves it.
void TweenManager::tick(Record& r, float dt_in) {
    double dt = dt_in;
    if (r.delay_left > 0.0f) {
        // With 0.1 s of delay left and a 0.25 s frame the remainder is -0.15, so the tween moves
        // 0.15 s in this frame and does not drift by the frame length.
        r.delay_left -= dt_in;
        if (r.delay_left > 0.0f) return;
        dt = -static_cast<double>(r.delay_left); // the part of the frame after the delay ran out
        r.delay_left = 0.0f;
    }
    // The first step goes on even with a time of 0, so the start value is shown.
    if (!r.started) {
        if (!start_record(r)) return;
    } else if (dt <= 0.0) {
        return; // nothing moves (time scale 0); the value was already shown
    }
    advance_top(r, dt);
}

// True when the tween's owner no longer exists, in which case the tween is ended without running
// on_kill. A tween without a liveness check counts as present.
bool TweenManager::object_gone(Record& r) {
    if (!r.alive) return false;
    // Starting from false makes a check that throws count as gone.
    bool alive = false;
    guarded(r, "liveness check", [&] { alive = r.alive(); });
    if (alive) return false;
    end_silently(r);
    return true;
}

// Settles the values a tween runs between, just before its first move, whether that comes from
// tick, from its sequence or from an early completion. False means that the tween ended while
// starting.
bool TweenManager::start_record(Record& r) {
    if (object_gone(r)) return false;
    switch (r.kind) {
    case ValueKind::Float:
    case ValueKind::Int:
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4:
        if (r.from_current && r.getter) guarded(r, "getter", [&] { r.start = r.getter(); });
        // Until now the end field held an offset: a start of 3 with an offset of 2 gives an end of
        // 5. If the getter threw, the start stored at creation is used.
        if (r.relative) r.end = r.start + r.end;
        r.change = r.end - r.start;
        break;
    case ValueKind::Quat: {
        if (r.from_current && r.getter) guarded(r, "getter", [&] { r.start = r.getter(); });
        const glm::quat from = normalized(to_quat(r.start));
        glm::quat to = normalized(to_quat(r.end));
        // The offset is multiplied on the right, so it turns about the object's own axes as they
        // stand at the start.
        if (r.relative) to = normalized(from * to);
        // The turn is defined so that from * turn equals to; render_value multiplies in that same
        // order.
        glm::quat turn = normalized(glm::inverse(from) * to);
        // A quaternion and its negative are the same rotation. With w at 0 or above the turn is at
        // most 180 degrees, and quat_power relies on that sign.
        if (turn.w < 0.0f) turn = -turn; // the shortest way round
        r.start = to_vec(from);
        r.end = to_vec(to);
        r.change = to_vec(turn);
        break;
    }
    case ValueKind::Shake:
        if (r.getter) guarded(r, "getter", [&] { r.start = r.getter(); });
        build_shake(r);
        break;
    case ValueKind::Sequence:
        // The content is complete by now, so its length becomes the length of one pass.
        r.duration = static_cast<float>(r.seq_length);
        r.seq_time = kBeforeStart;
        r.seq_loop = 0;
        break;
    default: break;
    }
    // advance_top ends a tween only when its loop count is finite, so an endless one without
    // length would stay in the list without moving.
    if (r.loops < 0 && r.duration <= 0.0f) {
        Log::warning("TweenManager: " + detail::describe(r) +
                     " loops forever but lasts 0 s; it plays once. Give it a duration.");
        r.loops = 1;
    }
    r.started = true;
    // From here on place_in_sequence refuses additions, because the pass length has been fixed.
    r.locked = true;
    return r.phase == Phase::Alive; // the getter may have ended it
}

// Moves a top-level tween by dt and ends it when it reaches its total. on_complete runs inside
// move_to, on_kill afterwards in finish.
void TweenManager::advance_top(Record& r, double dt) {
    const double total = total_of(r);
    // A fresh record's position lies before the start and counts as 0 here. The total is the
    // limit: at 0.9 of 1 s, a step of 0.25 stops at 1.
    const double to = std::min(std::max(r.position, 0.0) + dt, total);
    // While busy is above 0, a request to complete from one of the tween's own callbacks is stored
    // in pending_complete, not run in the middle of this move.
    ++r.busy;
    move_to(r, to, false);
    --r.busy;
    if (r.phase != Phase::Alive) return;
    // The stored request is carried out now that the callback has returned.
    if (r.pending_complete) {
        r.pending_complete = false;
        complete_record(r);
        return;
    }
    if (r.loops >= 0 && r.position >= total) finish(r);
}

// [SECTION] moving a record ---------------------------------------------------------------------

void TweenManager::move_to(Record& r, double to, bool silent) {
    // A silent move still calls setters but leaves the callbacks out; sequences use it for rewinds
    // and skipped passes.
    if (r.kind == ValueKind::Sequence)
        move_sequence(r, to, silent);
    else
        move_simple(r, to, silent);
}

// Shows a plain tween at `to` and runs the callbacks that the move from its last position crosses.
void TweenManager::move_simple(Record& r, double to, bool silent) {
    // The order is setter, on_update, one on_step per pass end crossed, then on_complete. Each
    // step stops the rest if a callback ended the tween or asked for its completion.
    const double from = r.position;
    r.position = to;
    if (!render_value(r) || silent) return;
    if (!fire(r, r.on_update) || r.pending_complete) return;
    // A move backwards, as in a yoyo sequence, reports just on_update.
    if (!(to > from)) return;
    // A move from 0.5 s to 2.3 s over 1 s passes crosses two pass ends and runs on_step twice.
    const std::int64_t steps = std::min(loops_done(r, to) - loops_done(r, from), kMaxLoopCrossings);
    for (std::int64_t i = 0; i < steps; ++i) {
        if (!fire(r, r.on_step) || r.pending_complete) return;
    }
    const double total = total_of(r);
    // Requiring the old position to be short of the total stops a second on_complete when the
    // tween is shown at its end again.
    if (r.loops >= 0 && to >= total && from < total) fire(r, r.on_complete);
}

// Computes the value at the record's position and hands it to the setter. False tells the caller
// to run no callbacks, as the tween has ended.
bool TweenManager::render_value(Record& r) {
    if (object_gone(r)) return false;
    // Delayed calls have nothing to show but must still reach their callbacks.
    if (!r.setter) return true;
    const Place place = locate(r, r.position);
    const float e = shape(r, place.loop, place.fraction);
    // From its second pass on, an incremental tween starts where the previous pass ended.
    const bool stacked = r.loop_type == LoopType::Incremental && place.loop > 0;
    glm::vec4 value;
    switch (r.kind) {
    case ValueKind::Quat: {
        const glm::quat turn = to_quat(r.change);
        glm::quat base = to_quat(r.start);
        if (stacked) base = base * quat_power(turn, place.loop);
        // A full share takes the stored end rather than a computed one, which would carry
        // rounding. This cannot be done when stacked, as the end then lies further on.
        if (e == 1.0f && !stacked)
            value = r.end;
        else if (e == 0.0f)
            value = to_vec(base);
        else
            value = to_vec(base * glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turn, e));
        break;
    }
    // Incremental passes need no stacking here: the offsets finish at zero, so each pass begins
    // from the same origin.
    case ValueKind::Shake: value = r.start + glm::vec4(shake_offset(r, e), 0.0f); break;
    default: {
        // With start 0 and change 10, pass 2 begins at 20, and a share of 0.5 gives 25.
        const glm::vec4 base = stacked ? r.start + r.change * static_cast<float>(place.loop) : r.start;
        if (e == 1.0f && !stacked)
            value = r.end; // exactly the end value, free of rounding
        else if (e == 0.0f)
            value = base;
        else
            value = base + r.change * e;
        break;
    }
    }
    guarded(r, "setter", [&] { r.setter(value); });
    // The setter is the caller's code and may have ended this very tween.
    return r.phase == Phase::Alive;
}

namespace {

// Time of the sequence's timeline at `local` seconds into pass `loop`.
double sequence_time(const Record& s, std::int64_t loop, double local) {
    if (local < 0.0) return kBeforeStart;
    const double d = s.duration;
    if (d <= 0.0) return 0.0;
    if (s.custom_ease == nullptr && s.ease == Ease::Linear) {
        // On a yoyo return pass the time counts down: with a 4 s pass, 1 s in shows the timeline
        // at 3 s.
        const double t = std::clamp(local, 0.0, d);
        return plays_backwards(s, loop) ? d - t : t; // exact for the usual linear sequence
    }
    // An ease that turns back makes the timeline run backwards for a stretch; render_children
    // copes because it compares times and not positions.
    const float f = static_cast<float>(std::clamp(local / d, 0.0, 1.0));
    return d * static_cast<double>(shape(s, loop, f));
}

} // namespace

// Moves a sequence's play head to `to`, pass by pass: each pass shows the children the stretch of
// timeline it covers; between Restart passes the children are rewound silently.
void TweenManager::move_sequence(Record& s, double to, bool silent) {
    const double d = s.duration;
    const double from = s.position;
    const double total = total_of(s);
    // Handled apart because the pass arithmetic further down divides by the pass length.
    if (d <= 0.0) {
        // Nothing but instants at time 0 (or nothing at all).
        s.position = to;
        if (to > from)
            render_children(s, 0.0, silent);
        else if (to < from)
            render_children(s, kBeforeStart, silent);
        if (s.phase != Phase::Alive || silent) return;
        if (!fire(s, s.on_update) || s.pending_complete) return;
        if (to > from && s.loops >= 0 && to >= total && from < total) {
            // The children are shown once, yet on_step runs for each loop, so its count matches
            // that of a sequence with a length.
            for (std::int64_t i = 0; i < std::min<std::int64_t>(s.loops, kMaxLoopCrossings); ++i) {
                if (!fire(s, s.on_step) || s.pending_complete) return;
            }
            fire(s, s.on_complete);
        }
        return;
    }

    double a = from;
    std::int64_t crossings = 0;
    // Gives the pass a move enters next when it stands at pos. On a boundary this depends on the
    // direction: with 2 s passes, 4 s is pass 2 going forwards and pass 1 going backwards. The
    // clamp keeps the very end inside the last pass.
    auto loop_at = [&](double pos, bool forward) {
        std::int64_t loop = 0;
        if (pos > 0.0)
            loop = forward ? static_cast<std::int64_t>(std::floor(pos / d))
                           : static_cast<std::int64_t>(std::ceil(pos / d)) - 1;
        if (s.loops >= 0) loop = std::clamp<std::int64_t>(loop, 0, s.loops - 1);
        return std::max<std::int64_t>(loop, 0);
    };
    while (a != to) {
        // A callback in the previous segment may have ended the sequence or asked for its
        // completion.
        if (s.phase != Phase::Alive || s.pending_complete) return;
        const bool forward = to > a;
        std::int64_t loop = loop_at(a, forward);
        // After the limit the play head jumps to the near edge of the pass that holds the target.
        // The next turn finds itself in that pass and plays it normally, callbacks included.
        if (++crossings > kMaxLoopCrossings) {
            // Skip the whole passes in between without their callbacks.
            const std::int64_t last = loop_at(to, forward);
            if (last != loop) {
                render_children(s, sequence_time(s, last, forward ? 0.0 : d), true);
                s.seq_loop = last;
                a = forward ? static_cast<double>(last) * d : static_cast<double>(last + 1) * d;
                s.position = a;
                continue;
            }
        }
        // Rewinding to kBeforeStart and not to 0 puts items placed at 0 ahead of the play head
        // again, so they are crossed anew. Incremental sequences are rewound too; their passes do
        // not stack.
        if (loop != s.seq_loop) {
            // Entering another pass. Yoyo passes join up; the others begin (or, going backwards,
            // end) the whole timeline afresh.
            if (s.loop_type != LoopType::Yoyo) render_children(s, forward ? kBeforeStart : d, true);
            s.seq_loop = loop;
            if (s.phase != Phase::Alive) return;
        }
        const double loop_start = static_cast<double>(loop) * d;
        double segment_end;
        bool pass_done = false;
        if (forward) {
            // Each segment stops at the pass end, so no child skips its last value. With 2 s
            // passes a move from 1.5 to 4.5 becomes 1.5 to 2, 2 to 4 and 4 to 4.5, and the first
            // two run on_step.
            const double boundary = loop_start + d;
            segment_end = std::min(to, boundary);
            pass_done = segment_end >= boundary;
        } else {
            // Pass 0 has no lower limit, since a parent sequence may rewind this one to before its
            // start.
            segment_end = loop == 0 ? to : std::max(to, loop_start);
        }
        render_children(s, sequence_time(s, loop, segment_end - loop_start), silent);
        s.position = segment_end;
        a = segment_end;
        if (s.phase != Phase::Alive) return;
        // Pass ends are reported between the segments, thus before the single on_update of the
        // whole move; a plain tween runs on_update first.
        if (pass_done && !silent && !fire(s, s.on_step)) return;
    }
    if (silent) return;
    if (!fire(s, s.on_update) || s.pending_complete) return;
    if (s.loops >= 0 && to >= total && from < total) fire(s, s.on_complete);
}

// Shows the sequence's children at timeline time `time`, coming from the time shown last. Going
// forwards the children are visited in the order placed, going backwards in reverse, so where
// two children drive the same value the one placed last wins forwards and the first one wins
// at the start.
void TweenManager::render_children(Record& s, double time, bool silent) {
    const double before = s.seq_time;
    if (time == before) return;
    s.seq_time = time;
    const bool forward = time > before;
    const std::size_t n = s.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const detail::SequenceItem item = s.items[forward ? k : n - 1 - k];
        Record& c = rec(item.record);
        if (c.phase != Phase::Alive) continue;
        // Both times are turned into the child's own time, where 0 is its start.
        const double p0 = before - item.at;
        const double p1 = time - item.at;
        if (c.kind == ValueKind::Callback) {
            // One side of the test includes 0 and the other does not, so stopping exactly on a
            // callback fires it once. For a callback at 2 s, moving from 1.9 to 2 fires it, and
            // moving on from 2 to 2.1 does not.
            const bool crossed = forward ? (p0 < 0.0 && p1 >= 0.0) : (p1 <= 0.0 && p0 > 0.0);
            if (crossed && !silent) {
                fire(c, c.on_complete);
                if (s.phase != Phase::Alive) return;
            }
            continue;
        }
        const double span = total_of(c);
        double target;
        if (forward) {
            // A child that ended in an earlier step is left alone, so it does not overwrite a
            // later child driving the same value.
            if (p1 < 0.0 || p0 >= span) continue; // not reached yet, or already finished
            target = std::min(p1, span);
        } else {
            if (p0 <= 0.0 || p1 >= span) continue; // not begun, or still past its end
            // Moving back past the child's start resets it fully, so it can run through its
            // callbacks again on the next pass.
            target = p1 < 0.0 ? kBeforeStart : p1;
        }
        if (!c.started) {
            // A child that has not started has shown nothing, so there is nothing to rewind.
            if (!forward) continue;
            // Starting a child when the play head reaches it lets its getter read the value that
            // earlier children left behind.
            if (!start_record(c)) {
                if (s.phase != Phase::Alive) return;
                continue;
            }
        }
        ++c.busy;
        move_to(c, target, silent);
        --c.busy;
        // A child's callback may have ended the whole sequence.
        if (s.phase != Phase::Alive) return;
    }
}

// [SECTION] endings -----------------------------------------------------------------------------

bool TweenManager::fire(Record& r, Action& callback) {
    if (!callback) return r.phase == Phase::Alive;
    if (object_gone(r)) return false;
    // The outer pointer is kept because a callback can cause another one to run on the same
    // record.
    Action* outer = r.running_callback;
    r.running_callback = &callback;
    guarded(r, "callback", callback);
    r.running_callback = outer;
    return r.phase == Phase::Alive;
}

// Ends the tween without releasing it, as one of its callbacks may be running right now. update
// releases the record later.
void TweenManager::mark_dead(Record& r) {
    if (r.phase != Phase::Alive) return;
    r.phase = Phase::Dead;
    ++r.generation; // every handle reads inactive from here on
}

void TweenManager::end_silently(Record& r) { mark_dead(r); }

void TweenManager::finish(Record& r) {
    if (r.phase != Phase::Alive) return;
    // Marked dead before on_kill runs, so a kill from inside that callback finds the tween ended
    // and on_kill is not run twice.
    mark_dead(r);
    fire(r, r.on_kill);
}

// Returns false for a tween that had ended already. Completion applies to top-level tweens; a
// child is just ended.
bool TweenManager::kill_record(Record& r, bool complete) {
    if (r.phase != Phase::Alive) return false;
    if (complete && r.parent == kNoIndex)
        complete_record(r);
    else
        finish(r);
    return true;
}

// Jumps to the end, running the callbacks on the way, and then finishes. It also works during the
// delay and before the first update.
void TweenManager::complete_record(Record& r) {
    if (r.phase != Phase::Alive) return;
    if (r.parent != kNoIndex) {
        // A tween inside a sequence has no end of its own to jump to: it goes silent instead.
        finish(r);
        return;
    }
    // A callback run by the jump may ask for completion again.
    if (r.completing) return;
    if (r.busy > 0) {
        r.pending_complete = true; // finished as soon as the running callback returns
        return;
    }
    r.completing = true;
    ++r.busy;
    r.delay_left = 0.0f;
    // A tween that has not started has no resolved start and end yet.
    if (r.started || start_record(r)) {
        if (r.loops < 0) {
            // A tween that loops forever ends at the end of the pass it is in.
            const std::int64_t pass = loops_done(r, std::max(r.position, 0.0)) + 1;
            r.loops = static_cast<int>(std::min<std::int64_t>(pass, INT_MAX));
        }
        move_to(r, total_of(r), false);
    }
    --r.busy;
    r.pending_complete = false;
    finish(r);
}

void TweenManager::build_shake(Record& r) {
    r.waypoints.clear();
    // Vibrato counts kicks per second: 10 over 0.5 s makes 5. At least one is kept, so the list is
    // not left empty.
    const int kicks = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
    const glm::vec3 strength(r.end);
    // Draws points in a cube and keeps those inside the unit ball, which spreads directions
    // evenly; corners would otherwise be favoured. Very short vectors are redrawn, as scaling them
    // up is inexact. After 32 misses the x axis is used.
    auto random_unit = [this]() {
        for (int attempt = 0; attempt < 32; ++attempt) {
            const glm::vec3 v(next_random() * 2.0f - 1.0f, next_random() * 2.0f - 1.0f,
                              next_random() * 2.0f - 1.0f);
            const float length2 = glm::dot(v, v);
            if (length2 > 1e-4f && length2 <= 1.0f) return v / std::sqrt(length2);
        }
        return glm::vec3(1.0f, 0.0f, 0.0f);
    };
    glm::vec3 direction = random_unit();
    for (int i = 0; i < kicks - 1; ++i) {
        // With 5 kicks the sizes are 1, 0.75, 0.5 and 0.25, followed by the closing zero. The
        // divisor cannot be 0, because this loop runs only with two or more kicks.
        const float size = r.fade_out ? static_cast<float>(kicks - 1 - i) / static_cast<float>(kicks - 1) : 1.0f;
        // Strength is applied per axis, so a zero component keeps the shake off that axis.
        r.waypoints.push_back(strength * direction * size);
        // The next kick heads back the other way, turned by up to `randomness` degrees.
        const glm::vec3 back = -direction;
        glm::vec3 axis(0.0f);
        // A random vector nearly parallel to back gives a cross product near zero, which cannot be
        // normalised, so another is drawn.
        for (int attempt = 0; attempt < 8 && glm::dot(axis, axis) < 1e-6f; ++attempt)
            axis = glm::cross(back, random_unit());
        if (glm::dot(axis, axis) < 1e-6f) {
            direction = back;
            continue;
        }
        const float angle = glm::radians((next_random() * 2.0f - 1.0f) * r.randomness);
        // The axis is perpendicular to back, so the direction deviates by exactly the drawn angle.
        direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
    }
    // The last waypoint is zero, which brings the value back to where it started.
    r.waypoints.emplace_back(0.0f);
}

// A xorshift generator; a state of 0 would stay 0. The upper 24 bits are divided by 2^24, and a
// float holds 24 bits exactly, so the result is at least 0 and below 1.
float TweenManager::next_random() {
    std::uint32_t x = random_state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_state_ = x;
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

bool TweenManager::playing(const Record& r) const {
    if (r.phase != Phase::Alive) return false;
    // A child plays when its outermost sequence does; its own pause flag plays no part.
    if (r.parent != kNoIndex) return playing(rec(r.parent));
    return !r.paused;
}

// [SECTION] sequences ---------------------------------------------------------------------------

bool TweenManager::place_in_sequence(Record& seq, std::uint32_t child_index, double at) {
    Record& child = rec(child_index);
    const std::string where = "Sequence: " + detail::describe(seq);
    if (seq.locked) {
        Log::warning(where + " has already started (or sits in another sequence); build a sequence "
                             "completely before its first update. The addition is ignored.");
        return false;
    }
    if (&child == &seq) {
        Log::warning(where + " cannot contain itself; ignored");
        return false;
    }
    if (child.parent != kNoIndex) {
        Log::warning(where + ": " + detail::describe(child) + " already sits in a sequence; ignored");
        return false;
    }
    if (child.started) {
        Log::warning(where + ": " + detail::describe(child) +
                     " has already started; place tweens in a sequence in the frame they are made. Ignored.");
        return false;
    }
    if (child.loops < 0) {
        Log::warning(where + ": " + detail::describe(child) + " loops forever; inside a sequence it plays once");
        child.loops = 1;
    }
    // A nested sequence normally gets its duration when it starts, but its total is needed now to
    // measure the outer one.
    if (child.kind == ValueKind::Sequence) child.duration = static_cast<float>(child.seq_length);
    // The child's delay becomes part of its place, since children do not pass through tick: at 1 s
    // with a delay of 0.5 s it starts at 1.5 s.
    const double place = std::max(at, 0.0) + child.delay;
    // Setting the parent is what makes update drop the child from its lists; locking it also
    // closes a nested sequence to further additions.
    child.parent = seq.index;
    child.locked = true;
    child.paused = false;
    seq.items.push_back({place, child_index});
    // A child placed at 1.5 s and lasting 2 s makes the sequence at least 3.5 s long. Loops of the
    // child are part of its total.
    seq.seq_length = std::max(seq.seq_length, place + total_of(child));
    // The time is stored without the child's delay.
    if (child.kind != ValueKind::Callback) seq.seq_last_at = std::max(at, 0.0); // callbacks do not move join()
    return true;
}

// [SECTION] control by id and target, queries ---------------------------------------------------

template <class Match, class Act>
int TweenManager::for_each_match(Match&& match, Act&& act) {
    // Records made during the walk (by callbacks) are newer than `newest` and left alone.
    const std::uint64_t newest = next_serial_;
    // New records may lie beyond this count or in reused places below it; the count excludes the
    // former and the serial test the latter.
    const std::uint32_t count = record_count_;
    int acted = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        Record& r = rec(i);
        // The match comes last, and the liveness check after it, so the caller's check runs just
        // for tweens that were asked about.
        if (r.phase != Phase::Alive || r.serial >= newest || r.kind == ValueKind::Callback || !match(r)) continue;
        if (object_gone(r)) continue; // its object is gone: it ends silently and is not counted
        act(r);
        ++acted;
    }
    return acted;
}

template <class Match>
bool TweenManager::any_match(Match&& match, bool playing_only) {
    // Asking can end tweens, because a matching one whose object is gone is ended here.
    for (std::uint32_t i = 0; i < record_count_; ++i) {
        Record& r = rec(i);
        if (r.phase != Phase::Alive || r.kind == ValueKind::Callback || !match(r)) continue;
        if (object_gone(r)) continue;
        if (!playing_only || playing(r)) return true;
    }
    return false;
}

namespace {
auto by_id(std::string_view id) {
    // An empty id matches nothing; otherwise it would select the tweens that were given no id. The
    // view is captured, not copied, so the matcher must not outlive the caller's text.
    return [id](const Record& r) { return !id.empty() && r.id == id; };
}
auto by_int_id(int id) {
    // The flag is needed because an unset integer id is stored as 0, which is also a usable id.
    return [id](const Record& r) { return r.has_int_id && r.int_id == id; };
}
auto by_target(TargetKey target) {
    return [target](const Record& r) { return target != kNoTarget && r.target == target; };
}
auto top_level(auto match) {
    // Pausing has no effect on a child, since its sequence moves it, so children are neither
    // changed nor counted.
    return [match](const Record& r) { return r.parent == kNoIndex && match(r); };
}
} // namespace

int TweenManager::kill_id(std::string_view id, bool complete) {
    // Children match too: one with this id goes silent while the rest of its sequence plays on.
    return for_each_match(by_id(id), [&](Record& r) { kill_record(r, complete); });
}
int TweenManager::kill_id(int id, bool complete) {
    return for_each_match(by_int_id(id), [&](Record& r) { kill_record(r, complete); });
}
int TweenManager::kill_target(TargetKey target, bool complete) {
    return for_each_match(by_target(target), [&](Record& r) { kill_record(r, complete); });
}
int TweenManager::kill_all(bool complete) {
    // Children are left out because they stop with their sequence, and the count would otherwise
    // include them.
    return for_each_match([](const Record& r) { return r.parent == kNoIndex; },
                          [&](Record& r) { kill_record(r, complete); });
}

int TweenManager::pause_id(std::string_view id) {
    // The record keeps its position and its remaining delay, and update skips it until it is
    // resumed.
    return for_each_match(top_level(by_id(id)), [](Record& r) { r.paused = true; });
}
int TweenManager::pause_id(int id) {
    return for_each_match(top_level(by_int_id(id)), [](Record& r) { r.paused = true; });
}
int TweenManager::pause_target(TargetKey target) {
    return for_each_match(top_level(by_target(target)), [](Record& r) { r.paused = true; });
}
int TweenManager::pause_all() {
    return for_each_match([](const Record& r) { return r.parent == kNoIndex; }, [](Record& r) { r.paused = true; });
}
int TweenManager::resume_id(std::string_view id) {
    return for_each_match(top_level(by_id(id)), [](Record& r) { r.paused = false; });
}
int TweenManager::resume_id(int id) {
    return for_each_match(top_level(by_int_id(id)), [](Record& r) { r.paused = false; });
}
int TweenManager::resume_target(TargetKey target) {
    return for_each_match(top_level(by_target(target)), [](Record& r) { r.paused = false; });
}
int TweenManager::resume_all() {
    return for_each_match([](const Record& r) { return r.parent == kNoIndex; }, [](Record& r) { r.paused = false; });
}

bool TweenManager::is_tweening_id(std::string_view id, bool playing_only) {
    // Children of sequences are found as well, with playing_only judged by the outermost sequence.
    return any_match(by_id(id), playing_only);
}
bool TweenManager::is_tweening_id(int id, bool playing_only) {
    return any_match(by_int_id(id), playing_only);
}
bool TweenManager::is_tweening_target(TargetKey target, bool playing_only) {
    return any_match(by_target(target), playing_only);
}

std::size_t TweenManager::active_count() const {
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < record_count_; ++i) {
        const Record& r = rec(i);
        // Counts tweens that are paused, delayed or still queued, and a sequence as one whatever
        // it contains.
        if (r.phase == Phase::Alive && r.parent == kNoIndex) ++n;
    }
    return n;
}

} // namespace engine::tween
