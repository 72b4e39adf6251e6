#pragma once
// Renderer: the drawing interface the game talks to; GlesRenderer (backend/sdl) draws with OpenGL
// ES 3, NullRenderer (backend/headless) draws nothing but does the same CPU work and counts.
//
// One frame, on the main thread:
//   begin_frame(drawable size)  clears the screen
//   draw_scene(...)             any number of times: a camera's view of a draw list, to the
//                               screen or into a render texture
//   draw_ui(batch)              any number of times, drawn over what is there
//   end_frame()                 finishes the frame; the window then presents it
//   read_pixels(image)          optional, after end_frame and before the window presents
// stats() describe the last finished frame.

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Environment.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sprites/QuadBatch.h"

#include <glm/glm.hpp>

namespace engine::render {

struct RenderStats {
    int draw_calls = 0;
    int triangles = 0;
    int culled = 0;        // draw items skipped because they were outside the view
    int scene_passes = 0;  // draw_scene calls
    int ui_quads = 0;
    int ui_uploads = 0;    // UI batches whose vertices went to the GPU (unchanged ones are not sent)
    int particles = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame for a drawable of the given size in pixels (the window's, not its points).
    virtual void begin_frame(int drawable_width, int drawable_height) = 0;
    // Draws what `camera` sees of `list` with `environment`. With a target, the camera's view is
    // drawn into the whole render texture at the texture's aspect; otherwise into the camera's
    // rectangle of the screen.
    virtual void draw_scene(const Camera& camera, const DrawList& list, const Environment& environment,
                            RenderTexture* target = nullptr) = 0;
    // Draws a UI batch stretched over the whole drawable (the batch's canvas size maps to it).
    virtual void draw_ui(const QuadBatch& batch) = 0;
    virtual void end_frame() = 0;
    // The frame just ended, RGBA8 with the top row first. False when there are no pixels to read
    // (the null renderer, or before the first frame).
    virtual bool read_pixels(Image& out) = 0;

    // Colour of the screen where nothing is drawn.
    void set_clear_color(const glm::vec4& color) { clear_color_ = color; }
    [[nodiscard]] const RenderStats& stats() const { return stats_; }
    [[nodiscard]] glm::ivec2 drawable_size() const { return drawable_size_; }
    [[nodiscard]] virtual const char* name() const = 0;

protected:
    glm::vec4 clear_color_{0.0f, 0.0f, 0.0f, 1.0f};
    glm::ivec2 drawable_size_{0, 0};
    RenderStats frame_stats_; // the frame being drawn
    RenderStats stats_;       // the last finished frame
};

} // namespace engine::render
