// carwash_render_demo: a look at the drawing layer on its own. Opens a 540 x 960 window with a GL
// ES 3 context and draws a small wash bay: sky gradient, fog, a ground, a car with a half-cleaned
// dirt mask and glossy paint, a water jet and foam, a top-down orthographic camera drawn into a
// render texture that a UI panel shows, and a menu-like UI with icons and text in the game's
// languages (English, Russian, Chinese, Japanese, German, Portuguese, Korean) with a colour tag
// and a link.
//
//   carwash_render_demo [--frames N] [--screenshot out.png] [--assets DIR] [--msaa N] [--vsync]
//                       [--no-scene] [--no-ui]
//
// With --screenshot the frame after N frames (60 when not given) is read back and written as a
// PNG, then the demo exits. Prints the average frame rate when it ends (Esc or closing the
// window also ends it). Exit status: 0 fine, 1 no window / GL / screenshot, 2 bad options.

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Environment.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/sprites/QuadBatch.h"
#include "engine/render/sprites/SpriteAtlas.h"
#include "engine/render/sprites/UiSprites.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine::render;

namespace {

// Settings from the command line with their defaults. An empty screenshot path means no capture,
// and empty assets lets main fill in the default folder. After parse has succeeded, a set
// screenshot path goes with a frame count above zero, which the capture test in main relies on.
struct Options {
    int frames = 0; // 0: run until closed
    std::string screenshot;
    std::string assets;
    int msaa = 4;
    bool vsync = false;
    bool scene = true; // --no-scene / --no-ui split the frame cost for measurement
    bool ui = true;
};

// Walks the arguments once. The value lambda moves i on to the next argument and returns null when
// there is none, so an option that lacks its value ends parsing with false. Main turns false into
// exit status 2 before a window is opened.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--frames") {
            const char* v = value();
            if (!v) return false;
            // At least one frame: text that is not a number gives 0 from atoi and so becomes 1.
            // Running until closed is therefore chosen by leaving the option out, not by passing
            // 0.
            o.frames = std::max(1, std::atoi(v));
        } else if (a == "--screenshot") {
            const char* v = value();
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--assets") {
            const char* v = value();
            if (!v) return false;
            o.assets = v;
        } else if (a == "--msaa") {
            const char* v = value();
            if (!v) return false;
            o.msaa = std::max(0, std::atoi(v));
        } else if (a == "--vsync") {
            o.vsync = true;
        } else if (a == "--no-scene") {
            o.scene = false;
        } else if (a == "--no-ui") {
            o.ui = false;
        } else {
            std::fprintf(stderr, "unknown option %s\nusage: carwash_render_demo [--frames N] [--screenshot out.png] "
                                 "[--assets DIR] [--msaa N] [--vsync] [--no-scene] [--no-ui]\n", a.c_str());
            return false;
        }
    }
    // Done after the loop because the two options may come in either order. Without a frame count
    // the demo would have no last frame to capture.
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 60;
    return true;
}

// Turns 0xRRGGBB into floats from 0 to 1, with alpha given apart. For example 0xFF7A1A becomes
// 1.0, 122 / 255 = 0.478 and 26 / 255 = 0.102.
glm::vec4 hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// [SECTION] scene content

std::shared_ptr<Texture> make_ground_texture() {
    // Wet concrete tiles with darker joints.
    const int n = 256;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Joints are 3 texels wide and repeat every 128, so the 256 texel picture holds two by
            // two tiles. Since 256 is a whole multiple of 128, the pattern carries on without a
            // break where the texture repeats.
            const bool joint = (x % 128) < 3 || (y % 128) < 3;
            // A cheap hash of the texel's place gives the same grain on each run. The unsigned
            // factors make the products wrap instead of overflowing a signed int.
            const unsigned h = (x * 73856093u) ^ (y * 19349663u);
            const float grain = ((h >> 7) & 15) / 15.0f * 0.05f;
            // The grain belongs to the tile branch only. Tiles range from 0.835 to 0.885 while
            // joints stay at a flat 0.62, and times 255 both fit in a byte.
            float v = joint ? 0.62f : 0.86f + grain - 0.025f;
            std::uint8_t* p = &px[(y * n + x) * 4];
            p[0] = static_cast<std::uint8_t>(255 * v * 0.93f);
            p[1] = static_cast<std::uint8_t>(255 * v * 0.96f);
            p[2] = static_cast<std::uint8_t>(255 * v);
            p[3] = 255;
        }
    }
    auto t = std::make_shared<Texture>();
    t->create(n, n, TextureFormat::Rgba8, px);
    // The ground material scales its uvs by 16, which takes them past 1, so the texture has to
    // repeat. Mipmaps keep the fine joints from shimmering in the distance.
    t->wrap = TextureWrap::Repeat;
    t->mipmaps = true;
    return t;
}

