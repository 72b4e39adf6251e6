/*
 * Turns scenery data into trees of objects with MeshRenderers, all made from primitive shapes.
 * BuildProp makes a root with the prop's placement, and the builder for its kind hangs parts below
 * it through Part, in the root's own space with y = 0 at the floor. Part pairs a mesh with a Look:
 * meshes come from one cache for the whole process, while material values are written per
 * renderer, so equal shapes can differ in colour. BuildGround must lay the frame stripes before
 * ApplyGround runs, because ApplyGround finds them by name among the floor's children. ApplyGround
 * can run again later to change the look of the same floor.
 */
#include "game/visual/SceneryBackdrop.h"

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/render/SceneComponents.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Common::BaseLogic::Game::VisualSystem {

namespace {

namespace P = engine::render::primitives;
using engine::GameObject;
using engine::render::BlendMode;
using engine::render::Mesh;
using engine::render::MeshRenderer;
using MeshPtr = std::shared_ptr<const Mesh>;

// [SECTION] shared meshes

MeshPtr Cached(const std::string& key, const std::function<engine::render::MeshData()>& make) {
    // The map lives until the program ends and takes no lock, and it keeps its own reference to
    // each mesh, so a mesh stays alive after the last prop using it is gone. Each new size adds an
    // entry for good.
    static std::map<std::string, MeshPtr> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The make function runs only on a miss. A key must therefore name everything that shapes
        // the mesh, or a second shape would silently get the first one's mesh.
        it = cache.emplace(key, std::make_shared<const Mesh>(make())).first;
    }
    return it->second;
}

// Joins the shape's name and its sizes, so a cone of 0.3 by 0.78 gives "cone:0.300000:0.780000".
// to_string writes six decimals, so sizes that differ by less than that share one mesh.
std::string Key(const char* shape, std::initializer_list<float> sizes) {
    std::string key(shape);
    for (float s : sizes) key += ":" + std::to_string(s);
    return key;
}

MeshPtr Box(glm::vec3 size) {
    return Cached(Key("box", {size.x, size.y, size.z}), [=] { return P::box(size); });
}
// The fixed 4 is not part of the key; if it ever becomes a parameter, it has to join the sizes
// there. The same goes for the fixed counts in the shapes below.
MeshPtr RoundedBox(glm::vec3 size, float radius) {
    return Cached(Key("rbox", {size.x, size.y, size.z, radius}), [=] { return P::rounded_box(size, radius, 4); });
}
// With and without caps are different meshes of the same sizes, so they need the two names "cyl"
// and "tube" to stay apart in the cache.
MeshPtr Cylinder(float radius, float height, bool caps = true) {
    return Cached(Key(caps ? "cyl" : "tube", {radius, height}), [=] { return P::cylinder(radius, height, 24, caps); });
}
MeshPtr Cone(float radius, float height) {
    return Cached(Key("cone", {radius, height}), [=] { return P::cone(radius, height, 24); });
}
MeshPtr Sphere(float radius) {
    return Cached(Key("sphere", {radius}), [=] { return P::sphere(radius, 20, 14); });
}
MeshPtr Torus(float major, float minor) {
    return Cached(Key("torus", {major, minor}), [=] { return P::torus(major, minor, 28, 10); });
}

// [SECTION] looks

glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    // Takes 0xRRGGBB and maps each byte to 0..1: 0xFF7A1A gives 255/255 = 1.0, 122/255 = 0.478 and
    // 26/255 = 0.102. Alpha comes from the second argument, not from the number.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// A factor above 1 brightens, and the clamp holds each channel at 1, so a light colour shifts
// towards white instead of overflowing. Alpha is left as it was.
glm::vec4 Shade(const glm::vec4& c, float f) { return {glm::clamp(glm::vec3(c) * f, 0.0f, 1.0f), c.a}; }

const glm::vec4 kSnow = Hex(0xF6FAFF);

// Filled by position in several places, such as Look{c, gloss}, so colour must stay first and
// gloss second.
struct Look {
    glm::vec4 color{1.0f};
    float gloss = 0.1f;
    bool unlit = false;
    BlendMode blend = BlendMode::Opaque;
    glm::vec3 emission{0.0f};
    bool fog = true;
};

Look Lit(const glm::vec4& c, float gloss = 0.1f) { return Look{c, gloss}; }

// The transform is local to the parent. Angles are in degrees, as the palm's 360 / fronds yaw
// shows.
GameObject* Node(GameObject& parent, const char* name, glm::vec3 position = glm::vec3(0.0f),
                 glm::vec3 euler = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject* go = GameObject::create(name, &parent);
    go->transform().set_local_position(position);
    go->transform().set_local_euler_angles(euler);
    go->transform().set_local_scale(scale);
    return go;
}

// The mesh is shared and const; only the renderer's own material is written, so recolouring one
// part leaves the others with the same mesh alone.
MeshRenderer* Part(GameObject& parent, const char* name, MeshPtr mesh, const Look& look, glm::vec3 position,
                   glm::vec3 euler = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject* go = Node(parent, name, position, euler, scale);
    auto* r = go->add_component<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material.base_color = look.color;
    r->material.gloss = look.gloss;
    r->material.unlit = look.unlit;
    r->material.blend = look.blend;
    r->material.emission = look.emission;
    r->material.fog = look.fog;
    return r;
}

// [SECTION] floor

// Four tiles of 64 texels with joints, each a shade apart, repeated over the floor.
std::shared_ptr<engine::render::Texture> TileTexture(const GroundLook& look) {
    const int n = 128, tile = 64, joint = 3;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    const float tileShade[4] = {1.0f, 0.965f, 0.985f, 0.95f};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int tx = x % tile, ty = y % tile;
            // Joints run only along the low x and y edge of each tile. The far edge is closed by
            // the next tile's joint, or by the next repeat of the texture, so every joint is 3
            // texels wide and not 6.
            const bool isJoint = tx < joint || ty < joint;
            // A hash of the texel's position instead of a random number: the same look gives the
            // same texture each time. The unsigned product may wrap, which is well defined.
            const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
            // Four bits of the hash give 0..15, mapped to a factor from 0.98 to 1.02, a grain of 2
            // % either way.
            const float grain = 1.0f + (static_cast<float>((h >> 9) & 15) / 15.0f - 0.5f) * 0.04f;
            // The tile index is row * 2 + column: x = 70, y = 10 lies in column 1, row 0, and
            // takes shade 0.965. Joint texels get neither shade nor grain.
            const glm::vec4 c = isJoint ? look.jointColor : Shade(look.color, tileShade[(y / tile) * 2 + x / tile] * grain);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround(glm::clamp(c[i], 0.0f, 1.0f) * 255.0f));
            p[3] = 255;
        }
    }
    auto t = std::make_shared<engine::render::Texture>();
    t->create(n, n, engine::render::TextureFormat::Rgba8, px);
    t->wrap = engine::render::TextureWrap::Repeat;
    t->mipmaps = true;
    return t;
}

