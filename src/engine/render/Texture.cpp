/*
 * Keeps an image in CPU memory together with one rectangle of texels that still wait for upload.
 * create swaps in a whole image, update copies in a part, and both update and direct writers
 * report through mark_dirty, which grows the rectangle by union. take_dirty_rect hands it over and
 * resets it.
 */
#include "engine/render/Texture.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine::render {

// An empty side is skipped, or its zero origin would stretch the result to the corner. {2,2,2,2}
// with {6,3,2,2} gives {2,2,6,3}, which also covers texels that lie in neither.
TexelRect TexelRect::united(const TexelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture(int width, int height, TextureFormat format, std::uint8_t fill) {
    if (create(width, height, format)) std::fill(pixels_.begin(), pixels_.end(), fill);
}

bool Texture::create(int width, int height, TextureFormat format, std::span<const std::uint8_t> data) {
    constexpr int kMaxSize = 8192;
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::error("Texture::create: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is outside 1..8192; the texture is left unchanged");
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              (format == TextureFormat::Rgba8 ? 4u : 1u);
    // Tested before a member changes, so a refused call keeps the old image. Extra bytes at the
    // end are ignored.
    if (!data.empty() && data.size() < bytes) {
        Log::error("Texture::create: " + std::to_string(data.size()) + " bytes given, " +
                   std::to_string(bytes) + " needed; the texture is left unchanged");
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_.assign(bytes, 0);
    if (!data.empty()) std::memcpy(pixels_.data(), data.data(), bytes);
    ++layout_revision_;
    // The pending rectangle belonged to the old image; left empty beside a raised layout revision,
    // it asks for a full upload.
    dirty_ = {};
    touch();
    return true;
}

bool Texture::update(int x, int y, int w, int h, std::span<const std::uint8_t> data, int stride_texels) {
    if (w <= 0 || h <= 0 || empty()) return false;
    const int stride = stride_texels > 0 ? stride_texels : w;
    const int bpt = bytes_per_texel();
    // The last row needs only w texels, not a full stride: w 3, h 2, stride 5 needs 5 + 3 = 8
    // texels.
    if (stride < w || data.size() < (static_cast<std::size_t>(h - 1) * stride + w) * bpt) {
        Log::error("Texture::update: the data is shorter than the " + std::to_string(w) + "x" +
                   std::to_string(h) + " rectangle; nothing written");
        return false;
    }
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int row = y0; row < y1; ++row) {
        // Clipping on the left or top skips source texels too: with x = -2, x0 is 0 and each row
        // starts two texels in.
        const std::uint8_t* src = data.data() + (static_cast<std::size_t>(row - y) * stride + (x0 - x)) * bpt;
        std::uint8_t* dst = pixels_.data() + (static_cast<std::size_t>(row) * width_ + x0) * bpt;
        std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * bpt);
    }
    mark_dirty(x0, y0, x1 - x0, y1 - y0);
    return true;
}

void Texture::mark_dirty(int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    dirty_ = dirty_.united({x0, y0, x1 - x0, y1 - y0});
    touch();
}

void Texture::mark_all_dirty() { mark_dirty(0, 0, width_, height_); }

// Reading consumes the rectangle even on a const texture, so a second reader would get an empty
// one.
TexelRect Texture::take_dirty_rect() const {
    const TexelRect r = dirty_;
    dirty_ = {};
    return r;
}

} // namespace engine::render
