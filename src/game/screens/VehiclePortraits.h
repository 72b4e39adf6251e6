#pragma once
// VehiclePortraits: pictures of vehicles for the game screen's progress bar, drawn from their
// models into render textures, on a clear background, from the front left and a little above.
//
// Ask for a portrait at any time; the texture is drawn by the next Draw(), which the frame loop's
// drawing step calls with its renderer inside the frame, before the scene (FrameCapture is served
// the same way). The texture is ready to hand to the screen at once: it shows the vehicle from
// the frame it is drawn in on. The null renderer of headless runs goes through the same steps.
//
//     VehiclePortraits portraits;
//     auto picture = VehiclePicture::FromTexture(portraits.Request(model));   // any time
//     platform.before_scene([&](engine::render::Renderer& r) { portraits.Draw(r); });
//
// The portraits keep their models until they are drawn. Main thread only.

#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <vector>

namespace engine::render {
class Renderer;
}

namespace Common::BaseLogic::Game {

namespace Content {
struct VehicleModel;
}

class VehiclePortraits {
public:
    static constexpr int kSize = 256; // texels of a square portrait

    // The portraits of the running game, drawn by the game's frame loop.
    [[nodiscard]] static VehiclePortraits& Shared();

    // A portrait of `model`, drawn at the next Draw(). Null for a null model.
    [[nodiscard]] std::shared_ptr<engine::render::RenderTexture> Request(std::shared_ptr<Content::VehicleModel> model);
    // Draws every portrait asked for since the last call. Call between begin_frame and end_frame.
    void Draw(engine::render::Renderer& renderer);
    [[nodiscard]] bool Pending() const { return !_pending.empty(); }

    // The view of a portrait: the whole vehicle, the front left, a little from above.
    [[nodiscard]] static engine::render::Camera PortraitCamera(const Content::VehicleModel& model);
    // The light of a portrait: bright, from the front left; no sky, no fog.
    [[nodiscard]] static engine::render::Environment PortraitLight();

private:
    struct Job {
        std::shared_ptr<Content::VehicleModel> model;
        std::shared_ptr<engine::render::RenderTexture> target;
    };
    std::vector<Job> _pending;
};

} // namespace Common::BaseLogic::Game