// Half the side of the yellow frame around the washing place, world units.
constexpr float kBayHalf = 4.3f;
// The stripes lie outside the bay's half side, from 4.3 to 4.54, so the width never eats into the
// washing place.
constexpr float kStripeWidth = 0.24f;

// [SECTION] props

void BuildWall(GameObject& g, const SceneryProp& p) {
    // Without a colour in the data each builder falls back to its own default, and the shaded
    // parts are derived from whichever colour won.
    const glm::vec4 c = p.color.value_or(Hex(0xF3E3C7));
    const float L = p.length;
    Part(g, "Wall", Box({L, 3.0f, 0.4f}), Lit(c), {0, 1.5f, 0});
    Part(g, "Cap", Box({L + 0.12f, 0.16f, 0.56f}), Lit(Shade(c, 1.08f)), {0, 3.06f, 0});
    Part(g, "Band", Box({L + 0.02f, 0.5f, 0.44f}), Lit(Shade(c, 0.72f)), {0, 0.25f, 0});
    if (p.snowCap) {
        Part(g, "Snow", RoundedBox({L + 0.16f, 0.22f, 0.62f}, 0.1f), Lit(kSnow, 0.3f), {0, 3.2f, 0});
    }
    // Light panels along the wall, the bay's tiled back.
    const int panels = std::max(1, static_cast<int>(L / 2.2f));
    for (int i = 0; i < panels; ++i) {
        const float x = -L / 2 + (i + 0.5f) * L / panels;
        // The wall's face is at z = -0.2 and the panel spans -0.25 to -0.19, so it stands out by
        // 0.05 on the -z side only. That makes -z the wall's front when a rotation is chosen.
        Part(g, "Panel", RoundedBox({L / panels - 0.5f, 1.4f, 0.06f}, 0.05f), Lit(Shade(c, 1.12f), 0.2f), {x, 1.65f, -0.22f});
    }
}

