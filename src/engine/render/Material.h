#pragma once
// Material: how a surface looks, as plain data read by the renderer at draw time.
//
// Colour = base_color * texture(uv * uv_scale + uv_offset) * vertex colour; where a dirt mask is
// set, the grime (grime_color * grime texture, tiled by grime_uv_scale) covers the paint by the
// mask value (R8 at the mesh uvs: 255 = fully dirty, 0 = clean). Lit materials take one
// directional light and ambient; gloss adds a specular highlight on clean parts only. tint
// multiplies and emission adds after lighting (the finish flash of a cleaned surface fades
// emission from white to black). Fog, when the environment has it, applies last.
// Materials are shared between draws by pointer; the texture pointers keep their images alive.

#include "engine/render/Texture.h"
#include "engine/render/TextureBase.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine::render {

enum class BlendMode { Opaque, Alpha, Additive };

struct Material {
    glm::vec4 base_color{1.0f};
    std::shared_ptr<TextureBase> texture; // optional colour texture (a Texture or RenderTexture)
    glm::vec2 uv_scale{1.0f};
    glm::vec2 uv_offset{0.0f};

    std::shared_ptr<Texture> dirt_mask;     // optional R8 mask, 255 = dirty
    std::shared_ptr<Texture> grime_texture; // optional RGBA grime, tiled
    glm::vec4 grime_color{0.45f, 0.36f, 0.25f, 1.0f};
    float grime_uv_scale = 3.0f;
    // Light added where the grime covers, after lighting and tint (fog still veils it): makes the
    // dirt that is left glow, as the wash game's dirt finder does; zero for none.
    glm::vec3 dirt_glow{0.0f};

    glm::vec4 tint{1.0f};
    glm::vec3 emission{0.0f};
    float gloss = 0.0f;        // 0..1 strength of the highlight on clean paint
    float shininess = 48.0f;   // Blinn-Phong exponent: higher is a smaller, sharper highlight
    bool unlit = false;
    bool double_sided = false;
    bool fog = true;           // false keeps a surface out of the fog (UI-like props, the sky dome)
    BlendMode blend = BlendMode::Opaque;

    [[nodiscard]] bool transparent() const { return blend != BlendMode::Opaque; }
};

} // namespace engine::render
