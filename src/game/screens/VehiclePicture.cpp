/*
 * Reduces a picture to one of three states, then switches the slot's graphics from that state, so
 * choosing one hides the others.
 */
#include "game/screens/VehiclePicture.h"

#include "engine/object/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace Common::BaseLogic::Game {

namespace {

bool SpriteKnown(const std::string& name) {
    if (name.empty()) return false;
    // Without a running UI there is no atlas to ask; the name is taken as it is.
    return !engine::ui::UiSystem::has_current() || engine::ui::UiSystem::current().atlas().contains(name);
}

void SetShown(engine::Component* graphic, bool on) {
    if (graphic) graphic->game_object().set_active(on);
}

} // namespace

void VehiclePictureSlot::Show(const VehiclePicture& picture) {
    auto* raw = _rawImage.get();
    auto* image = _image.get();
    // A texture without a raw image to draw it falls through to the sprite, and a sprite without
    // an image to the badge.
    if (picture.texture && raw) {
        _shown = Shown::Texture;
    } else if (SpriteKnown(picture.sprite) && image) {
        _shown = Shown::Sprite;
    } else {
        _shown = Shown::Badge;
    }
    // The raw image is given a bare pointer, so _held keeps the texture alive; a sprite or badge
    // clears both.
    _held = _shown == Shown::Texture ? picture.texture : nullptr;
    if (raw) raw->set_texture(_held.get());
    if (image && _shown == Shown::Sprite) image->set_sprite(picture.sprite);
    SetShown(raw, _shown == Shown::Texture);
    SetShown(image, _shown == Shown::Sprite);
    SetShown(_badgeIcon.get(), _shown == Shown::Badge);
}

} // namespace Common::BaseLogic::Game
