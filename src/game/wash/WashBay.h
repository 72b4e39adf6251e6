#pragma once
// WashBay: the objects of the wash game's bay around one vehicle, made and wired for the wash
// controller: the ground, the turntable (the part that turns, with the vehicle's spawn point and
// its VehicleView), the wash camera on the vehicle's game framing with the hose at the lower right
// of its view, the aim pivot at the camera's place that the aim turns, carrying the jet's aim
// point (the hose turns to point at it while spraying, so the view stays on the vehicle while the
// player aims), the water jet (stream, drops, splash), the painting object, and on the bay's root
// the WashController, the marker of where the water lands and the dirt finder.
//
// The placement follows WashAim's rig for the vehicle's framing, so what the content checks call
// washable is what the player can reach here.
//
//     WashBay bay = WashBay::Build(vehicle);          // vehicle: shared VehicleModel
//     bay.wash->InitAction(...); bay.wash->SetStep(vehicle->Steps[0], 100);
//     bay.ConnectInput(*input);                       // input -> water, aim, idle turn
//
// All objects belong to the active scene; the Refs read empty once it unloads.

#include "game/vehicles/WashAim.h"
#include "game/input/InputController.h"
#include "game/wash/VehicleView.h"
#include "game/wash/WashController.h"
#include "game/wash/WashObject.h"
#include "engine/object/Ref.h"

#include <memory>

namespace Common::BaseLogic::Game {

class DirtFinder;
class JetMarker;

struct WashBayOptions {
    Content::AimLimits limits;
    float startAngel = 0.0f;
    float speedRotate = 1.5f;
    float speedRotateIdle = 1.5f;
    float jetSpeedActivate = 0.25f;
    bool drawing = true;  // meshes, particles and the camera; off for tests that only wash
    engine::paint::PaintBrush brush{0.22f, 0.5f, 0.5f};
};

struct WashBay {
    // Held through Refs: the bay outlives frames, its objects may go first (a scene change).
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> turntable;
    engine::Ref<engine::GameObject> spawn;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> aimPivot;  // child of the camera; its world rotation is the aim
    engine::Ref<engine::GameObject> hose;
    engine::Ref<engine::GameObject> aim;
    engine::Ref<engine::GameObject> water;
    engine::Ref<engine::GameObject> paint;
    engine::Ref<engine::GameObject> splash;
    engine::Ref<engine::render::CameraView> cameraView;
    engine::Ref<VehicleView> view;
    engine::Ref<WashObject> jet;
    engine::Ref<WashController> wash;
    engine::Ref<JetMarker> marker;          // where the water lands
    engine::Ref<DirtFinder> dirtFinder;     // the dirt left glows when the player needs help
    Content::WashRig rig;

    // Builds the bay for `vehicle` (which may be null: the bay without a vehicle), calls the wash
    // controller's Configure, Init and SetVehicle.
    [[nodiscard]] static WashBay Build(std::shared_ptr<Content::VehicleModel> vehicle, const WashBayOptions& options = {});

    // The input's callbacks: activation -> the water, rotation -> the aim pivot, pressed -> the
    // water's frame, idle -> the turntable's idle turn.
    void ConnectInput(InputController& input) const;
    // The aim as the input gives it (the view stays where it is).
    void SetAim(float pitch, float yaw) const;
};

} // namespace Common::BaseLogic::Game
