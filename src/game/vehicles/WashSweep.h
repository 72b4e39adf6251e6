#pragma once
// WashSweep: proof that a vehicle's wash steps can be finished with the aim the spray input
// allows. For a step, the turntable stands at the step's angle and the jet (WashAim's rig for
// the vehicle's framing) crosshatches the whole aim range like a dragging finger: rows of yaw
// strokes one `lineDegrees` of pitch apart, then columns of pitch strokes one `lineDegrees` of
// yaw apart, each stroke moving `moveDegrees` a frame. The jet painter stamps wherever the water
// meets the vehicle and fills the path between frames, so a stroke leaves a continuous trail
// even where it grazes a surface; strokes in both directions reach what either direction alone
// would leave in stripes (a roof seen at a shallow angle). Afterwards each counted surface's
// clean share is compared with its threshold.
//
// Every surface of the vehicle is a target, so parts of other steps stop the water as they do
// in play; the turntable does not turn while spraying (the idle turn only runs while the finger
// is up).

#include "engine/paint/PaintBrush.h"
#include "game/vehicles/VehicleModel.h"
#include "game/vehicles/WashAim.h"

#include <string>
#include <vector>

namespace Common::BaseLogic::Game::Content {

struct SweepSettings {
    AimLimits limits;
    float lineDegrees = 1.0f;   // between two strokes
    float moveDegrees = 0.5f;   // moved from one frame to the next along a stroke
    engine::paint::PaintBrush brush{0.15f, 0.5f, 0.5f};
};

struct SweepSurfaceResult {
    std::string name;
    float cleanPercent = 0.0f;
    float threshold = 0.0f;
    [[nodiscard]] bool Reached() const { return cleanPercent >= threshold; }
};

struct SweepStepResult {
    int step = 0;
    float angle = 0.0f;
    int frames = 0;
    std::vector<SweepSurfaceResult> surfaces;  // the counted ones: main, then second
    [[nodiscard]] bool Finished() const;
};

class WashSweep {
public:
    // Sweeps step `step` of `vehicle`, from full dirt on every surface (harder than the uneven
    // starting dirt) unless `fromDirty` is false (then what earlier sweeps cleaned stays clean).
    [[nodiscard]] static SweepStepResult Run(VehicleModel& vehicle, int step, const SweepSettings& settings = {},
                                             bool fromDirty = true);
};

} // namespace Common::BaseLogic::Game::Content
