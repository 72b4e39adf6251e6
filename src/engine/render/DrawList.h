#pragma once
// DrawList: what one camera should draw this frame: meshes with materials and object -> world
// matrices, and particle systems. Built each frame by the scene code and handed to
// Renderer::draw_scene; the pointed-to meshes, materials and systems must stay alive until that
// call returns. The renderer culls and sorts; the order of adding does not matter except that
// equal transparent depths keep their order.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::render {

class ParticleSystem;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    Aabb world_bounds; // the mesh's bounds placed by `model`, worked out once for every camera
};

class DrawList {
public:
    void add(const Mesh& mesh, const Material& material, const glm::mat4& model);
    // The same with the placed bounds known already (MeshRenderer::world_bounds()).
    void add(const Mesh& mesh, const Material& material, const glm::mat4& model, const Aabb& world_bounds);
    void add(const ParticleSystem& particles);
    void clear();

    [[nodiscard]] const std::vector<DrawItem>& items() const { return items_; }
    [[nodiscard]] const std::vector<const ParticleSystem*>& particles() const { return particles_; }

private:
    std::vector<DrawItem> items_;
    std::vector<const ParticleSystem*> particles_;
};

} // namespace engine::render
