#pragma once
// SpriteAtlas: UI sprites packed into one RGBA8 texture (premultiplied alpha) so panels, icons and
// solid rectangles all draw in one batch. Sprites are added by name at start-up; a white block
// serves solid colour quads (QuadBatch::set_white). Lookups of unknown names log once and give an
// invalid sprite, which draws nothing.

#include "engine/render/Texture.h"
#include "engine/render/sprites/Sprite.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class SpriteAtlas {
public:
    explicit SpriteAtlas(int size = 1024);
    // Sprites point at the atlas texture, so the atlas stays where it was made.
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Packs a width x height premultiplied RGBA8 image; border is the 9-slice margin in pixels.
    // Returns an invalid sprite (and logs) when the atlas is full or the data short.
    Sprite add(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba,
               const glm::vec4& border = glm::vec4(0.0f));
    [[nodiscard]] Sprite get(const std::string& name) const;
    [[nodiscard]] bool contains(const std::string& name) const { return sprites_.count(name) != 0; }
    [[nodiscard]] std::vector<std::string> names() const;

    // Sprites painted from code are slow to paint and always the same for the same code, so they
    // are kept in the data folder's cache: `paint` adds its sprites to this atlas, and what it
    // added is written to `cache_dir`/<name>-<hash of key>.sprites; a later call with the same
    // key adds the sprites from that file instead of painting. `key` names what the pictures are
    // made from: raise the version in it whenever the painting code changes. A missing, short or
    // foreign file is painted again and written anew (atomically); an empty cache_dir just paints.
    // Returns what `paint` returned (true when the sprites came from the cache).
    bool add_painted(const std::filesystem::path& cache_dir, std::string_view name, std::string_view key,
                     const std::function<bool(SpriteAtlas&)>& paint);

    [[nodiscard]] Texture& texture() { return texture_; }
    [[nodiscard]] glm::vec2 white_uv() const { return white_uv_; }

private:
    struct Painted {
        std::string name;
        int width = 0, height = 0;
        glm::vec4 border{0.0f};
        std::vector<std::uint8_t> rgba;
    };

    Texture texture_;
    std::vector<Painted>* recording_ = nullptr; // while add_painted paints
    std::map<std::string, Sprite> sprites_;
    mutable std::set<std::string> reported_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    glm::vec2 white_uv_{0.0f};
};

} // namespace engine::render
