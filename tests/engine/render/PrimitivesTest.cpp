// Primitive meshes: every solid the vehicles are built from has unit normals that point out of the
// solid, fronts wound the way the renderer culls by, a closed surface of the right area, and a uv
// layout without overlaps (the dirt mask of a texel must belong to one place on the car).

#include "RenderTestSupport.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"
#include "engine/services/Log.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine::render;
namespace P = engine::render::primitives;

namespace {

// Single precision pi, so the expected areas below stay in float like the meshes they are compared
// with.
constexpr float kPi = glm::pi<float>();

// One row of the table the solid tests loop over. The flags pick the checks a row takes part in:
// convex admits it to the outward-facing test, closed to the test that its face normals cancel.
struct Solid {
    const char* name;
    // A factory rather than a finished mesh, so each test builds its own copy and cannot disturb
    // another.
    std::function<MeshData()> make;
    // True when no vertex lies in front of a face. The torus fails this because the far side of
    // the ring is in front of its inner faces.
    bool convex;
    bool closed;
    float area;      // expected surface area; 0 when not checked
    // The allowed error is this times area: 1e-5 for the flat shapes, 0.01 for the curved ones,
    // whose facets cut inside the true surface.
    float area_tolerance; // relative
};

// The table is built on the first call and then shared by the tests, hence the const reference. A
// new primitive added here joins every test that loops over solids().
const std::vector<Solid>& solids() {
    // The areas come from the dimensions. Box 1 x 2 x 3: 2 * (2 + 3 + 6) = 22. The rounded box
    // loses twice the radius per side, 2 - 0.4 = 1.6, 0.6 and 1.1; the four quarter cylinders
    // along each axis make one whole cylinder and the eight corners one whole sphere. Unit wedge:
    // bottom 1, back 1, two side triangles of 0.5, plus a slope of 1 x sqrt(2).
    static const std::vector<Solid> list = {
        {"box", [] { return P::box({1, 2, 3}); }, true, true, 22.0f, 1e-5f},
        // Rounded box: the six flat faces shrink by the radius, the edges become quarter
        // cylinders and the corners an eighth of a sphere each.
        {"rounded box", [] { return P::rounded_box({2, 1, 1.5f}, 0.2f, 6); }, true, true,
         2 * (1.6f * 0.6f + 0.6f * 1.1f + 1.1f * 1.6f) + 2 * kPi * 0.2f * (1.6f + 0.6f + 1.1f) + 4 * kPi * 0.04f,
         0.01f},
        {"cylinder", [] { return P::cylinder(0.5f, 2.0f, 64); }, true, true, 2 * kPi * 0.5f * 2.0f + 2 * kPi * 0.25f, 0.01f},
        {"open cylinder", [] { return P::cylinder(0.5f, 2.0f, 64, false); }, false, false, 2 * kPi * 0.5f * 2.0f, 0.01f},
        {"cone", [] { return P::cone(0.5f, 1.0f, 64); }, true, true,
         kPi * 0.5f * std::sqrt(0.25f + 1.0f) + kPi * 0.25f, 0.01f},
        {"sphere", [] { return P::sphere(1.0f, 48, 32); }, true, true, 4 * kPi, 0.01f},
        {"wedge", [] { return P::wedge({1, 1, 1}); }, true, true, 3.0f + std::sqrt(2.0f), 1e-5f},
        {"plane", [] { return P::plane({2, 3}, 4); }, true, false, 6.0f, 1e-5f},
        {"torus", [] { return P::torus(1.0f, 0.25f, 64, 32); }, false, true, 4 * kPi * kPi * 1.0f * 0.25f, 0.01f},
    };
    return list;
}

// Takes the position of the triangle's first index, not the triangle number, so t must be a
// multiple of three with t + 2 inside the index list. The result is not normalised: its length is
// twice the area, which twice_area hands out so callers can skip slivers before dividing. Legs of
// length 1 at a right angle give length 1 for an area of 0.5.
glm::vec3 face_normal(const MeshData& m, std::size_t t, float* twice_area = nullptr) {
    const glm::vec3& a = m.positions[m.indices[t]];
    const glm::vec3& b = m.positions[m.indices[t + 1]];
    const glm::vec3& c = m.positions[m.indices[t + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (twice_area) *twice_area = glm::length(n);
    return n;
}

} // namespace

TEST(Primitives, MeshesAreValidWithUnitNormalsAndUvsInTheUnitSquare) {
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.name);
        const MeshData m = s.make();
        const char* why = nullptr;
        // This has to come first, as the loop below reads normals and uvs by vertex number. A
        // failed ASSERT leaves the whole test, so the solids after the failing one are not tried.
        ASSERT_TRUE(m.valid(&why)) << why;
        ASSERT_GT(m.triangle_count(), 0u);
        for (std::size_t i = 0; i < m.vertex_count(); ++i) {
            ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
            ASSERT_TRUE(m.uvs[i].x >= 0.0f && m.uvs[i].x <= 1.0f && m.uvs[i].y >= 0.0f && m.uvs[i].y <= 1.0f)
                << "vertex " << i << " uv " << m.uvs[i].x << ", " << m.uvs[i].y;
        }
    }
}

