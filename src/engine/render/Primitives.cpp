/*
 * Builds the positions, normals, uvs and indices of simple solids. Surfaces come mostly from
 * add_patch, which calls a generator's lambda at every point of a grid and stitches the points
 * into triangles; cap discs and the wedge's ends add their vertices by hand. Both routes end in
 * add_triangle, which takes the winding from the vertex normals, so vertices must be in the mesh
 * before their triangle and generators may list corners in either direction. Sizes and radii are
 * used by absolute value, and step counts are clamped before they reach a loop or a division.
 */
#include "engine/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::render::primitives {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kGap = 0.01f; // uv gap around each island, keeps filtering from bleeding across

// What a patch lambda returns for one grid point. The uv is missing because add_patch derives it
// from the grid coordinates.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Appends one triangle, swapping two corners when needed so that it is wound clockwise seen from
// the side its vertex normals point to.
void add_triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // In left-handed space this cross product points at a viewer who sees a, b, c run clockwise.
    // For (0,0,0), (1,0,0), (0,0,1) it is (0,-1,0); with +Y normals the dot product is negative,
    // so b and c swap.
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The three arrays grow together, so one index addresses a vertex in all of them. The normal may
// have any length except zero, which normalize cannot handle.
std::uint32_t add_vertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// A grid patch: `at(s, t)` gives the vertex at grid coordinates, s over us, t over vs; uvs run
// over `rect` (min.xy, max.zw).
void add_patch(MeshData& m, const std::vector<float>& us, const std::vector<float>& vs,
               const glm::vec4& rect, const std::function<Vertex(float, float)>& at) {
    // Indices are offset by what the mesh already holds, so several patches can go into one
    // MeshData.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const auto cols = static_cast<std::uint32_t>(us.size());
    for (float t : vs) {
        for (float s : us) {
            const Vertex v = at(s, t);
            add_vertex(m, v.position, v.normal,
                       {rect.x + (rect.z - rect.x) * s, rect.y + (rect.w - rect.y) * t});
        }
    }
    // Adding 1 on the left, rather than subtracting it from the unsigned size, keeps an empty list
    // from wrapping around to a huge count.
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (std::uint32_t i = 0; i + 1 < cols; ++i) {
            // Rows lie one after another, cols vertices each. With cols = 3, j = 1, i = 0 the
            // corners are base + 3, 4, 6 and 7; the cell is then cut along the diagonal a-d.
            const std::uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
            add_triangle(m, a, b, d);
            add_triangle(m, a, d, c);
        }
    }
}

// Gives n + 1 evenly spaced values from 0 to 1, both ends included: n = 4 yields 0, 0.25, 0.5,
// 0.75, 1. n must be at least 1, since 0 would divide zero by zero.
std::vector<float> steps(int n) {
    std::vector<float> v(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i) / static_cast<float>(n);
    return v;
}

// Face frames of a box: normal, the axis uvs' u runs along, the axis v runs along.
struct Face {
    glm::vec3 n, u, v;
};
// The order is tied to grid_cell: entry f is drawn into cell f, so reordering the rows moves faces
// to other places in the uv layout.
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // +X
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // -X
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   // +Y
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, // -Y
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // +Z
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // -Z
};

} // namespace

glm::vec4 grid_cell(int index) {
    // Indices outside 0..5 take the nearest cell instead of leaving the uv square.
    index = std::clamp(index, 0, 5);
    const float w = 1.0f / 3.0f, h = 0.5f;
    // Cells run left to right, then up a row: index 4 gives column 1, row 1, so about (0.343,
    // 0.51) to (0.657, 0.99) once the gap is taken off.
    const float x = static_cast<float>(index % 3) * w, y = static_cast<float>(index / 3) * h;
    return {x + kGap, y + kGap, x + w - kGap, y + h - kGap};
}

