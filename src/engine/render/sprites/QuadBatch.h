#pragma once
// QuadBatch: one frame's UI as textured, coloured quads in canvas pixels (origin top-left, y
// down), gathered into as few draw commands as possible. A command breaks only when the colour
// texture, the glyph page or the scissor changes: sprites of one atlas and text of one glyph page
// interleave freely (each vertex says which of the two textures it samples). Axis-aligned quads
// are clipped on the CPU, so clipping costs no extra draw; only rotated quads under a clip
// rectangle fall back to a scissor command.
//
// Use: begin(canvas size) each frame, add quads in back-to-front order, hand the batch to
// Renderer::draw_ui, which stretches the canvas over the whole drawable. The textures pointed to
// must stay alive until that call returns. A batch that is kept from frame to frame (a canvas
// that did not change) is drawn again as it is: its id and revision tell the renderer that the
// vertices it holds for the batch are still good, so they are not sent again.

#include "engine/render/Texture.h"
#include "engine/render/TextureBase.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/UiRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::render {

class TextLayout;

struct UiVertex {
    glm::vec2 position; // canvas pixels
    glm::vec2 uv;
    glm::u8vec4 color;  // straight alpha
    float glyph;        // 0: colour texture, 1: coverage of the glyph page (alpha only)
};

struct UiDrawCommand {
    TextureBase* texture = nullptr; // colour texture slot (may be null when only text is drawn)
    Texture* glyph_page = nullptr;  // glyph slot (may be null when no text is drawn)
    std::optional<UiRect> scissor;  // canvas pixels
    std::uint32_t first_quad = 0;
    std::uint32_t quad_count = 0;
};

// Corner colours of a quad: top-left, top-right, bottom-right, bottom-left.
struct QuadColors {
    glm::vec4 tl{1.0f}, tr{1.0f}, br{1.0f}, bl{1.0f};
    QuadColors() = default;
    QuadColors(const glm::vec4& all) : tl(all), tr(all), br(all), bl(all) {} // NOLINT: implicit on purpose
    static QuadColors vertical(const glm::vec4& top, const glm::vec4& bottom) {
        QuadColors c;
        c.tl = c.tr = top;
        c.bl = c.br = bottom;
        return c;
    }
};

class QuadBatch {
public:
    QuadBatch();
    // A copy is another batch: it gets an id of its own.
    QuadBatch(const QuadBatch& other);
    QuadBatch& operator=(const QuadBatch& other);

    // Which batch this is (unique in the process) and how often its vertices changed; together
    // they name what a renderer has uploaded.
    [[nodiscard]] std::uint64_t id() const { return id_; }
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

    // Starts a new frame's batch for a canvas of the given size in pixels.
    void begin(const glm::vec2& canvas_size);
    [[nodiscard]] glm::vec2 canvas_size() const { return canvas_size_; }

    // Solid quads sample this texel of the UI atlas, so they batch with the sprites.
    void set_white(TextureBase* texture, const glm::vec2& uv);

    // Clip rectangles nest: each is intersected with the one outside it.
    void push_clip(const UiRect& rect);
    void pop_clip();

    // A quad with explicit uvs (u0, v0, u1, v1). rotation_degrees turns it clockwise on screen
    // around `pivot` (0..1 of the rect, centre by default).
    void add_quad(const UiRect& rect, TextureBase* texture, const glm::vec4& uv, const QuadColors& colors,
                  float rotation_degrees = 0.0f, const glm::vec2& pivot = {0.5f, 0.5f});
    void add_rect(const UiRect& rect, const QuadColors& colors);
    // A whole texture; render textures are flipped so they show upright.
    void add_image(const UiRect& rect, TextureBase& texture, const QuadColors& colors = glm::vec4(1.0f));
    void add_sprite(const Sprite& sprite, const UiRect& rect, const QuadColors& colors = glm::vec4(1.0f),
                    float rotation_degrees = 0.0f);
    // Nine quads: corners keep their size (times border_scale), edges and centre stretch.
    // Vertical gradients run over the whole rect.
    void add_nine_slice(const Sprite& sprite, const UiRect& rect, const QuadColors& colors = glm::vec4(1.0f),
                        float border_scale = 1.0f);
    // A laid-out text with its top-left at `origin`; tint multiplies every glyph (opacity fades).
    void add_text(const TextLayout& text, const glm::vec2& origin, const glm::vec4& tint = glm::vec4(1.0f));
    // A glyph-page quad (used by add_text; public for tools that draw coverage directly).
    void add_glyph_quad(const UiRect& rect, Texture* page, const glm::vec4& uv, const glm::u8vec4& color);

    // Writes the quads of `with` over quads [first_quad, first_quad + quad_count) of this batch,
    // when they fit there: as many quads, each drawable by the command that holds its place (the
    // same textures where it uses any, the same scissor). False, and this batch unchanged, when
    // they do not; the caller then builds the batch anew.
    bool replace(std::uint32_t first_quad, std::uint32_t quad_count, const QuadBatch& with);

    [[nodiscard]] const std::vector<UiVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<UiDrawCommand>& commands() const { return commands_; }
    [[nodiscard]] std::size_t quad_count() const { return vertices_.size() / 4; }
    [[nodiscard]] bool empty() const { return vertices_.empty(); }

private:
    void emit(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::u8vec4 colors[4],
              TextureBase* texture, Texture* glyph_page, bool needs_scissor);
    void add_axis_aligned(UiRect rect, glm::vec4 uv, const QuadColors& colors, TextureBase* texture,
                          Texture* glyph_page);

    std::uint64_t id_;
    std::uint64_t revision_ = 0;
    glm::vec2 canvas_size_{0.0f};
    std::vector<UiVertex> vertices_;
    std::vector<UiDrawCommand> commands_;
    std::vector<UiRect> clips_;
    TextureBase* white_texture_ = nullptr;
    glm::vec2 white_uv_{0.5f};
};

} // namespace engine::render
