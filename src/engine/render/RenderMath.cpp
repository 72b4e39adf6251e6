/*
 * Converts between Euler angles, quaternions and matrices by pure functions without shared state.
 * euler_degrees and to_euler_degrees are a pair built on the same rotation order, and the view
 * matrix, projections and look_rotation all assume the same left-handed axes, so a change of
 * convention has to be made in all of them together.
 */
#include "engine/render/RenderMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine::render {

glm::quat euler_degrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor turns a vector first. The matrix entries read in to_euler_degrees hold
    // for this order alone.
    return qy * qx * qz;
}

glm::quat euler_degrees(float x, float y, float z) { return euler_degrees(glm::vec3(x, y, z)); }

namespace {
float wrap_degrees(float d) {
    float w = std::fmod(d, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (w < 0.0f) w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to read as 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
} // namespace

glm::vec3 to_euler_degrees(const glm::quat& q_in) {
    // With R = Ry * Rx * Rz the third column is R * (0,0,1) = (sy*cx, -sx, cy*cx) and the
    // second row is (cx*sz, cx*cz, -sx).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q_in));
    // glm is column-major: m[col][row].
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        // Both arguments carry the factor cx, which is positive here and cancels out; the roll
        // below works the same way. Close to the poles cx vanishes and the ratio is lost.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only yaw +- roll is defined; keep it all in the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Without roll the X axis maps to (cos y, 0, -sin y), the entries the yaw above is read
        // from.
        z = 0.0f;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
            wrap_degrees(glm::degrees(z))};
}

glm::vec3 forward_of(const glm::quat& q) { return q * glm::vec3(0, 0, 1); }
glm::vec3 up_of(const glm::quat& q) { return q * glm::vec3(0, 1, 0); }
glm::vec3 right_of(const glm::quat& q) { return q * glm::vec3(1, 0, 0); }

glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // A forward of nearly zero length has no direction, so the result is the identity.
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f); // left-handed: right = up x forward
    if (glm::length(r) < 1e-6f) {
        // up was parallel to forward or zero. World Y replaces it, unless forward itself is close
        // to Y; then X does.
        r = glm::cross(glm::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f); // columns: images of X, Y, Z
    return glm::normalize(glm::quat_cast(basis));
}

glm::mat4 view_matrix(const glm::vec3& position, const glm::quat& rotation) {
    // Inverse of T * R: R^T * T^-1.
    const glm::mat4 rt = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    return rt * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 perspective_projection(float fov_y_degrees, float aspect, float near_plane,
                                 float far_plane) {
    return glm::perspectiveLH_NO(glm::radians(fov_y_degrees), aspect, near_plane, far_plane);
}

glm::mat4 orthographic_projection(float ortho_half_height, float aspect, float near_plane,
                                  float far_plane) {
    const float h = ortho_half_height;
    // aspect is width over height: half height 5 at aspect 2 spans -10..10 sideways.
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, near_plane, far_plane);
}

glm::mat4 trs(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts before
    // rotation. The rotation is used as given and must be unit length.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

} // namespace engine::render
