/*
 * Turns a style and a code point into a face, a glyph index, metrics and finally a bitmap slot in
 * the atlas. Faces are stored in faces_, and the per-style chains hold indices into it in search
 * order. Text code calls resolve() first and passes the result to advance(), kerning() and
 * glyph(), which work from the face and glyph index alone. Lookups, metrics, advances and rendered
 * glyphs are kept in maps under packed 64-bit keys, so repeats are answered without FreeType;
 * kerning pairs are not kept.
 */
#include "engine/render/text/FontLibrary.h"

#include "engine/services/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Packs the face into bits 56-63, the pixel size into 46-55, the outline width in quarter pixels
// into 32-45 and the glyph index into 0-31. The clamps keep a large value from spilling into the
// field above it. Face 1, size 16, a 1.25 px outline and glyph 36 give the fields 1, 16, 5 and 36.
std::uint64_t glyph_key(int face_id, std::uint32_t glyph, int pixel_size, int outline_quarters) {
    return (static_cast<std::uint64_t>(face_id & 0xFF) << 56) |
           (static_cast<std::uint64_t>(std::clamp(pixel_size, 0, 0x3FF)) << 46) |
           (static_cast<std::uint64_t>(std::clamp(outline_quarters, 0, 0x3FFF)) << 32) | glyph;
}

bool is_blank(char32_t c) { return c < 0x21 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x3000 || c == 0xA0; }

} // namespace

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) {
        Log::error("FontLibrary: FreeType failed to start; no text will be drawn");
        library_ = nullptr;
    }
}