MeshData box(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = glm::abs(size) * 0.5f;
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        add_patch(m, {0.0f, 1.0f}, {0.0f, 1.0f}, grid_cell(f), [&](float s, float t) {
            // n, u and v lie on three different axes, so their sum has a +1 or -1 in each
            // component and the product with h lands on a corner. For +X with s = 1, t = 0 the sum
            // is (1, -1, 1).
            const glm::vec3 p = (face.n + face.u * (s * 2 - 1) + face.v * (t * 2 - 1)) * h;
            return Vertex{p, face.n};
        });
    }
    return m;
}

MeshData rounded_box(const glm::vec3& size, float radius, int segments) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // A radius above half the smallest side would make the inner box below negative.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // With no radius, p and q below would coincide on the flat faces and leave no direction to
    // normalise, so the plain box takes over.
    if (r <= 1e-6f) return box(size);
    segments = std::clamp(segments, 1, 32);
    // Half size of the box left after shrinking by the radius on every side; the rounded surface
    // is all points at distance r from it.
    const glm::vec3 inner = h - r;
    MeshData m;
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        // The dot product with an absolute unit axis picks one component of h: for +X and h = (1,
        // 2, 3), hu is 3 and hv is 2.
        const float hu = glm::dot(glm::abs(face.u), h), hv = glm::dot(glm::abs(face.v), h);
        const float iu = hu - r, iv = hv - r;
        // Grid positions on the face (in -half..half): the rounded strips get `segments` steps
        // evenly spaced in angle (0..45 degrees, the other half belongs to the neighbour face).
        auto axis = [&](float half, float in) {
            std::vector<float> c;
            for (int i = segments; i >= 1; --i) {
                // A point r * tan(a) past the inner edge, on a face r above it, is seen from that
                // edge at angle a. With in = 0.75, r = 0.25 and two segments the offsets are 0.854
                // and 1; tan(45 degrees) = 1 makes the last one reach the box edge exactly.
                const float a = static_cast<float>(i) / static_cast<float>(segments) * (kPi / 4);
                c.push_back(-(in + r * std::tan(a)));
            }
            c.push_back(-in);
            // When the rounding uses up the whole side, -in and in are the same position, and a
            // second entry would add a column of zero width.
            if (in > 1e-6f) c.push_back(in);
            for (int i = 1; i <= segments; ++i) {
                const float a = static_cast<float>(i) / static_cast<float>(segments) * (kPi / 4);
                c.push_back(in + r * std::tan(a));
            }
            // Normalise to 0..1 for the uv mapping.
            for (float& x : c) x = (x + half) / (2 * half);
            return c;
        };
        const std::vector<float> us = axis(hu, iu), vs = axis(hv, iv);
        add_patch(m, us, vs, grid_cell(f), [&](float s, float t) {
            const glm::vec3 p = face.n * glm::dot(glm::abs(face.n), h) + face.u * ((s * 2 - 1) * hu) +
                                face.v * ((t * 2 - 1) * hv);
            // q is the point of the inner box nearest to p. On the flat middle p - q runs straight
            // along the face normal, beside one edge it tilts in one direction, and near a corner
            // in two. Its part along the face normal is r, so it is never zero. Neighbouring faces
            // share p along their common box edge and therefore meet with equal positions and
            // normals.
            const glm::vec3 q = glm::clamp(p, -inner, inner);
            const glm::vec3 n = glm::normalize(p - q);
            return Vertex{q + n * r, n};
        });
    }
    return m;
}

