#pragma once
// SkinPreviewStage: the little photo studio of the skin shop, built far below the wash bay where
// the bay's camera never looks: a camera drawing into a render texture, a soft blue backdrop that
// hides the scene's sky, a round pedestal, and the turning parent the preview models stand on.
// It also holds the parking spot of the hose model while no wash bay hose is set.
//
//     SkinPreviewStage stage = SkinPreviewStage::Build(&controller->game_object());
//     controller->_cameraTransform = stage.camera;  ...
//
// The camera's object starts inactive: the controller switches it on only while a preview shows.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderTexture.h"

#include <glm/glm.hpp>

#include <memory>

namespace Common::BaseLogic::Skins {

// Sways its object about its vertical axis round a three-quarter view of the nozzle (pointing to
// the right of the camera and a little towards it), in real time: the shop may show while the
// game's time stands still. Each time the object is switched on it starts from the middle.
class SkinPreviewTurntable : public engine::Component {
public:
    float baseYaw = 108.0f;      // degrees: +Z of the model to the camera's right, turned towards it
    float swingDegrees = 24.0f;  // to each side
    float periodSeconds = 6.0f;  // of one swing there and back

protected:
    void on_enable() override;
    void update() override;

private:
    void Apply();
    float _time = 0.0f;
};

struct SkinPreviewStage {
    // The render texture's size (pixels); the shop's preview window has this aspect.
    static constexpr int kTextureWidth = 768;
    static constexpr int kTextureHeight = 426;
    // Where the stage stands in the world: below the bay, farther than its camera sees.
    static constexpr glm::vec3 kPlace{0.0f, -400.0f, 0.0f};

    engine::GameObject* root = nullptr;
    engine::GameObject* camera = nullptr;   // inactive
    engine::GameObject* content = nullptr;  // the turning parent of the previews
    engine::GameObject* parking = nullptr;  // inactive
    std::shared_ptr<engine::render::RenderTexture> texture;

    // Builds the stage under `parent` (at the top level when null), placed at kPlace in the world.
    [[nodiscard]] static SkinPreviewStage Build(engine::GameObject* parent);
};

} // namespace Common::BaseLogic::Skins
