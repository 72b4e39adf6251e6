#pragma once
// SkinHoseModelConfig: the loaded model asset of one hose skin: two templates built from its
// model description, the hose model placed on the wash bay's hose (WashObjectTransform) and the
// preview shown in the skin shop (ViewModel, whose root carries a SkinHoseViewModel).
//
// The meshes are made once when the asset is built and shared by every copy of the templates,
// so switching skins in the shop never makes a mesh. The hose model puts the nozzle's tip (where
// the jet starts) at its root's origin, pointing along +Z. The preview shows the parts of the
// showcase (the nozzle and the start of the hose), centred on its root and scaled to fit a ball
// of kPreviewRadius, so every skin fills the shop's preview alike.
//
// Loaded by address (see RegisterSkinAssets) and released through its handle; copies already
// made keep their meshes alive after the release.

#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "skins/SkinModelDescription.h"

#include <memory>

namespace Common::BaseLogic::Skins {

// Marks the root of a preview model.
class SkinHoseViewModel : public engine::Component {};

class SkinHoseModelData {
public:
    engine::TemplatePtr _washObjectTransform;
    engine::TemplatePtr _skinViewModel;

    [[nodiscard]] const engine::TemplatePtr& WashObjectTransform() const { return _washObjectTransform; }
    [[nodiscard]] const engine::TemplatePtr& ViewModel() const { return _skinViewModel; }
};

class SkinHoseModelConfig {
public:
    // Radius (metres) of the ball every preview model is scaled to fit.
    static constexpr float kPreviewRadius = 0.5f;

    SkinHoseModelData _skinHoseModelData;

    [[nodiscard]] const SkinHoseModelData& GetSkinHoseModelData() const { return _skinHoseModelData; }
    [[nodiscard]] TypeSkinHoseEnum Skin() const { return _skin; }
    // The hose model's bounds with the tip at the origin (metres).
    [[nodiscard]] const engine::render::Aabb& Bounds() const { return _bounds; }

    // Builds both templates from a checked description.
    [[nodiscard]] static std::shared_ptr<const SkinHoseModelConfig> Build(const SkinModelDescription& description);

private:
    TypeSkinHoseEnum _skin = TypeSkinHoseEnum::Skin1;
    engine::render::Aabb _bounds;
};

// The lighting of a material kind on a hose (its colour comes from the mesh); fog off for the
// shop's preview, which stands far from the scene's camera.
[[nodiscard]] engine::render::Material MaterialFinish(Game::Content::MaterialKind kind, bool fog = true);

// A part's mesh placed in model space with the tip at the origin, its colour on the vertices.
[[nodiscard]] engine::render::MeshData PlacePart(const Game::Content::PartDescription& part, const glm::vec3& tip);

} // namespace Common::BaseLogic::Skins
