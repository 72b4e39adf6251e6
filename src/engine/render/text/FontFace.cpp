/*
 * Opens a font through FreeType, measures its glyphs and renders them to 8-bit coverage. The face
 * holds a single current pixel size, so measuring and rendering go through set_size first, and one
 * face must not be used by two threads at once. Glyph arguments are indices from glyph_index, not
 * character codes. FreeType reports these measures in 1/64 pixel, hence the divisions by 64.
 */
#include "engine/render/text/FontFace.h"

#include "engine/services/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::render {

std::unique_ptr<FontFace> FontFace::open(FT_Library library, const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::error("FontFace: cannot open font file " + path + " (are the fonts copied to assets/fonts?)");
        return nullptr;
    }
    std::unique_ptr<FontFace> f(new FontFace());
    // In one read: the fonts with the CJK ranges are megabytes long.
    const std::streamoff size = in.tellg();
    in.seekg(0);
    f->bytes_.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(f->bytes_.data()), size)) {
        Log::error("FontFace: cannot read font file " + path);
        return nullptr;
    }
    f->library_ = library;
    f->path_ = path;
    // FreeType reads from bytes_ without copying it, so the buffer must stay alive and unmoved as
    // long as the face.
    if (FT_New_Memory_Face(library, f->bytes_.data(), static_cast<FT_Long>(f->bytes_.size()), 0, &f->face_) != 0) {
        Log::error("FontFace: " + path + " is not a font FreeType can read");
        f->face_ = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(f->face_, FT_ENCODING_UNICODE);
    return f;
}

// Runs before bytes_ is destroyed, as the face needs; the library must still be open too.
FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
}

bool FontFace::set_size(int pixel_size) {
    if (pixel_size == current_size_) return true;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_size)) != 0) return false;
    current_size_ = pixel_size;
    return true;
}

std::uint32_t FontFace::glyph_index(char32_t code) const {
    return FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
}

LineMetrics FontFace::metrics(int pixel_size) {
    LineMetrics m;
    if (!set_size(pixel_size)) return m;
    const FT_Size_Metrics& sm = face_->size->metrics;
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    // FreeType's descender is negative below the baseline; the sign is turned so that -320 becomes
    // 5.
    m.descender = static_cast<float>(-sm.descender) / 64.0f;
    m.line_height = static_cast<float>(sm.height) / 64.0f;
    return m;
}

float FontFace::advance(std::uint32_t glyph, int pixel_size) {
    if (!set_size(pixel_size)) return 0.0f;
    // The load flags are the same as in render, so that the measured advance matches the drawn
    // glyph.
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return 0.0f;
    return static_cast<float>(face_->glyph->advance.x) / 64.0f;
}

float FontFace::kerning(std::uint32_t left, std::uint32_t right, int pixel_size) {
    if (!FT_HAS_KERNING(face_) || !set_size(pixel_size)) return 0.0f;
    FT_Vector k{};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) / 64.0f;
}

bool FontFace::render(std::uint32_t glyph, int pixel_size, float outline_px, GlyphBitmap& out) {
    out = {};
    if (!set_size(pixel_size)) return false;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    out.advance = static_cast<float>(face_->glyph->advance.x) / 64.0f;

    FT_Glyph g = nullptr;
    if (FT_Get_Glyph(face_->glyph, &g) != 0) return false;
    // Bitmap glyphs have no contour to stroke and stay as they are. The stroke is a band reaching
    // outline_px to each side of the contour, and it replaces the filled glyph; 1.5 pixels is
    // passed as 96.
    if (outline_px > 0.0f && g->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(library_, &stroker) == 0) {
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(outline_px * 64.0f)), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&g, stroker, 1);
            FT_Stroker_Done(stroker);
        }
    }
    // On success the source glyph is freed and g becomes the bitmap; on failure g is untouched and
    // still has to be freed here.
    if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(g);
        return false;
    }
    const auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    const FT_Bitmap& bm = bg->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = bg->left;
    out.top = bg->top;
    // A blank glyph such as a space has size 0 and still succeeds, with only its advance to use.
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch means the rows are stored bottom-up.
        const int src_row = bm.pitch >= 0 ? row : out.height - 1 - row;
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(src_row) * std::abs(bm.pitch);
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * out.width, src, out.width);
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < out.width; ++x) {
                // One bit per pixel, highest bit first: x = 10 is byte 1, mask 0x20.
                out.coverage[static_cast<std::size_t>(row) * out.width + x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            }
        }
    }
    FT_Done_Glyph(g);
    return true;
}

} // namespace engine::render
