#pragma once
// RawImage: any texture drawn over its element's rect: a render texture a camera draws into (the
// garage preview, the car on the shop screen), a painted mask, a loaded picture. uv_rect picks a
// part of the texture (x, y, width, height in 0..1, y from the texture's top row); render
// textures are turned upright. The texture must outlive the frames it is drawn in.

#include "engine/render/TextureBase.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    [[nodiscard]] render::TextureBase* texture() const { return texture_; }
    void set_texture(render::TextureBase* texture);
    [[nodiscard]] const glm::vec4& uv_rect() const { return uv_rect_; }
    void set_uv_rect(const glm::vec4& uv_rect);

    void populate(UiPainter& painter, const Rect& rect) override;

private:
    render::TextureBase* texture_ = nullptr;
    glm::vec4 uv_rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine::ui
