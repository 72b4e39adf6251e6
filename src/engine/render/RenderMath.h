#pragma once
// RenderMath: the game's spatial conventions in one place. The world is left-handed with Y up and
// +Z forward; X points right. Rotations given as Euler angles are in degrees and are applied Z
// first, then X, then Y (roll, pitch, yaw), so q = qY * qX * qZ. Projections map view space
// (+Z in front of the camera) to OpenGL clip space (depth -1..1).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

// Quaternion of Euler angles in degrees, applied Z, then X, then Y.
[[nodiscard]] glm::quat euler_degrees(const glm::vec3& degrees);
[[nodiscard]] glm::quat euler_degrees(float x, float y, float z);

// Euler angles in degrees (each in [0, 360)) that euler_degrees() turns back into q. At the
// poles (pitch of +-90 degrees) the roll is folded into the yaw and reads 0.
[[nodiscard]] glm::vec3 to_euler_degrees(const glm::quat& q);

// The local axes of a rotation: forward is +Z, up is +Y, right is +X.
[[nodiscard]] glm::vec3 forward_of(const glm::quat& q);
[[nodiscard]] glm::vec3 up_of(const glm::quat& q);
[[nodiscard]] glm::vec3 right_of(const glm::quat& q);

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
[[nodiscard]] glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

// World -> view matrix of a camera at `position` with rotation `rotation`.
[[nodiscard]] glm::mat4 view_matrix(const glm::vec3& position, const glm::quat& rotation);

// Left-handed projections. fov_y in degrees; ortho_half_height is half the height of the view
// volume in world units (the "orthographic size").
[[nodiscard]] glm::mat4 perspective_projection(float fov_y_degrees, float aspect, float near_plane,
                                               float far_plane);
[[nodiscard]] glm::mat4 orthographic_projection(float ortho_half_height, float aspect,
                                                float near_plane, float far_plane);

// Translation * rotation * scale, the usual object -> world matrix.
[[nodiscard]] glm::mat4 trs(const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& scale = {1, 1, 1});

} // namespace engine::render