TEST(Primitives, FrontsAreWoundTheWayTheirNormalsPoint) {
    // Fronts are clockwise seen from outside; with the cross product that is cross(b - a, c - a)
    // along the normal, the same rule MeshData::recompute_normals uses.
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.name);
        const MeshData m = s.make();
        int checked = 0;
        // Stepping by three with t + 2 as the bound keeps face_normal inside the index list, and
        // an empty list ends the loop at once.
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            float twice_area = 0.0f;
            const glm::vec3 n = face_normal(m, t, &twice_area);
            // A triangle collapsed to a line or point has no direction, and dividing by its length
            // would give meaningless numbers.
            if (twice_area < 1e-7f) continue;
            // The sum of the three vertex normals stands for the surface direction at the
            // triangle. It is normalised below, so the dot product is the cosine of the angle to
            // the flat face, and 0.2 allows about 78 degrees. That leaves room for coarse curved
            // facets, while a reversed triangle comes out negative.
            const glm::vec3 vn = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            ASSERT_GT(glm::dot(n / twice_area, glm::normalize(vn)), 0.2f) << "triangle " << t / 3;
            ++checked;
        }
        // Without this a mesh made of nothing but collapsed triangles would pass, every one of
        // them having been skipped.
        EXPECT_GT(checked, 0);
    }
}

// Uses positions and winding alone, never the stored normals. The winding test shows that the two
// agree; this one adds that they agree on outwards, which a solid turned inside out in both would
// otherwise hide.
TEST(Primitives, ConvexSolidsHaveEveryFaceFacingOutwards) {
    for (const Solid& s : solids()) {
        if (!s.convex) continue;
        SCOPED_TRACE(s.name);
        const MeshData m = s.make();
        // Extents are half sizes, so the tolerance grows with the solid. The 1 x 2 x 3 box has a
        // half diagonal of about 1.87, which allows about 0.0056.
        const float scale = glm::length(m.bounds().extents());
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            float twice_area = 0.0f;
            const glm::vec3 n = face_normal(m, t, &twice_area);
            if (twice_area < 1e-7f) continue;
            const glm::vec3 unit = n / twice_area;
            const glm::vec3& a = m.positions[m.indices[t]];
            // No vertex of the solid lies in front of one of its faces (beyond the faceting of a
            // curved patch, where a grid quad's two triangles bend very slightly).
            for (const glm::vec3& p : m.positions) {
                // The dot product is the signed distance of p from the face's plane, positive in
                // front. On a box 2 high the bottom corners are at -2 from the top face; with that
                // face wound backwards they would be at +2 and fail.
                ASSERT_LE(glm::dot(unit, p - a), 3e-3f * scale) << "triangle " << t / 3 << " point " << render_test::str(p);
            }
        }
    }
}

