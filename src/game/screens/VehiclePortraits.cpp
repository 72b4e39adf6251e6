/*
 * Draws queued vehicle models into textures of their own. Request queues a model with a new target
 * and returns that target at once; Draw later fills the queued targets, using the camera and light
 * built here, and empties the queue. Queue and caller share each target, so it stays valid for
 * drawing even if the caller has dropped it.
 */
#include "game/screens/VehiclePortraits.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/VehicleModel.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Game {

VehiclePortraits& VehiclePortraits::Shared() {
    static VehiclePortraits portraits;
    return portraits;
}

std::shared_ptr<engine::render::RenderTexture> VehiclePortraits::Request(std::shared_ptr<Content::VehicleModel> model) {
    if (!model) return nullptr;
    auto target = std::make_shared<engine::render::RenderTexture>(kSize, kSize);
    _pending.push_back({std::move(model), target});
    return target;
}

engine::render::Camera VehiclePortraits::PortraitCamera(const Content::VehicleModel& model) {
    engine::render::Camera cam;
    cam.fov_y_degrees = 30.0f;
    cam.near_plane = 0.1f;
    cam.far_plane = 200.0f;
    cam.clear_color = {0.0f, 0.0f, 0.0f, 0.0f};
    const glm::vec3 centre = model.Bounds.empty() ? glm::vec3(0.0f, 0.5f, 0.0f) : model.Bounds.center();
    // The camera's distance grows with this radius: 1 gives about 1 / sin(15°) * 1.02 = 3.94. The
    // floor of 0.3 keeps a tiny model about 1.18 away, well beyond the near plane.
    const float radius = model.Bounds.empty() ? 1.0f : std::max(glm::length(model.Bounds.extents()), 0.3f);
    // The bounding sphere fits the square view with a small margin.
    const float distance = radius / std::sin(glm::radians(cam.fov_y_degrees) * 0.5f) * 1.02f;
    const glm::vec3 towards = glm::normalize(glm::vec3(-1.0f, 0.55f, 1.1f)); // front left, above
    cam.position = centre + towards * distance;
    cam.rotation = engine::render::look_rotation(centre - cam.position);
    return cam;
}

engine::render::Environment VehiclePortraits::PortraitLight() {
    engine::render::Environment env;
    env.sky.enabled = false;
    env.fog.enabled = false;
    env.light.direction = {0.45f, -0.75f, -0.5f};
    env.light.intensity = 1.0f;
    env.ambient = {0.62f, 0.66f, 0.74f};
    env.ground_ambient = {0.40f, 0.38f, 0.36f};
    return env;
}

void VehiclePortraits::Draw(engine::render::Renderer& renderer) {
    if (_pending.empty()) return;
    const engine::render::Environment env = PortraitLight();
    for (Job& job : _pending) {
        job.model->SyncDrawing();
        engine::render::DrawList list;
        // The identity matrix leaves the model in its own space, where PortraitCamera looks for
        // its Bounds.
        job.model->AddToDrawList(list, glm::mat4(1.0f));
        engine::render::Camera cam = PortraitCamera(*job.model);
        cam.set_screen_size(kSize, kSize);
        renderer.draw_scene(cam, list, env, job.target.get());
    }
    // Releases the queue's hold on the models and targets; a portrait lives on with whoever kept
    // it.
    _pending.clear();
}

} // namespace Common::BaseLogic::Game
