#pragma once
// Small types shared by the tween manager, its handles and its callers: loop types, target keys,
// callback types and the table of value types a tween can animate.

#include "engine/tween/SmallFunction.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace engine::tween {

// What a looping tween does at the end of each pass.
enum class LoopType : std::uint8_t {
    Restart,     // jump back to the start value and play again
    Yoyo,        // play backwards to the start, then forwards again (back-and-forth)
    Incremental, // play again from where the last pass ended, adding the same change each pass
};

// An opaque, pointer-sized key naming what a tween animates (an object's address or id), used to
// kill, pause or complete every tween of one object. 0 means "no target".
using TargetKey = std::uintptr_t;
inline constexpr TargetKey kNoTarget = 0;
// The key of an object: the address of the whole object, whichever base class the pointer has,
// so a tween keyed through a component's base and a kill through its own class meet. Pass live
// objects only (a polymorphic object's full address is looked up through it).
template <class T>
[[nodiscard]] TargetKey target_key(const T* object) noexcept {
    if constexpr (std::is_polymorphic_v<T>) {
        return object == nullptr ? kNoTarget : reinterpret_cast<TargetKey>(dynamic_cast<const void*>(object));
    } else {
        return reinterpret_cast<TargetKey>(static_cast<const void*>(object));
    }
}

// Callbacks of a tween. They run on the main thread, inside TweenManager::update (or inside the
// kill/complete call that caused them) and may start, kill, pause or complete any tween.
using Action = SmallFunction<void()>;
// Liveness check: returns false once the animated object is gone; the tween then ends without
// calling its setter or any callback.
using AliveCheck = SmallFunction<bool()>;
// A custom ease: share of time (0..1) to share of the way; should return 0 at 0 and 1 at 1.
using EaseFunction = float (*)(float);

// What a tween record animates. Values travel through the manager packed in a glm::vec4.
enum class ValueKind : std::uint8_t { None, Float, Int, Vec2, Vec3, Vec4, Quat, Shake, Sequence, Callback };

// The value types a tween can animate, with their packing into a vec4. Colours are glm::vec4
// (red, green, blue, alpha); rotations are glm::quat and are interpolated the shortest way round.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static glm::vec4 pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float unpack(const glm::vec4& v) { return v.x; }
};

template <>
struct ValueTraits<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static glm::vec4 pack(int v) { return {static_cast<float>(v), 0.0f, 0.0f, 0.0f}; }
    // Rounded to the nearest integer; values past the int range stop at its ends.
    static int unpack(const glm::vec4& v) {
        const float x = v.x;
        if (!(x == x)) return 0;
        if (x >= 2147483520.0f) return INT_MAX;
        if (x <= -2147483648.0f) return INT_MIN;
        return static_cast<int>(std::lround(x));
    }
};

template <>
struct ValueTraits<glm::vec2> {
    static constexpr ValueKind kind = ValueKind::Vec2;
    static glm::vec4 pack(const glm::vec2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static glm::vec2 unpack(const glm::vec4& v) { return {v.x, v.y}; }
};

template <>
struct ValueTraits<glm::vec3> {
    static constexpr ValueKind kind = ValueKind::Vec3;
    static glm::vec4 pack(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static glm::vec3 unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};

template <>
struct ValueTraits<glm::vec4> {
    static constexpr ValueKind kind = ValueKind::Vec4;
    static glm::vec4 pack(const glm::vec4& v) { return v; }
    static glm::vec4 unpack(const glm::vec4& v) { return v; }
};

template <>
struct ValueTraits<glm::quat> {
    static constexpr ValueKind kind = ValueKind::Quat;
    static glm::vec4 pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

template <class T>
concept TweenValue = requires { ValueTraits<T>::kind; };

} // namespace engine::tween
