#include "engine/ui/RawImage.h"

#include "engine/ui/UiPainter.h"

namespace engine::ui {

void RawImage::set_texture(render::TextureBase* texture) {
    if (texture != texture_) {
        texture_ = texture;
        set_dirty();
    }
}

void RawImage::set_uv_rect(const glm::vec4& uv_rect) {
    if (uv_rect != uv_rect_) {
        uv_rect_ = uv_rect;
        set_dirty();
    }
}

void RawImage::populate(UiPainter& painter, const Rect& rect) {
    const glm::vec4 c = final_color(painter.alpha());
    if (c.a <= 0.0f) return;
    glm::vec4 uv{uv_rect_.x, uv_rect_.y, uv_rect_.x + uv_rect_.z, uv_rect_.y + uv_rect_.w};
    if (texture_ && texture_->kind() == render::TextureBase::Kind::RenderTarget) {
        // Render targets hold their bottom row first.
        uv = {uv.x, 1.0f - uv.y, uv.z, 1.0f - uv.w};
    }
    // Without a texture it draws its colour, which shows where the picture will go.
    painter.quad(rect, texture_, texture_ ? uv : glm::vec4(0.0f), c);
}

} // namespace engine::ui
