#pragma once
// GpuResource: base of the CPU-side objects a renderer mirrors on the GPU (meshes, textures,
// render textures). Each carries a process-unique id and a revision that rises with every change,
// so a renderer keeps its own GPU copy keyed by id and refreshes it when the revision moves.
// When a resource is destroyed its id is handed to the release listener (the live GPU renderer),
// which frees the GPU copy at its next frame. Main thread only.

#include <cstdint>
#include <functional>

namespace engine::render {

class GpuResource {
public:
    using ReleaseListener = std::function<void(std::uint64_t id)>;

    [[nodiscard]] std::uint64_t resource_id() const { return id_; }
    [[nodiscard]] std::uint64_t revision() const { return revision_; }
    // Marks the CPU data as changed; the renderer uploads it again before the next use.
    void touch() { ++revision_; }

    // One listener at a time (the renderer that owns the GPU copies); empty to detach.
    static void set_release_listener(ReleaseListener listener);

protected:
    GpuResource();
    // A copy is a new resource with its own GPU copy.
    GpuResource(const GpuResource&);
    GpuResource& operator=(const GpuResource&);
    ~GpuResource();

private:
    std::uint64_t id_;
    std::uint64_t revision_ = 1;
};

} // namespace engine::render
