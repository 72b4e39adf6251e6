#pragma once
// Ease: the shape of a tween's progress over time.
//
// An ease maps the share of a tween's duration that has passed (t, 0 at the start, 1 at the end)
// to the share of the way from the start value to the end value. Every ease returns exactly 0 at
// t <= 0 and exactly 1 at t >= 1; Back and Elastic swing past the ends in between.
//
// Each family has an In form (slow start), an Out form (slow end, the mirror image:
// Out(t) = 1 - In(1 - t)) and an InOut form (In over the first half, Out over the second).
// The Flash family blinks between the ends a number of times and settles on the end value.
//
// Data files name eases as written in the enumeration ("OutBack", "InOutSine"); the lookup
// ignores case, spaces, '-' and '_' ("out_back" reads as OutBack).

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// The ease of a value tween that names none: a gentle slow-down at the end, which reads well for
// fades, slides and scales alike. Sequences, delayed calls and shakes default to Linear instead.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Shape parameters of the families that have them; the defaults give the usual curves.
struct EaseParams {
    // Back: how far the curve pulls back before it moves (1.70158 swings about 10 % past the end).
    float overshoot = 1.70158f;
    // Elastic: height of the swings as a share of the way; values below 1 read as 1.
    float amplitude = 1.0f;
    // Elastic: length of one swing as a share of the duration; 0 picks 0.3 (0.45 for InOut).
    float period = 0.0f;
    // Flash family: number of times the value arrives at the end (the last arrival stays).
    int flashes = 3;
};

// Share of the way at time share t. Defined for every t (clamped to the ends outside 0..1).
[[nodiscard]] float evaluate_ease(Ease ease, float t, const EaseParams& params = {});

// The ease's name as data files write it ("OutBack").
[[nodiscard]] std::string_view ease_name(Ease ease);

// The ease a data file names, or nothing when the name is unknown.
[[nodiscard]] std::optional<Ease> ease_from_name(std::string_view name);

// For data loaders: the ease named, or `fallback` with a warning that names `where` (the file
// and field, "configs/camera.json: moveEase") and the bad name.
[[nodiscard]] Ease parse_ease(std::string_view name, Ease fallback, std::string_view where);

} // namespace engine::tween
