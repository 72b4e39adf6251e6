#pragma once
// NullRenderer: the headless renderer. It touches no GPU, yet does the CPU work a real frame
// costs (culling, sorting, particle quads, walking the UI batch) and counts the draw calls and
// triangles the GL renderer would issue, so tests and benchmarks can measure and check a frame.

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisibleSet.h"

#include <vector>

namespace engine::render {

class NullRenderer : public Renderer {
public:
    void begin_frame(int drawable_width, int drawable_height) override;
    void draw_scene(const Camera& camera, const DrawList& list, const Environment& environment,
                    RenderTexture* target = nullptr) override;
    void draw_ui(const QuadBatch& batch) override;
    void end_frame() override;
    bool read_pixels(Image& out) override;
    [[nodiscard]] const char* name() const override { return "null"; }

    [[nodiscard]] int frames() const { return frames_; }

private:
    VisibleSet visible_;
    std::vector<ParticleVertex> particle_vertices_;
    int frames_ = 0;
    bool in_frame_ = false;
};

} // namespace engine::render
