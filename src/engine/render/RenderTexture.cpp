/*
 * Clamps and stores the size of a render target, calling touch() only when the clamped size
 * differs from the current one.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine::render {

RenderTexture::RenderTexture(int width, int height) { resize(width, height); }

void RenderTexture::resize(int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    touch();
}

} // namespace engine::render
