#pragma once
// UiPainter: what a graphic draws with while its canvas batches. It turns rects of the element's
// own space (canvas units, y up, pivot at the origin) into quads of the canvas's QuadBatch
// (y down), with the element's placement: axis-aligned elements give clipped axis-aligned quads;
// rotated ones give rotated quads (sliced sprites and text then draw without their rotation).
// Valid only inside Graphic::populate.

#include "engine/render/TextureBase.h"
#include "engine/render/sprites/QuadBatch.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/ui/UiGeometry.h"

namespace engine::render {
class FontLibrary;
class SpriteAtlas;
class Texture;
} // namespace engine::render

namespace engine::ui {

class UiPainter {
public:
    UiPainter(render::QuadBatch& batch, float canvas_height, float canvas_scale, render::SpriteAtlas* atlas,
              render::FontLibrary* fonts);

    // Set by the canvas before each graphic.
    void begin_element(const Affine2& placement, float alpha) {
        placement_ = placement;
        alpha_ = alpha;
    }

    [[nodiscard]] render::QuadBatch& batch() { return batch_; }
    // Screen pixels per canvas unit.
    [[nodiscard]] float canvas_scale() const { return canvas_scale_; }
    // Opacity of the element's canvas groups; graphics multiply their colours by it.
    [[nodiscard]] float alpha() const { return alpha_; }
    [[nodiscard]] const Affine2& placement() const { return placement_; }
    // The element's scale along its axes (1 when unscaled), for sizes that follow it.
    [[nodiscard]] float uniform_scale() const;
    [[nodiscard]] render::SpriteAtlas* atlas() const { return atlas_; }
    [[nodiscard]] render::FontLibrary* fonts() const { return fonts_; }

    // A rect of the element's space with a region of a texture; null texture draws solid.
    void quad(const Rect& local, render::TextureBase* texture, glm::vec4 uv, const render::QuadColors& colors);
    void solid(const Rect& local, const render::QuadColors& colors);
    void sprite(const render::Sprite& sprite, const Rect& local, const render::QuadColors& colors);
    // Nine-slice: the sprite's corners keep their size times border_scale (canvas units a pixel).
    void sliced(const render::Sprite& sprite, const Rect& local, const render::QuadColors& colors, float border_scale);
    // A glyph-page quad; `local` is where it lands in the element's space.
    void glyph(const Rect& local, render::Texture* page, glm::vec4 uv, glm::u8vec4 color);

private:
    // The batch rect and the clockwise screen rotation for a local rect.
    render::UiRect to_batch(const Rect& local, float& rotation_degrees) const;

    render::QuadBatch& batch_;
    float canvas_height_;
    float canvas_scale_;
    render::SpriteAtlas* atlas_;
    render::FontLibrary* fonts_;
    Affine2 placement_{};
    float alpha_ = 1.0f;
};

} // namespace engine::ui
