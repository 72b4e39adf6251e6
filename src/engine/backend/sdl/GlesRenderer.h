#pragma once
// GlesRenderer: the Renderer on OpenGL ES 3.0 (also Mesa's software rasteriser under Xvfb).
// Needs a current GL ES 3 context on the calling thread for its whole life: create it after the
// window's context, destroy it before. GPU copies of meshes and textures are made on first use,
// refreshed when their revision moves (textures upload only their changed rectangle) and freed
// at the next frame after their CPU object is destroyed.
//
// Draw calls: one a visible mesh, one for the sky, one a particle system, one a UI command.

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisibleSet.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::render {

class GlesRenderer : public Renderer {
public:
    // Null (with a log line) when the context is missing or the shaders do not build.
    static std::unique_ptr<GlesRenderer> create();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void begin_frame(int drawable_width, int drawable_height) override;
    void draw_scene(const Camera& camera, const DrawList& list, const Environment& environment,
                    RenderTexture* target = nullptr) override;
    void draw_ui(const QuadBatch& batch) override;
    void end_frame() override;
    bool read_pixels(Image& out) override;
    [[nodiscard]] const char* name() const override { return "gles3"; }

private:
    struct Impl;
    GlesRenderer();
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::render