// A dirt mask for one mesh: the back of the part still dirty, the front washed clean with a ragged
// edge, as if the jet had swept forward along it. Baked by drawing the
// mesh's triangles into the mask at their uvs and deciding each texel by its object position (the
// way the texture-painting kit bakes its surfaces).
std::shared_ptr<Texture> make_dirt_mask(const MeshData& mesh, int size = 256) {
    auto t = std::make_shared<Texture>(size, size, TextureFormat::R8, 255);
    std::span<std::uint8_t> px = t->pixels();
    const Aabb box = mesh.bounds();
    // The lower limit avoids dividing by zero for a mesh that is flat along an axis; its position
    // there then simply reads as 0.
    const glm::vec3 extent = glm::max(box.max - box.min, glm::vec3(1e-4f));
    // Gives 255 for dirty and 0 for clean. The two sines move the edge between 0.35 and 0.57 of
    // the part's length, and the factor 18 makes the change from dirty to clean about 1/18 of the
    // length wide. A point 0.02 behind the edge gets 0.02 * 18 = 0.36, stored as 92.
    auto dirt_at = [&](const glm::vec3& p) {
        const glm::vec3 n = (p - box.min) / extent; // 0..1 across the part
        const float edge = 0.46f + 0.07f * std::sin(n.y * 19.0f + n.x * 5.0f) + 0.04f * std::sin(n.x * 23.0f + 1.3f);
        const float d = std::clamp((edge - n.z) * 18.0f, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::lround(255.0f * d));
    };
    const float s = static_cast<float>(size);
    // Testing i + 2 ignores an incomplete triangle at the end, and also copes with an empty index
    // list, where size minus 2 would wrap round.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        const glm::vec2 a = mesh.uvs[ia] * s, b = mesh.uvs[ib] * s, c = mesh.uvs[ic] * s;
        // Twice the signed area in texels. The weights below are divided by it, sign included, so
        // triangles of either winding give positive weights inside. A triangle with no area in uv
        // space is skipped because that division would fail.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-9f) continue;
        // The triangle's bounding box, cut to the mask. Parts with uvs outside 0 to 1 are dropped
        // rather than wrapped, and a box wholly outside leaves the loops empty.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x})))),
                  x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})))),
                  y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y})))),
                  y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                // Barycentric weights of the texel's centre. With a = (0,0), b = (4,0), c = (0,4)
                // the area is 16, and the centre (1.5, 0.5) gets wa = 8 / 16 = 0.5, wb = 6 / 16 =
                // 0.375 and wc = 0.125.
                const float wa = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const float wb = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                const float wc = 1.0f - wa - wb;
                // A little slack so texels on shared edges are covered by one of the two.
                if (wa < -0.02f || wb < -0.02f || wc < -0.02f) continue;
                // The same weights carry the texel back to a point on the mesh, so the dirt edge
                // follows the shape and not the uv layout. Where triangles overlap in the mask,
                // the later one wins.
                const glm::vec3 pos = mesh.positions[ia] * wa + mesh.positions[ib] * wb + mesh.positions[ic] * wc;
                px[static_cast<std::size_t>(y) * size + x] = dirt_at(pos);
            }
        }
    }
    t->mark_all_dirty();
    return t;
}

// What the bay is made of. build_scene fills it once; after that the frame callback changes only
// the two emitters, the body's dirt mask, the main camera's screen size and the top view's
// picture. A mesh is stored once even when it is drawn several times, as with the four wheels and
// three cones.
struct Scene {
    Mesh ground, turntable, turntable_rim, body, cabin, window, wheel, hub, bumper, light, cone, cone_stripe, sphere,
        torus, wedge, nozzle_body, bucket;
    Material ground_mat, turntable_mat, rim_mat, paint_mat, cabin_mat, glass_mat, tyre_mat, hub_mat, bumper_mat,
        light_mat, cone_mat, stripe_mat, ball_mat, ring_mat, ramp_mat, nozzle_mat, bucket_mat;
    // Both emitters start with empty settings; build_scene assigns the real ones, which has to
    // happen before the first update.
    ParticleSystem spray{{}, 7};
    ParticleSystem foam{{}, 11};
    Environment env;
    Camera camera;
    // A top-down orthographic view of the bay, drawn into a texture that a UI panel shows.
    Camera top_camera;
    std::shared_ptr<RenderTexture> top_view = std::make_shared<RenderTexture>(256, 256);
};

