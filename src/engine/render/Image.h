#pragma once
// Image: RGBA8 pixels on the CPU, rows from the top, as read back from a frame for a screenshot.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, top row first

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    // Writes a PNG file; false (with a log line naming the path) when it cannot be written.
    bool write_png(const std::string& path) const;
    // Pixel at (x, y) from the top-left, as 0xRRGGBBAA; 0 outside the image.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;
};

} // namespace engine::render
