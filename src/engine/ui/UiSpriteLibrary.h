#pragma once
// UiSpriteLibrary: the stock sprites of the game's UI, drawn from code into the UI atlas when the
// UiSystem starts: the render layer's set (UiSprites) and the controls and icons below.
//
// White, for tinting with the image colour (shading baked in as greys, so any tint keeps it):
//   "button"        rounded button face with a darker bottom edge (9-slice)
//   "button_pill"   the same with fully round ends (9-slice)
//   "button_round"  a round button with a darker bottom edge
//   "card"          large rounded panel, corner radius 44 (9-slice); "card_shadow" its soft
//                   shadow, drawn over the card's rect grown by kCardShadowSpread (9-slice)
//   "toggle_track"  switch track (9-slice pill); "slider_track", "slider_fill", "progress_fill"
//                   bars with round ends (9-slice); "progress_frame" a bar frame with a dark
//                   inside (9-slice)
//   icons 96 x 96: "icon_video", "icon_arrow", "icon_garage", "icon_car", "icon_brush",
//                  "icon_flag", "icon_plus", "icon_info"
// In colour:
//   "toggle_knob", "slider_handle" (white with a soft shadow), "toggle_on", "toggle_off"
//   (whole switches, green and grey)
// From UiSprites: "white", "panel", "panel_outline", "pill", "shadow", "circle", "ring", "glow",
// "shine", "icon_play", "icon_gear", "icon_lock", "icon_check", "icon_cross", "icon_music",
// "icon_sound", "icon_vibration", "icon_sparkle", "icon_back", "icon_home", "coin", "star",
// "nozzle", "droplet", "gem".

#include "engine/render/sprites/SpriteAtlas.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class UiSpriteLibrary {
public:
    static constexpr float kCardShadowSpread = 28.0f;
    // Names the pictures build() paints in the sprite cache (SpriteAtlas::add_painted): raise the
    // version whenever the drawing of a sprite here or in UiSprites changes.
    static constexpr std::string_view kPaintKey = "ui-sprite-library v1";

    // Draws every stock sprite into the atlas; false when the atlas ran out of room.
    static bool build(render::SpriteAtlas& atlas);
    // The names build() adds, the render layer's included.
    [[nodiscard]] static std::vector<std::string> names();
};

} // namespace engine::ui
