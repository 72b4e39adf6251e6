#pragma once
// GlyphAtlas: pages of one-byte coverage (R8 textures) that rendered glyphs are packed into, row
// by row ("shelves"). A small solid block at the corner of every page lets underlines and other
// solid marks be drawn from the same page as the text. Pages are added on demand up to a cap;
// each insert marks only its own rectangle for upload.

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine::render {

struct AtlasSlot {
    Texture* page = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool valid() const { return page != nullptr; }
    // (u0, v0, u1, v1), v0 at the glyph's top row.
    [[nodiscard]] glm::vec4 uv() const;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int page_size = 1024, int max_pages = 8);

    // Copies a w x h coverage bitmap (rows `pitch` bytes apart, top row first) into a free slot.
    // An empty slot when every page is full.
    AtlasSlot insert(int w, int h, const unsigned char* coverage, int pitch);
    // The solid block of a page: sample its centre for full coverage.
    [[nodiscard]] glm::vec4 solid_uv(const Texture* page) const;

    [[nodiscard]] const std::vector<std::unique_ptr<Texture>>& pages() const { return pages_; }
    [[nodiscard]] int page_size() const { return page_size_; }
    [[nodiscard]] bool full() const { return full_; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int next_y = 0;
    };
    Texture* add_page();

    int page_size_;
    int max_pages_;
    std::vector<std::unique_ptr<Texture>> pages_;
    std::vector<Page> layout_;
    bool full_ = false;
};

} // namespace engine::render