TEST(Primitives, ClosedSolidsHaveNoHolesAndTheRightArea) {
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.name);
        const MeshData m = s.make();
        // Collects cross products at their full length, so it holds twice the area-weighted
        // normal. That is why the check below halves it, while area is halved as it is added up.
        glm::vec3 sum(0.0f);
        float area = 0.0f;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            float twice_area = 0.0f;
            sum += face_normal(m, t, &twice_area);
            area += twice_area * 0.5f;
        }
        // The area-weighted normals of a closed surface cancel out.
        if (s.closed) {
            // The limit is relative to the area. The capped cylinder has an area of about 7.85, so
            // the sum may reach 0.00785; losing one cap would leave pi * 0.25, about 0.785,
            // uncancelled. The sum works on positions, so vertices doubled along seams do not
            // matter.
            EXPECT_LT(glm::length(sum) * 0.5f, 1e-3f * area) << render_test::str(sum);
        }
        if (s.area > 0.0f) {
            // Catches what the cancelling sum cannot, such as a doubled pair of opposite faces. A
            // 64-sided wall is only about 0.04% short of the true cylinder, well within its 1%.
            EXPECT_NEAR(area, s.area, s.area * s.area_tolerance);
        }
    }
}

// Draws each triangle into a 384 x 384 grid by its uvs and notes which triangle claimed each texel
// centre. A centre claimed by a second triangle is an overlap.
TEST(Primitives, UvIslandsDoNotOverlap) {
    constexpr int kGrid = 384;
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.name);
        const MeshData m = s.make();
        // -1 means unclaimed, since 0 is a real triangle number.
        std::vector<int> owner(kGrid * kGrid, -1);
        int overlaps = 0, covered = 0;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            float twice_area = 0.0f;
            // Called for the area alone; the normal is not needed here.
            face_normal(m, t, &twice_area);
            if (twice_area < 1e-9f) continue; // no surface, so no texels of its own
            // Scaled so that one unit is one texel: a uv of 0.5 becomes 192.
            const glm::vec2 a = m.uvs[m.indices[t]] * float(kGrid), b = m.uvs[m.indices[t + 1]] * float(kGrid),
                            c = m.uvs[m.indices[t + 2]] * float(kGrid);
            // Twice the signed uv area. The weights below are divided by it, so its sign cancels
            // and mirrored uv islands are measured like the others. It must not be zero, which the
            // next line makes sure of before the division.
            const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            ASSERT_GT(std::abs(d), 1e-9f) << "triangle " << t / 3 << " has surface but no uv area";
            // The box of texels around the triangle, cut to the grid. A uv of exactly 1 lands on
            // 384, one past the last column, and would index outside owner without the min.
            const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))), x1 = std::min(kGrid - 1, int(std::max({a.x, b.x, c.x})));
            const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))), y1 = std::min(kGrid - 1, int(std::max({a.y, b.y, c.y})));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const glm::vec2 p(x + 0.5f, y + 0.5f);
                    // Barycentric weights of the texel centre: each is the share of the triangle
                    // opposite its corner, and the three add up to 1. For a (0,0), b (4,0), c
                    // (0,4) and the centre (0.5, 0.5), d is 16, wa is 12 / 16 = 0.75 and wb is 2 /
                    // 16 = 0.125, leaving 0.125 for wc.
                    const float wa = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / d;
                    const float wb = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / d;
                    const float wc = 1.0f - wa - wb;
                    // Neighbouring triangles share an edge, so a centre right on it would be
                    // claimed by both and reported as a false overlap. Such centres count for
                    // neither.
                    if (wa <= 1e-4f || wb <= 1e-4f || wc <= 1e-4f) continue; // strictly inside only
                    int& o = owner[y * kGrid + x];
                    if (o >= 0) ++overlaps;
                    else ++covered;
                    o = static_cast<int>(t / 3);
                }
            }
        }
        EXPECT_EQ(overlaps, 0);
        // A tenth of the grid is 14745 texels. covered rises only on a texel's first claim, so
        // overlaps cannot inflate it.
        EXPECT_GT(covered, kGrid * kGrid / 10); // the layout uses a fair part of the texture
    }
}

