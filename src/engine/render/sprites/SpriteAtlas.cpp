/*
 * Packs sprite images into one square texture in rows called shelves, left to right and then down,
 * and hands out Sprite values that hold a texture pointer and a uv rectangle. add_painted sits on
 * top of add: it either replays sprites from a cache file through it, or runs a paint callback
 * while recording_ makes add keep a copy of what it packs, and then writes those copies out. Space
 * is not reclaimed, so the shelf position only moves forward.
 */
#include "engine/render/sprites/SpriteAtlas.h"

#include "engine/services/CacheBytes.h"
#include "engine/services/Files.h"
#include "engine/services/Hash.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace engine::render {
namespace {
constexpr int kPadding = 4; // keeps mip levels from mixing neighbours

// The cache file: magic, format, the key's hash, sprite count, then per sprite its name, size,
// nine-slice border and premultiplied RGBA8 pixels.
constexpr std::uint32_t kCacheMagic = 0x53505743; // "CWPS"
// Raising this makes decode refuse files in the older layout; they are then painted again and
// overwritten.
constexpr std::uint32_t kCacheFormat = 1;

using cache_bytes::put;
using cache_bytes::take;
} // namespace

SpriteAtlas::SpriteAtlas(int size) : texture_(std::clamp(size, 64, 4096), std::clamp(size, 64, 4096), TextureFormat::Rgba8, 0) {
    texture_.mipmaps = true;
    // The block is 8 pixels wide and white_uv_ is its centre, so filtering there blends white with
    // white. At the default size of 1024 it lands at pixel (2, 2) and the centre is 6 / 1024.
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
    // A sprite too wide for the rest of the shelf starts a new one below the tallest sprite so
    // far. With size 1024 and shelf_x_ at 1000, a sprite 30 pixels wide needs 1034 and wraps.
    if (shelf_x_ + w + kPadding > size) {
        shelf_x_ = 0;
        shelf_y_ += shelf_h_;
        shelf_h_ = 0;
    }
    if (w + kPadding > size || shelf_y_ + h + kPadding > size) {
        Log::error("SpriteAtlas::add: no room for sprite '" + name + "'; make the atlas bigger");
        return {};
    }
    // Half the padding goes before the sprite and half after it, which leaves 4 pixels between
    // neighbours and 2 at the atlas edge.
    const int x = shelf_x_ + kPadding / 2, y = shelf_y_ + kPadding / 2;
    texture_.update(x, y, w, h, rgba);
    shelf_x_ += w + kPadding;
    shelf_h_ = std::max(shelf_h_, h + kPadding);
    // Trimmed to exactly w * h * 4 bytes, because decode works out the pixel length from the size
    // alone.
    if (recording_) {
        recording_->push_back({name, w, h, border,
                               std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(w) * h * 4)});
    }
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

// [SECTION] painted-sprite caches

bool SpriteAtlas::add_painted(const std::filesystem::path& cache_dir, std::string_view name, std::string_view key,
                              const std::function<bool(SpriteAtlas&)>& paint) {
    if (cache_dir.empty()) return paint(*this);
    const std::uint64_t hash = fnv1a64(key);
    char file_name[96];
    std::snprintf(file_name, sizeof file_name, "%.60s-%016llx.sprites", std::string(name).c_str(),
                  static_cast<unsigned long long>(hash));
    const std::filesystem::path file = cache_dir / file_name;

    // Read whole first: a file that turns out short or foreign adds nothing.
    auto decode = [&](std::string_view in) -> std::optional<std::vector<Painted>> {
        std::uint32_t magic = 0, format = 0, count = 0;
        std::uint64_t key_hash = 0;
        // count is bounded before the vector is sized from it, so a damaged header cannot ask for
        // a huge allocation.
        if (!take(in, magic) || !take(in, format) || !take(in, key_hash) || !take(in, count) || magic != kCacheMagic ||
            format != kCacheFormat || key_hash != hash || count > 4096) {
            return std::nullopt;
        }
        std::vector<Painted> sprites(count);
        const int size = texture_.width();
        for (Painted& p : sprites) {
            std::uint32_t length = 0;
            if (!take(in, length) || length > 256 || in.size() < length) return std::nullopt;
            p.name.assign(in.data(), length);
            in.remove_prefix(length);
            // A sprite larger than this atlas is refused here, which also keeps the byte count
            // below within 4096 * 4096 * 4.
            if (!take(in, p.width) || !take(in, p.height) || !take(in, p.border) || p.width <= 0 || p.height <= 0 ||
                p.width > size || p.height > size) {
                return std::nullopt;
            }
            const std::size_t bytes = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
            if (in.size() < bytes) return std::nullopt;
            p.rgba.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(bytes));
            in.remove_prefix(bytes);
        }
        if (!in.empty()) return std::nullopt;
        return sprites;
    };
    const FileReadResult read = Files::read_file(file.string());
    if (read.ok) {
        if (auto sprites = decode(read.contents)) {
            bool ok = true;
            // add stands before && so that the remaining sprites still go in after one fails. A
            // failure here returns false without painting.
            for (const Painted& p : *sprites) ok = add(p.name, p.width, p.height, p.rgba, p.border).valid() && ok;
            return ok;
        }
    }

    std::vector<Painted> painted;
    recording_ = &painted;
    const bool ok = paint(*this);
    recording_ = nullptr;
    if (!ok) return false; // a partial set is not worth keeping
    std::string out;
    put(out, kCacheMagic);
    put(out, kCacheFormat);
    put(out, hash);
    put(out, static_cast<std::uint32_t>(painted.size()));
    for (const Painted& p : painted) {
        put(out, static_cast<std::uint32_t>(p.name.size()));
        out.append(p.name);
        put(out, p.width);
        put(out, p.height);
        put(out, p.border);
        out.append(reinterpret_cast<const char*>(p.rgba.data()), p.rgba.size());
    }
    // A cache that cannot be written costs only a repaint next time: the sprites are already in
    // the atlas, so the result stays true.
    std::error_code ec;
    std::filesystem::create_directories(cache_dir, ec);
    const FileResult written = Files::write_file_atomic(file.string(), out);
    if (!written.ok) Log::warning("The sprite cache " + file.string() + " could not be written: " + written.error);
    return true;
}

} // namespace engine::render
