#pragma once
// Tweens of a transform's placement: position (world or local), rotation (world or local, given
// as Euler degrees in the game's convention or as a quaternion), local scale, and shakes.
//
//     using namespace engine::tween;
//     tweens().kill_target(&hose);                         // stop what moves the hose now
//     hose.set_position(target + glm::vec3(-2, 0, 0));
//     move(hose, target, 0.5f).on_complete([this] { unblock_input(); });
//     rotate(part, glm::vec3(0.0f, step_angle, 0.0f), speed_rotate);
//
// Every tween here reads its start value when it starts (after its delay), takes the transform
// as its target, so kill_target(&transform) / pause_target / is_tweening_target reach it, and
// ends silently (no setter, no callback) once the transform's game object has been destroyed.
// Rotations turn the shortest way from the start to the end rotation; scales act on the local
// scale. The forms without a manager use the running engine's (tweens()). Value tweens take the
// manager's default ease, shakes a linear one; every setting of Tween can be chained after.

#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace engine::tween {

class TweenManager;

// [SECTION] position
Tween move(TweenManager& tweens, Transform& transform, const glm::vec3& to, float duration);
Tween move_local(TweenManager& tweens, Transform& transform, const glm::vec3& to, float duration);

// [SECTION] rotation
// To Euler angles in degrees (Z, then X, then Y, as Transform reads them).
Tween rotate(TweenManager& tweens, Transform& transform, const glm::vec3& euler_degrees, float duration);
Tween rotate_local(TweenManager& tweens, Transform& transform, const glm::vec3& euler_degrees, float duration);
Tween rotate(TweenManager& tweens, Transform& transform, const glm::quat& to, float duration);
Tween rotate_local(TweenManager& tweens, Transform& transform, const glm::quat& to, float duration);

// [SECTION] scale (local)
Tween scale(TweenManager& tweens, Transform& transform, const glm::vec3& to, float duration);
Tween scale(TweenManager& tweens, Transform& transform, float uniform, float duration);

// [SECTION] shakes
// Shakes the local position (strength in units on each axis) or the local rotation (strength in
// Euler degrees on each axis) around where it is when the shake starts, and returns it there.
// vibrato: kicks per second; randomness: degrees (0 to 180) each kick may turn away from
// straight back; fade_out: the kicks shrink towards the end.
Tween shake_position(TweenManager& tweens, Transform& transform, float duration, const glm::vec3& strength,
                     int vibrato = 10, float randomness = 90.0f, bool fade_out = true);
Tween shake_rotation(TweenManager& tweens, Transform& transform, float duration, const glm::vec3& strength,
                     int vibrato = 10, float randomness = 90.0f, bool fade_out = true);

// [SECTION] the same on the running engine's manager
Tween move(Transform& transform, const glm::vec3& to, float duration);
Tween move_local(Transform& transform, const glm::vec3& to, float duration);
Tween rotate(Transform& transform, const glm::vec3& euler_degrees, float duration);
Tween rotate_local(Transform& transform, const glm::vec3& euler_degrees, float duration);
Tween rotate(Transform& transform, const glm::quat& to, float duration);
Tween rotate_local(Transform& transform, const glm::quat& to, float duration);
Tween scale(Transform& transform, const glm::vec3& to, float duration);
Tween scale(Transform& transform, float uniform, float duration);
Tween shake_position(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fade_out = true);
Tween shake_rotation(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fade_out = true);

} // namespace engine::tween