TEST(Primitives, BoxFacesUseTheirOwnGridCell) {
    const MeshData m = P::box({2, 2, 2});
    // The position in this list is the face number passed to grid_cell, so the order +x, -x, +y,
    // -y, +z, -z must match the cells the box uses.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int seen[6] = {};
    for (std::size_t i = 0; i < m.vertex_count(); ++i) {
        int face = -1;
        for (int f = 0; f < 6; ++f) {
            if (glm::dot(m.normals[i], normals[f]) > 0.999f) face = f;
        }
        // An ASSERT because face indexes normals and seen below, and -1 would read outside them.
        ASSERT_GE(face, 0) << "normal " << render_test::str(m.normals[i]) << " is not a face axis";
        const glm::vec4 cell = P::grid_cell(face);
        // The cell holds its lower corner in x and y and its upper corner in z and w. Its borders
        // count as inside.
        EXPECT_TRUE(m.uvs[i].x >= cell.x && m.uvs[i].x <= cell.z && m.uvs[i].y >= cell.y && m.uvs[i].y <= cell.w);
        // Every corner lies on its face's plane.
        EXPECT_NEAR(glm::dot(m.positions[i], normals[face]), 1.0f, 1e-6f);
        ++seen[face];
    }
    // Four vertices per face, 24 in all: the box cannot share corners between faces, as each face
    // needs its own normal and uv there.
    for (int f = 0; f < 6; ++f) EXPECT_EQ(seen[f], 4) << "face " << f;
}

TEST(Primitives, RoundSurfacesHaveRadialNormals) {
    const MeshData sphere = P::sphere(2.0f, 24, 16);
    for (std::size_t i = 0; i < sphere.vertex_count(); ++i) {
        // The sphere is centred on the origin, so a position divided by the radius is itself the
        // unit normal.
        ASSERT_TRUE(render_test::near(sphere.normals[i], sphere.positions[i] / 2.0f, 1e-4f));
    }
    const MeshData cyl = P::cylinder(0.5f, 1.0f, 16);
    int side = 0;
    for (std::size_t i = 0; i < cyl.vertex_count(); ++i) {
        const glm::vec3 p = cyl.positions[i], n = cyl.normals[i];
        // The normal tells cap from wall. A rim point therefore has to exist twice, once for each;
        // a shared vertex with a slanted normal would land in the wall branch and fail there.
        if (std::abs(n.y) > 0.999f) {
            EXPECT_NEAR(p.y, n.y * 0.5f, 1e-6f); // a cap vertex sits on its cap
        } else {
            ++side;
            EXPECT_NEAR(n.y, 0.0f, 1e-6f);
            EXPECT_TRUE(render_test::near(n, glm::vec3(p.x, 0, p.z) / 0.5f, 1e-4f));
        }
    }
    // Makes sure the wall branch ran, as a mesh of caps alone would pass the loop.
    EXPECT_GT(side, 0);
    // The rounded box: flat in the middle of a face, turning through the rounded edges.
    const MeshData rb = P::rounded_box({2, 2, 2}, 0.5f, 4);
    for (std::size_t i = 0; i < rb.vertex_count(); ++i) {
        const glm::vec3 p = rb.positions[i];
        // The inner box is the solid shrunk by the radius, half size 1 - 0.5 = 0.5, and the clamp
        // finds its nearest point. For (0.2, 1, 0) that is (0.2, 0.5, 0), so the offset is (0,
        // 0.5, 0): length 0.5 and a normal straight up. At an edge or corner two or three axes are
        // clamped and the normal slants.
        const glm::vec3 inner = glm::clamp(p, glm::vec3(-0.5f), glm::vec3(0.5f));
        EXPECT_NEAR(glm::length(p - inner), 0.5f, 1e-4f); // every point is the radius off the inner box
        EXPECT_TRUE(render_test::near(rb.normals[i], glm::normalize(p - inner), 1e-4f));
    }
}

