#pragma once
// VehicleBuilder: turns a checked VehicleDescription into a VehicleModel.
//
// Per surface, all its faces (of all its parts) are merged into ONE mesh in the vehicle's object
// space, laid out in one uv atlas (SurfaceAtlas) and baked into a PaintSurface by the kit; the
// same mesh, split by material kind, is drawn with the surface's dirt mask. Plain faces are merged
// per material kind and drawn without dirt. A surface that covers no texel of its mask (its
// faces have no area) is refused by the kit; the builder then reports the vehicle and the
// surface and gives no model.

#include "game/vehicles/ContentIssues.h"
#include "game/vehicles/VehicleDescription.h"
#include "game/vehicles/VehicleModel.h"

#include <memory>

namespace Common::BaseLogic::Game::Content {

struct VehicleBuildOptions {
    // Mask resolution: about this many texels per metre, as a power-of-two square between the
    // two sides; or every surface exactly maskSide texels square when maskSide > 0.
    float texelsPerMetre = 64.0f;
    int minMaskSide = 64;
    int maxMaskSide = 512;
    int maskSide = 0;
    int gutterTexels = 2;
    // Meshes, materials and textures for the renderer; off for tests and benchmarks of washing alone.
    bool drawing = true;
    int grimeSide = 256;         // texels of the grime look
    float grimeTileMetres = 1.4f;  // the grime pattern repeats every this many metres
};

class VehicleBuilder {
public:
    [[nodiscard]] static std::unique_ptr<VehicleModel> Build(const VehicleDescription& description,
                                                             const VehicleBuildOptions& options, ContentIssues& issues);
};

} // namespace Common::BaseLogic::Game::Content
