/*
 * Turns UI drawing calls into an array of four vertices a quad and a list of commands that cover
 * those quads in order. Upright quads pass through add_axis_aligned, which clips them on the CPU;
 * rotated ones go straight to emit with a scissor. emit alone appends, joining a quad to the last
 * command when textures and scissor allow it. Changes to the stored quads raise the revision,
 * which together with the id tells a renderer that its copy is stale.
 */
#include "engine/render/sprites/QuadBatch.h"

#include "engine/render/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Adding 0.5 before the cast truncates makes it round to nearest: 0.5 becomes 128, and 1.0 becomes
// 255.5 and then 255. The clamp keeps out-of-range colours from wrapping.
glm::u8vec4 to_u8(const glm::vec4& c) {
    return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Bilinear blend of the corners: s runs from 0 at the left to 1 at the right, t from 0 at the top
// to 1 at the bottom.
glm::vec4 lerp_colors(const QuadColors& c, float s, float t) {
    return glm::mix(glm::mix(c.tl, c.tr, s), glm::mix(c.bl, c.br, s), t);
}

std::uint64_t next_batch_id() {
    static std::uint64_t next = 1;
    return next++;
}

} // namespace

QuadBatch::QuadBatch() : id_(next_batch_id()) {}

// The revision is not copied and starts again at 0; the new id keeps that pair from matching
// anything uploaded for the other batch.
QuadBatch::QuadBatch(const QuadBatch& other)
    : id_(next_batch_id()), canvas_size_(other.canvas_size_), vertices_(other.vertices_), commands_(other.commands_),
      clips_(other.clips_), white_texture_(other.white_texture_), white_uv_(other.white_uv_) {}

// Keeps its own id, under which a renderer may already hold vertices, and raises the revision so
// that those count as outdated. Self-assignment changes nothing and so leaves the revision alone.
QuadBatch& QuadBatch::operator=(const QuadBatch& other) {
    if (this != &other) {
        canvas_size_ = other.canvas_size_;
        vertices_ = other.vertices_;
        commands_ = other.commands_;
        clips_ = other.clips_;
        white_texture_ = other.white_texture_;
        white_uv_ = other.white_uv_;
        ++revision_;
    }
    return *this;
}

// The white texel survives, so set_white need not be repeated each frame. Open clips are dropped,
// even those without a matching pop_clip.
void QuadBatch::begin(const glm::vec2& canvas_size) {
    ++revision_;
    canvas_size_ = canvas_size;
    vertices_.clear();
    commands_.clear();
    clips_.clear();
}

// The whole range is checked before the first vertex is written, which is what leaves the batch
// unchanged on failure.
bool QuadBatch::replace(std::uint32_t first_quad, std::uint32_t quad_count, const QuadBatch& with) {
    if (with.quad_count() != quad_count || static_cast<std::size_t>(first_quad) + quad_count > this->quad_count()) {
        return false;
    }
    // Walk the commands of both side by side over the replaced range.
    std::size_t mine = 0;
    for (const UiDrawCommand& run : with.commands_) {
        // Shifts the run into this batch's numbering: with first_quad 10, a run of quads 0 to 2
        // covers 10 up to but not including 13. The inner loop moves on command by command, since
        // one run may span several of them here.
        const std::uint32_t begin = first_quad + run.first_quad, end = begin + run.quad_count;
        for (std::uint32_t q = begin; q < end;) {
            while (mine < commands_.size() && commands_[mine].first_quad + commands_[mine].quad_count <= q) ++mine;
            if (mine == commands_.size()) return false;
            const UiDrawCommand& cmd = commands_[mine];
            if (cmd.first_quad > q) return false;
            // A null slot in the run means that none of its quads brought such a texture, so
            // whatever the command holds there is accepted.
            if ((run.texture && run.texture != cmd.texture) || (run.glyph_page && run.glyph_page != cmd.glyph_page) ||
                run.scissor != cmd.scissor) {
                return false;
            }
            q = std::min(end, cmd.first_quad + cmd.quad_count);
        }
    }
    // Four vertices a quad, so quad 10 starts at vertex 40. Counts and commands stay as they were;
    // only the vertex contents differ.
    std::copy(with.vertices_.begin(), with.vertices_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(first_quad) * 4);
    ++revision_;
    return true;
}

// Only quads added later use the new texel. No stored vertex changes, so the revision stays.
void QuadBatch::set_white(TextureBase* texture, const glm::vec2& uv) {
    white_texture_ = texture;
    white_uv_ = uv;
}

// The top of the stack already includes the clips outside it, so later code needs to look only at
// back().
void QuadBatch::push_clip(const UiRect& rect) {
    clips_.push_back(clips_.empty() ? rect : clips_.back().intersected(rect));
}

