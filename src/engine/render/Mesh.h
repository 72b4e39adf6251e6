#pragma once
// Mesh: a MeshData the renderer can draw, with its bounds kept for culling. Replace the data with
// set_data() (the GPU copy is refreshed at the next draw). Meshes are shared between draws by
// pointer; keep one alive for as long as draw lists refer to it.

#include "engine/render/GpuResource.h"
#include "engine/render/MeshData.h"

namespace engine::render {

class Mesh : public GpuResource {
public:
    Mesh() = default;
    explicit Mesh(MeshData data);

    // Invalid data (see MeshData::valid) is refused with a log line and leaves the mesh empty.
    void set_data(MeshData data);
    [[nodiscard]] const MeshData& data() const { return data_; }
    [[nodiscard]] const Aabb& bounds() const { return bounds_; }
    [[nodiscard]] std::size_t triangle_count() const { return data_.triangle_count(); }
    [[nodiscard]] bool empty() const { return data_.indices.empty(); }

private:
    MeshData data_;
    Aabb bounds_;
};

} // namespace engine::render
