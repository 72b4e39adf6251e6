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

// Turns its object about its vertical axis in real time (the shop may show while the game's time
// stands still).
class SkinPreviewTurntable : public engine::Component {
public:
    float degreesPerSecond = 38.0f;

protected:
    void update() override;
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
