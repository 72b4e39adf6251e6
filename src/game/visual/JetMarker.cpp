/*
 * Keeps a ring where the water meets the vehicle, or faintly where it is going to land. Configure
 * must come first, as it stores the references and the ring's original opacities. Each
 * late_update() then picks one of three looks from the jet's state, and Show() places, turns,
 * sizes and fades the ring.
 */
#include "game/visual/JetMarker.h"

#include "engine/object/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "game/vehicles/VehicleModel.h"
#include "game/wash/WashController.h"
#include "game/wash/WashObject.h"

namespace Common::BaseLogic::Game {

void JetMarker::Configure(WashObject* jet, WashController* wash, engine::GameObject* ring, engine::GameObject* camera) {
    _jet = engine::Ref<WashObject>(jet);
    _wash = engine::Ref<WashController>(wash);
    _ring = engine::Ref<engine::GameObject>(ring);
    _camera = engine::Ref<engine::GameObject>(camera);
    _renderers.clear();
    _opacity.clear();
    if (ring) {
        for (auto* r : ring->get_components_in_children<engine::render::MeshRenderer>(true)) {
            _renderers.emplace_back(r);
            // The original alpha is kept because Show() overwrites the material's; scaling the
            // current value would fade the ring further each frame.
            _opacity.push_back(r->material.base_color.a);
        }
        ring->set_active(false);
    }
}

void JetMarker::late_update() {
    WashObject* jet = _jet.get();
    WashController* wash = _wash.get();
    Content::VehicleModel* vehicle = wash ? wash->Vehicle() : nullptr;
    if (!jet || !wash || !vehicle || !jet->IsSpraying()) {
        // Passing the old position back keeps the last place while the ring is hidden.
        Show(Look::Hidden, _position);
        return;
    }
    if (const auto& hit = jet->LastHit()) {
        Show(Look::Hit, hit->world);
        return;
    }
    // The water is on its way: where the whole jet would land.
    engine::paint::Jet full = jet->CurrentJet();
    full.length = glm::length(jet->StartPosition());
    const engine::GameObject* spawn = wash->Settings().spawnTransform.get();
    // Without a spawn transform the vehicle is taken to stand at the origin.
    const glm::mat4 placed = spawn ? spawn->transform().local_to_world() : glm::mat4(1.0f);
    if (_targets.size() != vehicle->Surfaces.size()) _targets = vehicle->PaintTargets(placed);
    // Placement can change while the targets are kept, so the matrix is refreshed before each
    // cast.
    for (auto& target : _targets) target.object_to_world = placed;
    if (const auto landing = _probe.cast(full, _targets)) {
        Show(Look::Faint, landing->world);
    } else {
        Show(Look::Hidden, _position);
    }
}

void JetMarker::Show(Look look, const glm::vec3& at) {
    _look = look;
    _position = at;
    engine::GameObject* ring = _ring.get();
    if (!ring) return;
    ring->set_active(look != Look::Hidden);
    if (look == Look::Hidden) return;
    const engine::GameObject* camera = _camera.get();
    // With no camera, the ring faces a point one unit along +Z.
    const glm::vec3 eye = camera ? camera->transform().position() : at + glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 toEye = eye - at;
    const float distance = glm::length(toEye);
    // Moved towards the eye so that the ring doesn't sink into the surface; the check avoids
    // dividing by a distance near zero.
    const glm::vec3 lifted = distance > 1e-4f ? at + toEye / distance * kLift : at;
    ring->transform().set_position(lifted);
    ring->transform().look_at(eye);
    // Scaling with distance keeps the size on screen steady: at 8 units the ring is twice as large
    // as at 4. The 0.1 floor keeps it from shrinking to nothing.
    ring->transform().set_local_scale(glm::vec3(std::max(distance, 0.1f) * kScreenSize));
    const float opacity = look == Look::Faint ? kFaintOpacity : 1.0f;
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        if (auto* r = _renderers[i].get()) r->material.base_color.a = _opacity[i] * opacity;
    }
}

} // namespace Common::BaseLogic::Game
