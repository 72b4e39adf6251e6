#include "engine/render/Image.h"

#include "engine/services/Log.h"

// The engine's one copy of the PNG writer.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::render {

bool Image::write_png(const std::string& path) const {
    if (empty() || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::error("Image::write_png: " + path + ": the image is empty; nothing written");
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::error("Image::write_png: cannot write " + path + " (does its folder exist?)");
        return false;
    }
    return true;
}

std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    if (i + 3 >= rgba.size()) return 0;
    return (std::uint32_t(rgba[i]) << 24) | (std::uint32_t(rgba[i + 1]) << 16) |
           (std::uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

} // namespace engine::render
