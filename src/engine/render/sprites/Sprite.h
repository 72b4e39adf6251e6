#pragma once
// Sprite: a named region of a texture atlas for UI drawing. uv is (u0, v0, u1, v1) with v0 at the
// image's top row; size is the natural size in pixels; border is the 9-slice margin in pixels
// (left, top, right, bottom), zero for sprites that only stretch.

#include "engine/render/TextureBase.h"

#include <glm/glm.hpp>

namespace engine::render {

struct Sprite {
    TextureBase* texture = nullptr;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 size{0.0f};
    glm::vec4 border{0.0f};

    [[nodiscard]] bool valid() const { return texture != nullptr; }
};

} // namespace engine::render