// Meshes come first because the dirt masks are baked from the body's and cabin's mesh data. Many
// sizes here are matched by the positions in fill_draw_list, so a change to one usually needs a
// change to the other.
void build_scene(Scene& s) {
    namespace P = engine::render::primitives;
    s.ground.set_data(P::plane({80, 80}, 1));
    s.turntable.set_data(P::cylinder(3.2f, 0.25f, 64));
    s.turntable_rim.set_data(P::torus(3.2f, 0.08f, 64, 10));
    s.body.set_data(P::rounded_box({2.1f, 0.75f, 4.3f}, 0.32f, 5));
    s.cabin.set_data(P::rounded_box({1.8f, 0.7f, 2.2f}, 0.3f, 5));
    // 0.04 wider than the cabin but shorter and lower, so the glass shows as a band 0.02 proud of
    // each side while the paint still covers the front, back and roof.
    s.window.set_data(P::rounded_box({1.84f, 0.5f, 1.9f}, 0.22f, 4));
    s.wheel.set_data(P::cylinder(0.42f, 0.32f, 32));
    s.hub.set_data(P::cylinder(0.22f, 0.34f, 24));
    s.bumper.set_data(P::rounded_box({2.0f, 0.22f, 0.3f}, 0.1f, 3));
    s.light.set_data(P::sphere(0.13f, 16, 10));
    s.cone.set_data(P::cone(0.35f, 0.9f, 32));
    s.cone_stripe.set_data(P::cylinder(0.24f, 0.12f, 32, false));
    s.sphere.set_data(P::sphere(0.45f, 32, 20));
    s.torus.set_data(P::torus(0.5f, 0.2f, 32, 16));
    s.wedge.set_data(P::wedge({1.6f, 0.5f, 1.4f}));
    s.nozzle_body.set_data(P::rounded_box({0.22f, 0.22f, 0.9f}, 0.08f, 3));
    s.bucket.set_data(P::cylinder(0.4f, 0.55f, 32));

    s.ground_mat.texture = make_ground_texture();
    s.ground_mat.uv_scale = {16, 16};
    s.ground_mat.base_color = hex(0xBCC8D2);
    s.ground_mat.gloss = 0.15f;
    s.turntable_mat.base_color = hex(0x5C6B78);
    s.turntable_mat.gloss = 0.3f;
    s.rim_mat.base_color = hex(0xFFC83D);
    s.rim_mat.gloss = 0.5f;

    s.paint_mat.base_color = hex(0xE53950);
    s.paint_mat.dirt_mask = make_dirt_mask(s.body.data());
    s.paint_mat.grime_color = hex(0x8A6A45);
    s.paint_mat.gloss = 0.9f;
    s.paint_mat.shininess = 64;
    // Copied once the paint is complete, so the cabin gets the same colour, grime and gloss. The
    // copy also shares the body's mask pointer; the next line must replace it, or the cabin would
    // use a mask baked for another mesh and show the body's wiping.
    s.cabin_mat = s.paint_mat;
    s.cabin_mat.dirt_mask = make_dirt_mask(s.cabin.data());
    s.glass_mat.base_color = hex(0x22313F);
    s.glass_mat.gloss = 1.0f;
    s.glass_mat.shininess = 96;
    s.tyre_mat.base_color = hex(0x2B2F33);
    s.hub_mat.base_color = hex(0xCFD8DC);
    s.hub_mat.gloss = 0.8f;
    s.bumper_mat.base_color = hex(0x37414A);
    s.bumper_mat.gloss = 0.3f;
    s.light_mat.base_color = hex(0xFFF6D0);
    s.light_mat.unlit = true;
    s.cone_mat.base_color = hex(0xFF7A1A);
    s.cone_mat.gloss = 0.3f;
    s.stripe_mat.base_color = hex(0xFFFFFF);
    s.stripe_mat.unlit = true;
    s.ball_mat.base_color = hex(0x3FA9F5);
    s.ball_mat.gloss = 0.8f;
    s.ring_mat.base_color = hex(0x2B2F33);
    s.ring_mat.gloss = 0.2f;
    s.ramp_mat.base_color = hex(0xFFD54A);
    s.ramp_mat.gloss = 0.2f;
    s.nozzle_mat.base_color = hex(0xFF8A2B);
    s.nozzle_mat.gloss = 0.6f;
    s.bucket_mat.base_color = hex(0x4DB6AC);
    s.bucket_mat.gloss = 0.5f;

    ParticleEmitterSettings spray;
    spray.rate = 260;
    spray.lifetime_min = 0.55f;
    spray.lifetime_max = 0.8f;
    spray.speed_min = 7.0f;
    spray.speed_max = 8.5f;
    spray.direction = {0, 0, 1};
    spray.spread_degrees = 6;
    spray.gravity = {0, -9.0f, 0};
    // The droplets grow as they thin out, and the alpha reaches 0 at the end of life, so they fade
    // away instead of popping out.
    spray.size_over_life = {{0.0f, 0.12f}, {1.0f, 0.55f}};
    spray.color_over_life = {{0.0f, {0.85f, 0.95f, 1.0f, 0.9f}}, {0.7f, {0.7f, 0.88f, 1.0f, 0.55f}}, {1.0f, {0.7f, 0.88f, 1.0f, 0.0f}}};
    spray.blend = BlendMode::Alpha;
    // 260 particles a second living at most 0.8 s come to about 208 at a time, so this limit
    // leaves room. Raising the rate or the lifetime needs a fresh look at it.
    spray.max_particles = 400;
    s.spray.settings = spray;
    s.spray.position = {-3.3f, 1.9f, -1.6f};
    // Aimed a little upwards, as gravity pulls the jet down on its way to the car. fill_draw_list
    // uses this same rotation and position for the nozzle, so the two stay together when the jet
    // is moved.
    s.spray.rotation = look_rotation(glm::normalize(glm::vec3(0.62f, 0.1f, 0.42f)));

    ParticleEmitterSettings foam;
    foam.rate = 40;
    foam.lifetime_min = 0.8f;
    foam.lifetime_max = 1.4f;
    foam.speed_min = 0.4f;
    foam.speed_max = 1.2f;
    foam.spread_degrees = 70;
    foam.shape_radius = 0.35f;
    // The upward pull makes the foam drift up. Its alpha starts at 0 and peaks a fifth of the way
    // through its life, so bubbles fade in as well as out.
    foam.gravity = {0, 0.6f, 0};
    foam.size_over_life = {{0.0f, 0.15f}, {1.0f, 0.35f}};
    foam.color_over_life = {{0.0f, {1, 1, 1, 0.0f}}, {0.2f, {1, 1, 1, 0.5f}}, {1.0f, {0.8f, 0.95f, 1, 0.0f}}};
    foam.blend = BlendMode::Additive;
    s.foam.settings = foam;
    s.foam.position = {-1.05f, 1.2f, -0.4f};

    s.env.sky.top = hex(0x3B8EEA);
    s.env.sky.horizon = hex(0xCDEBFF);
    s.env.sky.bottom = hex(0xCDEBFF);
    s.env.sky.softness = 0.45f;
    s.env.fog.enabled = true;
    // The fog has the same colour as the sky's horizon and bottom and as main's clear colour, so
    // the ground melts into the sky. The plane's far edges are about 48 units from the camera,
    // beyond the fog's end at 42; change these together or a hard edge can appear.
    s.env.fog.color = glm::vec3(hex(0xCDEBFF));
    s.env.fog.start = 14;
    s.env.fog.end = 42;
    s.env.light.direction = {-0.45f, -0.85f, 0.35f};
    s.env.light.intensity = 0.95f;
    s.env.ambient = glm::vec3(hex(0xB7CCE0));
    s.env.ground_ambient = glm::vec3(hex(0x6F6A66));

    s.camera.fov_y_degrees = 52;
    s.camera.near_plane = 0.3f;
    s.camera.far_plane = 120;
    s.camera.position = {-7.8f, 6.0f, -8.2f};
    // Aimed below the car so that it sits in the upper part of the screen, above the menu card.
    s.camera.rotation = look_rotation(glm::vec3(0.9f, -1.6f, 0.9f) - s.camera.position);

    s.top_camera.projection = Projection::Orthographic;
    s.top_camera.ortho_size = 5.2f;
    s.top_camera.near_plane = 0.5f;
    s.top_camera.far_plane = 30.0f;
    s.top_camera.position = {0.0f, 14.0f, 0.0f};
    // This camera looks straight down, so the usual upward axis would be parallel to the view and
    // give no rotation. Naming +Z as up settles it and puts +Z at the top of the picture.
    s.top_camera.rotation = look_rotation({0, -1, 0}, {0, 0, 1});
}

