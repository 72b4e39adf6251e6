#include "game/vehicles/WashAim.h"

#include "engine/render/RenderMath.h"

namespace Common::BaseLogic::Game::Content {

glm::quat WashRig::CameraRotation(float pitch, float yaw) const { return engine::render::euler_degrees(pitch, yaw, 0.0f); }

glm::vec3 WashRig::Nozzle(float pitch, float yaw) const { return cameraPosition + CameraRotation(pitch, yaw) * nozzleLocal; }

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
    rig.jetLength = framing.distance * 1.75f;
    const glm::vec3 focus(0.0f, framing.height, 0.0f);
    const glm::vec3 forward = rig.CameraRotation(limits.MiddlePitch(), limits.MiddleYaw()) * glm::vec3(0, 0, 1);
    rig.cameraPosition = focus - forward * framing.distance;
    return rig;
}

glm::mat4 WashAim::TurntableMatrix(float angleDegrees) {
    return engine::render::trs(glm::vec3(0.0f), engine::render::euler_degrees(0.0f, angleDegrees, 0.0f));
}

} // namespace Common::BaseLogic::Game::Content
