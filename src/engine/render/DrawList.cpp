/*
 * Collects pointers to what is to be drawn, with each mesh's world bounds settled as it is added.
 */
#include "engine/render/DrawList.h"

namespace engine::render {

void DrawList::add(const Mesh& mesh, const Material& material, const glm::mat4& model) {
    items_.push_back({&mesh, &material, model, mesh.bounds().transformed(model)});
}

void DrawList::add(const Mesh& mesh, const Material& material, const glm::mat4& model, const Aabb& world_bounds) {
    items_.push_back({&mesh, &material, model, world_bounds});
}

void DrawList::add(const ParticleSystem& particles) { particles_.push_back(&particles); }

// Drops the entries only; the meshes, materials and particle systems belong to others.
void DrawList::clear() {
    items_.clear();
    particles_.clear();
}

} // namespace engine::render
