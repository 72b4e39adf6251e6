#pragma once
// SkinIcon: the picture of a hose skin for the shop's slots and the unlock screen, rendered once
// from the skin's model description on the CPU (so it looks exactly like the model, and works
// headless): a three-quarter view of the nozzle from its right side, lit like the wash bay, with
// a dark outline, on a transparent background. The locked form is the model's silhouette in
// slate blue with a lock badge, so a locked skin shows its shape but not its colours.
//
// A SkinIcon is the asset loaded by the icon addresses of the catalogue (see RegisterSkinAssets);
// its sprite points at its own texture and stays valid while the asset is held.

#include "engine/render/Texture.h"
#include "engine/render/sprites/ShapeCanvas.h"
#include "engine/render/sprites/Sprite.h"
#include "skins/SkinModelDescription.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Common::BaseLogic::Skins {

class SkinIcon {
public:
    explicit SkinIcon(std::shared_ptr<engine::render::Texture> texture) : _texture(std::move(texture)) {}

    // The whole texture as a UI sprite (valid while this icon lives).
    [[nodiscard]] engine::render::Sprite Sprite() const;
    [[nodiscard]] const engine::render::Texture& Texture() const { return *_texture; }

private:
    std::shared_ptr<engine::render::Texture> _texture;
};

class SkinIconPainter {
public:
    struct Style {
        int size = 192;        // pixels, square
        int supersample = 2;   // samples per pixel along each axis
        float yaw = 32.0f;     // degrees the nozzle turns towards the viewer
        float pitch = 16.0f;   // degrees the viewer looks down
        float margin = 0.08f;  // free border, share of the size
        float outline = 3.5f;  // pixels
    };
    // A picture: premultiplied RGBA8, top row first.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        // Premultiplied colour of a pixel, 0..1.
        [[nodiscard]] glm::vec4 At(int x, int y) const;
    };

    [[nodiscard]] static Picture Paint(const SkinModelDescription& model, bool locked, const Style& style);
    [[nodiscard]] static Picture Paint(const SkinModelDescription& model, bool locked) { return Paint(model, locked, Style{}); }
    [[nodiscard]] static std::shared_ptr<const SkinIcon> MakeIcon(const SkinModelDescription& model, bool locked);
    // The lock badge of a locked icon alone, where it sits on an icon of `size` pixels, on a
    // transparent square: the unlock screen lays it over the icon it fills, so that the lock
    // stays whole until the skin is earned.
    [[nodiscard]] static engine::render::ShapeCanvas LockBadge(int size);
    // The icon of a picture painted before; null when the texture cannot be made.
    [[nodiscard]] static std::shared_ptr<const SkinIcon> FromPicture(const Picture& picture);
};

} // namespace Common::BaseLogic::Skins
