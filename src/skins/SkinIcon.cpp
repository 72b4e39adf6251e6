/*
 * Paints a skin's icon on the CPU by turning the model's triangles towards a fixed viewer, fitting
 * them into a square and keeping the nearest lit surface at each sample. Samples are averaged to
 * pixels, an outline is laid behind them, and a locked icon gets its badge on top; that order
 * matters, as the outline grows from the finished pixels' alpha. Colours stay premultiplied from
 * the averaging to the finished picture, so each layer is joined by "over" blending. MakeIcon runs
 * Paint and hands the bytes to FromPicture, which wraps them in a texture. LockBadge draws the
 * same badge alone, so the two line up at equal size.
 */
#include "skins/SkinIcon.h"

#include "engine/render/sprites/ShapeCanvas.h"
#include "skins/SkinHoseModelConfig.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Common::BaseLogic::Skins {

namespace {

using engine::render::ShapeCanvas;

// The view of an icon: +X of the turned model points at the viewer, +Y up, +Z to the right.
constexpr glm::vec3 kToViewer{1.0f, 0.0f, 0.0f};
// Up, towards the viewer and, as its Z is negative and +Z points right in the picture, from the
// left.
const glm::vec3 kToLight = glm::normalize(glm::vec3(0.55f, 0.75f, -0.4f));
constexpr glm::vec3 kSlate{0.36f, 0.43f, 0.60f};
constexpr glm::vec3 kOutline{0.09f, 0.12f, 0.23f};
constexpr glm::vec3 kOutlineLocked{0.14f, 0.17f, 0.28f};

// One vertex after turning and projection. Paint first reads screen in model units to find the
// bounds, then rewrites it in samples; depth keeps its model units, which is enough for comparing
// surfaces.
struct Corner {
    glm::vec2 screen; // sample units, y down
    float depth;      // larger is nearer
    glm::vec3 normal;
};

// The colour is the part's own, one for the whole triangle; only the normals vary across it.
struct Triangle {
    Corner c[3];
    glm::vec3 color;
    engine::render::Material finish;
};

// Light on a surface of the turned model: the diffuse part (times the colour) and the highlight.
struct Shade {
    float diffuse;
    float highlight;
};

// Expects a unit normal. The ambient term runs from 0.276 facing down to 0.46 facing up, and
// direct light adds up to 0.62, so diffuse can reach about 1.08; Paint clamps the colour later.
// The highlight is strongest where the normal lies halfway between light and viewer.
Shade Light(glm::vec3 n, const engine::render::Material& finish) {
    if (glm::dot(n, kToViewer) < 0.0f) n = -n; // the inside of an open shape
    const float ambient = 0.46f * (0.8f + 0.2f * n.y);
    const float diffuse = ambient + 0.62f * std::max(0.0f, glm::dot(n, kToLight));
    const glm::vec3 half = glm::normalize(kToLight + kToViewer);
    const float highlight = finish.gloss * 0.75f * std::pow(std::max(0.0f, glm::dot(n, half)), finish.shininess * 0.5f);
    return {diffuse, highlight};
}

// Flattens the showcase parts into one triangle list. A part with no entry in inShowcase counts as
// shown. The projection drops the viewer's axis: Z becomes screen x, negated Y becomes screen y
// because rows run downwards, and X becomes depth. `turn` must be a pure rotation, since it is
// applied to the normals as well.
std::vector<Triangle> Gather(const SkinModelDescription& model, const glm::mat3& turn) {
    std::vector<Triangle> out;
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        if (i < model.inShowcase.size() && !model.inShowcase[i]) continue;
        const auto& part = model.parts[i];
        const engine::render::MeshData mesh = PlacePart(part, model.tip);
        const engine::render::Material finish = MaterialFinish(part.material);
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            Triangle tri;
            tri.color = glm::vec3(part.color);
            tri.finish = finish;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[t + static_cast<std::size_t>(k)];
                const glm::vec3 p = turn * mesh.positions[v];
                tri.c[k] = {{p.z, -p.y}, p.x, glm::normalize(turn * mesh.normals[v])};
            }
            out.push_back(tri);
        }
    }
    return out;
}