MeshData cylinder(float radius, float height, int segments, bool caps) {
    segments = std::clamp(segments, 3, 256);
    const float r = std::abs(radius), hh = std::abs(height) * 0.5f;
    MeshData m;
    // The first and last columns sit at the same place but are separate vertices, because u is at
    // opposite ends of the rectangle there.
    add_patch(m, steps(segments), {0.0f, 1.0f}, {kGap, kGap, 1 - kGap, 0.5f - kGap}, [&](float s, float t) {
        // The angle starts at +Z and turns towards +X: s = 0.25 gives the normal (1, 0, 0).
        const float a = s * 2 * kPi;
        const glm::vec3 n(std::sin(a), 0, std::cos(a));
        return Vertex{n * r + glm::vec3(0, (t * 2 - 1) * hh, 0), n};
    });
    if (caps) {
        for (int side = 0; side < 2; ++side) {
            const float y = side == 0 ? hh : -hh;
            const glm::vec3 n(0, side == 0 ? 1.0f : -1.0f, 0);
            const glm::vec2 c(side == 0 ? 0.25f : 0.75f, 0.75f);
            // Around a centre at 0.25 or 0.75 this radius of 0.24 keeps the disc kGap away from
            // the borders of its quarter.
            const float ur = 0.25f - kGap;
            // Caps get vertices of their own, since the rim needs a vertical normal here and a
            // sideways one on the wall.
            const std::uint32_t center = add_vertex(m, {0, y, 0}, n, c);
            const auto first = static_cast<std::uint32_t>(m.positions.size());
            for (int i = 0; i <= segments; ++i) {
                const float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
                add_vertex(m, {std::sin(a) * r, y, std::cos(a) * r}, n,
                           c + glm::vec2(std::sin(a), std::cos(a)) * ur);
            }
            // The rim has segments + 1 vertices, the last repeating the first's place, so first +
            // i + 1 needs no wrap-around.
            for (int i = 0; i < segments; ++i) add_triangle(m, center, first + i, first + i + 1);
        }
    }
    return m;
}

MeshData cone(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    const float r = std::abs(radius), hh = std::abs(height) * 0.5f;
    // The side falls by 2 * hh while moving out by r, so its normal rises r / (2 * hh) for each
    // unit outwards: radius 1 and height 2 give 0.5. The lower limit avoids dividing by zero for a
    // flat cone.
    const float slope = r / std::max(2 * hh, 1e-6f); // normal tilt: (cos, r/h) normalised
    MeshData m;
    add_patch(m, steps(segments), {0.0f, 1.0f}, {kGap, kGap, 1 - kGap, 0.5f - kGap}, [&](float s, float t) {
        const float a = s * 2 * kPi;
        const glm::vec3 dir(std::sin(a), 0, std::cos(a));
        const glm::vec3 n = glm::normalize(dir + glm::vec3(0, slope, 0));
        // Keep a sliver of radius at the apex so the top triangles are not degenerate.
        const float rr = r * std::max(1.0f - t, 0.001f);
        return Vertex{dir * rr + glm::vec3(0, (t * 2 - 1) * hh, 0), n};
    });
    const glm::vec3 n(0, -1, 0);
    // The base uses the same right-hand disc as the cylinder's bottom cap.
    const glm::vec2 c(0.75f, 0.75f);
    const std::uint32_t center = add_vertex(m, {0, -hh, 0}, n, c);
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
        add_vertex(m, {std::sin(a) * r, -hh, std::cos(a) * r}, n,
                   c + glm::vec2(std::sin(a), std::cos(a)) * (0.25f - kGap));
    }
    for (int i = 0; i < segments; ++i) add_triangle(m, center, first + i, first + i + 1);
    return m;
}

MeshData sphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    const float r = std::abs(radius);
    MeshData m;
    add_patch(m, steps(segments), steps(rings), {0, 0, 1, 1}, [&](float s, float t) {
        // Latitude goes from -90 degrees at t = 0 to +90 at t = 1, and longitude 0 faces +Z. At s
        // = 0.25, t = 0.5 the normal is (1, 0, 0).
        const float lon = s * 2 * kPi, lat = (t - 0.5f) * kPi;
        const glm::vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        return Vertex{n * r, n};
    });
    // Drop the zero-area triangles at the poles.
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        // The cross product's length grows with the square of the radius, so the limit is scaled
        // by r * r to act alike at every size.
        if (glm::length(glm::cross(b - a, c - a)) > 1e-12f * r * r) {
            kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
        }
    }
    // Just the index list is replaced; the vertices keep their places, so the remaining indices
    // stay valid.
    m.indices = std::move(kept);
    return m;
}

