/*
 * Builds tweens for a transform by giving the manager a getter and a setter that work on it, then
 * tying the result to the transform through bind. The getter and setter choose the space (world or
 * local) and the value type, which in turn decides how the tween blends. Euler and uniform-scale
 * forms convert their argument and pass it on to the quaternion and vector forms. The forms
 * without a manager fetch the running engine's and forward to the ones that take it.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {
namespace {

// Every transform tween is keyed by the transform and lives as long as its game object.
Tween bind(Tween tween, Transform& transform) {
    // The target is the transform but the life is the game object's. The getters and setters hold
    // a plain pointer to the transform, so this life check is what keeps them from being called
    // after the object is destroyed.
    return tween.set_target(&transform).set_life(transform.game_object());
}

} // namespace

// [SECTION] position

Tween move(TweenManager& tweens, Transform& transform, const glm::vec3& to, float duration) {
    // The lambdas outlive this call, so they hold a copy of the address and not the parameter
    // itself.
    Transform* t = &transform;
    return bind(tweens.to([t] { return t->position(); }, [t](glm::vec3 p) { t->set_position(p); }, to, duration),
                transform);
}

// Getter, setter and end value must all be in the same space; mixing local and world here would
// make the value jump at the first step.
Tween move_local(TweenManager& tweens, Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return bind(tweens.to([t] { return t->local_position(); }, [t](glm::vec3 p) { t->set_local_position(p); }, to,
                          duration),
                transform);
}

// [SECTION] rotation

Tween rotate(TweenManager& tweens, Transform& transform, const glm::quat& to, float duration) {
    // The value is a quaternion, so the tween blends whole rotations and not three separate
    // angles.
    Transform* t = &transform;
    return bind(tweens.to([t] { return t->rotation(); }, [t](glm::quat q) { t->set_rotation(q); }, to, duration),
                transform);
}

Tween rotate_local(TweenManager& tweens, Transform& transform, const glm::quat& to, float duration) {
    Transform* t = &transform;
    return bind(tweens.to([t] { return t->local_rotation(); }, [t](glm::quat q) { t->set_local_rotation(q); }, to,
                          duration),
                transform);
}

// Whole turns are lost in the conversion: from a rotation of zero, 270 degrees about Y turns 90
// degrees the other way, and 360 degrees ends where it began.
Tween rotate(TweenManager& tweens, Transform& transform, const glm::vec3& euler_degrees, float duration) {
    return rotate(tweens, transform, quat_from_euler(euler_degrees), duration);
}

Tween rotate_local(TweenManager& tweens, Transform& transform, const glm::vec3& euler_degrees, float duration) {
    return rotate_local(tweens, transform, quat_from_euler(euler_degrees), duration);
}

// [SECTION] scale

Tween scale(TweenManager& tweens, Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return bind(tweens.to([t] { return t->local_scale(); }, [t](glm::vec3 s) { t->set_local_scale(s); }, to,
                          duration),
                transform);
}

// One factor for all three axes: 2 becomes (2, 2, 2), whatever proportions the scale had before.
Tween scale(TweenManager& tweens, Transform& transform, float uniform, float duration) {
    return scale(tweens, transform, glm::vec3(uniform), duration);
}

// [SECTION] shakes

Tween shake_position(TweenManager& tweens, Transform& transform, float duration, const glm::vec3& strength,
                     int vibrato, float randomness, bool fade_out) {
    // The shake works on the local position, so its strength is measured along the local axes.
    Transform* t = &transform;
    return bind(tweens.shake([t] { return t->local_position(); }, [t](glm::vec3 p) { t->set_local_position(p); },
                             duration, strength, vibrato, randomness, fade_out),
                transform);
}

Tween shake_rotation(TweenManager& tweens, Transform& transform, float duration, const glm::vec3& strength,
                     int vibrato, float randomness, bool fade_out) {
    // Shaken as Euler angles: offsets in degrees about each axis, added to the start angles.
    Transform* t = &transform;
    // Angles are read and written as a vec3, which lets rotation use the same shake as position,
    // with a separate strength for each axis.
    return bind(tweens.shake([t] { return t->local_euler_angles(); },
                             [t](glm::vec3 degrees) { t->set_local_euler_angles(degrees); }, duration, strength,
                             vibrato, randomness, fade_out),
                transform);
}

// [SECTION] the same on the running engine's manager

Tween move(Transform& transform, const glm::vec3& to, float duration) {
    // Here tweens() is the free function. In the forms above, a parameter of the same name hides
    // it. Passing the manager first selects the longer overload, so this does not call itself.
    return move(tweens(), transform, to, duration);
}
Tween move_local(Transform& transform, const glm::vec3& to, float duration) {
    return move_local(tweens(), transform, to, duration);
}
Tween rotate(Transform& transform, const glm::vec3& euler_degrees, float duration) {
    return rotate(tweens(), transform, euler_degrees, duration);
}
Tween rotate_local(Transform& transform, const glm::vec3& euler_degrees, float duration) {
    return rotate_local(tweens(), transform, euler_degrees, duration);
}
// The quaternion goes straight to the form that tweens it, without the Euler conversion.
Tween rotate(Transform& transform, const glm::quat& to, float duration) {
    return rotate(tweens(), transform, to, duration);
}
Tween rotate_local(Transform& transform, const glm::quat& to, float duration) {
    return rotate_local(tweens(), transform, to, duration);
}
Tween scale(Transform& transform, const glm::vec3& to, float duration) {
    return scale(tweens(), transform, to, duration);
}
Tween scale(Transform& transform, float uniform, float duration) {
    return scale(tweens(), transform, uniform, duration);
}
Tween shake_position(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                     bool fade_out) {
    return shake_position(tweens(), transform, duration, strength, vibrato, randomness, fade_out);
}
// The optional settings get their defaults in the header and are passed on in full, so both forms
// of a shake behave alike.
Tween shake_rotation(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                     bool fade_out) {
    return shake_rotation(tweens(), transform, duration, strength, vibrato, randomness, fade_out);
}

} // namespace engine::tween