void BuildHedge(GameObject& g, const SceneryProp& p) {
    const glm::vec4 c = p.color.value_or(Hex(0x4FAE45));
    const float L = p.length;
    Part(g, "Hedge", RoundedBox({L, 1.3f, 1.0f}, 0.4f), Lit(c, 0.05f), {0, 0.65f, 0});
    const int bumps = std::max(1, static_cast<int>(L / 1.1f));
    for (int i = 0; i < bumps; ++i) {
        const float x = -L / 2 + (i + 0.5f) * L / bumps;
        // The height varies by up to 0.08 through a sine of the index, so the row looks uneven yet
        // comes out the same on each build. The snow below uses the same value to follow its bump.
        const float wobble = 0.08f * std::sin(static_cast<float>(i) * 2.3f);
        Part(g, "Bump", Sphere(0.55f), Lit(Shade(c, i % 2 ? 1.0f : 1.08f), 0.05f), {x, 1.2f + wobble, 0},
             {0, 0, 0}, {1.0f, 0.75f, 0.85f});
        if (p.snowCap) {
            Part(g, "Snow", Sphere(0.5f), Lit(kSnow, 0.3f), {x, 1.42f + wobble, 0}, {0, 0, 0}, {1.0f, 0.38f, 0.8f});
        }
    }
}

