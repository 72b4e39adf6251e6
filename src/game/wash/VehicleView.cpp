/*
 * Draws a vehicle through child objects, one for each draw part, and keeps their materials in step
 * with the vehicle's paint. The renderer list and the vehicle's DrawParts run in parallel, and
 * Advance, SetDirtGlow and DirtGlowOf rely on equal indices meaning the same part. Show rebuilds
 * that list from scratch, and update runs Advance with the frame's time.
 */
#include "game/wash/VehicleView.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"

#include <algorithm>

namespace Common::BaseLogic::Game {

void VehicleView::Show(std::shared_ptr<Content::VehicleModel> vehicle) {
    Clear();
    _vehicle = std::move(vehicle);
    if (!_vehicle) return;
    for (const Content::VehicleDrawPart& part : _vehicle->DrawParts) {
        auto* go = engine::GameObject::create(_vehicle->Name + " part", &game_object());
        auto* renderer = go->add_component<engine::render::MeshRenderer>();
        // Shares the vehicle's ownership: the mesh lives as long as the vehicle does.
        renderer->mesh = std::shared_ptr<const engine::render::Mesh>(_vehicle, part.Mesh.get());
        // The renderer gets its own copy of the material, so later tint changes on the part do not
        // reach it until Advance copies them over.
        renderer->material = part.Material;
        // A part with no mesh is hidden, not skipped, because leaving it out would shift the
        // indices of the parts after it.
        renderer->visible = part.Mesh && !part.Mesh->empty();
        _renderers.emplace_back(renderer);
    }
}

void VehicleView::Advance(float dt) {
    if (!_vehicle) return;
    // The paint ticks before SyncDrawing, and the tints are copied after it, so the renderers
    // receive this step's result.
    for (Content::VehicleSurface& surface : _vehicle->Surfaces) surface.Paint->tick(dt);
    _vehicle->SyncDrawing();
    for (std::size_t i = 0; i < _renderers.size() && i < _vehicle->DrawParts.size(); ++i) {
        if (auto* renderer = _renderers[i].get()) renderer->material.tint = _vehicle->DrawParts[i].Material.tint;
    }
}

void VehicleView::SetDirtGlow(std::span<const engine::paint::PaintSurface* const> surfaces, const glm::vec3& glow) {
    if (!_vehicle) return;
    for (std::size_t i = 0; i < _renderers.size() && i < _vehicle->DrawParts.size(); ++i) {
        auto* renderer = _renderers[i].get();
        const int surface = _vehicle->DrawParts[i].Surface;
        // A negative index marks a part with no paint surface; it must be skipped before the index
        // is used below.
        if (!renderer || surface < 0) continue;
        const engine::paint::PaintSurface* paint = _vehicle->Surfaces[static_cast<std::size_t>(surface)].Paint.get();
        // Surfaces are matched by address. One that is not in the span gets zero glow, so an empty
        // span switches the glow off throughout.
        const bool lit = std::find(surfaces.begin(), surfaces.end(), paint) != surfaces.end();
        renderer->material.dirt_glow = lit ? glow : glm::vec3(0.0f);
    }
}

// Parts may share a surface; SetDirtGlow gives them the same glow, so the first live match is
// enough.
glm::vec3 VehicleView::DirtGlowOf(const engine::paint::PaintSurface* surface) const {
    if (!_vehicle) return glm::vec3(0.0f);
    for (std::size_t i = 0; i < _renderers.size() && i < _vehicle->DrawParts.size(); ++i) {
        const auto* renderer = _renderers[i].get();
        const int s = _vehicle->DrawParts[i].Surface;
        if (renderer && s >= 0 && _vehicle->Surfaces[static_cast<std::size_t>(s)].Paint.get() == surface) {
            return renderer->material.dirt_glow;
        }
    }
    return glm::vec3(0.0f);
}

void VehicleView::update() { Advance(engine::Engine::current().time().delta_time()); }

// The part objects are found through their renderers, so they must be destroyed before the list is
// cleared.
void VehicleView::Clear() {
    for (auto& renderer : _renderers) {
        if (auto* r = renderer.get()) engine::destroy(&r->game_object());
    }
    _renderers.clear();
    _vehicle.reset();
}

void VehicleView::on_destroy() { _renderers.clear(); }

} // namespace Common::BaseLogic::Game
