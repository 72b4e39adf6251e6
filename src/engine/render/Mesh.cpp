/*
 * Takes in checked mesh data, then recomputes the bounds and raises the revision together, so
 * culling and the GPU copy also follow a refused set.
 */
#include "engine/render/Mesh.h"

#include "engine/services/Log.h"

#include <string>
#include <utility>

namespace engine::render {

Mesh::Mesh(MeshData data) { set_data(std::move(data)); }

void Mesh::set_data(MeshData data) {
    const char* why = nullptr;
    if (!data.valid(&why)) {
        Log::error(std::string("Mesh::set_data: ") + why + "; the mesh is left empty");
        data = MeshData{};
    }
    data_ = std::move(data);
    bounds_ = data_.bounds();
    touch();
}

} // namespace engine::render
