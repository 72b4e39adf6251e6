#pragma once
// Image: RGBA8 pixels on the CPU, rows from the top, as read back from a frame for a screenshot.
// save_png writes any such buffer (a frame, a baked dirt mask turned to RGBA) to a PNG file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::render {

// Writes width x height RGBA8 pixels (top row first, width * 4 bytes a row) as a PNG file.
// Returns false, with a log line naming the path, when the size is not positive, the buffer is
// short or the file cannot be written (a missing folder, a full disk). Never throws.
[[nodiscard]] bool save_png(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> rgba) noexcept;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, top row first

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    // Writes a PNG file (see save_png); false when it cannot be written.
    bool write_png(const std::string& path) const;
    // Pixel at (x, y) from the top-left, as 0xRRGGBBAA; 0 outside the image.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;
};

} // namespace engine::render
