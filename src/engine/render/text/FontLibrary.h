#pragma once
// FontLibrary: the game's fonts and their rendered glyphs. Each style (regular, bold) has a chain
// of faces tried in order for every code point, so Latin and Cyrillic come from DejaVu Sans,
// Chinese and Japanese from Droid Sans Fallback and Korean (Hangul, which Droid Sans Fallback
// lacks) from Nanum Gothic; bold falls back to the regular chain for what its own faces lack. Glyphs are rendered on first use into the shared GlyphAtlas and kept.
//
// Use: one library for the game, loaded at start-up with load_default_fonts(assets folder); text
// layouts refer to its atlas pages, so it must outlive every TextLayout and every frame drawn.
// Main thread only.

#include "engine/render/text/FontFace.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/TextStyle.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::render {

struct GlyphEntry {
    AtlasSlot slot;          // empty for blank glyphs (spaces) and when the atlas is full
    float left = 0.0f;       // bitmap offset from the pen, x right
    float top = 0.0f;        // bitmap offset from the baseline, y up
    float advance = 0.0f;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Loads fonts/DejaVuSans.ttf, fonts/DejaVuSans-Bold.ttf, fonts/DroidSansFallbackFull.ttf (or
    // DroidSansFallback.ttf), fonts/NanumGothic.ttf and fonts/NanumGothicBold.ttf under
    // `assets_dir`. False when the regular Latin font is missing; the others only log.
    bool load_default_fonts(const std::filesystem::path& assets_dir);
    // Appends a face to a style's chain.
    bool add_font(FontStyle style, const std::string& path);
    [[nodiscard]] bool loaded() const;

    // The face and glyph that draw a code point; face is null when no face in the chain has it.
    struct Resolved {
        FontFace* face = nullptr;
        std::uint32_t glyph = 0;
        int face_id = -1;
    };
    [[nodiscard]] Resolved resolve(FontStyle style, char32_t code);
    [[nodiscard]] bool has_glyph(char32_t code, FontStyle style = FontStyle::Regular);
    // Code points of `text` that no face of the chain can draw (spaces and controls excepted).
    [[nodiscard]] std::u32string missing_glyphs(std::u32string_view text, FontStyle style = FontStyle::Regular);

    // Metrics of the first face of the chain, so lines keep one height whatever script they hold.
    [[nodiscard]] LineMetrics line_metrics(FontStyle style, int pixel_size);
    [[nodiscard]] float advance(const Resolved& r, int pixel_size);
    [[nodiscard]] float kerning(const Resolved& left, const Resolved& right, int pixel_size);
    // The rendered glyph (outline_px > 0: the ring around it), rendered now if new.
    [[nodiscard]] const GlyphEntry& glyph(const Resolved& r, int pixel_size, float outline_px = 0.0f);

    [[nodiscard]] GlyphAtlas& atlas() { return atlas_; }

private:
    std::vector<int>& chain(FontStyle style) { return chains_[static_cast<int>(style)]; }

    FT_Library library_ = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<int> chains_[2];
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, Resolved> resolved_;
    std::unordered_map<std::uint64_t, float> advances_;
    std::unordered_map<std::uint64_t, GlyphEntry> glyphs_;
    std::unordered_map<std::uint64_t, LineMetrics> metrics_;
};

} // namespace engine::render
