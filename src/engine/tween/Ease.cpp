/*
 * Turns progress between 0 and 1 into eased progress, and translates between easing names and Ease
 * values. evaluate_ease settles both ends itself, then hands the flash shapes to flash() and the
 * rest to family_ease(), which builds the Out and InOut forms by mirroring one In curve per
 * family. The casts between numbers and enums tie the order of Ease, Family, Form and kNames
 * together, so a change to one must be carried through the others. No state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// evaluate_ease computes these values by arithmetic, so the order counts; Linear holds 0 and the
// families that come in threes start at 1.
enum class Family { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Form { In, Out, InOut };

// Four parabolas of equal curvature, with low points at 0, 0.75, 0.9375 and 0.984375. Neighbours
// meet at 1: at t = 1/d the first gives n/d² = 1, and the second gives 0.25 + 0.75.
float bounce_out(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic out: a decaying sine that starts at 0 and settles on 1.
float elastic_out(float t, float amplitude, float period) {
    float a = amplitude;
    float s;
    // asin needs 1/a to be at most 1, so smaller amplitudes are raised to 1. Either way s makes
    // the sine term -1 at t = 0, so the curve starts at 0: for a = 2, s is period/12 and 2 ·
    // sin(-π/6) = -1.
    if (a < 1.0f) {
        a = 1.0f;
        s = period / 4.0f;
    } else {
        s = period / (2.0f * kPi) * std::asin(1.0f / a);
    }
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

// The In curve of a family for 0 < t < 1. The Out and InOut forms are built from it.
float in_curve(Family family, float t, const EaseParams& p, Form form) {
    switch (family) {
    case Family::Linear: return t;
    case Family::Sine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return (t * t) * (t * t);
    case Family::Quint: return (t * t) * (t * t) * t;
    case Family::Expo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Family::Circ: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Family::Back: {
        // The InOut form uses a larger overshoot so its swing matches the single forms'.
        const float s = form == Form::InOut ? p.overshoot * 1.525f : p.overshoot;
        // With a positive s this dips below 0 until t = s / (s + 1), so results may leave the
        // range 0 to 1. With s = 1.7, t = 0.5 gives -0.0875.
        return t * t * ((s + 1.0f) * t - s);
    }
    case Family::Elastic: {
        // A period of 0 or less selects the default, which also keeps elastic_out from dividing by
        // zero.
        const float period = p.period > 0.0f ? p.period : (form == Form::InOut ? 0.45f : 0.3f);
        return 1.0f - elastic_out(1.0f - t, p.amplitude, period);
    }
    case Family::Bounce: return 1.0f - bounce_out(1.0f - t);
    }
    return t;
}

// The form is passed on because Back and Elastic choose different constants for InOut. Quad InOut
// at t = 0.75 mirrors to 0.5, whose square is 0.25, giving 1 - 0.125 = 0.875.
float family_ease(Family family, Form form, float t, const EaseParams& p) {
    switch (form) {
    case Form::In: return in_curve(family, t, p, form);
    case Form::Out: return 1.0f - in_curve(family, 1.0f - t, p, form);
    case Form::InOut:
        if (t < 0.5f) return 0.5f * in_curve(family, 2.0f * t, p, form);
        return 1.0f - 0.5f * in_curve(family, 2.0f - 2.0f * t, p, form);
    }
    return t;
}

// Flash: the way is run as 2n - 1 equal strokes, up, down, up..., ending on the way up, so the
// value reaches the end n times; the In/Out/InOut forms shape each stroke like the Quad family.
float flash(Form shape, bool shaped, float t, const EaseParams& p) {
    const int flashes = std::clamp(p.flashes, 1, 1000);
    const int strokes = 2 * flashes - 1;
    const float s = t * static_cast<float>(strokes);
    // Rounding can lift s to strokes when t is just below 1; the cap keeps that on the last rising
    // stroke. With 2 flashes, t = 0.4 gives s = 1.2, so k = 1, u = 0.2 and an unshaped result of
    // 0.8.
    const int k = std::min(static_cast<int>(s), strokes - 1);
    const float u = s - static_cast<float>(k);
    const float v = shaped ? family_ease(Family::Quad, shape, u, p) : u;
    return (k % 2 == 0) ? v : 1.0f - v;
}

// Indexed by the numeric value of Ease. A missing entry would still compile and leave an empty
// name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};

// Makes lookups ignore case and separators: "in-out_Quad" becomes "inoutquad". The unsigned char
// cast is needed because tolower is undefined for negative values other than EOF.
std::string fold(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

} // namespace

float evaluate_ease(Ease ease, float t, const EaseParams& params) {
    // Exact ends matter because some curves only come close: elastic_out still carries a remainder
    // scaled by 2^-10 at t = 1.
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::Flash: return flash(Form::In, false, t, params);
    case Ease::InFlash: return flash(Form::In, true, t, params);
    case Ease::OutFlash: return flash(Form::Out, true, t, params);
    case Ease::InOutFlash: return flash(Form::InOut, true, t, params);
    default: break;
    }
    // The families between InSine and InOutBounce come in threes: In, Out, InOut.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    if (index < 0 || index >= 30) return t;
    // An index of 8 gives family 1 + 2, Cubic, and form 2, InOut.
    const auto family = static_cast<Family>(1 + index / 3);
    const auto form = static_cast<Form>(index % 3);
    return family_ease(family, form, t, params);
}

std::string_view ease_name(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Linear");
}

// A name that is empty or made only of separators yields nullopt, as does an unknown one.
std::optional<Ease> ease_from_name(std::string_view name) {
    const std::string wanted = fold(name);
    if (wanted.empty()) return std::nullopt;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (fold(kNames[i]) == wanted) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

Ease parse_ease(std::string_view name, Ease fallback, std::string_view where) {
    if (auto ease = ease_from_name(name)) return *ease;
    std::string message(where);
    message += ": unknown ease \"";
    message += name;
    message += "\"; using ";
    message += ease_name(fallback);
    message += ". Known eases: Linear, In/Out/InOut + Sine, Quad, Cubic, Quart, Quint, Expo, Circ, "
               "Back, Elastic, Bounce, and Flash, InFlash, OutFlash, InOutFlash";
    Log::warning(message);
    return fallback;
}

} // namespace engine::tween