// The jet at work: cleans a round spot of the mask around `uv` and sends only that rectangle up
// (Texture::update_region), the way the texture painter updates a dirt mask after each stroke.
void wipe_dirt(Texture& mask, const glm::vec2& uv, int radius) {
    // From uv to texels. In the 256 mask, uv (0.155, 0.3) with radius 7 gives the centre (39, 76)
    // and a rectangle from (32, 69) up to but not including (47, 84), so 15 x 15 bytes are sent.
    // Near a border the rectangle is cut to the mask.
    const int cx = static_cast<int>(uv.x * mask.width()), cy = static_cast<int>(uv.y * mask.height());
    const int x0 = std::max(0, cx - radius), y0 = std::max(0, cy - radius);
    const int x1 = std::min(mask.width(), cx + radius + 1), y1 = std::min(mask.height(), cy + radius + 1);
    // A spot wholly off the mask has no texels; going on could give a negative width or height,
    // which would turn into a huge patch size.
    if (x0 >= x1 || y0 >= y1) return;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<std::uint8_t> patch(static_cast<std::size_t>(w) * h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Distance from the centre in units of the radius, which must therefore be above zero.
            // With radius 7, texels up to 4.2 away are wiped to 0, one 5 away keeps 0.286 of its
            // dirt (255 becomes 72), and the corners of the rectangle stay as they were.
            const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy)) / static_cast<float>(radius);
            const std::uint8_t old = mask.pixels()[static_cast<std::size_t>(y) * mask.width() + x];
            const float keep = std::clamp((d - 0.6f) / 0.4f, 0.0f, 1.0f); // soft edge
            // Scaling the old value means a stroke can only remove dirt, and overlapping strokes
            // clean the soft rim further. The patch is packed w bytes to a row, unlike the mask.
            patch[static_cast<std::size_t>(y - y0) * w + (x - x0)] = static_cast<std::uint8_t>(old * keep);
        }
    }
    mask.update_region(x0, y0, w, h, patch);
}

