#pragma once
// VehiclePicture: the picture of a vehicle on the game screen's progress bar, and
// VehiclePictureSlot, the badge that shows one.
//
// A picture is a sprite of the UI atlas (the catalogue's UnlockImageSprite), a texture (a portrait
// rendered from the vehicle's model, see VehiclePortraits, or any loaded picture), or nothing: the
// next level may have no catalogue entry, and a sprite name may not be in the atlas. A slot then
// shows its neutral badge (a car icon), so the bar never has a hole.
//
//     screen->Init(nullptr, 3, VehiclePicture::FromTexture(portraits.Of(current)),
//                  VehiclePicture::FromSprite(next ? next->UnlockImageSprite : ""), steps, ...);
//
// A slot holds the texture it shows for as long as it shows it, so a portrait may be handed over
// and forgotten by the caller.

#include "engine/object/Ref.h"
#include "engine/render/TextureBase.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <memory>
#include <string>

namespace Common::BaseLogic::Game {

struct VehiclePicture {
    std::string sprite;                                   // a sprite of the UI atlas; empty for none
    std::shared_ptr<engine::render::TextureBase> texture; // drawn instead of the sprite when set

    [[nodiscard]] static VehiclePicture FromSprite(std::string name) { return {std::move(name), nullptr}; }
    [[nodiscard]] static VehiclePicture FromTexture(std::shared_ptr<engine::render::TextureBase> picture) {
        return {{}, std::move(picture)};
    }
    [[nodiscard]] bool empty() const { return !texture && sprite.empty(); }
};

class VehiclePictureSlot {
public:
    enum class Shown { Badge, Sprite, Texture };

    // [SECTION] set in the screen's layout; each may be absent
    engine::Ref<engine::ui::Image> _image;       // shows sprite pictures
    engine::Ref<engine::ui::RawImage> _rawImage; // shows texture pictures
    engine::Ref<engine::ui::Image> _badgeIcon;   // the neutral badge, shown when there is no picture

    // Shows the texture when there is one, else the sprite when the running UI's atlas has it (or
    // when no UI runs, as in tests without sprites), else the badge.
    void Show(const VehiclePicture& picture);
    [[nodiscard]] Shown WhatIsShown() const { return _shown; }

private:
    std::shared_ptr<engine::render::TextureBase> _held;
    Shown _shown = Shown::Badge;
};

} // namespace Common::BaseLogic::Game
