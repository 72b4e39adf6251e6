/*
 * Draws the UI art by combining signed-distance shapes on a ShapeCanvas and packs each picture
 * into the atlas. build is the entry point: it paints the stretchable shapes itself, calls one
 * function per icon for a finished canvas, and passes each to put, which converts it to
 * premultiplied bytes. Within a drawing, later fills lie over earlier ones, so the order of the
 * fill calls is the stacking order. Plain lambdas serve as shapes too, with negative meaning
 * inside.
 */
#include "engine/render/sprites/UiSprites.h"

#include "engine/render/sprites/ShapeCanvas.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine::render {
namespace {

using S = ShapeCanvas;
// Many drawings below use literal coordinates for a 96-pixel canvas, so a new size would move only
// what is built from C.
constexpr int N = UiSprites::kIconSize;
const glm::vec2 C(N * 0.5f, N * 0.5f);

// Takes 0xRRGGBB with a separate straight alpha: 0xFFC93C becomes (1.0, 0.79, 0.24).
glm::vec4 hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

bool put(SpriteAtlas& atlas, const std::string& name, const ShapeCanvas& c, glm::vec4 border = glm::vec4(0.0f)) {
    return atlas.add(name, c.width(), c.height(), c.to_rgba8(), border).valid();
}

// Rounding by 6 also grows the triangle, so its corners at x 34 and 70 end up reaching 28 and 76.
ShapeCanvas icon_play() {
    ShapeCanvas c(N, N);
    c.fill(S::round(S::polygon({{34, 26}, {34, 70}, {70, 48}}), 6.0f), glm::vec4(1));
    return c;
}

ShapeCanvas icon_gear() {
    ShapeCanvas c(N, N);
    const int teeth = 8;
    S::Sdf shape = S::circle(C, 29);
    for (int i = 0; i < teeth; ++i) {
        const float a = 360.0f * i / teeth;
        // Teeth stand 45 degrees apart. Each runs from 25 to 43 pixels from the centre, so its
        // root sinks into the disc of radius 29 and leaves no gap.
        shape = S::unite(shape, S::rotate(S::rounded_rect({C.x, C.y - 34}, {7.5f, 9}, 3), C, a));
    }
    shape = S::subtract(shape, S::circle(C, 12));
    c.fill(shape, glm::vec4(1));
    return c;
}

ShapeCanvas icon_lock() {
    ShapeCanvas c(N, N);
    const S::Sdf body = S::rounded_rect({48, 62}, {28, 22}, 7);
    // The lambda is negative above y = 44 and keeps only the arch of the ring. The ring's sides
    // are centred on x = 48 - 17 and 48 + 17, exactly where the legs stand, and the legs run down
    // to y = 54, inside the body that starts at 40.
    const S::Sdf shackle = S::intersect(S::ring({48, 38}, 17, 5), [](glm::vec2 p) { return p.y - 44.0f; });
    const S::Sdf legs = S::unite(S::rounded_rect({31, 46}, {5, 8}, 0), S::rounded_rect({65, 46}, {5, 8}, 0));
    const S::Sdf hole = S::unite(S::circle({48, 58}, 6), S::rounded_rect({48, 67}, {2.5f, 7}, 2));
    c.fill(S::subtract(S::unite(S::unite(body, shackle), legs), hole), glm::vec4(1));
    return c;
}

ShapeCanvas icon_check() {
    ShapeCanvas c(N, N);
    c.fill(S::unite(S::segment({24, 50}, {41, 67}, 7), S::segment({41, 67}, {73, 31}, 7)), glm::vec4(1));
    return c;
}

ShapeCanvas icon_cross() {
    ShapeCanvas c(N, N);
    c.fill(S::unite(S::segment({28, 28}, {68, 68}, 7), S::segment({68, 28}, {28, 68}, 7)), glm::vec4(1));
    return c;
}

ShapeCanvas icon_music() {
    ShapeCanvas c(N, N);
    S::Sdf heads = S::unite(S::rotate(S::rounded_rect({30, 70}, {11, 8.5f}, 8.5f), {30, 70}, -20),
                            S::rotate(S::rounded_rect({66, 62}, {11, 8.5f}, 8.5f), {66, 62}, -20));
    // The stems end at y 70 and 62, the centres of the heads, and their outer sides at x 36 and 79
    // match the ends of the beam.
    S::Sdf stems = S::unite(S::rounded_rect({39.5f, 45}, {3.5f, 25}, 1.5f), S::rounded_rect({75.5f, 37}, {3.5f, 25}, 1.5f));
    S::Sdf beam = S::polygon({{36, 20}, {79, 12}, {79, 24}, {36, 32}});
    c.fill(S::unite(S::unite(heads, stems), beam), glm::vec4(1));
    return c;
}

ShapeCanvas icon_sound() {
    ShapeCanvas c(N, N);
    S::Sdf body = S::round(S::polygon({{18, 39}, {32, 39}, {50, 23}, {50, 73}, {32, 57}, {18, 57}}), 3);
    // Gives a shape that is negative to the right of x0, which cuts each ring down to an arc on
    // the speaker's open side.
    auto right_of = [](float x0) { return [x0](glm::vec2 p) { return x0 - p.x; }; };
    S::Sdf wave1 = S::intersect(S::ring({50, 48}, 13, 4), right_of(56));
    S::Sdf wave2 = S::intersect(S::ring({50, 48}, 26, 4), right_of(60));
    c.fill(S::unite(body, S::unite(wave1, wave2)), glm::vec4(1));
    return c;
}

ShapeCanvas icon_vibration() {
    ShapeCanvas c(N, N);
    S::Sdf phone = S::subtract(S::rounded_rect(C, {17, 30}, 6), S::rounded_rect({48, 46}, {11, 21}, 2));
    S::Sdf waves = S::unite(S::unite(S::segment({20, 34}, {20, 62}, 3.5f), S::segment({10, 40}, {10, 56}, 3.5f)),
                            S::unite(S::segment({76, 34}, {76, 62}, 3.5f), S::segment({86, 40}, {86, 56}, 3.5f)));
    c.fill(S::unite(phone, waves), glm::vec4(1));
    c.fill(S::circle({48, 72}, 3), glm::vec4(1));
    return c;
}

ShapeCanvas icon_sparkle() {
    ShapeCanvas c(N, N);
    c.fill(S::round(S::star(C, 4, 40, 9), 1.5f), glm::vec4(1));
    return c;
}

ShapeCanvas icon_back() {
    ShapeCanvas c(N, N);
    c.fill(S::unite(S::segment({56, 24}, {32, 48}, 7), S::segment({32, 48}, {56, 72}, 7)), glm::vec4(1));
    return c;
}

ShapeCanvas icon_home() {
    ShapeCanvas c(N, N);
    S::Sdf roof = S::round(S::polygon({{48, 18}, {82, 48}, {14, 48}}), 3);
    // The doorway reaches y = 82, past the wall's bottom at 80, so it is open at the foot. The
    // wall's top at 40 lies under the roof.
    S::Sdf house = S::subtract(S::rounded_rect({48, 60}, {24, 20}, 4), S::rounded_rect({48, 70}, {7, 12}, 2));
    c.fill(S::unite(roof, house), glm::vec4(1));
    return c;
}

// The glint's lambda takes the larger of two differences, so it is negative only where x and y are
// both below 40, and the arc survives only in the upper left.
ShapeCanvas coin() {
    ShapeCanvas c(N, N);
    c.fill(S::circle({48, 50}, 42), hex(0xC7700A));                          // rim shadow
    c.fill(S::circle(C, 42), S::vertical_gradient(6, hex(0xFFC93C), 90, hex(0xE8890C)));
    // The gradient ends are the disc's top and bottom, 48 - 33 and 48 + 33. Dark above light, the
    // reverse of the rim, makes the middle look sunken.
    c.fill(S::circle(C, 33), S::vertical_gradient(15, hex(0xF3A318), 81, hex(0xFFD75E)));
    c.fill(S::ring(C, 33, 1.5f), hex(0xC97A0C, 0.8f));
    c.fill(S::round(S::star(C, 5, 20, 9), 2), S::vertical_gradient(28, hex(0xFFF6C8), 68, hex(0xFFD048)));
    // A glint on the upper left.
    c.fill(S::intersect(S::ring(C, 37.5f, 2.2f), [](glm::vec2 p) { return std::max(p.x - 40.0f, p.y - 40.0f); }),
           hex(0xFFFFFF, 0.75f));
    return c;
}

ShapeCanvas star() {
    ShapeCanvas c(N, N);
    const S::Sdf shape = S::round(S::star({48, 51}, 5, 40, 18), 4);
    c.fill(S::offset(shape, 3), hex(0xD9730B));
    c.fill(shape, S::vertical_gradient(10, hex(0xFFE66B), 88, hex(0xFFA81E)));
    c.fill(S::intersect(S::round(S::star({48, 51}, 5, 28, 12), 3), [](glm::vec2 p) { return p.y - 44.0f; }),
           hex(0xFFFFFF, 0.35f));
    return c;
}

ShapeCanvas nozzle() {
    ShapeCanvas c(N, N);
    const glm::vec4 shadow = hex(0x000000, 0.18f);
    const S::Sdf handle = S::rotate(S::rounded_rect({34, 64}, {10, 23}, 7), {34, 64}, 18);
    const S::Sdf barrel = S::rounded_rect({46, 34}, {32, 12}, 9);
    const S::Sdf tip = S::rounded_rect({83, 34}, {6, 9}, 3);
    const S::Sdf trigger = S::rotate(S::rounded_rect({52, 56}, {3.5f, 10}, 3), {52, 56}, 18);
    c.fill(S::offset(S::unite(S::unite(handle, barrel), tip), 1.5f), shadow, 3.0f);
    // The trigger goes down before the handle and barrel so that they cover it where they overlap.
    c.fill(trigger, hex(0x37474F));
    c.fill(handle, S::vertical_gradient(40, hex(0x546E7A), 88, hex(0x263238)));
    c.fill(barrel, S::vertical_gradient(22, hex(0xFFB040), 46, hex(0xF06A12)));
    c.fill(S::rounded_rect({44, 28}, {24, 3}, 3), hex(0xFFFFFF, 0.45f));
    c.fill(tip, S::vertical_gradient(25, hex(0xECEFF1), 43, hex(0x90A4AE)));
    c.fill(S::circle({88, 34}, 2.5f), hex(0x455A64));
    return c;
}

ShapeCanvas droplet() {
    ShapeCanvas c(N, N);
    // The triangle's base at y = 52 lies within the circle, which is about 49 pixels wide there,
    // so the base does not show in the outline.
    const S::Sdf body = S::unite(S::circle({48, 60}, 26), S::round(S::polygon({{48, 10}, {26, 52}, {70, 52}}), 1));
    c.fill(body, S::vertical_gradient(10, hex(0x81D4FA), 86, hex(0x0277BD)));
    c.fill(S::rotate(S::rounded_rect({36, 58}, {5, 11}, 5), {36, 58}, 20), hex(0xFFFFFF, 0.6f));
    return c;
}

ShapeCanvas gem() {
    ShapeCanvas c(N, N);
    const std::vector<glm::vec2> outline{{26, 22}, {70, 22}, {86, 40}, {48, 82}, {10, 40}};
    c.fill(S::polygon(outline), S::vertical_gradient(22, hex(0x7CF3D0), 82, hex(0x1A9C7A)));
    c.fill(S::polygon({{26, 22}, {70, 22}, {60, 40}, {36, 40}}), hex(0xFFFFFF, 0.35f));
    c.fill(S::polygon({{36, 40}, {60, 40}, {48, 82}}), hex(0xFFFFFF, 0.15f));
    return c;
}

} // namespace

