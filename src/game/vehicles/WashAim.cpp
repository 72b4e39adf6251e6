/*
 * Places a wash camera from a framing hint and derives the aim point, hose and jet from that pose.
 * RigFor sets the camera position and a first view, and FrameVehicle then turns only the view,
 * using the vehicle's bounds at each step angle. Aiming starts from cameraPosition with the given
 * pitch and yaw, so it doesn't depend on viewRotation; the hose grip does, and moves with the
 * view.
 */
#include "game/vehicles/WashAim.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderMath.h"
#include "game/vehicles/VehicleModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Common::BaseLogic::Game::Content {

glm::quat WashRig::CameraRotation(float pitch, float yaw) const { return engine::render::euler_degrees(pitch, yaw, 0.0f); }

glm::vec3 WashRig::HoseGrip() const { return cameraPosition + viewRotation * hoseLocal; }

// The nozzle lies on the line from grip to aim point, so JetAt gets the same direction from
// either. This needs an aim point farther than tipLength from the grip; any nearer and the
// direction would flip.
glm::vec3 WashRig::Nozzle(float pitch, float yaw) const {
    const glm::vec3 grip = HoseGrip();
    return grip + tipLength * glm::normalize(AimPoint(pitch, yaw) - grip);
}

glm::vec3 WashRig::AimPoint(float pitch, float yaw) const {
    return cameraPosition + CameraRotation(pitch, yaw) * glm::vec3(0.0f, 0.0f, aimDistance);
}

engine::paint::Jet WashRig::JetAt(float pitch, float yaw) const {
    const glm::vec3 from = Nozzle(pitch, yaw);
    return engine::paint::Jet{from, glm::normalize(AimPoint(pitch, yaw) - from), jetLength};
}

WashRig WashAim::RigFor(const FramingDescription& framing, const AimLimits& limits) {
    WashRig rig;
    rig.aimDistance = framing.distance;
    // A distance of 8 gives a jet of 14, the same pair as WashRig's defaults.
    rig.jetLength = framing.distance * 1.75f;
    const glm::vec3 focus(0.0f, framing.height, 0.0f);
    rig.viewRotation = rig.CameraRotation(limits.MiddlePitch(), limits.MiddleYaw());
    const glm::vec3 forward = rig.viewRotation * glm::vec3(0, 0, 1);
    // Backing off along the view's own forward makes AimPoint at the middle pitch and yaw land
    // exactly on the focus.
    rig.cameraPosition = focus - forward * framing.distance;
    return rig;
}

WashRig WashAim::RigFor(const VehicleModel& vehicle, const AimLimits& limits) {
    WashRig rig = RigFor(vehicle.Framing, limits);
    std::vector<float> angles;
    for (const VehicleStepData& step : vehicle.Steps) angles.push_back(step.AngelStep);
    FrameVehicle(rig, vehicle.Bounds, angles, ViewWindow{});
    return rig;
}

void WashAim::FrameVehicle(WashRig& rig, const engine::render::Aabb& bounds, std::span<const float> angles,
                           const ViewWindow& window, float fovY) {
    // Written as a negation so that NaN bounds are turned away along with inverted ones; the view
    // then stays as RigFor left it.
    if (angles.empty() || !(bounds.max.x >= bounds.min.x)) return;
    engine::render::Camera camera;
    camera.position = rig.cameraPosition;
    camera.fov_y_degrees = fovY;
    camera.set_screen_size(900, static_cast<int>(std::lround(900.0f / window.aspect)));
    const float tanY = std::tan(glm::radians(fovY * 0.5f));
    const float tanX = tanY * window.aspect;
    const float middle = 0.5f * (window.bottom + window.top);
    // Pitch and yaw of the view, turned until the projected bounds are centred (a few rounds
    // settle it to well under a pixel: each round removes most of the offset).
    glm::vec3 angles3 = engine::render::to_euler_degrees(rig.viewRotation);
    float pitch = angles3.x, yaw = angles3.y;
    for (int round = 0; round < 6; ++round) {
        camera.rotation = rig.CameraRotation(pitch, yaw);
        // The extremes gather the corners at all angles, so one view serves every step and doesn't
        // jump between them.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float angle : angles) {
            const glm::mat4 m = TurntableMatrix(angle);
            for (int c = 0; c < 8; ++c) {
                // The bits of c pick the corner: c = 5 takes max x, min y, max z.
                const glm::vec3 corner((c & 1) ? bounds.max.x : bounds.min.x, (c & 2) ? bounds.max.y : bounds.min.y,
                                       (c & 4) ? bounds.max.z : bounds.min.z);
                const glm::vec3 at = camera.world_to_viewport(glm::vec3(m * glm::vec4(corner, 1.0f)));
                lo = glm::min(lo, glm::vec2(at));
                hi = glm::max(hi, glm::vec2(at));
            }
        }
        const glm::vec2 centre = 0.5f * (lo + hi);
        // Converts a screen offset to an angle. With a 60 degree view at 9:16, tanX is about
        // 0.325, so a centre at x = 0.6 turns the yaw by atan(0.065), about 3.7 degrees.
        yaw += glm::degrees(std::atan((centre.x - 0.5f) * 2.0f * tanX));
        // The sign is opposite to yaw's because a larger pitch looks down: bounds above the middle
        // (0.45 by default) need a smaller pitch.
        pitch -= glm::degrees(std::atan((centre.y - middle) * 2.0f * tanY));
    }
    rig.viewRotation = rig.CameraRotation(pitch, yaw);
}

glm::mat4 WashAim::TurntableMatrix(float angleDegrees) {
    return engine::render::trs(glm::vec3(0.0f), engine::render::euler_degrees(0.0f, angleDegrees, 0.0f));
}

} // namespace Common::BaseLogic::Game::Content