void QuadBatch::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Appends one quad, corners in the order top-left, top-right, bottom-right, bottom-left. A texture
// slot that is still null in the last command can be filled by a later quad: a sprite of atlas A,
// a glyph of page P and another sprite of A share one command, while a sprite of atlas B then
// starts a new one.
void QuadBatch::emit(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::u8vec4 colors[4],
                     TextureBase* texture, Texture* glyph_page, bool needs_scissor) {
    const std::optional<UiRect> scissor =
        needs_scissor && !clips_.empty() ? std::optional<UiRect>(clips_.back()) : std::nullopt;
    bool merge = !commands_.empty();
    if (merge) {
        UiDrawCommand& last = commands_.back();
        if (texture && last.texture && last.texture != texture) merge = false;
        if (glyph_page && last.glyph_page && last.glyph_page != glyph_page) merge = false;
        // No scissor and some scissor differ as well, so an upright quad after a scissored one
        // also opens a new command.
        if (last.scissor != scissor) merge = false;
    }
    if (!merge) {
        UiDrawCommand cmd;
        // Taken before the vertices are appended, so it is the index of the quad being added.
        cmd.first_quad = static_cast<std::uint32_t>(vertices_.size() / 4);
        cmd.scissor = scissor;
        commands_.push_back(cmd);
    }
    UiDrawCommand& cmd = commands_.back();
    if (texture) cmd.texture = texture;
    if (glyph_page) cmd.glyph_page = glyph_page;
    ++cmd.quad_count;
    const float glyph = glyph_page ? 1.0f : 0.0f;
    ++revision_;
    // Written in place, field by field: building each vertex on the stack first and copying it
    // in stalled on store forwarding and cost a third of the batch's time.
    const std::size_t base = vertices_.size();
    vertices_.resize(base + 4);
    UiVertex* v = vertices_.data() + base;
    for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        v[i].uv = uvs[i];
        v[i].color = colors[i];
        v[i].glyph = glyph;
    }
}

