#pragma once
// UiSprites: the game's stock UI art, drawn from code into a SpriteAtlas at start-up.
//
// Shapes (white, tinted by the quad colour; 9-slice borders set):
//   "white", "panel" (rounded rectangle, corner radius 28), "panel_outline" (its 4 px border),
//   "pill" (fully rounded ends), "shadow" (soft shadow of a panel: draw it over the panel's rect
//   grown by UiSprites::kShadowSpread on every side), "circle", "ring", "glow" (radial fall-off),
//   "shine" (a soft white band for button highlights).
// Icons, 96 x 96:
//   white, for tinting: "icon_play", "icon_gear", "icon_lock", "icon_check", "icon_cross",
//   "icon_music", "icon_sound", "icon_vibration", "icon_sparkle", "icon_back", "icon_home";
//   in colour: "coin", "star", "nozzle", "droplet", "gem".

#include "engine/render/sprites/SpriteAtlas.h"

namespace engine::render {

class UiSprites {
public:
    static constexpr float kShadowSpread = 24.0f;
    static constexpr int kIconSize = 96;

    // Draws every stock sprite into the atlas. Returns false when the atlas ran out of room.
    static bool build(SpriteAtlas& atlas);
};

} // namespace engine::render