// Rebuilds the list for one moment in time. Main draws the same list with both cameras, so the top
// view and the main view show the same instant.
void fill_draw_list(Scene& s, float time, DrawList& list) {
    list.clear();
    list.add(s.ground, s.ground_mat, glm::mat4(1.0f));
    // Half of the 0.25 height, so the disc rests on the ground and its top is at 0.25, the height
    // at which the car matrix places the car.
    list.add(s.turntable, s.turntable_mat, trs({0, 0.125f, 0}, glm::quat(1, 0, 0, 0)));
    list.add(s.turntable_rim, s.rim_mat, trs({0, 0.22f, 0}, glm::quat(1, 0, 0, 0)));
    // The car turns slowly on the turntable.
    // Side on to the camera, nose to the right, so both the washed front and the dirty back show.
    const glm::mat4 car = trs({0, 0.25f, 0}, euler_degrees(0, 128.0f + time * 6.0f, 0));
    // Places a part in the car's own space and then applies the car's matrix, so parts turn with
    // the turntable. In that space y = 0 is the turntable's top and +Z is the nose.
    auto part = [&](const Mesh& m, const Material& mat, glm::vec3 p, glm::quat r = glm::quat(1, 0, 0, 0)) {
        list.add(m, mat, car * trs(p, r));
    };
    part(s.body, s.paint_mat, {0, 0.78f, 0});
    part(s.cabin, s.cabin_mat, {0, 1.38f, -0.25f});
    part(s.window, s.glass_mat, {0, 1.4f, -0.25f});
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the next one the axle: 0 is (-1, -1.35), 1 is (1,
        // -1.35), 2 is (-1, 1.35) and 3 is (1, 1.35).
        const float x = i % 2 ? 1.0f : -1.0f, z = i / 2 ? 1.35f : -1.35f;
        // The cylinder stands upright, so a quarter turn about Z lays it along the axle. The
        // centre height equals the radius of 0.42, which makes the tyre touch the turntable.
        part(s.wheel, s.tyre_mat, {x, 0.42f, z}, euler_degrees(0, 0, 90));
        // The hub is slightly longer and pushed out by 1%, so its face ends at 1.18 against the
        // tyre's 1.16 and is neither hidden nor flickering in the same plane.
        part(s.hub, s.hub_mat, {x * 1.01f, 0.42f, z}, euler_degrees(0, 0, 90));
    }
    part(s.bumper, s.bumper_mat, {0, 0.5f, 2.15f});
    part(s.bumper, s.bumper_mat, {0, 0.5f, -2.15f});
    part(s.light, s.light_mat, {-0.72f, 0.86f, 2.12f});
    part(s.light, s.light_mat, {0.72f, 0.86f, 2.12f});

    const glm::vec3 cones[3] = {{4.2f, 0.45f, -2.5f}, {4.6f, 0.45f, 0.4f}, {-4.6f, 0.45f, 3.3f}};
    for (const glm::vec3& c : cones) {
        list.add(s.cone, s.cone_mat, trs(c, glm::quat(1, 0, 0, 0)));
        list.add(s.cone_stripe, s.stripe_mat, trs(c + glm::vec3(0, 0.02f, 0), glm::quat(1, 0, 0, 0)));
    }
    list.add(s.sphere, s.ball_mat, trs({3.3f, 0.45f, 3.6f}, glm::quat(1, 0, 0, 0)));
    list.add(s.torus, s.ring_mat, trs({-4.0f, 0.2f, -0.6f}, glm::quat(1, 0, 0, 0)));
    list.add(s.torus, s.ring_mat, trs({-4.0f, 0.6f, -0.6f}, glm::quat(1, 0, 0, 0)));
    list.add(s.wedge, s.ramp_mat, trs({0, 0.25f, 4.4f}, euler_degrees(0, 180, 0)));
    list.add(s.bucket, s.bucket_mat, trs({2.7f, 0.28f, -4.2f}, glm::quat(1, 0, 0, 0)));
    // The nozzle is 0.9 long, so moving it back by 0.45 along its own axis puts its front end at
    // the point where the spray is born.
    list.add(s.nozzle_body, s.nozzle_mat, trs(s.spray.position - s.spray.rotation * glm::vec3(0, 0, 0.45f), s.spray.rotation));
    list.add(s.spray);
    list.add(s.foam);
}

// [SECTION] user interface

// One line a language; every one must draw without a missing-glyph box.
constexpr int kLanguageLines = 7;
// Texts, dot colours and icons are matched by index, so a new language needs an entry in each
// array as well as a higher count; a text left out would be a null pointer. Rows are 29 apart from
// y = 626, so the seventh ends at 828, just above the rule at 834; an eighth would cross it.
const char* const kLanguageText[kLanguageLines] = {
    "Tap and drag to spray the car",
    "Нажмите и ведите, чтобы помыть машину",
    "按住并拖动，把汽车冲洗干净",
    "長押しとドラッグで車をきれいに洗おう",
    "Große Straße, schöne Grüße – los geht’s!",
    "Lavação rápida: emoção e diversão é garantida",
    "길게 누르고 드래그해서 세차하세요",
};
const unsigned kLanguageDots[kLanguageLines] = {0x3FA9F5, 0xE53950, 0xFFB020, 0x7C4DFF, 0x26A69A, 0xFF7043, 0x5C6BC0};
const char* const kLanguageIcons[kLanguageLines] = {"icon_music", "icon_sound", "icon_vibration", "icon_home",
                                                    "icon_play",  "icon_back",  "icon_sparkle"};
// Where the top camera's render texture is shown.
constexpr UiRect kTopPanel{392, 186, 126, 140};

// The atlas must be built before build_ui looks up sprites, and the fonts loaded before text is
// laid out. Layouts are kept with the top-left corner of their box. The policy line is held apart
// because main also tests the pointer against it.
struct Ui {
    SpriteAtlas atlas{1024};
    FontLibrary fonts;
    std::vector<std::pair<TextLayout, glm::vec2>> texts;
    TextLayout link_text;
    glm::vec2 link_origin{0};
};

TextStyle style(float size, glm::vec4 color, FontStyle font = FontStyle::Regular, HAlign h = HAlign::Left,
                VAlign v = VAlign::Middle) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.font = font;
    s.align = h;
    s.valign = v;
    return s;
}

// Lays the text out once within the size of the box; alignment is settled here, and build_ui only
// places the finished layout at the corner. A changed string needs a new layout.
void add_text(Ui& ui, const std::string& text, const TextStyle& st, const UiRect& box) {
    ui.texts.emplace_back(TextLayout::build(ui.fonts, text, st, {box.w, box.h}), glm::vec2(box.x, box.y));
}

