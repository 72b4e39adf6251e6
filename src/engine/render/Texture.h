#pragma once
// Texture: an image kept on the CPU and mirrored on the GPU, RGBA8 (colour, sprites) or R8 (one
// byte a texel: dirt masks, glyph coverage). Rows run from v = 0 upwards: row 0 is sampled at
// uv.y = 0. Changing a sub-rectangle (update, or write through pixels() + mark_dirty) uploads only
// that rectangle at the next draw, so a paint stroke costs the size of the stroke, not the mask.

#include "engine/render/TextureBase.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::render {

enum class TextureFormat { Rgba8, R8 };
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

// A rectangle of texels; empty when w or h is 0.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] TexelRect united(const TexelRect& o) const;
};

class Texture : public TextureBase {
public:
    Texture() = default;
    // A texture of the given size, filled with `fill` (one byte a channel, e.g. 0 or 255).
    Texture(int width, int height, TextureFormat format, std::uint8_t fill = 0);

    // Replaces the whole image. `data` holds width * height * bytes_per_texel bytes, or is empty
    // to fill with zeros. Sizes outside 1..8192 or a short buffer are refused with a log line.
    bool create(int width, int height, TextureFormat format, std::span<const std::uint8_t> data = {});

    // Copies a rectangle of texels in (rows of w texels, `stride_texels` apart, 0 meaning w).
    // The part outside the texture is dropped. Returns false when nothing was written.
    bool update(int x, int y, int w, int h, std::span<const std::uint8_t> data, int stride_texels = 0);
    // The same for a tightly packed rectangle: w * h * bytes_per_texel bytes, texture row y first.
    // This is how the dirt mask's changed rectangle goes up after a jet stroke.
    bool update_region(int x, int y, int w, int h, std::span<const std::uint8_t> bytes) {
        return update(x, y, w, h, bytes, 0);
    }

    // Direct access for bulk writers (the texture painter): write, then mark_dirty the rectangle.
    [[nodiscard]] std::span<std::uint8_t> pixels() { return pixels_; }
    [[nodiscard]] std::span<const std::uint8_t> pixels() const { return pixels_; }
    void mark_dirty(int x, int y, int w, int h);
    void mark_all_dirty();

    [[nodiscard]] Kind kind() const override { return Kind::Image; }
    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    [[nodiscard]] TextureFormat format() const { return format_; }
    [[nodiscard]] int bytes_per_texel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false; // regenerated after each upload; leave off for often-updated textures

    // For renderers: the rectangle changed since the last call, cleared by the call. An empty
    // rectangle with a new revision means the whole image must be sent.
    [[nodiscard]] TexelRect take_dirty_rect() const;
    [[nodiscard]] std::uint64_t layout_revision() const { return layout_revision_; }

private:
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t layout_revision_ = 0; // rises when size or format changes
    mutable TexelRect dirty_{};         // GPU upload bookkeeping, not part of the image
};

} // namespace engine::render
