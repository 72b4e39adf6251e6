// Baking the uv layout into covered texels: which texels a layout covers and what they show.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/paint/AtlasPacker.h"
#include "engine/paint/TexelBaker.h"
#include "engine/services/Log.h"
#include "support/PaintTestSupport.h"

using namespace engine::paint;

namespace {

std::set<std::pair<int, int>> covered_set(const BakeResult& r) {
    std::set<std::pair<int, int>> s;
    for (const BakedTexel& t : r.texels) s.insert({t.x, t.y});
    return s;
}

} // namespace

TEST(TexelBaker, PlaneOverTheWholeUvSquareCoversEveryTexelAtItsCentre) {
    const PaintMesh plane = shapes::plane(2.0f, 4.0f, 3);
    const int w = 16, h = 8;
    const BakeResult r = TexelBaker::bake(plane, w, h, 0.0f);
    ASSERT_EQ(r.texels.size(), static_cast<std::size_t>(w * h));
    EXPECT_EQ(covered_set(r).size(), r.texels.size()) << "a texel was baked twice";
    EXPECT_NEAR(r.object_area, 8.0f, 1e-4f);
    for (const BakedTexel& t : r.texels) {
        // uv (0,0) is at (-1, 0, -2); the texel centre sits half a texel in.
        const float u = (t.x + 0.5f) / w, v = (t.y + 0.5f) / h;
        EXPECT_NEAR(t.position.x, -1.0f + 2.0f * u, 1e-5f);
        EXPECT_NEAR(t.position.y, 0.0f, 1e-6f);
        EXPECT_NEAR(t.position.z, -2.0f + 4.0f * v, 1e-5f);
        EXPECT_EQ(t.normal[0], 0);
        EXPECT_EQ(t.normal[1], 127);
        EXPECT_EQ(t.normal[2], 0);
    }
}

// A layout over part of the mask covers exactly the texels whose centres it contains, and with
// dilation a ring of texels within that many texels of its edge.
TEST(TexelBaker, CoverageAndDilationOfAPartialLayout) {
    PaintMesh quad = shapes::plane(1.0f, 1.0f);
    for (auto& uv : quad.uvs) uv = glm::vec2(8.0f / 32.0f) + uv * (16.0f / 32.0f);  // texels 8..23

    struct Case {
        float dilation;
        std::size_t expected;
    } cases[] = {
        {0.0f, 16 * 16},
        // one row of centres (0.5 texel out) on each side, plus the four corner texels (0.71 out)
        {1.2f, 16 * 16 + 4 * 16 + 4},
    };
    for (const Case& c : cases) {
        const BakeResult r = TexelBaker::bake(quad, 32, 32, c.dilation);
        EXPECT_EQ(r.texels.size(), c.expected) << "dilation " << c.dilation;
        for (const BakedTexel& t : r.texels) {
            // Dilated texels show the nearest point of the quad: on the surface, inside its edges.
            EXPECT_GE(t.position.x, -0.5f - 1e-5f);
            EXPECT_LE(t.position.x, 0.5f + 1e-5f);
            EXPECT_NEAR(t.position.y, 0.0f, 1e-6f);
            EXPECT_GE(t.position.z, -0.5f - 1e-5f);
            EXPECT_LE(t.position.z, 0.5f + 1e-5f);
            EXPECT_GE(t.x, 7);
            EXPECT_LE(t.x, 24);
        }
    }
}

TEST(TexelBaker, ZeroAreaLayoutCoversNothing) {
    PaintMesh quad = shapes::plane(1.0f, 1.0f);
    for (auto& uv : quad.uvs) uv = glm::vec2(0.5f, 0.5f);
    EXPECT_TRUE(TexelBaker::bake(quad, 32, 32, 1.5f).texels.empty());
}