// The &= form evaluates put even when ok is already false, so one sprite that does not fit does
// not stop the others from being tried.
bool UiSprites::build(SpriteAtlas& atlas) {
    bool ok = true;
    const glm::vec4 white(1.0f);
    {
        // Panel: radius 28 in an 80 x 80 image; the 9-slice keeps 32 px corners.
        ShapeCanvas c(80, 80);
        c.fill(S::rounded_rect({40, 40}, {40, 40}, 28), white);
        ok &= put(atlas, "panel", c, glm::vec4(32));
        ShapeCanvas o(80, 80);
        // Taking 4 off both the half size and the radius keeps the two corner arcs concentric, so
        // the outline has equal width all round.
        o.fill(S::subtract(S::rounded_rect({40, 40}, {40, 40}, 28), S::rounded_rect({40, 40}, {36, 36}, 24)), white);
        ok &= put(atlas, "panel_outline", o, glm::vec4(32));
    }
    {
        ShapeCanvas c(64, 64);
        c.fill(S::rounded_rect({32, 32}, {32, 32}, 32), white);
        // A border of 31 on each side leaves 2 middle pixels to stretch.
        ok &= put(atlas, "pill", c, glm::vec4(31));
    }
    {
        // Shadow of a panel with radius 28, blurred over kShadowSpread pixels.
        const float spread = kShadowSpread;
        // With a spread of 24 the image is 128 wide and the shape's edge is 28 pixels in, so the
        // fade ends 4 pixels before the image does. The border becomes 32 + 24 = 56.
        const int size = static_cast<int>(80 + 2 * spread);
        ShapeCanvas c(size, size);
        c.fill_soft(S::rounded_rect({size * 0.5f, size * 0.5f}, {40 - 4, 40 - 4}, 24), white, spread);
        ok &= put(atlas, "shadow", c, glm::vec4(32 + spread));
    }
    {
        ShapeCanvas c(128, 128);
        c.fill(S::circle({64, 64}, 63), white);
        ok &= put(atlas, "circle", c);
        ShapeCanvas r(128, 128);
        r.fill(S::ring({64, 64}, 58, 5), white);
        ok &= put(atlas, "ring", r);
        ShapeCanvas g(128, 128);
        g.fill([](glm::vec2 p) { return glm::length(p - glm::vec2(64)) - 64.0f; },
               [](glm::vec2 p) {
                   const float t = std::clamp(glm::length(p - glm::vec2(64)) / 64.0f, 0.0f, 1.0f);
                   // Alpha falls to 0 at the edge, so no rim shows; halfway out it is 0.25.
                   return glm::vec4(1, 1, 1, (1 - t) * (1 - t));
               });
        ok &= put(atlas, "glow", g);
    }
    {
        ShapeCanvas c(64, 32);
        c.fill(S::rounded_rect({32, 16}, {32, 16}, 16),
               S::vertical_gradient(0, glm::vec4(1, 1, 1, 0.55f), 32, glm::vec4(1, 1, 1, 0.0f)));
        ok &= put(atlas, "shine", c, glm::vec4(16, 15, 16, 15));
    }
    ok &= put(atlas, "icon_play", icon_play());
    ok &= put(atlas, "icon_gear", icon_gear());
    ok &= put(atlas, "icon_lock", icon_lock());
    ok &= put(atlas, "icon_check", icon_check());
    ok &= put(atlas, "icon_cross", icon_cross());
    ok &= put(atlas, "icon_music", icon_music());
    ok &= put(atlas, "icon_sound", icon_sound());
    ok &= put(atlas, "icon_vibration", icon_vibration());
    ok &= put(atlas, "icon_sparkle", icon_sparkle());
    ok &= put(atlas, "icon_back", icon_back());
    ok &= put(atlas, "icon_home", icon_home());
    ok &= put(atlas, "coin", coin());
    ok &= put(atlas, "star", star());
    ok &= put(atlas, "nozzle", nozzle());
    ok &= put(atlas, "droplet", droplet());
    ok &= put(atlas, "gem", gem());
    return ok;
}

} // namespace engine::render