// Rounded button: drop shadow, gradient face, a darker lip at the bottom and a soft shine.
void button(QuadBatch& b, const SpriteAtlas& a, const UiRect& r, glm::vec4 top, glm::vec4 bottom, glm::vec4 lip,
            const char* sprite = "pill") {
    const Sprite face = a.get(sprite);
    // Shrinks the sprite's corners for buttons under 64 high: a badge of 60 gets 0.9375, while the
    // play button at 64 or more stays at 1.
    const float scale = std::min(1.0f, r.h / 64.0f);
    // Layers are added back to front. The shadow reaches 12 above the button but 24 below it,
    // which makes it fall downwards.
    b.add_nine_slice(a.get("shadow"), {r.x - 18, r.y - 12, r.w + 36, r.h + 36}, glm::vec4(0, 0, 0, 0.22f), 0.75f);
    // The lip is the same shape 5 lower, added before the face, so only its bottom strip stays
    // visible.
    b.add_nine_slice(face, r.offset({0, 5}), lip, scale);
    b.add_nine_slice(face, r, QuadColors::vertical(top, bottom), scale);
    b.add_nine_slice(a.get("shine"), {r.x + r.h * 0.25f, r.y + 4, r.w - r.h * 0.5f, r.h * 0.42f}, glm::vec4(1, 1, 1, 0.6f),
                     std::min(1.0f, r.h / 70.0f));
}

// Lays out the fixed strings once at startup, which is cheaper than doing so each frame. Their
// boxes are placed by hand to match the shapes in build_ui, so move both together.
void build_static_text(Ui& ui) {
    const glm::vec4 white(1), ink = hex(0x24364B), soft = hex(0x5B6B7C);
    TextStyle money = style(28, white, FontStyle::Bold);
    money.shadow_offset = {0, 2};
    money.shadow_color = glm::vec4(0, 0, 0, 0.3f);
    add_text(ui, "12,480", money, {76, 24, 110, 48});

    TextStyle level = style(34, white, FontStyle::Bold, HAlign::Center);
    level.outline_width = 3;
    level.outline_color = hex(0x1D5FA8);
    level.shadow_offset = {0, 3};
    level.shadow_color = hex(0x0B3566, 0.5f);
    add_text(ui, "LEVEL 7", level, {120, 80, 300, 48});

    TextStyle pct = style(17, white, FontStyle::Bold, HAlign::Center);
    pct.shadow_offset = {0, 1};
    // Fixed text that has to agree with the 0.62 by which build_ui fills the bar.
    add_text(ui, "62%", pct, {70, 138, 400, 26});

    add_text(ui, "Wash it clean!", style(30, ink, FontStyle::Bold, HAlign::Center), {40, 576, 460, 44});
    for (int i = 0; i < kLanguageLines; ++i) {
        TextStyle st = style(19, ink, FontStyle::Regular);
        // The sentences differ a lot in width. With wrapping off, best fit may reduce the size
        // from 19 down to 12 to keep each on its single row.
        st.best_fit = true;
        st.min_size = 12;
        st.wrap = false;
        add_text(ui, kLanguageText[i], st, {72, 626.0f + i * 29.0f, 420, 28});
    }
    TextStyle caption = style(13, white, FontStyle::Bold, HAlign::Center);
    add_text(ui, "TOP VIEW", caption, {kTopPanel.x, kTopPanel.bottom() - 24, kTopPanel.w, 20});
    TextStyle rich = style(16, soft, FontStyle::Regular, HAlign::Center);
    rich.link_color = hex(0x0099FF);
    const std::string policy =
        "Win <color=#FF8A00>+250</color> coins a level. By playing you accept the "
        "<link=\"https://example.com/privacy\"><color=#0099ff>Privacy Policy</color></link>.";
    ui.link_text = TextLayout::build(ui.fonts, policy, rich, {440, 46});
    // Used both to draw the policy line and to bring the pointer into the layout's own
    // coordinates, so a tap hits the word that is seen.
    ui.link_origin = {50, 840};

    TextStyle play = style(34, white, FontStyle::Bold, HAlign::Center);
    play.shadow_offset = {0, 2};
    play.shadow_color = hex(0x1B6B1F, 0.6f);
    // The box is centred at x = 300 while the button is centred at 270; the shift leaves room for
    // the play icon on the left. The text stays still while the button wobbles.
    add_text(ui, "PLAY", play, {200, 892, 200, 56});
}