TEST(Primitives, PlaneUvsFollowXAndZ) {
    const MeshData m = P::plane({4, 2}, 3);
    // Three segments per side give 4 x 4 vertices and 3 x 3 quads of two triangles each.
    EXPECT_EQ(m.vertex_count(), 16u);
    EXPECT_EQ(m.triangle_count(), 18u);
    for (std::size_t i = 0; i < m.vertex_count(); ++i) {
        EXPECT_TRUE(render_test::near(m.normals[i], {0, 1, 0}, 0.0f));
        // x runs from -2 to 2 and z from -1 to 1, so both map to 0..1: x = -2 gives u = 0 and x =
        // 1 gives 0.75.
        EXPECT_NEAR(m.uvs[i].x, (m.positions[i].x + 2.0f) / 4.0f, 1e-6f);
        EXPECT_NEAR(m.uvs[i].y, (m.positions[i].z + 1.0f) / 2.0f, 1e-6f);
    }
}

TEST(Primitives, WedgeRisesToTheBack) {
    const MeshData m = P::wedge({2, 1, 4});
    const Aabb b = m.bounds();
    EXPECT_TRUE(render_test::near(b.min, {-1, -0.5f, -2}, 1e-6f));
    EXPECT_TRUE(render_test::near(b.max, {1, 0.5f, 2}, 1e-6f));
    for (const glm::vec3& p : m.positions) {
        // The top surface falls linearly from the back edge (full height) to the front (none).
        const float top = 0.5f - (p.z + 2.0f) / 4.0f;
        // The back is at -z. The limit is 0.5 at z = -2, 0 in the middle and -0.5 at z = 2, where
        // the slope meets the bottom.
        EXPECT_LE(p.y, top + 1e-5f) << render_test::str(p);
    }
    // The slope's normal leans forward and up.
    bool slope = false;
    // The rise of 1 over a depth of 4 gives a normal of about (0, 0.97, 0.24), which clears both
    // limits. The other faces point along an axis and cannot have both parts positive.
    for (const glm::vec3& n : m.normals) slope |= n.y > 0.1f && n.z > 0.1f;
    EXPECT_TRUE(slope);
}

// [SECTION] MeshData

TEST(MeshData, AppendKeepsColoursWhicheverSideHasThem) {
    MeshData red = P::box({1, 1, 1});
    red.set_color({1, 0, 0, 1});
    const MeshData plain = P::box({1, 1, 1});

    // Colours are optional: the list is either empty or holds one entry per vertex, so append has
    // to fill in whichever side has none.
    MeshData into_empty;
    into_empty.append(red);
    ASSERT_EQ(into_empty.colors.size(), into_empty.positions.size()) << "an empty mesh takes the colours";
    EXPECT_EQ(into_empty.colors.front(), glm::vec4(1, 0, 0, 1));

    // The appended mesh goes after the existing one, so front() is a vertex of the plain box and
    // back() one of the red box.
    MeshData mixed = plain;
    mixed.append(red);
    ASSERT_EQ(mixed.colors.size(), mixed.positions.size());
    EXPECT_EQ(mixed.colors.front(), glm::vec4(1)) << "the plain part is white";
    EXPECT_EQ(mixed.colors.back(), glm::vec4(1, 0, 0, 1));

    MeshData none = plain;
    none.append(plain);
    EXPECT_TRUE(none.colors.empty()) << "no colours are made up";
}