MeshData wedge(const glm::vec3& size) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    MeshData m;
    auto quad = [&](int cell, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        // a b c d go around the quad; a -> b is u, a -> d is v.
        glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
        // outward only has to lie on the right side of the face. The slope passes (0, 1, 1), yet
        // its normal follows the real size: for size (1, 1, 2) it is about (0, 0.894, 0.447).
        if (glm::dot(n, outward) < 0.0f) n = -n;
        add_patch(m, {0.0f, 1.0f}, {0.0f, 1.0f}, grid_cell(cell), [&](float s, float t) {
            // Blends along both edges at once: s = t = 0 gives a, s = 1 gives b, both at 1 give c,
            // and t = 1 gives d.
            const glm::vec3 p = glm::mix(glm::mix(a, b, s), glm::mix(d, c, s), t);
            return Vertex{p, n};
        });
    };
    const glm::vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
    // The upper corners exist only at -Z, so there is no front face and cell 4 stays empty.
    const glm::vec3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
    quad(3, fl, fr, br, bl, {0, -1, 0}); // bottom
    quad(5, br, bl, tl, tr, {0, 0, -1}); // back (-Z)
    quad(2, fr, fl, tl, tr, {0, 1, 1});  // slope, facing up and forward
    // The three corners take the lower left half of the cell, with a at the right angle. Both ends
    // can list their corners in the same order, because add_triangle turns the mirrored one round.
    auto tri = [&](int cell, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        const glm::vec4 rect = grid_cell(cell);
        const glm::vec3 n = glm::normalize(outward);
        const std::uint32_t ia = add_vertex(m, a, n, {rect.x, rect.y});
        const std::uint32_t ib = add_vertex(m, b, n, {rect.z, rect.y});
        const std::uint32_t ic = add_vertex(m, c, n, {rect.x, rect.w});
        add_triangle(m, ia, ib, ic);
    };
    tri(0, br, fr, tr, {1, 0, 0});   // right side
    tri(1, bl, fl, tl, {-1, 0, 0});  // left side
    return m;
}

MeshData plane(const glm::vec2& size, int subdivisions) {
    subdivisions = std::clamp(subdivisions, 1, 512);
    const glm::vec2 h = glm::abs(size) * 0.5f;
    MeshData m;
    // Two subdivisions give 3 x 3 vertices and 8 triangles; all normals are +Y.
    add_patch(m, steps(subdivisions), steps(subdivisions), {0, 0, 1, 1}, [&](float s, float t) {
        return Vertex{{(s * 2 - 1) * h.x, 0, (t * 2 - 1) * h.y}, {0, 1, 0}};
    });
    return m;
}

MeshData torus(float major_radius, float minor_radius, int segments, int sides) {
    segments = std::clamp(segments, 3, 256);
    sides = std::clamp(sides, 3, 256);
    const float big = std::abs(major_radius), small = std::abs(minor_radius);
    MeshData m;
    add_patch(m, steps(segments), steps(sides), {0, 0, 1, 1}, [&](float s, float t) {
        // b runs from -180 to 180 degrees. With the negated cosine and sine below, t = 0 is the
        // outer rim, 0.25 the top, 0.5 the inner side and 0.75 the bottom.
        const float a = s * 2 * kPi, b = t * 2 * kPi - kPi;
        const glm::vec3 dir(std::sin(a), 0, std::cos(a));
        const glm::vec3 n = dir * -std::cos(b) + glm::vec3(0, -std::sin(b), 0);
        return Vertex{dir * big + n * small, n};
    });
    return m;
}

} // namespace engine::render::primitives