// Fills the batch anew for each frame, since several shapes move with time. Positions are in the
// canvas units passed to begin, 540 x 960 here, with y growing downwards. Later calls cover
// earlier ones, so the order of the blocks matters.
void build_ui(Ui& ui, QuadBatch& b, const glm::vec2& canvas, float time, RenderTexture& top_view) {
    const SpriteAtlas& a = ui.atlas;
    b.begin(canvas);
    b.set_white(&ui.atlas.texture(), ui.atlas.white_uv());

    // Top bar: money pill and settings button.
    b.add_nine_slice(a.get("shadow"), {2, 10, 200, 80}, glm::vec4(0, 0, 0, 0.25f), 0.7f);
    b.add_nine_slice(a.get("pill"), {16, 22, 176, 52}, QuadColors::vertical(hex(0x1F3A5A, 0.78f), hex(0x10243C, 0.78f)), 0.82f);
    b.add_sprite(a.get("coin"), {14, 16, 62, 62});
    const float pulse = 1.0f + 0.04f * std::sin(time * 4.0f);
    const float g = 58 * pulse;
    // Half the growth is taken off the corner, so the button pulses about its middle: at g = 60 it
    // starts at x = 468 and its centre stays at 498, which is also the middle of the gear.
    button(b, a, {469 - (g - 58) / 2, 18 - (g - 58) / 2, g, g}, hex(0x5EC8FF), hex(0x2C8BEA), hex(0x1E63B5), "circle");
    b.add_sprite(a.get("icon_gear"), {479, 28, 38, 38}, glm::vec4(1), time * 20.0f);

    // Progress bar with a droplet badge.
    const UiRect bar{86, 136, 380, 30};
    b.add_nine_slice(a.get("pill"), bar.inset(-4), hex(0x0E2A47, 0.55f), 0.5f);
    b.add_nine_slice(a.get("pill"), bar, hex(0xFFFFFF, 0.25f), 0.47f);
    b.add_nine_slice(a.get("pill"), {bar.x, bar.y, bar.w * 0.62f, bar.h}, QuadColors::vertical(hex(0x7FE3FF), hex(0x1E9BEF)), 0.47f);
    b.add_nine_slice(a.get("shine"), {bar.x + 8, bar.y + 3, bar.w * 0.62f - 16, 10}, glm::vec4(1, 1, 1, 0.7f), 0.4f);
    b.add_sprite(a.get("droplet"), {52, 124, 54, 54});
    b.add_sprite(a.get("icon_sparkle"), {bar.x + bar.w * 0.62f - 14, 130, 30, 30}, glm::vec4(1, 1, 1, 0.9f), time * 40.0f);

    // A row of round badges.
    struct Badge {
        const char* icon;
        unsigned top, bottom, lip;
        bool white;
    };
    const Badge badges[] = {{"nozzle", 0xFFFFFF, 0xE3EDF5, 0xB8C7D4, false}, {"star", 0xFFFFFF, 0xE3EDF5, 0xB8C7D4, false},
                            {"icon_lock", 0x9AA9B8, 0x718396, 0x56667A, true},  {"icon_check", 0x6EE07A, 0x2FB344, 0x218A33, true},
                            {"icon_cross", 0xFF7A85, 0xE8434F, 0xB52D38, true}, {"gem", 0xFFFFFF, 0xE3EDF5, 0xB8C7D4, false}};
    // The count is written by hand and must follow the badges array. Steps of 80 put the last
    // badge's right edge at 500, leaving 40 free on both sides of the canvas.
    for (int i = 0; i < 6; ++i) {
        const UiRect r{40.0f + i * 80.0f, 474, 60, 60};
        button(b, a, r, hex(badges[i].top), hex(badges[i].bottom), hex(badges[i].lip), "circle");
        // White icons are inset more and come out 32 across; the coloured ones fill 44 of the 60.
        const float inset = badges[i].white ? 14 : 8;
        b.add_sprite(a.get(badges[i].icon), r.inset(inset));
    }

    // The top camera's picture in a framed panel (a raw image of a render texture).
    b.add_nine_slice(a.get("shadow"), {kTopPanel.x - 14, kTopPanel.y - 10, kTopPanel.w + 28, kTopPanel.h + 28},
                     glm::vec4(0, 0, 0, 0.25f), 0.6f);
    b.add_nine_slice(a.get("panel"), kTopPanel, QuadColors::vertical(hex(0x2F5C8A), hex(0x1D3D60)), 0.3f);
    // The width is used for both sides, giving a 114 square that matches the square render texture
    // without stretching. It ends at y = 306, which leaves the last 20 of the panel for the
    // caption.
    b.add_image({kTopPanel.x + 6, kTopPanel.y + 6, kTopPanel.w - 12, kTopPanel.w - 12}, top_view);

    // Main card.
    const UiRect card{24, 562, 492, 336};
    b.add_nine_slice(a.get("shadow"), {card.x - 24, card.y - 16, card.w + 48, card.h + 48}, glm::vec4(0, 0, 0, 0.28f));
    b.add_nine_slice(a.get("panel"), card, QuadColors::vertical(hex(0xFFFFFF), hex(0xEEF4FA)));
    b.add_nine_slice(a.get("panel_outline"), card, hex(0xFFFFFF, 0.9f));
    for (int i = 0; i < kLanguageLines; ++i) {
        // The dot's middle, 628 + 12 = 640, is also the middle of the row's text box, so both must
        // use the same step of 29.
        const UiRect r{42, 628.0f + i * 29.0f, 24, 24};
        b.add_sprite(a.get("circle"), r, hex(kLanguageDots[i]));
        b.add_sprite(a.get(kLanguageIcons[i]), r.inset(4));
    }
    b.add_rect({48, 834, 444, 1}, hex(0xC9D6E2));

    // Play button: wobbles gently.
    const float wob = 1.0f + 0.025f * std::sin(time * 5.0f);
    // Grows about its centre: at a wobble of 1.025 the button is 246 wide and starts at 147, so
    // its middle remains at 270. The icon's offsets are scaled by the same factor.
    const UiRect play{150 - 120 * (wob - 1), 888 - 32 * (wob - 1), 240 * wob, 64 * wob};
    button(b, a, play, hex(0x7BE36B), hex(0x34B83A), hex(0x23872A));
    b.add_sprite(a.get("icon_play"), {play.x + 22 * wob, play.y + 12 * wob, 40 * wob, 40 * wob});
    // Text goes in after the shapes so that no button or card covers it.
    for (const auto& [layout, origin] : ui.texts) b.add_text(layout, origin);
    b.add_text(ui.link_text, ui.link_origin);
}

} // namespace

