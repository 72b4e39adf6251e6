/*
 * Counts a frame's draws, triangles and particles without a GPU. begin_frame zeroes frame_stats_,
 * draw_scene and draw_ui add to it, and end_frame copies it to stats_; a draw outside that pair
 * only logs a warning. The visible set and particle vertices are members, so their storage can
 * serve later frames.
 */
#include "engine/backend/headless/NullRenderer.h"

#include "engine/services/Log.h"

namespace engine::render {

void NullRenderer::begin_frame(int drawable_width, int drawable_height) {
    drawable_size_ = {std::max(0, drawable_width), std::max(0, drawable_height)};
    frame_stats_ = {};
    in_frame_ = true;
}

void NullRenderer::draw_scene(const Camera& camera, const DrawList& list, const Environment& environment,
                              RenderTexture* target) {
    if (!in_frame_) {
        Log::warning("NullRenderer::draw_scene outside a frame; call begin_frame first");
        return;
    }
    const float aspect = target ? target->aspect() : camera.aspect();
    visible_.build(camera, aspect, list);
    ++frame_stats_.scene_passes;
    frame_stats_.culled += visible_.culled();
    for (const auto* group : {&visible_.opaque(), &visible_.transparent()}) {
        for (const DrawItem* item : *group) {
            ++frame_stats_.draw_calls;
            frame_stats_.triangles += static_cast<int>(item->mesh->triangle_count());
        }
    }
    // The sky counts as one triangle that covers the screen, hence one draw and one triangle.
    if (environment.sky.enabled) {
        ++frame_stats_.draw_calls;
        ++frame_stats_.triangles;
    }
    for (const ParticleSystem* ps : visible_.particles()) {
        particle_vertices_.clear();
        ps->build_billboards(visible_.camera_position, visible_.camera_forward, visible_.camera_right,
                             visible_.camera_up, particle_vertices_);
        ++frame_stats_.draw_calls;
        // Four vertices make a quad of two triangles, so 40 vertices count as 20 triangles.
        frame_stats_.triangles += static_cast<int>(particle_vertices_.size() / 2);
        frame_stats_.particles += static_cast<int>(ps->alive());
    }
}

void NullRenderer::draw_ui(const QuadBatch& batch) {
    if (!in_frame_) {
        Log::warning("NullRenderer::draw_ui outside a frame; call begin_frame first");
        return;
    }
    for (const UiDrawCommand& cmd : batch.commands()) {
        if (cmd.quad_count == 0) continue;
        ++frame_stats_.draw_calls;
        frame_stats_.triangles += static_cast<int>(cmd.quad_count * 2);
    }
    frame_stats_.ui_quads += static_cast<int>(batch.quad_count());
}

void NullRenderer::end_frame() {
    stats_ = frame_stats_;
    in_frame_ = false;
    ++frames_;
}

// There is no picture, so out is emptied and false tells the caller not to use it.
bool NullRenderer::read_pixels(Image& out) {
    out = {};
    return false;
}

} // namespace engine::render
