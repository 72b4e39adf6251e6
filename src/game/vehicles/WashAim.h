#pragma once
// WashAim: where the wash camera and the hose stand for a vehicle, and where the water jet goes
// for a given aim, so that content can be checked for being washable and tools can show the
// player's view.
//
// The spray input aims by pitch and yaw within fixed limits (degrees; pitch looks down, yaw 180
// looks along -Z towards the turntable). The aim turns a pivot at the camera's place that carries
// the jet's aim point; the view itself stays on the vehicle's game framing (viewRotation), so the
// vehicle never leaves the screen while the player aims. The framing hint of a vehicle places
// the camera: the middle of the aim range (pitch 20, yaw 175 with the default limits) looks at
// the point `height` metres above the turntable's centre from `distance` metres away, and
// FrameVehicle() then turns the view so that the vehicle, in every step, sits in the middle of
// the part of the screen between the banner and the top bar (the view window).
//
// The hose stands still at the lower right of the view and turns to point at the aim point: its
// grip at hoseLocal (camera space) and the nozzle tipLength ahead of it, on the line from the
// grip through the aim point, where the jet starts; the jet reaches well past the vehicle.
//
// World frame: the turntable's centre at the origin, its top at y = 0; the vehicle stands on it
// turned by the step's angle (TurntableMatrix).

#include "engine/paint/JetPainter.h"
#include "engine/render/Geometry.h"
#include "game/vehicles/VehicleDescription.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>

namespace Common::BaseLogic::Game::Content {

struct VehicleModel;

// The spray input's aim limits and its base aim (after a block), degrees.
struct AimLimits {
    float pitchMin = 10.0f, pitchMax = 30.0f;
    float yawMin = 160.0f, yawMax = 190.0f;
    float basePitch = 15.0f, baseYaw = 180.0f;

    [[nodiscard]] float MiddlePitch() const { return 0.5f * (pitchMin + pitchMax); }
    [[nodiscard]] float MiddleYaw() const { return 0.5f * (yawMin + yawMax); }
};

// The part of the screen the vehicle is framed in, as fractions of its height from the bottom,
// and the screen's shape the framing is made for.
struct ViewWindow {
    float bottom = 0.12f;  // over the banner (at most 90 dp of a 640 dp screen, and its backing)
    float top = 0.78f;     // under the top bar, the level and the progress bar
    float aspect = 9.0f / 16.0f;
};

struct WashRig {
    glm::vec3 cameraPosition{0.0f};
    // The view while washing: the game framing of the camera.
    glm::quat viewRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The hose's grip, camera space (right, up, forward): at the lower right of a 9 : 16 view, far
    // enough in that the nozzle stays on screen when it points to the right of the aim range (the
    // game screen's hose marker is there).
    glm::vec3 hoseLocal{0.3f, -0.4f, 0.98f};
    float tipLength = 0.32f;                    // from the grip to the nozzle
    float aimDistance = 8.0f;  // the aim point lies this far along the aim's forward
    float jetLength = 14.0f;

    // The aim's rotation (what the spray input gives for pitch and yaw).
    [[nodiscard]] glm::quat CameraRotation(float pitch, float yaw) const;
    [[nodiscard]] glm::vec3 HoseGrip() const;
    [[nodiscard]] glm::vec3 Nozzle(float pitch, float yaw) const;
    [[nodiscard]] glm::vec3 AimPoint(float pitch, float yaw) const;
    [[nodiscard]] engine::paint::Jet JetAt(float pitch, float yaw) const;
};

class WashAim {
public:
    // Vertical field of view, degrees, of the wash camera on a screen of the window's shape; on
    // other shapes the camera keeps the horizontal extent (CameraConstantWidth).
    static constexpr float kViewFovY = 60.0f;

    // The rig of a framing hint, its view looking at the framed point.
    [[nodiscard]] static WashRig RigFor(const FramingDescription& framing, const AimLimits& limits = {});
    // The rig of a vehicle: its framing hint, its view turned by FrameVehicle() over its steps.
    [[nodiscard]] static WashRig RigFor(const VehicleModel& vehicle, const AimLimits& limits = {});
    // Turns the view so that the vehicle's bounds (object space), on the turntable at each of the
    // angles, lie centred in the window: across the screen, and between the window's bottom and
    // top.
    static void FrameVehicle(WashRig& rig, const engine::render::Aabb& bounds, std::span<const float> angles,
                             const ViewWindow& window = {}, float fovY = kViewFovY);
    // The vehicle's object-to-world matrix on the turntable turned to `angleDegrees` about Y.
    [[nodiscard]] static glm::mat4 TurntableMatrix(float angleDegrees);
};

} // namespace Common::BaseLogic::Game::Content
