#include "engine/render/sprites/SpriteAtlas.h"

#include "engine/services/Log.h"

#include <algorithm>

namespace engine::render {
namespace {
constexpr int kPadding = 4; // keeps mip levels from mixing neighbours
} // namespace

SpriteAtlas::SpriteAtlas(int size) : texture_(std::clamp(size, 64, 4096), std::clamp(size, 64, 4096), TextureFormat::Rgba8, 0) {
    texture_.mipmaps = true;
    const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    const Sprite s = add("white", 8, 8, white);
    white_uv_ = {(s.uv.x + s.uv.z) * 0.5f, (s.uv.y + s.uv.w) * 0.5f};
}

Sprite SpriteAtlas::add(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba,
                        const glm::vec4& border) {
    const int size = texture_.width();
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) {
        Log::error("SpriteAtlas::add: sprite '" + name + "' has no or too little pixel data; skipped");
        return {};
    }
    if (shelf_x_ + w + kPadding > size) {
        shelf_x_ = 0;
        shelf_y_ += shelf_h_;
        shelf_h_ = 0;
    }
    if (w + kPadding > size || shelf_y_ + h + kPadding > size) {
        Log::error("SpriteAtlas::add: no room for sprite '" + name + "'; make the atlas bigger");
        return {};
    }
    const int x = shelf_x_ + kPadding / 2, y = shelf_y_ + kPadding / 2;
    texture_.update(x, y, w, h, rgba);
    shelf_x_ += w + kPadding;
    shelf_h_ = std::max(shelf_h_, h + kPadding);
    const float fs = static_cast<float>(size);
    Sprite s{&texture_, {x / fs, y / fs, (x + w) / fs, (y + h) / fs}, {w, h}, border};
    sprites_[name] = s;
    return s;
}

Sprite SpriteAtlas::get(const std::string& name) const {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    if (reported_.insert(name).second) Log::warning("SpriteAtlas: no sprite named '" + name + "'");
    return {};
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

} // namespace engine::render