// Sets up platform, scene and UI in that order, runs the loop, then reports. Missing glyphs or a
// failed capture set the status to 1 but let the run go on; only bad options or a platform that
// does not start end it early.
int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    engine::Paths::set_executable(argv[0]);
    if (opt.assets.empty()) opt.assets = engine::Paths::assets_dir().string();
    engine::PlatformOptions po;
    po.title = "Car Wash - render demo";
    po.msaa = opt.msaa;
    po.vsync = opt.vsync;
    po.frames = opt.frames;
    po.load_sounds = false;
    po.ui = false;
    auto platform = engine::Platform::start(po);
    if (!platform) return 1;

    int status = 0;
    {
        Renderer* renderer = &platform->renderer();
        {
            // The scene, UI, list and batch live in this inner block, so they are destroyed while
            // the platform that owns the renderer is still alive.
            auto scene = std::make_unique<Scene>();
            build_scene(*scene);
            auto ui = std::make_unique<Ui>();
            UiSprites::build(ui->atlas);
            if (!ui->fonts.load_default_fonts(opt.assets)) {
                std::fprintf(stderr, "fonts not found under %s/fonts (pass --assets)\n", opt.assets.c_str());
            }
            build_static_text(*ui);
            // Every language line must find its glyphs in the loaded fonts.
            for (const char* line : kLanguageText) {
                // A throwaway layout, built only to ask which characters no loaded font could
                // supply.
                const TextLayout probe = TextLayout::build(ui->fonts, line, TextStyle{}, {0, 0});
                if (!probe.missing().empty()) {
                    std::fprintf(stderr, "missing glyphs (%zu) in: %s\n", probe.missing().size(), line);
                    status = 1;
                }
            }
            renderer->set_clear_color(hex(0xCDEBFF));

            DrawList list;
            QuadBatch batch;
            // A fixed step for each drawn frame, whatever the real speed, so frame 60 shows the
            // same moment of the animation on a slow and a fast machine.
            const float dt = 1.0f / 60.0f;
            float time = 0.0f;
            // Warm the fountain up so the first frame already shows it.
            for (int i = 0; i < 60; ++i) {
                // Sixty steps make one second, longer than the 0.8 s a spray droplet can live, so
                // the jet has reached its full length.
                scene->spray.update(dt);
                scene->foam.update(dt);
            }
            int frame = 0;
            // Taken after loading and warm-up, so the average covers the run alone.
            const auto start = std::chrono::steady_clock::now();
            int draws = 0, tris = 0;
            engine::Input& input = platform->engine().input();
            // The work of one frame: input, particles, wiping, then both lists, then drawing. The
            // lambda holds references to the locals of this block, so run has to return before the
            // block ends.
            platform->draw_with([&](Renderer& r, glm::ivec2 drawable) {
                if (input.key_down(engine::Key::Escape)) engine::Application::quit();
                if (input.mouse_button_down(0)) {
                    // The pointer in the UI's 540 x 960 layout, from the top-left corner.
                    const glm::vec2 at = input.mouse_position();
                    // The pointer is measured from the bottom left in drawable pixels, so it is
                    // scaled and y is flipped. In a 1080 x 1920 drawable, (540, 240) becomes x =
                    // 270 and y = 1680 * 960 / 1920 = 840, the top of the policy line.
                    const glm::vec2 p(at.x * 540.0f / static_cast<float>(drawable.x),
                                      (static_cast<float>(drawable.y) - at.y) * 960.0f / static_cast<float>(drawable.y));
                    if (auto id = ui->link_text.link_at(p - ui->link_origin, 6.0f)) {
                        engine::Log::info("link tapped: " + *id);
                    }
                }
                const int w = drawable.x, h = drawable.y;
                scene->spray.update(dt);
                scene->foam.update(dt);
                // A clean streak grows back along the dirty half of the body's +X side (the
                // first cell of the box layout: u runs along +Z, v up).
                if (frame < 120) {
                    // Over 120 frames u falls from 0.155 to about 0.016, which is texel 39 down to
                    // 4. That is roughly 0.3 texel a frame against a radius of 7, so the spots
                    // merge into one streak, and the sine makes it wavy.
                    const float u = 0.155f - 0.14f * static_cast<float>(frame) / 120.0f;
                    wipe_dirt(*scene->paint_mat.dirt_mask, {u, 0.3f + 0.035f * std::sin(frame * 0.25f)}, 7);
                }
                scene->camera.set_screen_size(w, h);
                fill_draw_list(*scene, time, list);
                build_ui(*ui, batch, {540, 960}, time, *scene->top_view);
                r.begin_frame(w, h);
                if (opt.scene) {
                    // The top view is drawn first because the UI panel samples its texture later
                    // in this same frame.
                    r.draw_scene(scene->top_camera, list, scene->env, scene->top_view.get());
                    r.draw_scene(scene->camera, list, scene->env);
                }
                if (opt.ui) r.draw_ui(batch);
                r.end_frame();
                draws = r.stats().draw_calls;
                tris = r.stats().triangles;
                ++frame;
                time += dt;
                // The counter has already gone up, so with 60 frames asked for, the capture
                // happens in the 60th call. It comes after end_frame, when the scene and UI are
                // both in the picture.
                if (opt.frames > 0 && frame >= opt.frames && !opt.screenshot.empty()) {
                    Image img;
                    if (r.read_pixels(img) && img.write_png(opt.screenshot)) {
                        std::printf("screenshot: %s (%dx%d)\n", opt.screenshot.c_str(), img.width, img.height);
                    } else {
                        status = 1;
                    }
                }
            });
            platform->run();
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Draw calls and triangles are those of the last frame, not averages. The test on secs
            // avoids dividing by zero.
            std::printf("frames: %d, average fps: %.1f, draw calls: %d, triangles: %d, renderer: %s\n", frame,
                        secs > 0 ? frame / secs : 0.0, draws, tris, renderer->name());
        }
    }
    return status;
}
