/*
 * Packs glyph bitmaps into fixed-size pages, filling horizontal shelves from left to right and
 * opening new shelves downwards. insert() tries the pages in order, adds one through add_page()
 * when none has room, and copies the coverage into the slot it found. pages_ and layout_ run in
 * parallel, so an index means the same page in both.
 */
#include "engine/render/text/GlyphAtlas.h"

#include "engine/services/Log.h"

#include <algorithm>

namespace engine::render {
namespace {
constexpr int kPadding = 1;   // empty texels around each glyph so filtering never picks a neighbour
constexpr int kSolidSize = 4; // the solid block in each page's corner
} // namespace

glm::vec4 AtlasSlot::uv() const {
    if (!page) return glm::vec4(0.0f);
    const float pw = static_cast<float>(page->width()), ph = static_cast<float>(page->height());
    return {x / pw, y / ph, (x + w) / pw, (y + h) / ph};
}

GlyphAtlas::GlyphAtlas(int page_size, int max_pages)
    : page_size_(std::clamp(page_size, 64, 4096)), max_pages_(std::max(1, max_pages)) {}

Texture* GlyphAtlas::add_page() {
    if (static_cast<int>(pages_.size()) >= max_pages_) return nullptr;
    auto page = std::make_unique<Texture>(page_size_, page_size_, TextureFormat::R8, 0);
    page->filter = TextureFilter::Linear;
    std::span<std::uint8_t> px = page->pixels();
    for (int y = 0; y < kSolidSize; ++y) {
        for (int x = 0; x < kSolidSize; ++x) px[static_cast<std::size_t>(y) * page_size_ + x] = 255;
    }
    page->mark_all_dirty();
    pages_.push_back(std::move(page));
    Page layout;
    // The first shelf holds the solid block, so its free space starts at x = 5 and the next shelf
    // at y = 5.
    layout.shelves.push_back({0, kSolidSize + kPadding, kSolidSize + kPadding});
    layout.next_y = kSolidSize + kPadding;
    layout_.push_back(layout);
    return pages_.back().get();
}

glm::vec4 GlyphAtlas::solid_uv(const Texture* page) const {
    (void)page;
    // The block has the same place on every page, so the argument is not needed. On a 1024 page
    // its centre is 2 / 1024, where linear filtering reads only solid texels.
    const float c = (kSolidSize * 0.5f) / static_cast<float>(page_size_);
    return {c, c, c, c};
}

AtlasSlot GlyphAtlas::insert(int w, int h, const unsigned char* coverage, int pitch) {
    if (w < 0 || h < 0 || w + kPadding > page_size_ || h + kPadding > page_size_) return {};
    if (pages_.empty() && !add_page()) return {};
    // Padding goes on the right and below only; the glyph to the left and the shelf above bring
    // the gap on the other sides.
    const int need_w = w + kPadding, need_h = h + kPadding;
    auto try_page = [&](std::size_t index) -> AtlasSlot {
        Page& page = layout_[index];
        Shelf* best = nullptr;
        for (Shelf& s : page.shelves) {
            // Shelves no more than a third taller than the glyph, so small glyphs do not waste tall rows.
            if (s.height >= need_h && s.height <= need_h + need_h / 3 + 2 && s.x + need_w <= page_size_) {
                // The lowest shelf that fits wastes the least. For need_h = 20 the candidates are
                // 20 to 28 texels tall (20 + 6 + 2).
                if (!best || s.height < best->height) best = &s;
            }
        }
        if (!best && page.next_y + need_h <= page_size_) {
            page.shelves.push_back({page.next_y, need_h, 0});
            page.next_y += need_h;
            best = &page.shelves.back();
        }
        if (!best) return {};
        AtlasSlot slot{pages_[index].get(), best->x, best->y, w, h};
        best->x += need_w;
        return slot;
    };
    AtlasSlot slot;
    for (std::size_t i = 0; i < pages_.size() && !slot.valid(); ++i) slot = try_page(i);
    if (!slot.valid()) {
        if (add_page()) slot = try_page(pages_.size() - 1);
    }
    if (!slot.valid()) {
        // Logged once, but later calls still search, since a smaller glyph may fit.
        if (!full_) Log::error("GlyphAtlas: all glyph pages are full; further new glyphs are not drawn");
        full_ = true;
        return {};
    }
    if (w > 0 && h > 0 && coverage) {
        // The last row counts only its w bytes, so no read goes past the bitmap: w = 10, h = 3,
        // pitch = 12 gives 34.
        slot.page->update(slot.x, slot.y, w, h, std::span<const std::uint8_t>(coverage, static_cast<std::size_t>(pitch) * (h - 1) + w), pitch);
    }
    return slot;
}

} // namespace engine::render
