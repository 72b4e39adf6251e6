/*
 * Checks a pixel buffer and writes it as a PNG, and reads single pixels back out of an image.
 * Image::write_png() passes its fields to save_png(), where the checks on size, buffer and path
 * all come before the file is touched, so a refused request leaves an existing file alone.
 */
#include "engine/render/Image.h"

#include "engine/services/Log.h"

#include <string>

// The engine's one copy of the PNG writer.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::render {

bool save_png(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) noexcept {
    try {
        // The limit of 32768 a side also keeps the row size, width * 4, well inside an int.
        if (width <= 0 || height <= 0 || width > (1 << 15) || height > (1 << 15)) {
            Log::error("save_png: " + path + ": size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is not a picture; nothing written");
            return false;
        }
        // Widened before multiplying: 32768 x 32768 x 4 is 4294967296, too much for 32 bits. A
        // longer buffer passes and its tail is ignored.
        const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
        if (rgba.size() < need) {
            Log::error("save_png: " + path + ": " + std::to_string(rgba.size()) + " bytes given, " +
                       std::to_string(need) + " needed for " + std::to_string(width) + "x" +
                       std::to_string(height) + " RGBA; nothing written");
            return false;
        }
        if (path.empty()) {
            Log::error("save_png: no file name given; nothing written");
            return false;
        }
        if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
            Log::error("save_png: cannot write " + path + " (does its folder exist, is it writable?)");
            return false;
        }
        return true;
    } catch (...) {
        // Only the log's strings can throw (out of memory); the caller still just sees a failure.
        return false;
    }
}

bool Image::write_png(const std::string& path) const { return save_png(path, width, height, rgba); }

std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    // The fields are public, so the buffer may be shorter than width and height promise.
    if (i + 3 >= rgba.size()) return 0;
    // Bytes 255, 128, 0, 255 give 0xFF8000FF.
    return (std::uint32_t(rgba[i]) << 24) | (std::uint32_t(rgba[i + 1]) << 16) |
           (std::uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

} // namespace engine::render