void BuildFence(GameObject& g, const SceneryProp& p) {
    const glm::vec4 c = p.color.value_or(Hex(0xFFFFFF));
    const float L = p.length;
    // At least two posts, which also keeps posts - 1 from being zero in the spacing. A length of 6
    // gives 5 posts, 1.5 apart from -3 to 3, with the outer ones centred on the ends of the rails.
    const int posts = std::max(2, static_cast<int>(L / 1.4f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = -L / 2 + i * L / (posts - 1);
        Part(g, "Post", Box({0.14f, 1.2f, 0.14f}), Lit(c), {x, 0.6f, 0});
    }
    Part(g, "Rail", Box({L, 0.1f, 0.07f}), Lit(c), {0, 0.45f, 0});
    Part(g, "Rail", Box({L, 0.1f, 0.07f}), Lit(c), {0, 0.95f, 0});
    if (p.snowCap) {
        Part(g, "Snow", RoundedBox({L, 0.08f, 0.12f}, 0.035f), Lit(kSnow, 0.3f), {0, 1.04f, 0});
    }
}

void BuildPillar(GameObject& g, const SceneryProp& p) {
    const glm::vec4 c = p.color.value_or(Hex(0xE9EEF2));
    // The shaft spans 0 to 3.6. The cap rests on its top, and the foot encloses its lowest 0.3,
    // being 0.08 wider on each side so that their faces do not coincide.
    Part(g, "Pillar", Box({0.7f, 3.6f, 0.7f}), Lit(c), {0, 1.8f, 0});
    Part(g, "Cap", Box({0.86f, 0.2f, 0.86f}), Lit(Shade(c, 0.85f)), {0, 3.7f, 0});
    Part(g, "Foot", Box({0.86f, 0.3f, 0.86f}), Lit(Shade(c, 0.8f)), {0, 0.15f, 0});
}

void BuildLamp(GameObject& g, const SceneryProp& p) {
    // The data's colour tints the metal only; bulb, halo and pool keep their warm light whatever
    // the prop's colour.
    const glm::vec4 pole = p.color.value_or(Hex(0x3A4552));
    const glm::vec4 warm = Hex(0xFFE3A1);
    Part(g, "Base", Cylinder(0.22f, 0.3f), Lit(pole, 0.3f), {0, 0.15f, 0});
    Part(g, "Pole", Cylinder(0.07f, 4.2f), Lit(pole, 0.4f), {0, 2.1f, 0});
    Part(g, "Arm", Box({0.9f, 0.08f, 0.08f}), Lit(pole, 0.4f), {0.42f, 4.15f, 0});
    Part(g, "Head", RoundedBox({0.55f, 0.2f, 0.34f}, 0.08f), Lit(pole, 0.4f), {0.85f, 4.12f, 0});
    Look bulb{warm};
    bulb.unlit = true;
    // Without fog the bulb and its halo keep their full colour at a distance, while the pole fades
    // as usual.
    bulb.fog = false;
    Part(g, "Bulb", Sphere(0.16f), bulb, {0.85f, 3.98f, 0}, {0, 0, 0}, {1.3f, 0.6f, 1.0f});
    // The glow: two soft shells around the bulb and a warm pool of light on the floor below.
    Look halo{glm::vec4(1.0f, 0.78f, 0.42f, 0.22f)};
    halo.unlit = true;
    halo.blend = BlendMode::Additive;
    halo.fog = false;
    Part(g, "Halo", Sphere(0.42f), halo, {0.85f, 3.95f, 0});
    Part(g, "Halo", Sphere(0.26f), halo, {0.85f, 3.97f, 0});
    Look pool{glm::vec4(1.0f, 0.74f, 0.38f, 0.085f)};
    pool.unlit = true;
    pool.blend = BlendMode::Additive;
    for (int i = 0; i < 6; ++i) {
        // Six discs with radii from 2.8 down to 0.7 share one centre. Their additive light sums up
        // where they overlap, so the pool is brightest in the middle and falls off in steps. Each
        // disc lies 0.004 above the last so that their top faces are never in one plane.
        Part(g, "LightPool", Cylinder(2.8f - 0.42f * i, 0.01f), pool, {0.85f, 0.03f + 0.004f * i, 0});
    }
}

void BuildCone(GameObject& g, const SceneryProp& p) {
    const glm::vec4 c = p.color.value_or(Hex(0xFF7A1A));
    Part(g, "Foot", Box({0.66f, 0.06f, 0.66f}), Lit(Shade(c, 0.8f)), {0, 0.03f, 0});
    Part(g, "Cone", Cone(0.3f, 0.78f), Lit(c, 0.3f), {0, 0.45f, 0});
    Look stripe{Hex(0xFFFFFF)};
    stripe.gloss = 0.3f;
    // The cone runs from y = 0.06 to 0.84, so at the stripe's height its radius is 0.3 * (0.84 -
    // 0.47) / 0.78 = 0.142. The tube's radius is matched to that; changing the cone's size or
    // height means changing it too.
    Part(g, "Stripe", Cylinder(0.138f, 0.1f, false), stripe, {0, 0.47f, 0});
}

void BuildBucket(GameObject& g, const SceneryProp& p) {
    const glm::vec4 c = p.color.value_or(Hex(0x3FA9F5));
    Part(g, "Bucket", Cylinder(0.32f, 0.46f), Lit(c, 0.5f), {0, 0.23f, 0});
    Part(g, "Rim", Torus(0.32f, 0.035f), Lit(Shade(c, 0.8f), 0.5f), {0, 0.46f, 0});
    // A torus lies flat by default, as the rim does. The quarter turn about z stands it upright
    // around the bucket's mouth, so its upper half forms the handle's arc and the lower half goes
    // down into the bucket.
    Part(g, "Handle", Torus(0.3f, 0.02f), Lit(Hex(0xD9DEE3), 0.6f), {0, 0.46f, 0}, {0, 0, 90.0f}, {1, 1.2f, 1});
    Part(g, "Foam", Sphere(0.3f), Lit(Hex(0xFFFFFF), 0.2f), {0, 0.47f, 0}, {0, 0, 0}, {1.0f, 0.45f, 1.0f});
    Part(g, "Bubble", Sphere(0.12f), Lit(Hex(0xF4FBFF), 0.2f), {0.12f, 0.58f, 0.05f});
}

void BuildPalm(GameObject& g, const SceneryProp& p) {
    const glm::vec4 leaf = p.color.value_or(Hex(0x3DBE5A));
    const glm::vec4 bark = Hex(0xA87A4E);
    // The foot of the next trunk segment; after the loop it is the top of the trunk, where the
    // crown goes.
    glm::vec3 at(0.0f);
    for (int i = 0; i < 7; ++i) {
        const float r = 0.2f - 0.012f * i;
        Part(g, "Trunk", Cylinder(r, 0.72f), Lit(Shade(bark, i % 2 ? 0.86f : 1.0f)), at + glm::vec3(0, 0.36f, 0),
             {0, 0, -4.0f});
        // Segments are 0.72 high but step up by 0.7, so they overlap a little. The sideways step
        // grows from 0.06 to 0.132, which bends the trunk and puts the crown at about (0.67, 4.9,
        // 0).
        at += glm::vec3(0.06f + 0.012f * i, 0.7f, 0.0f);
    }
    GameObject* crown = Node(g, "Crown", at);
    const int fronds = 7;
    for (int i = 0; i < fronds; ++i) {
        const float yaw = 360.0f * i / fronds + 12.0f;
        // Each frond gets a pivot that carries yaw and droop, so leaf and tip can be placed along
        // its z axis as if the frond pointed straight out. The droop alternates between 28 and 38
        // degrees.
        GameObject* pivot = Node(*crown, "Frond", {0, 0, 0}, {28.0f + 10.0f * (i % 2), yaw, 0});
        Part(*pivot, "Leaf", RoundedBox({0.55f, 0.06f, 2.3f}, 0.03f), Lit(Shade(leaf, i % 2 ? 0.85f : 1.0f), 0.15f),
             {0, 0, 1.1f});
        Part(*pivot, "LeafTip", RoundedBox({0.36f, 0.05f, 1.0f}, 0.02f), Lit(Shade(leaf, 0.78f), 0.15f),
             {0, -0.22f, 2.45f}, {22.0f, 0, 0});
    }
    for (int i = 0; i < 3; ++i) {
        // Converted to radians for cos and sin, unlike the angles handed to Node.
        const float a = glm::radians(120.0f * i);
        Part(*crown, "Coconut", Sphere(0.14f), Lit(Hex(0x6B4A2B)), {0.18f * std::cos(a), -0.15f, 0.18f * std::sin(a)});
    }
}

void BuildPine(GameObject& g, const SceneryProp& p) {
    const glm::vec4 needles = p.color.value_or(Hex(0x2E8B57));
    Part(g, "Trunk", Cylinder(0.16f, 0.9f), Lit(Hex(0x7A5234)), {0, 0.45f, 0});
    const float radius[3] = {1.35f, 1.05f, 0.72f};
    const float height[3] = {1.7f, 1.45f, 1.2f};
    // The tiers span 0.6 to 2.3, 1.63 to 3.08 and 2.55 to 3.75. Each starts below the tip of the
    // one under it, and the first hides the trunk's top at 0.9.
    const float y[3] = {1.45f, 2.35f, 3.15f};
    for (int i = 0; i < 3; ++i) {
        Part(g, "Needles", Cone(radius[i], height[i]), Lit(Shade(needles, 1.0f + 0.08f * i), 0.05f), {0, y[i], 0});
        if (p.snowCap) {
            // The top of each tier white: a smaller cone of the same slope over it.
            const float share = 0.42f;
            Part(g, "Snow", Cone(radius[i] * share + 0.03f, height[i] * share + 0.02f), Lit(kSnow, 0.3f),
                 {0, y[i] + height[i] * (1.0f - share) / 2.0f + 0.01f, 0});
        }
    }
}

void BuildSnowPile(GameObject& g, const SceneryProp& p) {
    const glm::vec4 snow = p.color.value_or(Hex(0xF4F9FF));
    // The spheres are centred at or near the floor and flattened, so about half of each is below
    // it and only a mound shows, here about 0.53 high.
    Part(g, "Snow", Sphere(0.8f), Lit(snow, 0.35f), {0, 0.05f, 0}, {0, 0, 0}, {1.4f, 0.6f, 1.1f});
    Part(g, "Snow", Sphere(0.6f), Lit(Shade(snow, 0.97f), 0.35f), {0.75f, 0.0f, 0.3f}, {0, 30, 0}, {1.2f, 0.55f, 1.0f});
    Part(g, "Snow", Sphere(0.5f), Lit(snow, 0.35f), {-0.6f, 0.0f, 0.45f}, {0, 0, 0}, {1.1f, 0.5f, 1.0f});
}

void BuildTyres(GameObject& g, const SceneryProp& p) {
    const glm::vec4 rubber = p.color.value_or(Hex(0x2C3136));
    for (int i = 0; i < 3; ++i) {
        // A tyre is 0.32 thick and the step is 0.31, so the stack has no gaps, and the first one
        // touches the floor. The middle tyre is shifted by 0.03 to look less exact.
        Part(g, "Tyre", Torus(0.36f, 0.16f), Lit(rubber, 0.15f), {0.03f * (i % 2), 0.16f + 0.31f * i, 0});
    }
    // The hole in a tyre has a radius of 0.36 - 0.16 = 0.2; the hub's 0.22 reaches into the rubber
    // and closes it.
    Part(g, "Hub", Cylinder(0.22f, 0.9f), Lit(Hex(0x1E2226)), {0, 0.47f, 0});
}

void BuildSign(GameObject& g, const SceneryProp& p) {
    const glm::vec4 c = p.color.value_or(Hex(0x2F80ED));
    Part(g, "Post", Cylinder(0.07f, 2.4f), Lit(Hex(0x4A5561), 0.4f), {-1.0f, 1.2f, 0});
    Part(g, "Post", Cylinder(0.07f, 2.4f), Lit(Hex(0x4A5561), 0.4f), {1.0f, 1.2f, 0});
    Look board = Lit(c, 0.3f);
    board.emission = glm::vec3(c) * 0.35f;
    Part(g, "Board", RoundedBox({2.6f, 1.1f, 0.16f}, 0.12f), board, {0, 2.8f, 0});
    Look stripe{Hex(0xFFFFFF)};
    stripe.emission = glm::vec3(0.4f);
    // Deeper than the board by 0.02, so the stripe stands out by 0.01 on both faces and does not
    // flicker against them.
    Part(g, "Stripe", RoundedBox({2.0f, 0.2f, 0.18f}, 0.06f), stripe, {0, 2.95f, 0});
    Look drop{Hex(0xFFD54A)};
    drop.emission = glm::vec3(0.3f, 0.25f, 0.05f);
    // The flattened dots reach z = -0.125, in front of the board's face at -0.08, but end inside
    // the board at the back. The sign, like the wall, has its front on the -z side.
    Part(g, "Dot", Sphere(0.13f), drop, {-0.5f, 2.58f, -0.06f}, {0, 0, 0}, {1, 1, 0.5f});
    Part(g, "Dot", Sphere(0.13f), drop, {0.0f, 2.58f, -0.06f}, {0, 0, 0}, {1, 1, 0.5f});
    Part(g, "Dot", Sphere(0.13f), drop, {0.5f, 2.58f, -0.06f}, {0, 0, 0}, {1, 1, 0.5f});
}

void BuildBush(GameObject& g, const SceneryProp& p) {
    const glm::vec4 c = p.color.value_or(Hex(0x57B947));
    // Each sphere's centre is lower than its radius, so the bush sinks 0.1 to 0.15 into the floor
    // and does not balance on points.
    Part(g, "Bush", Sphere(0.6f), Lit(c, 0.05f), {0, 0.45f, 0});
    Part(g, "Bush", Sphere(0.45f), Lit(Shade(c, 1.1f), 0.05f), {0.55f, 0.35f, 0.1f});
    Part(g, "Bush", Sphere(0.42f), Lit(Shade(c, 0.9f), 0.05f), {-0.5f, 0.32f, 0.15f});
}

} // namespace

