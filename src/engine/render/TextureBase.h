#pragma once
// TextureBase: what a material slot or a UI quad can sample: either a Texture filled from memory
// or a RenderTexture a camera draws into. Sizes are in texels.

#include "engine/render/GpuResource.h"

namespace engine::render {

class TextureBase : public GpuResource {
public:
    enum class Kind { Image, RenderTarget };

    [[nodiscard]] virtual Kind kind() const = 0;
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;

protected:
    TextureBase() = default;
    TextureBase(const TextureBase&) = default;
    TextureBase& operator=(const TextureBase&) = default;
    virtual ~TextureBase() = default;
};

} // namespace engine::render
