#pragma once
// WashAim: where the wash camera and the hose stand for a vehicle, and where the water jet goes
// for a given aim, so that content can be checked for being washable and tools can show the
// player's view.
//
// The spray input turns the camera by pitch and yaw within fixed limits (degrees; pitch looks
// down, yaw 180 looks along -Z towards the turntable); the hose and the jet's aim point are
// children of the camera, so the aim moves the jet with the view. The framing hint of a vehicle
// places the camera: the middle of the aim range (pitch 20, yaw 175 with the default limits)
// looks at the point `height` metres above the turntable's centre from `distance` metres away.
// The hose's nozzle sits at the lower right of the view, 1.3 m in front of the camera; the jet
// runs from it through the aim point on the camera's axis at the framing distance, and reaches
// well past the vehicle.
//
// At the base aim (15, 180) the view is turned 5 degrees right of and above the middle of the
// range, so the camera needs a horizontal field of view of about 43 degrees (a vertical one of
// kViewFovY on a 9:16 screen) to keep the whole washable window, and the vehicle, on screen.
//
// World frame: the turntable's centre at the origin, its top at y = 0; the vehicle stands on it
// turned by the step's angle (TurntableMatrix).

#include "engine/paint/JetPainter.h"
#include "game/vehicles/VehicleDescription.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Common::BaseLogic::Game::Content {

// The spray input's aim limits and its base aim (after a block), degrees.
struct AimLimits {
    float pitchMin = 10.0f, pitchMax = 30.0f;
    float yawMin = 160.0f, yawMax = 190.0f;
    float basePitch = 15.0f, baseYaw = 180.0f;

    [[nodiscard]] float MiddlePitch() const { return 0.5f * (pitchMin + pitchMax); }
    [[nodiscard]] float MiddleYaw() const { return 0.5f * (yawMin + yawMax); }
};

struct WashRig {
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 nozzleLocal{0.4f, -0.45f, 1.3f};  // camera space: right, up, forward
    float aimDistance = 8.0f;  // the aim point lies this far along the camera's forward
    float jetLength = 14.0f;

    [[nodiscard]] glm::quat CameraRotation(float pitch, float yaw) const;
    [[nodiscard]] glm::vec3 Nozzle(float pitch, float yaw) const;
    [[nodiscard]] glm::vec3 AimPoint(float pitch, float yaw) const;
    [[nodiscard]] engine::paint::Jet JetAt(float pitch, float yaw) const;
};

class WashAim {
public:
    // Vertical field of view, degrees, of the wash camera on a 9:16 screen (see above).
    static constexpr float kViewFovY = 70.0f;

    [[nodiscard]] static WashRig RigFor(const FramingDescription& framing, const AimLimits& limits = {});
    // The vehicle's object-to-world matrix on the turntable turned to `angleDegrees` about Y.
    [[nodiscard]] static glm::mat4 TurntableMatrix(float angleDegrees);
};

} // namespace Common::BaseLogic::Game::Content