FontLibrary::~FontLibrary() {
    // Faces must close before the library does: FT_Done_FreeType frees every face still open,
    // which would leave the FontFace objects with dead handles.
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

bool FontLibrary::add_font(FontStyle style, const std::string& path) {
    // At most 255 faces means ids 0 to 254, which fit the eight bits glyph_key() has for them.
    if (!library_ || faces_.size() >= 255) return false;
    auto face = FontFace::open(library_, path);
    if (!face) return false;
    faces_.push_back(std::move(face));
    chain(style).push_back(static_cast<int>(faces_.size() - 1));
    // Cached answers may be out of date now: a code point stored as missing, or one that bold took
    // from the regular chain, may be in the new face.
    resolved_.clear();
    return true;
}

bool FontLibrary::load_default_fonts(const std::filesystem::path& assets_dir) {
    const std::filesystem::path fonts = assets_dir / "fonts";
    auto first_existing = [&](std::initializer_list<const char*> names) -> std::string {
        for (const char* n : names) {
            if (std::filesystem::exists(fonts / n)) return (fonts / n).string();
        }
        return {};
    };
    // The order of these calls is the search order, and the first regular face that loads also
    // supplies the line metrics and the missing-glyph box.
    const bool latin = add_font(FontStyle::Regular, (fonts / "DejaVuSans.ttf").string());
    const std::string cjk = first_existing({"DroidSansFallbackFull.ttf", "DroidSansFallback.ttf"});
    const bool has_cjk = !cjk.empty() && add_font(FontStyle::Regular, cjk);
    // Droid Sans Fallback has no Hangul syllables; Korean comes from Nanum Gothic.
    const std::string korean = first_existing({"NanumGothic.ttf"});
    const bool has_korean = !korean.empty() && add_font(FontStyle::Regular, korean);

    // Without the bold Latin face the bold chain stays empty and resolve() serves bold from the
    // regular chain. Adding only the fallback faces would put them ahead of the regular Latin face
    // for bold text.
    if (add_font(FontStyle::Bold, (fonts / "DejaVuSans-Bold.ttf").string())) {
        if (has_cjk) add_font(FontStyle::Bold, cjk);
        const std::string korean_bold = first_existing({"NanumGothicBold.ttf"});
        if (!korean_bold.empty()) add_font(FontStyle::Bold, korean_bold);
        else if (has_korean) add_font(FontStyle::Bold, korean);
    }
    if (!has_cjk) Log::warning("FontLibrary: no DroidSansFallback in " + fonts.string() +
                               "; Chinese and Japanese text will show boxes (install fonts-droid-fallback and "
                               "configure again)");
    if (!has_korean) Log::warning("FontLibrary: no NanumGothic.ttf in " + fonts.string() +
                                  "; Korean text will show boxes (install fonts-nanum and configure again)");
    return latin;
}

bool FontLibrary::loaded() const { return !chains_[0].empty(); }

// Tries the style's own chain, then the regular one. The outcome is stored even when nothing was
// found, so a missing character is not searched for again until add_font() clears the map.
FontLibrary::Resolved FontLibrary::resolve(FontStyle style, char32_t code) {
    const std::uint64_t key = (static_cast<std::uint64_t>(style) << 32) | code;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    Resolved r;
    auto search = [&](const std::vector<int>& ids) {
        for (int id : ids) {
            const std::uint32_t g = faces_[id]->glyph_index(code);
            // Index 0 is FreeType's answer for a character the font lacks, so the search moves on
            // to the next face.
            if (g != 0) {
                r = {faces_[id].get(), g, id};
                return true;
            }
        }
        return false;
    };
    if (!search(chain(style)) && style != FontStyle::Regular) search(chain(FontStyle::Regular));
    resolved_.emplace(key, r);
    return r;
}

bool FontLibrary::has_glyph(char32_t code, FontStyle style) { return resolve(style, code).face != nullptr; }

std::u32string FontLibrary::missing_glyphs(std::u32string_view text, FontStyle style) {
    std::u32string missing;
    for (char32_t c : text) {
        if (is_blank(c)) continue;
        // The find() keeps each missing character once, in order of first appearance.
        if (!has_glyph(c, style) && missing.find(c) == std::u32string::npos) missing.push_back(c);
    }
    return missing;
}

LineMetrics FontLibrary::line_metrics(FontStyle style, int pixel_size) {
    const std::uint64_t key = (static_cast<std::uint64_t>(style) << 32) | static_cast<std::uint32_t>(pixel_size);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    LineMetrics m;
    const std::vector<int>& ids = chain(style).empty() ? chain(FontStyle::Regular) : chain(style);
    if (!ids.empty()) m = faces_[ids.front()]->metrics(pixel_size);
    // Used when there is no face or its line height is not positive: 20 px gives 16 up, 4 down and
    // a line height of 24.
    if (m.line_height <= 0.0f) m = {pixel_size * 0.8f, pixel_size * 0.2f, pixel_size * 1.2f};
    metrics_.emplace(key, m);
    return m;
}

float FontLibrary::advance(const Resolved& r, int pixel_size) {
    if (!r.face) {
        // Drawn with the first face's "missing" box.
        const std::vector<int>& ids = chain(FontStyle::Regular);
        if (ids.empty()) return pixel_size * 0.5f;
        // The face passed here is not null, so the recursion stops after one level and the width
        // is cached under glyph 0.
        return advance({faces_[ids.front()].get(), 0, ids.front()}, pixel_size);
    }
    const std::uint64_t key = glyph_key(r.face_id, r.glyph, pixel_size, 0);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    const float a = r.face->advance(r.glyph, pixel_size);
    advances_.emplace(key, a);
    return a;
}

float FontLibrary::kerning(const Resolved& left, const Resolved& right, int pixel_size) {
    // Glyph indices have meaning only inside one font, so a pair split across two faces gets no
    // kerning.
    if (!left.face || left.face != right.face) return 0.0f;
    return left.face->kerning(left.glyph, right.glyph, pixel_size);
}

const GlyphEntry& FontLibrary::glyph(const Resolved& r_in, int pixel_size, float outline_px) {
    Resolved r = r_in;
    if (!r.face) {
        const std::vector<int>& ids = chain(FontStyle::Regular);
        // Static because the function returns a reference, which must outlive the call.
        static const GlyphEntry kNone{};
        if (ids.empty()) return kNone;
        r = {faces_[ids.front()].get(), 0, ids.front()};
    }
    // Widths are rounded to quarter pixels so that near-equal requests share one bitmap: 1.3
    // becomes lround(5.2) = 5, drawn at 1.25. Negative widths count as 0, the plain glyph.
    const int quarters = static_cast<int>(std::lround(std::max(0.0f, outline_px) * 4.0f));
    const std::uint64_t key = glyph_key(r.face_id, r.glyph, pixel_size, quarters);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphEntry e;
    GlyphBitmap bm;
    // Rendering uses the rounded width, so the bitmap matches its key whichever caller came first.
    // On failure the empty entry is still stored below, and the glyph is not tried again.
    if (r.face->render(r.glyph, pixel_size, quarters / 4.0f, bm)) {
        e.left = static_cast<float>(bm.left);
        e.top = static_cast<float>(bm.top);
        e.advance = bm.advance;
        if (bm.width > 0 && bm.height > 0) e.slot = atlas_.insert(bm.width, bm.height, bm.coverage.data(), bm.width);
    }
    // References to unordered_map elements survive later insertions and rehashing, so a caller may
    // hold one entry while asking for another, as TextLayout does with a glyph and its outline.
    // Erasing entries would break this.
    return glyphs_.emplace(key, e).first->second;
}

} // namespace engine::render