engine::render::MeshRenderer* SceneryBackdrop::BuildGround(engine::GameObject& parent) {
    const GroundLook look;
    GameObject* floor = Node(parent, "Ground");
    auto* renderer = floor->add_component<MeshRenderer>();
    renderer->mesh = Cached("plane", [] { return P::plane({1, 1}, 1); });
    const Look stripe{look.stripeColor, 0.2f};
    // Centre line of a stripe: 4.3 + 0.12 = 4.42. The two stripes along x are 9.08 long and
    // include the corners; the two along z are 8.6 long and fit between them, so no corner is
    // covered twice.
    const float off = kBayHalf + kStripeWidth / 2;
    Part(*floor, "Stripe", Box({2 * kBayHalf + 2 * kStripeWidth, 0.02f, kStripeWidth}), stripe, {0, 0.012f, off});
    Part(*floor, "Stripe", Box({2 * kBayHalf + 2 * kStripeWidth, 0.02f, kStripeWidth}), stripe, {0, 0.012f, -off});
    Part(*floor, "Stripe", Box({kStripeWidth, 0.02f, 2 * kBayHalf}), stripe, {off, 0.012f, 0});
    Part(*floor, "Stripe", Box({kStripeWidth, 0.02f, 2 * kBayHalf}), stripe, {-off, 0.012f, 0});
    ApplyGround(*renderer, look);
    return renderer;
}

