/*
 * Draws the UI's sprites in code and stores them in an atlas by name. Each drawing function fills
 * a ShapeCanvas with shapes made of distance functions, and put() hands its pixels to the atlas
 * with the nine-slice borders. build() first adds the set of render::UiSprites, then its own. Most
 * shapes are white or grey, which leaves the hue to the tint; the knobs and whole switches carry
 * fixed colours.
 */
#include "engine/ui/UiSpriteLibrary.h"

#include "engine/render/sprites/ShapeCanvas.h"
#include "engine/render/sprites/UiSprites.h"

#include <cmath>

namespace engine::ui {
namespace {

using render::ShapeCanvas;
using S = render::ShapeCanvas;
// The icons below use fixed pixel coordinates laid out around 48, so changing this size would not
// rescale them.
constexpr int N = render::UiSprites::kIconSize;
const glm::vec4 kWhite(1.0f);

glm::vec4 grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// Takes 0xRRGGBB: 0x5BDB4A has red 0x5B = 91, which becomes 91 / 255 = 0.36.
glm::vec4 hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// A zero border, the default, is for sprites drawn whole. Returns false when the atlas gives back
// an invalid sprite.
bool put(render::SpriteAtlas& atlas, const std::string& name, const ShapeCanvas& c, glm::vec4 border = glm::vec4(0.0f)) {
    return atlas.add(name, c.width(), c.height(), c.to_rgba8(), border).valid();
}

// A button face over a darker lip: the lip is the whole shape, the face the same shape lifted by
// `lip` pixels, lighter at the top. Tinting keeps the shading.
ShapeCanvas raised(int w, int h, float radius, float lip) {
    ShapeCanvas c(w, h);
    const glm::vec2 half(w * 0.5f, h * 0.5f);
    c.fill(S::rounded_rect(half, half, radius), grey(0.66f));
    const glm::vec2 face_half(half.x, half.y - lip * 0.5f);
    // Canvas y runs down, so the face sits at the top and the lip shows below it. For raised(112,
    // 112, 34, 12) the face covers rows 0 to 100 and the lip the last 12.
    const glm::vec2 face_c(half.x, face_half.y);
    c.fill(S::rounded_rect(face_c, face_half, radius - 1.0f), S::vertical_gradient(0, grey(1.0f), h - lip, grey(0.9f)));
    // A soft gloss on the upper part of the face.
    const float gloss_h = (h - lip) * 0.22f;
    // With a face 100 high the gloss is 22 high and spans rows 5 to 27, fading to nothing at its
    // lower edge. It narrows as the radius grows, to stay clear of the round corners.
    c.fill(S::rounded_rect({half.x, gloss_h * 0.5f + 5.0f}, {half.x - radius * 0.55f, gloss_h * 0.5f}, gloss_h * 0.5f),
           S::vertical_gradient(5, glm::vec4(1, 1, 1, 0.55f), 5 + gloss_h, glm::vec4(1, 1, 1, 0.0f)));
    return c;
}

// A horizontal bar whose ends are half circles, since the radius is half the height. With gloss it
// is a raised fill, lit from above; without, a sunken track.
ShapeCanvas bar(int w, int h, bool gloss) {
    ShapeCanvas c(w, h);
    const glm::vec2 half(w * 0.5f, h * 0.5f);
    const float r = h * 0.5f;
    if (gloss) {
        c.fill(S::rounded_rect(half, half, r), S::vertical_gradient(0, grey(1.0f), static_cast<float>(h), grey(0.82f)));
        c.fill(S::rounded_rect({half.x, h * 0.3f}, {half.x - r * 0.6f, h * 0.12f}, h * 0.12f), glm::vec4(1, 1, 1, 0.6f));
    } else {
        // A sunken track: darker along its top edge.
        c.fill(S::rounded_rect(half, half, r), S::vertical_gradient(0, grey(0.78f), static_cast<float>(h), grey(1.0f)));
    }
    return c;
}

ShapeCanvas knob(int size) {
    ShapeCanvas c(size, size);
    const glm::vec2 m(size * 0.5f);
    // The 6 pixel inset leaves room for the soft shadow, which is drawn first and 2.5 pixels lower
    // so that it shows under the knob.
    const float r = size * 0.5f - 6.0f;
    c.fill_soft(S::circle(m + glm::vec2(0, 2.5f), r - 1.0f), glm::vec4(0, 0, 0, 0.35f), 5.0f);
    c.fill(S::circle(m, r), S::vertical_gradient(m.y - r, hex(0xFFFFFF), m.y + r, hex(0xE4E9F2)));
    c.fill(S::ring(m, r - 0.75f, 0.75f), hex(0xC5CCD8, 0.9f));
    return c;
}

ShapeCanvas whole_switch(bool on) {
    const int w = 128, h = 72;
    ShapeCanvas c(w, h);
    const glm::vec2 half(w * 0.5f, h * 0.5f);
    const glm::vec4 top = on ? hex(0x5BDB4A) : hex(0xB7C0CF);
    const glm::vec4 bottom = on ? hex(0x34B83A) : hex(0x98A3B5);
    // The darker colour is at y 0, so it lands on the upper edge and the track looks sunken, like
    // the one from bar().
    c.fill(S::rounded_rect(half, half, half.y), S::vertical_gradient(0, bottom, static_cast<float>(h), top));
    const float r = half.y - 6.0f;
    // The knob's centre is half the height from its end: x = 36 when off, 128 - 36 = 92 when on.
    // Its radius of 30 leaves a 6 pixel rim of track.
    const glm::vec2 k(on ? w - half.y : half.y, half.y);
    c.fill_soft(S::circle(k + glm::vec2(0, 2.0f), r - 1.0f), glm::vec4(0, 0, 0, 0.3f), 4.0f);
    c.fill(S::circle(k, r), S::vertical_gradient(k.y - r, hex(0xFFFFFF), k.y + r, hex(0xE8ECF3)));
    return c;
}

ShapeCanvas icon_video() {
    ShapeCanvas c(N, N);
    const S::Sdf body = S::rounded_rect({40, 48}, {26, 20}, 7);
    const S::Sdf lens = S::round(S::polygon({{70, 40}, {86, 29}, {86, 67}, {70, 56}}), 3);
    const S::Sdf play = S::round(S::polygon({{33, 38}, {33, 58}, {49, 48}}), 1.5f);
    // The play mark is cut out of the body, so whatever lies behind the icon shows through it.
    c.fill(S::subtract(S::unite(body, lens), play), kWhite);
    return c;
}

ShapeCanvas icon_arrow() {
    ShapeCanvas c(N, N);
    const S::Sdf shaft = S::segment({20, 48}, {62, 48}, 7);
    const S::Sdf head = S::round(S::polygon({{52, 24}, {80, 48}, {52, 72}}), 4);
    c.fill(S::unite(shaft, head), kWhite);
    return c;
}

ShapeCanvas icon_garage() {
    ShapeCanvas c(N, N);
    const S::Sdf roof = S::round(S::polygon({{48, 12}, {88, 38}, {8, 38}}), 3);
    const S::Sdf walls = S::rounded_rect({48, 60}, {32, 24}, 3);
    S::Sdf door = S::rounded_rect({48, 66}, {20, 18}, 2);
    S::Sdf shape = S::subtract(S::unite(roof, walls), door);
    // Slats of the door.
    for (int i = 0; i < 3; ++i) {
        // The slats are added after the door is cut out, or the cut would remove them. Their
        // centres are at y 55, 64 and 73, and they stop 3 pixels short of the opening at each
        // side.
        shape = S::unite(shape, S::rounded_rect({48, 55.0f + i * 9.0f}, {17, 2.2f}, 1));
    }
    c.fill(shape, kWhite);
    return c;
}

ShapeCanvas icon_car() {
    ShapeCanvas c(N, N);
    const S::Sdf body = S::rounded_rect({48, 56}, {40, 13}, 8);
    const S::Sdf cabin = S::round(S::polygon({{28, 44}, {36, 26}, {62, 26}, {72, 44}}), 4);
    const S::Sdf windows = S::unite(S::round(S::polygon({{36, 42}, {41, 31}, {48, 31}, {48, 42}}), 1.5f),
                                    S::round(S::polygon({{53, 42}, {53, 31}, {60, 31}, {66, 42}}), 1.5f));
    const S::Sdf wheel_wells = S::unite(S::circle({27, 70}, 13), S::circle({69, 70}, 13));
    const S::Sdf wheels = S::unite(S::circle({27, 70}, 9.5f), S::circle({69, 70}, 9.5f));
    // The wheels come last because the wells are cut at the same centres. Radii of 13 and 9.5
    // leave a clear ring 3.5 pixels wide around each wheel.
    c.fill(S::unite(S::subtract(S::subtract(S::unite(body, cabin), windows), wheel_wells), wheels), kWhite);
    return c;
}

ShapeCanvas icon_brush() {
    ShapeCanvas c(N, N);
    const S::Sdf handle = S::segment({76, 16}, {50, 46}, 6);
    // The angle matches the slope of the handle, which runs 26 across and 30 down: atan(30 / 26)
    // is about 49 degrees.
    const S::Sdf ferrule = S::rotate(S::rounded_rect({45, 52}, {10, 6}, 2), {45, 52}, -49);
    const S::Sdf bristles = S::round(S::polygon({{36, 52}, {46, 62}, {34, 80}, {16, 84}, {20, 66}}), 3);
    c.fill(S::unite(S::unite(handle, ferrule), bristles), kWhite);
    c.fill(S::circle({72, 76}, 7), kWhite);
    return c;
}

ShapeCanvas icon_flag() {
    ShapeCanvas c(N, N);
    const S::Sdf pole = S::rounded_rect({24, 50}, {4, 36}, 3);
    // A cloth with a wavy fly edge.
    const S::Sdf cloth = S::round(S::polygon({{28, 16}, {50, 22}, {80, 14}, {80, 52}, {50, 60}, {28, 54}}), 2);
    S::Sdf checks = S::unite(S::rounded_rect({40, 28}, {6, 6}, 0), S::rounded_rect({64, 28}, {6, 6}, 0));
    // The lower checks sit between the upper ones in x. The last is only 8 wide, from 72 to 80, to
    // end at the cloth's edge.
    checks = S::unite(checks, S::unite(S::rounded_rect({52, 42}, {6, 6}, 0), S::rounded_rect({76, 42}, {4, 6}, 0)));
    c.fill(S::unite(pole, S::subtract(cloth, checks)), kWhite);
    return c;
}

ShapeCanvas icon_plus() {
    ShapeCanvas c(N, N);
    c.fill(S::unite(S::segment({48, 22}, {48, 74}, 8), S::segment({22, 48}, {74, 48}, 8)), kWhite);
    return c;
}

ShapeCanvas icon_info() {
    ShapeCanvas c(N, N);
    c.fill(S::unite(S::circle({48, 24}, 8), S::rounded_rect({48, 58}, {7, 22}, 5)), kWhite);
    return c;
}

} // namespace

bool UiSpriteLibrary::build(render::SpriteAtlas& atlas) {
    // The &= does not short-circuit, so a sprite that fails leaves the later ones still being
    // added and only turns the result false.
    bool ok = render::UiSprites::build(atlas);
    // One border is 52: the 40 of the others plus the 12 pixels of lip. All exceed the corner
    // radius of 34, so the curves stay out of the stretched parts.
    ok &= put(atlas, "button", raised(112, 112, 34, 12), glm::vec4(40, 40, 40, 52));
    ok &= put(atlas, "button_pill", raised(112, 112, 50, 12), glm::vec4(56));
    ok &= put(atlas, "button_round", raised(112, 112, 56, 10));
    {
        ShapeCanvas c(128, 128);
        c.fill(S::rounded_rect({64, 64}, {64, 64}, 44), kWhite);
        ok &= put(atlas, "card", c, glm::vec4(52));
        const float spread = kCardShadowSpread;
        // The canvas grows by the spread on each side of the 128 pixel card; a spread of 20 would
        // give 168.
        const int size = static_cast<int>(128 + 2 * spread);
        ShapeCanvas s(size, size);
        s.fill_soft(S::rounded_rect({size * 0.5f, size * 0.5f}, {60, 60}, 40), kWhite, spread);
        // Adding the spread to the card's border of 52 keeps the shadow's slice lines over the
        // card's when the shadow is drawn larger by the spread all round.
        ok &= put(atlas, "card_shadow", s, glm::vec4(52 + spread));
    }
    // For the bars the border is half the height, the radius of the round ends. Here 96 - 2 * 28
    // leaves 40 columns to stretch.
    ok &= put(atlas, "toggle_track", bar(96, 56, false), glm::vec4(28));
    ok &= put(atlas, "slider_track", bar(64, 32, false), glm::vec4(16));
    ok &= put(atlas, "slider_fill", bar(64, 32, true), glm::vec4(16));
    ok &= put(atlas, "progress_fill", bar(64, 40, true), glm::vec4(20));
    {
        ShapeCanvas c(72, 48);
        c.fill(S::rounded_rect({36, 24}, {36, 24}, 24), kWhite);
        // The inner shape is 5 pixels smaller on each side, with its radius down from 24 to 19, so
        // the white rim is equally wide all round.
        c.fill(S::rounded_rect({36, 24}, {31, 19}, 19), glm::vec4(0.25f, 0.25f, 0.25f, 1.0f));
        ok &= put(atlas, "progress_frame", c, glm::vec4(24));
    }
    ok &= put(atlas, "toggle_knob", knob(72));
    ok &= put(atlas, "slider_handle", knob(80));
    ok &= put(atlas, "toggle_on", whole_switch(true));
    ok &= put(atlas, "toggle_off", whole_switch(false));
    ok &= put(atlas, "icon_video", icon_video());
    ok &= put(atlas, "icon_arrow", icon_arrow());
    ok &= put(atlas, "icon_garage", icon_garage());
    ok &= put(atlas, "icon_car", icon_car());
    ok &= put(atlas, "icon_brush", icon_brush());
    ok &= put(atlas, "icon_flag", icon_flag());
    ok &= put(atlas, "icon_plus", icon_plus());
    ok &= put(atlas, "icon_info", icon_info());
    return ok;
}

// Written by hand: a sprite added to build() must be added here too. From "button" on, the names
// follow the order of the put() calls.
std::vector<std::string> UiSpriteLibrary::names() {
    return {"white",        "panel",         "panel_outline", "pill",          "shadow",       "circle",
            "ring",         "glow",          "shine",         "icon_play",     "icon_gear",    "icon_lock",
            "icon_check",   "icon_cross",    "icon_music",    "icon_sound",    "icon_vibration", "icon_sparkle",
            "icon_back",    "icon_home",     "coin",          "star",          "nozzle",       "droplet",
            "gem",          "button",        "button_pill",   "button_round",  "card",         "card_shadow",
            "toggle_track", "slider_track",  "slider_fill",   "progress_fill", "progress_frame", "toggle_knob",
            "slider_handle", "toggle_on",    "toggle_off",    "icon_video",    "icon_arrow",   "icon_garage",
            "icon_car",     "icon_brush",    "icon_flag",     "icon_plus",     "icon_info"};
}

} // namespace engine::ui