TEST(MeshData, AppendMovesNormalsAndKeepsFrontsOutsideUnderAMirror) {
    const MeshData box = P::box({1, 1, 1});
    // The second and third scales flip one axis each, which reverses the winding of the moved
    // triangles; append has to turn them round again. The first has no flip, so it catches an
    // order reversed without need.
    for (const glm::vec3& scale : {glm::vec3(2, 1, 1), glm::vec3(-1, 1, 1), glm::vec3(1, -3, 0.5f)}) {
        SCOPED_TRACE(render_test::str(scale));
        MeshData m;
        m.append(box, trs({5, 0, 0}, euler_degrees(0, 30, 0), scale));
        m.append(box); // a second copy at the origin, indices offset
        ASSERT_TRUE(m.valid());
        EXPECT_EQ(m.vertex_count(), 2 * box.vertex_count());
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const glm::vec3 n = face_normal(m, t);
            // x = 2 separates the two copies. The one at the origin ends at 0.5, and the one at 5,
            // even stretched and turned, stays above 3.8.
            const glm::vec3 centre = m.positions[m.indices[t]].x > 2.0f ? glm::vec3(5, 0, 0) : glm::vec3(0);
            // Outward from the box it belongs to, and along the moved vertex normals.
            EXPECT_GT(glm::dot(n, m.positions[m.indices[t]] - centre), 0.0f) << "triangle " << t / 3;
            EXPECT_GT(glm::dot(n, m.normals[m.indices[t]]), 0.0f) << "triangle " << t / 3;
        }
        // Uneven scales change the length of a transformed normal, so append has to bring it back
        // to 1.
        for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    }
}

TEST(MeshData, RecomputedNormalsOfAFlatGridPointUp) {
    MeshData m = P::plane({1, 1}, 2);
    // Deliberately wrong normals, so the result can only come from the recomputation and not from
    // what plane() stored.
    for (glm::vec3& n : m.normals) n = {1, 0, 0};
    m.recompute_normals();
    for (const glm::vec3& n : m.normals) EXPECT_TRUE(render_test::near(n, {0, 1, 0}, 1e-6f));
}

TEST(MeshData, BrokenMeshesAreRefusedWithTheReason) {
    // One way to break a good box, and a piece of the message that valid() and the log must both
    // contain.
    struct Case {
        const char* name;
        std::function<void(MeshData&)> spoil;
        const char* reason;
    };
    // Each row breaks one thing. The colour row assigns three entries because an empty list is
    // allowed, but one shorter than the vertices is not. The last row uses the vertex count
    // itself, the first index that is out of range.
    const Case cases[] = {
        {"normal missing", [](MeshData& m) { m.normals.pop_back(); }, "normals"},
        {"uv missing", [](MeshData& m) { m.uvs.pop_back(); }, "uvs"},
        {"colours short", [](MeshData& m) { m.colors.assign(3, glm::vec4(1)); }, "colors"},
        {"half a triangle", [](MeshData& m) { m.indices.pop_back(); }, "whole number"},
        {"index past the end", [](MeshData& m) { m.indices[4] = static_cast<std::uint32_t>(m.vertex_count()); }, "out of range"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MeshData m = P::box();
        // The box must be good before it is spoiled, or the refusal below could have another
        // cause.
        ASSERT_TRUE(m.valid());
        k.spoil(m);
        const char* why = nullptr;
        EXPECT_FALSE(m.valid(&why));
        ASSERT_NE(why, nullptr);
        EXPECT_NE(std::string(why).find(k.reason), std::string::npos) << why;

        // Declared before the mesh so that it is already listening when the constructor reports
        // the refusal.
        engine::LogCapture log;
        Mesh mesh(m);
        EXPECT_TRUE(mesh.empty());
        EXPECT_TRUE(log.contains(k.reason));
    }
}

TEST(MeshData, MeshKeepsBoundsAndMovesItsRevisionOnNewData) {
    Mesh mesh(P::box({2, 4, 6}));
    EXPECT_TRUE(render_test::near(mesh.bounds().extents(), {1, 2, 3}, 1e-6f));
    // Kept as a copy, to be compared after the mesh has moved on.
    const auto before = mesh.revision();
    mesh.set_data(P::sphere(1.0f));
    EXPECT_GT(mesh.revision(), before);
    // The bounds must follow the new data: the box's half sizes 1, 2, 3 give way to the sphere's
    // radius on each axis.
    EXPECT_TRUE(render_test::near(mesh.bounds().extents(), {1, 1, 1}, 1e-5f));
}
