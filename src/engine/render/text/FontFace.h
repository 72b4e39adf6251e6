#pragma once
// FontFace: one font file opened with FreeType. Gives glyph indices, per-size metrics and glyph
// bitmaps (optionally the outline ring around a glyph). The file's bytes are held in memory for
// the face's lifetime. Used through FontLibrary.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine::render {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0; // offset of the bitmap's top-left from the pen, y up (FreeType's)
    float advance = 0.0f;  // pixels
    std::vector<unsigned char> coverage; // width * height, top row first
};

struct LineMetrics {
    float ascender = 0.0f;  // pixels above the baseline
    float descender = 0.0f; // pixels below the baseline (positive)
    float line_height = 0.0f;
};

class FontFace {
public:
    // Opens a font file; null (with a log line naming the file) when it cannot be read.
    static std::unique_ptr<FontFace> open(FT_Library library, const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] std::uint32_t glyph_index(char32_t code) const;
    [[nodiscard]] LineMetrics metrics(int pixel_size);
    [[nodiscard]] float advance(std::uint32_t glyph, int pixel_size);
    [[nodiscard]] float kerning(std::uint32_t left, std::uint32_t right, int pixel_size);
    // Renders a glyph; outline_px > 0 renders only the ring of that width around it.
    [[nodiscard]] bool render(std::uint32_t glyph, int pixel_size, float outline_px, GlyphBitmap& out);
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    FontFace() = default;
    bool set_size(int pixel_size);

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::vector<unsigned char> bytes_;
    std::string path_;
    int current_size_ = -1;
};

} // namespace engine::render