// Clips the quad to the current clip rectangle and drops it when nothing is left. A rect from x 0
// to 100 under a clip that starts at 25 gets s0 = 0.25 and s1 = 1, so uvs of 0 to 1 become 0.25 to
// 1 and the picture is cut, not squeezed.
void QuadBatch::add_axis_aligned(UiRect rect, glm::vec4 uv, const QuadColors& colors, TextureBase* texture,
                                 Texture* glyph_page) {
    if (rect.empty()) return;
    QuadColors c = colors;
    if (!clips_.empty()) {
        const UiRect clipped = rect.intersected(clips_.back());
        if (clipped.empty()) return;
        if (!(clipped == rect)) {
            // Cut the uvs and the corner colours in proportion.
            const float s0 = (clipped.x - rect.x) / rect.w, s1 = (clipped.right() - rect.x) / rect.w;
            const float t0 = (clipped.y - rect.y) / rect.h, t1 = (clipped.bottom() - rect.y) / rect.h;
            const glm::vec4 full = uv;
            uv = {glm::mix(full.x, full.z, s0), glm::mix(full.y, full.w, t0), glm::mix(full.x, full.z, s1),
                  glm::mix(full.y, full.w, t1)};
            // Read from colors, not from c, whose corners are being overwritten one after another.
            c.tl = lerp_colors(colors, s0, t0);
            c.tr = lerp_colors(colors, s1, t0);
            c.br = lerp_colors(colors, s1, t1);
            c.bl = lerp_colors(colors, s0, t1);
            rect = clipped;
        }
    }
    // One corner with some alpha is enough to keep the quad. Because invisible and clipped quads
    // are dropped, quad_count can be lower than the number of add calls, and replace compares the
    // stored counts.
    if (c.tl.a <= 0.0f && c.tr.a <= 0.0f && c.br.a <= 0.0f && c.bl.a <= 0.0f) return;
    const glm::vec2 corners[4] = {{rect.x, rect.y}, {rect.right(), rect.y}, {rect.right(), rect.bottom()},
                                  {rect.x, rect.bottom()}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    const glm::u8vec4 cols[4] = {to_u8(c.tl), to_u8(c.tr), to_u8(c.br), to_u8(c.bl)};
    emit(corners, uvs, cols, texture, glyph_page, false);
}

void QuadBatch::add_quad(const UiRect& rect, TextureBase* texture, const glm::vec4& uv, const QuadColors& colors,
                         float rotation_degrees, const glm::vec2& pivot) {
    // A negligible angle takes the upright path, which needs no scissor and can merge more often.
    // NaN and infinity are drawn unrotated too, instead of reaching the sine and cosine.
    if (std::abs(rotation_degrees) < 1e-4f || !std::isfinite(rotation_degrees)) {
        add_axis_aligned(rect, uv, colors, texture, nullptr);
        return;
    }
    if (rect.empty()) return;
    const glm::vec2 p(rect.x + rect.w * pivot.x, rect.y + rect.h * pivot.y);
    const float a = glm::radians(rotation_degrees);
    const float ca = std::cos(a), sa = std::sin(a);
    auto turn = [&](glm::vec2 q) {
        // At 90 degrees the offset (1, 0) becomes (0, 1): the point to the right of the pivot
        // moves below it.
        q -= p;
        // y grows down, so this turns clockwise as seen on screen.
        return p + glm::vec2(q.x * ca - q.y * sa, q.x * sa + q.y * ca);
    };
    const glm::vec2 corners[4] = {turn({rect.x, rect.y}), turn({rect.right(), rect.y}),
                                  turn({rect.right(), rect.bottom()}), turn({rect.x, rect.bottom()})};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    const glm::u8vec4 cols[4] = {to_u8(colors.tl), to_u8(colors.tr), to_u8(colors.br), to_u8(colors.bl)};
    // A turned quad cut by an upright clip is in general no longer a quad, so the clip is passed
    // on as a scissor. Without an open clip none is set.
    emit(corners, uvs, cols, texture, nullptr, true);
}

void QuadBatch::add_rect(const UiRect& rect, const QuadColors& colors) {
    // The uv rectangle has no area: all four corners sample the same texel, and clipping cannot
    // move them off it.
    add_axis_aligned(rect, {white_uv_, white_uv_}, colors, white_texture_, nullptr);
}

void QuadBatch::add_image(const UiRect& rect, TextureBase& texture, const QuadColors& colors) {
    // Render targets hold their bottom row first.
    const bool flip = texture.kind() == TextureBase::Kind::RenderTarget;
    add_axis_aligned(rect, flip ? glm::vec4(0, 1, 1, 0) : glm::vec4(0, 0, 1, 1), colors, &texture, nullptr);
}

void QuadBatch::add_sprite(const Sprite& sprite, const UiRect& rect, const QuadColors& colors,
                           float rotation_degrees) {
    if (!sprite.valid()) return;
    add_quad(rect, sprite.texture, sprite.uv, colors, rotation_degrees);
}

void QuadBatch::add_nine_slice(const Sprite& sprite, const UiRect& rect, const QuadColors& colors,
                               float border_scale) {
    if (!sprite.valid() || rect.empty()) return;
    const glm::vec4 b = sprite.border;
    // A sprite without borders needs only one quad, and a size of zero would divide by zero in du
    // and dv below.
    if (b == glm::vec4(0.0f) || sprite.size.x <= 0.0f || sprite.size.y <= 0.0f) {
        add_sprite(sprite, rect, colors);
        return;
    }
    // Screen-space borders, shrunk together when the rect is smaller than both borders.
    float l = b.x * border_scale, t = b.y * border_scale, r = b.z * border_scale, bo = b.w * border_scale;
    // Borders of 20 and 30 in a width of 25 give k = 0.5, so they become 10 and 15. The middle
    // column then has no width and its cells are skipped.
    if (l + r > rect.w) {
        const float k = rect.w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + bo > rect.h) {
        const float k = rect.h / (t + bo);
        t *= k;
        bo *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.right() - r, rect.right()};
    const float ys[4] = {rect.y, rect.y + t, rect.bottom() - bo, rect.bottom()};
    const glm::vec4 uv = sprite.uv;
    // Uv distance per sprite pixel. The uv cuts use the unscaled border, so border_scale and the
    // shrinking change the size on screen but not the part of the sprite shown: 64 pixels over uv
    // 0 to 0.5 with a left border of 16 cut at 0.125.
    const float du = (uv.z - uv.x) / sprite.size.x, dv = (uv.w - uv.y) / sprite.size.y;
    const float us[4] = {uv.x, uv.x + b.x * du, uv.z - b.z * du, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y * dv, uv.w - b.w * dv, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const UiRect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.empty()) continue;
            auto at = [&](float x, float y) {
                // Positions are relative to the whole rect, so neighbouring cells get equal
                // colours on their shared edge and a gradient runs on without a seam.
                return lerp_colors(colors, (x - rect.x) / rect.w, (y - rect.y) / rect.h);
            };
            QuadColors c;
            c.tl = at(cell.x, cell.y);
            c.tr = at(cell.right(), cell.y);
            c.br = at(cell.right(), cell.bottom());
            c.bl = at(cell.x, cell.bottom());
            add_axis_aligned(cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, c, sprite.texture, nullptr);
        }
    }
}

void QuadBatch::add_glyph_quad(const UiRect& rect, Texture* page, const glm::vec4& uv, const glm::u8vec4& color) {
    // The bytes become floats for the clipping code, and to_u8 rounds them back to the same values
    // when nothing is cut.
    add_axis_aligned(rect, uv, QuadColors(glm::vec4(color) / 255.0f), nullptr, page);
}

void QuadBatch::add_text(const TextLayout& text, const glm::vec2& origin, const glm::vec4& tint) {
    for (const TextQuad& q : text.quads()) {
        // The tint scales alpha as well, so a text faded to zero adds no quads at all.
        const glm::vec4 c = glm::vec4(q.color) / 255.0f * tint;
        add_axis_aligned(q.rect.offset(origin), q.uv, QuadColors(c), nullptr, q.page);
    }
}

} // namespace engine::render
