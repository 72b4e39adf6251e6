#pragma once
// SpriteAtlas: UI sprites packed into one RGBA8 texture (premultiplied alpha) so panels, icons and
// solid rectangles all draw in one batch. Sprites are added by name at start-up; a white block
// serves solid colour quads (QuadBatch::set_white). Lookups of unknown names log once and give an
// invalid sprite, which draws nothing.

#include "engine/render/Texture.h"
#include "engine/render/sprites/Sprite.h"

#include <map>
#include <set>
#include <string>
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

    [[nodiscard]] Texture& texture() { return texture_; }
    [[nodiscard]] glm::vec2 white_uv() const { return white_uv_; }

private:
    Texture texture_;
    std::map<std::string, Sprite> sprites_;
    mutable std::set<std::string> reported_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    glm::vec2 white_uv_{0.0f};
};

} // namespace engine::render
