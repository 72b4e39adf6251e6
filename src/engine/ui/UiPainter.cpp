/*
 * Turns rects of an element's own space into y-down quads of the batch. Each draw call reads the
 * placement last given to begin_element(), so that must come first. solid() and sprite() end in
 * quad(), which converts through to_batch(); sliced() falls back to them when it cannot slice, and
 * glyph() flips its bounding rect itself.
 */
#include "engine/ui/UiPainter.h"

#include "engine/render/sprites/SpriteAtlas.h"

#include <cmath>
#include <utility>

namespace engine::ui {

UiPainter::UiPainter(render::QuadBatch& batch, float canvas_height, float canvas_scale, render::SpriteAtlas* atlas,
                     render::FontLibrary* fonts)
    : batch_(batch), canvas_height_(canvas_height), canvas_scale_(canvas_scale), atlas_(atlas), fonts_(fonts) {}

// Square root of the area scale: scales of 4 and 1 give 2, and mirroring does not make it
// negative.
float UiPainter::uniform_scale() const { return std::sqrt(std::abs(placement_.determinant())); }

render::UiRect UiPainter::to_batch(const Rect& local, float& rotation_degrees) const {
    if (placement_.axis_aligned()) {
        rotation_degrees = 0.0f;
        const Rect b = placement_.bounds(local);
        // The top edge becomes the smallest y: on a canvas 1920 high, a rect from y 100 to 300
        // starts at 1620.
        return {b.min.x, canvas_height_ - b.max.y, b.width(), b.height()};
    }
    // A rotated rect is passed unrotated around its mapped centre, with the angle beside it; its
    // bounding rect would be too large.
    const glm::vec2 c = placement_.apply(local.center());
    const float w = glm::length(placement_.x_axis) * local.width();
    const float h = glm::length(placement_.y_axis) * local.height();
    // Counter-clockwise on a y-up canvas is clockwise negative on the y-down batch.
    rotation_degrees = -glm::degrees(std::atan2(placement_.x_axis.y, placement_.x_axis.x));
    const float by = canvas_height_ - c.y;
    return {c.x - w * 0.5f, by - h * 0.5f, w, h};
}

void UiPainter::quad(const Rect& local, render::TextureBase* texture, glm::vec4 uv, const render::QuadColors& colors) {
    if (local.empty()) return;
    // Solid quads sample a single white point of the atlas, so they use the same texture as its
    // sprites.
    if (!texture && atlas_) {
        const glm::vec2 w = atlas_->white_uv();
        texture = &atlas_->texture();
        uv = {w.x, w.y, w.x, w.y};
    }
    render::QuadColors c = colors;
    // A mirrored element shows its texture mirrored.
    if (placement_.axis_aligned()) {
        // bounds() always gives a positive size and so loses the mirroring; swapping the uv edges
        // and corner colours restores it. A half turn also counts as axis-aligned and is handled
        // by both swaps together.
        if (placement_.x_axis.x < 0.0f) {
            std::swap(uv.x, uv.z);
            std::swap(c.tl, c.tr);
            std::swap(c.bl, c.br);
        }
        if (placement_.y_axis.y < 0.0f) {
            std::swap(uv.y, uv.w);
            std::swap(c.tl, c.bl);
            std::swap(c.tr, c.br);
        }
    }
    float rotation = 0.0f;
    const render::UiRect r = to_batch(local, rotation);
    batch_.add_quad(r, texture, uv, c, rotation);
}

void UiPainter::solid(const Rect& local, const render::QuadColors& colors) { quad(local, nullptr, {}, colors); }

void UiPainter::sprite(const render::Sprite& sprite, const Rect& local, const render::QuadColors& colors) {
    if (!sprite.valid()) {
        solid(local, colors);
        return;
    }
    quad(local, sprite.texture, sprite.uv, colors);
}

void UiPainter::sliced(const render::Sprite& sprite, const Rect& local, const render::QuadColors& colors,
                       float border_scale) {
    if (!sprite.valid() || local.empty()) {
        solid(local, colors);
        return;
    }
    // Rotated or mirrored elements get one stretched quad, borders included.
    if (!placement_.axis_aligned() || placement_.x_axis.x < 0.0f || placement_.y_axis.y < 0.0f) {
        quad(local, sprite.texture, sprite.uv, colors);
        return;
    }
    float rotation = 0.0f;
    const render::UiRect r = to_batch(local, rotation);
    batch_.add_nine_slice(sprite, r, colors, border_scale * uniform_scale());
}

void UiPainter::glyph(const Rect& local, render::Texture* page, glm::vec4 uv, glm::u8vec4 color) {
    if (!page) return;
    // Under rotation this is the box around the turned glyph, filled with an upright one.
    const Rect b = placement_.bounds(local);
    batch_.add_glyph_quad({b.min.x, canvas_height_ - b.max.y, b.width(), b.height()}, page, uv, color);
}

} // namespace engine::ui