// Twice the signed area of the triangle a, b, p: its sign tells on which side of the line a-b the
// point lies, and it is zero on the line.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The lock on the badge of a locked icon, in a canvas of `size` pixels.
void DrawLockBadge(ShapeCanvas& c, float size) {
    // The place and radius are shares of the size, so the badge scales with the icon: at 192
    // pixels the radius is 31.68 and the right edge lies at about 179.5, inside the square.
    const glm::vec2 at(size * 0.77f, size * 0.76f);
    const float r = size * 0.165f;
    c.fill_soft(ShapeCanvas::circle(at + glm::vec2(0, r * 0.08f), r), {0.05f, 0.08f, 0.18f, 0.35f}, r * 0.25f);
    c.fill(ShapeCanvas::circle(at, r), glm::vec4(kOutlineLocked, 1.0f));
    // The gold disc has 86% of the radius, which leaves the dark disc below it showing as a rim.
    c.fill(ShapeCanvas::circle(at, r * 0.86f), ShapeCanvas::vertical_gradient(at.y - r, {1.0f, 0.86f, 0.32f, 1.0f},
                                                                             at.y + r, {1.0f, 0.62f, 0.12f, 1.0f}));
    const float u = r / 40.0f; // the lock is drawn on a 80-unit square round the badge's centre
    auto p = [&](float x, float y) { return at + glm::vec2(x, y) * u; };
    const auto body = ShapeCanvas::rounded_rect(p(0, 9), glm::vec2(17, 14) * u, 4 * u);
    // Only the part of the ring above y = -2 is kept, as y runs downwards; the legs at x = -11 and
    // 11 match the ring's radius and carry the arc down to the body.
    const auto shackle = ShapeCanvas::intersect(ShapeCanvas::ring(p(0, -6), 11 * u, 3.6f * u),
                                                [limit = p(0, -2).y](glm::vec2 q) { return q.y - limit; });
    const auto legs = ShapeCanvas::unite(ShapeCanvas::rounded_rect(p(-11, -3), glm::vec2(3.6f, 5) * u, 0),
                                         ShapeCanvas::rounded_rect(p(11, -3), glm::vec2(3.6f, 5) * u, 0));
    const auto hole = ShapeCanvas::unite(ShapeCanvas::circle(p(0, 7), 3.6f * u), ShapeCanvas::rounded_rect(p(0, 12), glm::vec2(1.6f, 4) * u, 1.5f * u));
    // The pieces are joined into one shape before filling, so their overlaps leave no seams, and
    // the keyhole is cut out of it so that the gold shows through.
    c.fill(ShapeCanvas::subtract(ShapeCanvas::unite(ShapeCanvas::unite(body, shackle), legs), hole), {1, 1, 1, 1});
}

} // namespace

// The sprite holds a bare pointer and does not keep the texture alive. Its size is the texture's
// size in pixels.
engine::render::Sprite SkinIcon::Sprite() const {
    engine::render::Sprite s;
    s.texture = _texture.get();
    s.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    s.size = {static_cast<float>(_texture->width()), static_cast<float>(_texture->height())};
    return s;
}

// x and y must lie inside the picture. Four bytes a pixel, row by row: in a picture 192 wide,
// pixel (1, 1) starts at byte (192 + 1) * 4 = 772.
glm::vec4 SkinIconPainter::Picture::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

