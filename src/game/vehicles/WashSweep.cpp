/*
 * Simulates washing one step by moving a jet over the whole aim range and measuring what is left.
 * Run optionally dirties every surface, takes the rig from WashAim, paints rows and then columns
 * through one JetPainter, and reads the counted surfaces at the end. It works on the vehicle
 * passed in, so the cleaning stays on it after the call.
 */
#include "game/vehicles/WashSweep.h"

#include "engine/paint/JetPainter.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Game::Content {

// An empty list gives true, so a result without counted surfaces, such as Run's for an
// out-of-range step, reads as finished.
bool SweepStepResult::Finished() const {
    return std::all_of(surfaces.begin(), surfaces.end(), [](const SweepSurfaceResult& s) { return s.Reached(); });
}

SweepStepResult WashSweep::Run(VehicleModel& vehicle, int step, const SweepSettings& settings, bool fromDirty) {
    SweepStepResult result;
    result.step = step;
    if (step < 0 || step >= static_cast<int>(vehicle.Steps.size())) return result;
    const VehicleStepData& data = vehicle.Steps[static_cast<std::size_t>(step)];
    result.angle = data.AngelStep;

    if (fromDirty) {
        // Full dirt everywhere rather than the uneven starting look: the harder case, and quick.
        for (VehicleSurface& s : vehicle.Surfaces) {
            s.Paint->replace();
            s.Paint->make_dirty();
            s.Paint->set_enabled(true);
        }
    }
    const WashRig rig = WashAim::RigFor(vehicle, settings.limits);
    const std::vector<engine::paint::PaintTarget> targets =
        vehicle.PaintTargets(WashAim::TurntableMatrix(data.AngelStep));

    engine::paint::JetPainterSettings painterSettings;
    painterSettings.brush = settings.brush;
    engine::paint::JetPainter painter(painterSettings);

    const AimLimits& l = settings.limits;
    // The floor keeps a zero or negative setting from reaching the division in count.
    const float line = std::max(settings.lineDegrees, 0.01f);
    const float move = std::max(settings.moveDegrees, 0.01f);
    // The extra one includes both ends, and at() clamps the overshoot. Pitch 10 to 30 in steps of
    // 3 gives 8 positions, the last cut from 31 to 30.
    auto count = [](float from, float to, float step) { return static_cast<int>(std::ceil((to - from) / step)) + 1; };
    auto at = [](float from, float to, float step, int i) { return std::min(from + static_cast<float>(i) * step, to); };
    // Rows: yaw strokes, back and forth, from the top of the range down.
    const int rows = count(l.pitchMin, l.pitchMax, line), rowFrames = count(l.yawMin, l.yawMax, move);
    for (int row = 0; row < rows; ++row) {
        const float pitch = at(l.pitchMin, l.pitchMax, line, row);
        for (int f = 0; f < rowFrames; ++f) {
            // Odd rows run backwards, so successive frames stay neighbours. The painter fills the
            // path between frames, and a jump back to the row's start would paint a streak.
            const float yaw = at(l.yawMin, l.yawMax, move, row % 2 == 0 ? f : rowFrames - 1 - f);
            (void)painter.paint(rig.JetAt(pitch, yaw), targets);
            ++result.frames;
        }
    }
    // By default the rows end at pitch 30, yaw 190 and the columns begin at pitch 10, yaw 160, so
    // the stroke is ended before that jump.
    painter.stop();
    // Columns: pitch strokes, up and down, from the left of the range to the right.
    const int columns = count(l.yawMin, l.yawMax, line), columnFrames = count(l.pitchMin, l.pitchMax, move);
    for (int column = 0; column < columns; ++column) {
        const float yaw = at(l.yawMin, l.yawMax, line, column);
        for (int f = 0; f < columnFrames; ++f) {
            const float pitch = at(l.pitchMin, l.pitchMax, move, column % 2 == 0 ? f : columnFrames - 1 - f);
            (void)painter.paint(rig.JetAt(pitch, yaw), targets);
            ++result.frames;
        }
    }
    painter.stop();

    for (const WashSurfaceData* s : data.CountedSurfaces()) {
        SweepSurfaceResult r;
        r.name = s->Name;
        r.threshold = s->BaseProgressStep;
        // ratio() counts as the share still dirty: 0.25 left is 75 percent clean.
        r.cleanPercent = 100.0f * (1.0f - s->SurfaceChangeCounter.ratio());
        result.surfaces.push_back(r);
    }
    return result;
}

} // namespace Common::BaseLogic::Game::Content
