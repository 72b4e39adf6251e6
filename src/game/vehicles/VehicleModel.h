#pragma once
// VehicleModel: one vehicle ready for the wash game, built from its description by VehicleBuilder.
// It owns the paintable surfaces (the texture-painting kit's PaintSurface, one dirt mask each),
// the meshes and materials to draw the vehicle, and the wash steps that say which surfaces the
// player cleans at which turntable angle.
//
// How the wash game uses it:
//   - Steps[i].AngelStep is the turntable angle of step i; its MainWashObjectDataPaint and
//     SecondWashObjectDataPaint are the surfaces counted towards the step, each with its
//     BaseProgressStep (percent of clean texels at which it is complete), the kit's change
//     counter and the surface itself (for finish_replace / replace); ExtraSurfaceTextures are
//     only cleaned (replace()) when the step completes.
//   - PaintTargets(turntable matrix) gives every surface with its object-to-world matrix for the
//     jet painter (the whole vehicle stops the water, whichever step is being washed).
//   - Each frame: SyncDrawing() after painting and after the surfaces' tick(), then
//     AddToDrawList(list, turntable matrix).
//
// Object space: Y up, the nose towards +Z, the vehicle's left towards -X, the turntable's top at
// y = 0, metres. Created on the heap and never moved (steps and draw parts point into it); main
// thread only.

#include "engine/paint/ChangeCounter.h"
#include "engine/paint/JetPainter.h"
#include "engine/paint/PaintSurface.h"
#include "engine/render/DrawList.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "core/types/LevelTypes.h"
#include "game/vehicles/VehicleDescription.h"

#include <memory>
#include <string>
#include <vector>

namespace Common::BaseLogic::Game::Content {

// A dirty surface as a wash step counts it (the fields of the game's WashObjectDataPaint).
struct WashSurfaceData {
    std::string Name;
    float BaseProgressStep = 90.0f;  // percent of clean texels at which the surface is complete
    engine::paint::ChangeCounter SurfaceChangeCounter;
    engine::paint::PaintSurface* SurfaceTexture = nullptr;
};

// One wash step (the fields of the game's LevelStep).
struct VehicleStepData {
    float AngelStep = 0.0f;  // turntable angle, degrees about the vertical axis
    WashSurfaceData MainWashObjectDataPaint;
    std::vector<WashSurfaceData> SecondWashObjectDataPaint;
    std::vector<engine::paint::PaintSurface*> ExtraSurfaceTextures;

    // The main surface, then the second ones: the surfaces the step's progress counts.
    [[nodiscard]] std::vector<const WashSurfaceData*> CountedSurfaces() const;
};

struct VehicleSurface {
    std::string Name;
    std::unique_ptr<engine::paint::PaintSurface> Paint;
    // The renderer's copy of the dirt mask; null when the model was built without drawing data.
    std::shared_ptr<engine::render::Texture> Mask;
    int Step = -1;                 // index of the step the surface belongs to
    float Area = 0.0f;             // square metres
    float TexelsPerMetre = 0.0f;   // mask texel density of its atlas
    engine::paint::UnevenDirt StartDirt;  // the dirt it starts with (MakeDirty() puts it back)
};

// A mesh drawn with one material; Surface is the index of the surface whose dirt mask it shows,
// or -1 for a plain part.
struct VehicleDrawPart {
    std::unique_ptr<engine::render::Mesh> Mesh;
    engine::render::Material Material;
    int Surface = -1;
    MaterialKind Kind = MaterialKind::Paint;
};

struct VehicleModel {
    LevelSystem::TypeLevelObjectEnum Type = LevelSystem::TypeLevelObjectEnum::Random;
    std::string Name;  // "Taxi"
    std::string File;  // the description it was built from
    std::vector<VehicleStepData> Steps;
    std::vector<VehicleSurface> Surfaces;
    std::vector<VehicleDrawPart> DrawParts;
    std::shared_ptr<engine::render::Texture> Grime;  // shared by every dirty material
    FramingDescription Framing;
    engine::render::Aabb Bounds;  // of every part, object space

    VehicleModel() = default;
    VehicleModel(const VehicleModel&) = delete;
    VehicleModel& operator=(const VehicleModel&) = delete;

    [[nodiscard]] VehicleSurface* FindSurface(const std::string& name);
    [[nodiscard]] const VehicleSurface* FindSurface(const std::string& name) const;

    // Every surface placed by `objectToWorld` (the turntable's matrix), in surface order.
    [[nodiscard]] std::vector<engine::paint::PaintTarget> PaintTargets(const glm::mat4& objectToWorld) const;

    // Uploads what painting changed in the masks (only the changed rectangle) and copies each
    // surface's flash tint into its materials. Call once a frame before drawing.
    void SyncDrawing();

    // Adds every draw part, placed by `objectToWorld`. Valid until the model is destroyed.
    void AddToDrawList(engine::render::DrawList& list, const glm::mat4& objectToWorld) const;

    // Every surface back to its starting dirt (as after building) and switched on.
    void MakeDirty();
};

} // namespace Common::BaseLogic::Game::Content