// Sizes below 16 are raised to 16 and the supersampling is held to 1 to 4. A model without
// triangles gives a transparent picture, plus the badge when locked.
SkinIconPainter::Picture SkinIconPainter::Paint(const SkinModelDescription& model, bool locked, const Style& style) {
    const int n = std::max(16, style.size);
    const int ss = std::clamp(style.supersample, 1, 4);
    const int s = n * ss;
    // The yaw is applied first and swings +Z towards the viewer; the pitch then tips the top of
    // the model towards the viewer. Swapping the two would tilt the nozzle differently.
    const glm::mat4 turn4 = glm::rotate(glm::mat4(1.0f), glm::radians(-style.pitch), glm::vec3(0, 0, 1)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(style.yaw), glm::vec3(0, 1, 0));
    std::vector<Triangle> tris = Gather(model, glm::mat3(turn4));

    // Fit the turned model into the square, keeping its proportions.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Triangle& t : tris) {
        for (const Corner& c : t.c) {
            lo = glm::min(lo, c.screen);
            hi = glm::max(hi, c.screen);
        }
    }
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    // The larger side fills what the margins leave: with the default style s is 384, so it spans
    // 384 * 0.84 = 322.56 samples, or about 161 pixels. The border of about 15 pixels leaves room
    // for the 3.5 pixel outline. Without triangles span is negative and the scale falls back to 1.
    const float scale = span > 0.0f ? static_cast<float>(s) * (1.0f - 2.0f * style.margin) / span : 1.0f;
    const glm::vec2 mid = (lo + hi) * 0.5f;
    for (Triangle& t : tris) {
        for (Corner& c : t.c) c.screen = (c.screen - mid) * scale + glm::vec2(static_cast<float>(s) * 0.5f);
    }

    // Samples: the nearest surface's lit colour.
    std::vector<float> depth(static_cast<std::size_t>(s) * static_cast<std::size_t>(s), std::numeric_limits<float>::lowest());
    std::vector<glm::vec3> color(depth.size(), glm::vec3(0.0f));
    for (const Triangle& t : tris) {
        const glm::vec2 a = t.c[0].screen, b = t.c[1].screen, c = t.c[2].screen;
        const float area = Edge(a, b, c);
        // A triangle seen edge-on covers nothing, and its area would be a divisor near zero.
        if (std::abs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Weights of the three corners at the sample's centre, adding up to 1. Dividing by
                // the signed area makes them positive inside for either winding, so back faces are
                // drawn too, which open shapes need.
                const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float d = w0 * t.c[0].depth + w1 * t.c[1].depth + w2 * t.c[2].depth;
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(s) + static_cast<std::size_t>(x);
                // At equal depth the surface drawn first stays, so the earlier part in the model's
                // list wins.
                if (d <= depth[i]) continue;
                depth[i] = d;
                const glm::vec3 blend = w0 * t.c[0].normal + w1 * t.c[1].normal + w2 * t.c[2].normal;
                // Opposed corner normals can cancel out, and normalizing a zero vector would give
                // NaN.
                const glm::vec3 normal = glm::length(blend) > 1e-6f ? glm::normalize(blend) : kToViewer;
                const Shade shade = Light(normal, t.finish);
                // Tested before unlit, so that a glowing part of a locked skin does not give away
                // its colour either.
                if (locked) {
                    color[i] = kSlate * (0.62f + 0.45f * shade.diffuse) + glm::vec3(shade.highlight * 0.25f);
                } else if (t.finish.unlit) {
                    color[i] = t.color;
                } else {
                    color[i] = t.color * shade.diffuse + glm::vec3(shade.highlight);
                }
            }
        }
    }

    // Pixels: the samples' average, then the outline behind them.
    std::vector<glm::vec4> px(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), glm::vec4(0.0f));
    const float per = 1.0f / static_cast<float>(ss * ss);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            glm::vec4 sum(0.0f);
            for (int j = 0; j < ss; ++j) {
                for (int k = 0; k < ss; ++k) {
                    const std::size_t i = static_cast<std::size_t>(y * ss + j) * static_cast<std::size_t>(s) +
                                          static_cast<std::size_t>(x * ss + k);
                    if (depth[i] == std::numeric_limits<float>::lowest()) continue;
                    // Clamped before summing, so one overbright highlight cannot outweigh its
                    // neighbours. Empty samples add nothing to colour or alpha: three hits out of
                    // four give an alpha of 0.75 with the colour scaled to match.
                    sum += glm::vec4(glm::clamp(color[i], 0.0f, 1.0f), 1.0f);
                }
            }
            px[static_cast<std::size_t>(y * n + x)] = sum * per; // premultiplied
        }
    }
    const float r = style.outline;
    // The farthest whole-pixel offset that can carry weight: for an outline of 3.5 it is 4.
    const int reach = static_cast<int>(std::ceil(r + 0.5f));
    const glm::vec3 edge = locked ? kOutlineLocked : kOutline;
    // A second buffer, because the outline must grow from the icon's alpha; written in place, it
    // would spread from pixels already outlined.
    std::vector<glm::vec4> out(px.size());
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float ring = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int qx = x + dx, qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= n || qy >= n) continue;
                    // Full weight up to r - 0.5, fading to none at r + 0.5. With r = 3.5 an offset
                    // of (3, 0) weighs 1, (3, 2) at distance 3.61 weighs 0.39 and (4, 0) weighs 0.
                    const float weight = std::clamp(r + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
                    ring = std::max(ring, px[static_cast<std::size_t>(qy * n + qx)].a * weight);
                }
            }
            const glm::vec4 icon = px[static_cast<std::size_t>(y * n + x)];
            // The outline fills only what the icon leaves open: an edge pixel of alpha 0.5 beside
            // a solid one becomes opaque, half icon and half outline.
            out[static_cast<std::size_t>(y * n + x)] = icon + glm::vec4(edge * ring, ring) * (1.0f - icon.a);
        }
    }
    if (locked) {
        const ShapeCanvas badge = LockBadge(n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const glm::vec4 b = badge.at(x, y);
                glm::vec4& o = out[static_cast<std::size_t>(y * n + x)];
                o = b + o * (1.0f - b.a);
            }
        }
    }

    Picture picture;
    picture.width = picture.height = n;
    picture.rgba.resize(out.size() * 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            picture.rgba[i * 4 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(out[i][k], 0.0f, 1.0f) * 255.0f));
        }
    }
    return picture;
}

ShapeCanvas SkinIconPainter::LockBadge(int size) {
    ShapeCanvas badge(size, size);
    DrawLockBadge(badge, static_cast<float>(size));
    return badge;
}

std::shared_ptr<const SkinIcon> SkinIconPainter::MakeIcon(const SkinModelDescription& model, bool locked) {
    return FromPicture(Paint(model, locked));
}

// The null return comes before any SkinIcon exists, so an icon made here has a texture to point
// its sprite at.
std::shared_ptr<const SkinIcon> SkinIconPainter::FromPicture(const Picture& picture) {
    auto texture = std::make_shared<engine::render::Texture>();
    if (!texture->create(picture.width, picture.height, engine::render::TextureFormat::Rgba8, picture.rgba)) return nullptr;
    texture->mipmaps = true;
    return std::make_shared<const SkinIcon>(std::move(texture));
}

} // namespace Common::BaseLogic::Skins
