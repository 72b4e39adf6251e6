#pragma once
// RenderTexture: an offscreen colour target (RGBA8, with a depth buffer) that a camera draws into
// and that a UI raw image or a material then shows. Its contents live only on the GPU.

#include "engine/render/TextureBase.h"

namespace engine::render {

class RenderTexture : public TextureBase {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height);

    // Sizes are clamped to 1..4096; a change of size discards the contents.
    void resize(int width, int height);

    [[nodiscard]] Kind kind() const override { return Kind::RenderTarget; }
    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    [[nodiscard]] float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }

private:
    int width_ = 1;
    int height_ = 1;
};

} // namespace engine::render