void SceneryBackdrop::ApplyGround(engine::render::MeshRenderer& ground, const GroundLook& look) {
    // The floor is one plane of the look's size; the texture repeats a block of four tiles.
    ground.mesh = Cached("floor:" + std::to_string(look.size), [size = look.size] { return P::plane({size, size}, 8); });
    // Made anew on each call, not cached, so applying a look costs a full 128 by 128 fill.
    ground.material.texture = TileTexture(look);
    // The tile and joint colours are already in the texels, so the base colour is white to leave
    // them untinted.
    ground.material.base_color = glm::vec4(1.0f);
    // One repeat covers two tiles each way, hence the 2: a floor of 40 with tiles of 1 repeats the
    // texture 20 times. The tile size must not be zero.
    ground.material.uv_scale = glm::vec2(look.size / (2.0f * look.tileSize));
    ground.material.gloss = look.gloss;
    for (auto* r : ground.game_object().get_components_in_children<MeshRenderer>(true)) {
        // The name is the only link to the stripes made in BuildGround. Cones and signs also have
        // parts called "Stripe", so props must not be hung below the floor object or they would be
        // recoloured too.
        if (r != &ground && r->game_object().name() == "Stripe") {
            r->material.base_color = look.stripeColor;
        }
    }
}

engine::GameObject* SceneryBackdrop::BuildProp(engine::GameObject& parent, const SceneryProp& prop) {
    // PropKindName returns a string_view, which does not promise a closing zero, so it is copied
    // into a string before c_str. Rotation is about the y axis only.
    GameObject* root = Node(parent, std::string(PropKindName(prop.kind)).c_str(), prop.position, {0, prop.rotation, 0},
                            glm::vec3(prop.scale));
    // There is no default case: a kind without a builder yields an empty root. A new kind needs a
    // case here and a row in the name table of VisualConfig.cpp.
    switch (prop.kind) {
    case PropKind::Wall: BuildWall(*root, prop); break;
    case PropKind::Hedge: BuildHedge(*root, prop); break;
    case PropKind::Fence: BuildFence(*root, prop); break;
    case PropKind::Pillar: BuildPillar(*root, prop); break;
    case PropKind::Lamp: BuildLamp(*root, prop); break;
    case PropKind::Cone: BuildCone(*root, prop); break;
    case PropKind::Bucket: BuildBucket(*root, prop); break;
    case PropKind::Palm: BuildPalm(*root, prop); break;
    case PropKind::Pine: BuildPine(*root, prop); break;
    case PropKind::SnowPile: BuildSnowPile(*root, prop); break;
    case PropKind::Tyres: BuildTyres(*root, prop); break;
    case PropKind::Sign: BuildSign(*root, prop); break;
    case PropKind::Bush: BuildBush(*root, prop); break;
    }
    return root;
}

void SceneryBackdrop::BuildProps(engine::GameObject& parent, const VisualInformationData& data) {
    // Only adds objects; calling it again for the same parent puts a second set beside the first.
    for (const SceneryProp& prop : data.props) {
        BuildProp(parent, prop);
    }
}

} // namespace Common::BaseLogic::Game::VisualSystem