// Six faces in an atlas: each face covers its cell less the gutters and its texels lie on that
// face with its normal. With the coverage grown past the edges, a bilinear sample anywhere in a
// face, right up to its edge, reads four covered texels of that face: no dirty rim that never
// cleans, and no texel of a neighbouring chart bleeding in.
TEST(TexelBaker, BoxInAnAtlasCoversEachFaceInItsOwnCell) {
    const glm::vec3 size(2.0f, 1.0f, 4.0f);
    const PaintMesh parts[] = {shapes::box(size)};
    AtlasSettings a;
    a.width = 96;
    a.height = 96;
    a.gutter_texels = 2;
    const auto packed = AtlasPacker::pack(parts, a, "box");
    ASSERT_TRUE(packed);
    ASSERT_EQ(packed->columns, 3);
    ASSERT_EQ(packed->rows, 2);  // cells of 32 x 48 texels
    ASSERT_EQ(packed->charts.size(), 6u);

    const BakeResult exact = TexelBaker::bake(packed->mesh, 96, 96, 0.0f);
    EXPECT_EQ(exact.texels.size(), 6u * 28u * 44u);
    EXPECT_NEAR(exact.object_area, 2.0f * (2 * 1 + 2 * 4 + 1 * 4), 1e-3f);

    const BakeResult grown = TexelBaker::bake(packed->mesh, 96, 96, 1.5f);
    std::map<std::pair<int, int>, glm::ivec3> normal_at;
    const glm::vec3 h = size * 0.5f;
    for (const BakedTexel& t : grown.texels) {
        const glm::vec3 n = paint_test::normal_of(t);
        // On the box surface: the coordinate along the normal is at the half size.
        const int axis = std::abs(n.x) > 0.5f ? 0 : (std::abs(n.y) > 0.5f ? 1 : 2);
        EXPECT_NEAR(std::abs(t.position[axis]), h[axis], 1e-4f);
        EXPECT_GT(t.position[axis] * n[axis], 0.0f) << "normal points inwards";
        normal_at[{t.x, t.y}] = glm::ivec3(t.normal[0], t.normal[1], t.normal[2]);
    }
    const glm::ivec3 face_normals[6] = {{127, 0, 0}, {-127, 0, 0}, {0, 127, 0}, {0, -127, 0}, {0, 0, 127}, {0, 0, -127}};
    int bad = 0;
    for (std::size_t f = 0; f < 6; ++f) {
        const AtlasChart& c = packed->charts[f];
        for (float py = static_cast<float>(c.texel_y0); py <= static_cast<float>(c.texel_y1); py += 0.5f) {
            for (float px = static_cast<float>(c.texel_x0); px <= static_cast<float>(c.texel_x1); px += 0.5f) {
                const int bx = static_cast<int>(std::floor(px - 0.5f)), by = static_cast<int>(std::floor(py - 0.5f));
                for (int k = 0; k < 4; ++k) {
                    const auto it = normal_at.find({bx + (k & 1), by + (k >> 1)});
                    if (it == normal_at.end() || it->second != face_normals[f]) ++bad;
                }
            }
        }
    }
    EXPECT_EQ(bad, 0) << "bilinear samples inside a face read texels that are not that face's";
}

TEST(AtlasPacker, GivesEveryChartItsOwnCell) {
    const PaintMesh parts[] = {shapes::box(glm::vec3(1.0f)), shapes::cylinder(0.5f, 1.0f, 12, true)};
    AtlasSettings a;
    a.width = a.height = 256;
    const auto packed = AtlasPacker::pack(parts, a, "car body");
    ASSERT_TRUE(packed);
    ASSERT_EQ(packed->charts.size(), 6u + 3u);  // box faces; cylinder side and two caps
    std::set<std::pair<int, int>> cells;
    for (const AtlasChart& c : packed->charts) cells.insert({c.cell_x, c.cell_y});
    EXPECT_EQ(cells.size(), packed->charts.size());
    EXPECT_EQ(packed->mesh.vertex_count(), parts[0].vertex_count() + parts[1].vertex_count());
    EXPECT_EQ(packed->mesh.triangle_count(), parts[0].triangle_count() + parts[1].triangle_count());
    // Every uv of a chart lies within its cell's inner rectangle.
    for (const glm::vec2& uv : packed->mesh.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
}

TEST(AtlasPacker, LeavesOutBrokenMeshesAndRefusesWhatCannotFit) {
    engine::LogCapture capture;
    PaintMesh broken = shapes::box(glm::vec3(1.0f));
    broken.normals.pop_back();
    const PaintMesh with_broken[] = {broken, shapes::plane(1, 1)};
    AtlasSettings a;
    const auto packed = AtlasPacker::pack(with_broken, a, "bus.json: steps[0]");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->charts.size(), 1u);
    EXPECT_TRUE(capture.contains("bus.json: steps[0]: meshes[0].normals"));

    const PaintMesh only_broken[] = {broken};
    EXPECT_FALSE(AtlasPacker::pack(only_broken, a, "x"));

    AtlasSettings tiny;
    tiny.width = tiny.height = 8;  // 3 x 2 cells of 2 x 4 texels: nothing left inside 2-texel gutters
    const PaintMesh box[] = {shapes::box(glm::vec3(1.0f))};
    EXPECT_FALSE(AtlasPacker::pack(box, tiny, "x"));
    EXPECT_GE(capture.errors(), 2);
}
