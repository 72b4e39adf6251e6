// JetPainter: the jet's cast into the step's surfaces, and its strokes between frames.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/paint/JetPainter.h"
#include "support/PaintTestSupport.h"

using namespace engine::paint;
using paint_test::make_surface;
using paint_test::wall_mesh;

namespace {

glm::mat4 translate(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); }

Jet jet_down_z(float x, float y = 0.0f) { return Jet{glm::vec3(x, y, 5.0f), glm::vec3(0, 0, -1), 10.0f}; }

JetPainterSettings painter_settings(float radius) {
    JetPainterSettings s;
    s.brush.radius = radius;
    s.brush.strength = 0.5f;
    s.brush.hardness = 0.5f;
    return s;
}

// Texels of `surface` whose object position satisfies `where`; how many of them are still at
// full dirt.
std::size_t still_dirty(const PaintSurface& surface, const std::function<bool(const glm::vec3&)>& where,
                        std::size_t* selected = nullptr) {
    std::size_t dirty = 0, n = 0;
    for (const BakedTexel& t : surface.texels()) {
        if (!where(t.position)) continue;
        ++n;
        dirty += surface.texel(t.x, t.y) == 255;
    }
    if (selected) *selected = n;
    return dirty;
}


} // namespace

TEST(JetPainter, CastFindsTheNearestSurfaceWhateverTheTargetOrder) {
    auto near_wall = make_surface(wall_mesh(2.0f), 32);
    auto far_wall = make_surface(wall_mesh(2.0f), 32);
    ASSERT_TRUE(near_wall && far_wall);
    const PaintTarget targets[] = {{nullptr, glm::mat4(1.0f)},
                                   {far_wall.get(), translate(0, 0, -1)},
                                   {near_wall.get(), translate(0.2f, 0, 1)}};
    JetPainter painter;
    const std::optional<JetHit> hit = painter.cast(jet_down_z(0.5f, 0.25f), targets);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->target, 2u);
    EXPECT_EQ(hit->surface, near_wall.get());
    EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->world, glm::vec3(0.5f, 0.25f, 1.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->object, glm::vec3(0.3f, 0.25f, 0.0f)), 0.0f, 1e-5f);

    EXPECT_FALSE(painter.cast(jet_down_z(3.0f), targets)) << "the jet passes beside both walls";
    EXPECT_FALSE(painter.cast(Jet{glm::vec3(0, 0, 5), glm::vec3(0, 0, -1), 3.5f}, targets)) << "too short";
}

// The box stands turned a quarter on the turntable; the jet comes along world -Z. Only the face
// that now faces world +Z cleans; the side faces in the brush's reach stay dirty.
TEST(JetPainter, CleansOnlyTheSideFacingTheJetOfATurnedObject) {
    auto box = paint_test::make_box_surface(glm::vec3(1.0f, 1.0f, 1.0f), 128);
    ASSERT_TRUE(box);
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    const PaintTarget targets[] = {{box.get(), turned}};
    JetPainter painter(painter_settings(0.45f));
    const PaintFrameStats stats = painter.paint(jet_down_z(0.3f, 0.3f), targets);
    EXPECT_EQ(stats.hits, 1u);
    ASSERT_GT(stats.stamps.changed, 0u);
    std::size_t facing = 0, other = 0;
    for (const BakedTexel& t : box->texels()) {
        if (box->texel(t.x, t.y) == 255) continue;
        const glm::vec3 world_normal = glm::mat3(turned) * paint_test::normal_of(t);
        (world_normal.z > 0.9f ? facing : other) += 1;
    }
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(facing, stats.stamps.changed);
}

// One frame aims at x = -1.5, the next at x = +1.5, with a brush of radius 0.1: the trail between
// must be continuous. Ending the stroke between the frames leaves the middle dirty, which shows
// that the trail comes from the interpolation.
TEST(JetPainter, FastSweepLeavesNoGap) {
    auto on_path = [](const glm::vec3& p) { return std::abs(p.y) < 0.04f && p.x > -1.45f && p.x < 1.45f; };
    for (const bool joined : {true, false}) {
        auto wall = make_surface(wall_mesh(4.0f), 256);
        ASSERT_TRUE(wall);
        const PaintTarget targets[] = {{wall.get(), glm::mat4(1.0f)}};
        JetPainter painter(painter_settings(0.1f));
        (void)painter.paint(jet_down_z(-1.5f), targets);
        if (!joined) painter.stop();
        const PaintFrameStats stats = painter.paint(jet_down_z(1.5f), targets);
        std::size_t n = 0;
        const std::size_t dirty = still_dirty(*wall, on_path, &n);
        ASSERT_GT(n, 100u);
        if (joined) {
            EXPECT_EQ(dirty, 0u) << "gaps along the sweep";
            // 30 radii in one frame: the sub-steps hit the cap, stamps still overlap.
            EXPECT_EQ(stats.casts, static_cast<std::uint32_t>(painter.settings().max_substeps));
            EXPECT_EQ(stats.hits, stats.casts);
        } else {
            EXPECT_GT(dirty, n / 2);
            EXPECT_EQ(stats.casts, 1u);
        }
    }
}

// The jet sweeps from a near wall (left) to a far wall (right) across empty space. Where the moving
// jet met nothing nothing is painted: a small panel just above the jet's path, between the walls'
// depths, is never hit and must stay dirty (stamping along the line between the two frames' hits
// would clean its lower edge). Both walls are cleaned right up to their inner edges.
TEST(JetPainter, SweepAcrossEmptySpacePaintsOnlyWhereTheJetHits) {
    auto left = make_surface(wall_mesh(1.4f), 128);   // x -2.0 .. -0.6 once placed
    auto right = make_surface(wall_mesh(1.4f), 128);  // x  0.6 ..  2.0, one unit further back
    auto panel = make_surface(wall_mesh(0.6f), 64);   // x -0.3 .. 0.3, y 0.05 .. 0.65, between the two
    ASSERT_TRUE(left && right && panel);
    const PaintTarget targets[] = {{left.get(), translate(-1.3f, 0, 0)},
                                   {right.get(), translate(1.3f, 0, -1)},
                                   {panel.get(), translate(0, 0.35f, -0.5f)}};
    JetPainter painter(painter_settings(0.1f));
    (void)painter.paint(jet_down_z(-1.5f), targets);
    const PaintFrameStats stats = painter.paint(jet_down_z(1.5f), targets);
    EXPECT_LT(stats.hits, stats.casts) << "some sub-steps must have missed";
    EXPECT_EQ(panel->recount_differing(), panel->counted_texels());
    EXPECT_EQ(still_dirty(*panel, [](const glm::vec3&) { return true; }), panel->counted_texels());
    // Inner edges: the left wall's right edge and the right wall's left edge, on the path.
    EXPECT_EQ(still_dirty(*left, [](const glm::vec3& p) { return std::abs(p.y) < 0.02f && p.x > 0.55f; }), 0u);
    EXPECT_EQ(still_dirty(*right, [](const glm::vec3& p) { return std::abs(p.y) < 0.02f && p.x < -0.55f; }), 0u);
}

// The jet stays still while the turntable turns the wall under it between two frames: the jet's
// track across the wall is painted in full.
TEST(JetPainter, StillJetTrailsAcrossATurningVehicle) {
    auto wall = make_surface(wall_mesh(4.0f, glm::vec3(0, 0, 3)), 256);  // three units off the axis
    ASSERT_TRUE(wall);
    auto turntable = [](float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)); };
    JetPainter painter(painter_settings(0.1f));
    const PaintTarget before[] = {{wall.get(), turntable(-20.0f)}};
    const PaintTarget after[] = {{wall.get(), turntable(20.0f)}};
    const Jet still{glm::vec3(0, 0, 10), glm::vec3(0, 0, -1), 20.0f};
    (void)painter.paint(still, before);
    const PaintFrameStats stats = painter.paint(still, after);
    EXPECT_GT(stats.casts, 20u);
    // The jet meets the wall at object x = 3 tan(angle): from +1.09 (at -20 degrees) to -1.09.
    const float reach = 3.0f * std::tan(glm::radians(20.0f)) - 0.05f;
    std::size_t n = 0;
    EXPECT_EQ(still_dirty(*wall, [&](const glm::vec3& p) { return std::abs(p.y) < 0.03f && std::abs(p.x) < reach; }, &n),
              0u);
    EXPECT_GT(n, 100u);
}

TEST(JetPainter, SwitchedOffSurfaceStopsTheJetAndTakesNoPaint) {
    auto front = make_surface(wall_mesh(2.0f), 32);
    auto back = make_surface(wall_mesh(2.0f), 32);
    ASSERT_TRUE(front && back);
    front->set_enabled(false);
    const PaintTarget targets[] = {{front.get(), glm::mat4(1.0f)}, {back.get(), translate(0, 0, -1)}};
    JetPainter painter(painter_settings(0.3f));
    const PaintFrameStats stats = painter.paint(jet_down_z(0.0f), targets);
    EXPECT_EQ(stats.hits, 1u);
    ASSERT_TRUE(painter.last_hit());
    EXPECT_EQ(painter.last_hit()->surface, front.get());
    EXPECT_EQ(front->differing_texels(), front->counted_texels());
    EXPECT_EQ(back->differing_texels(), back->counted_texels());
}

TEST(JetPainter, BadJetsAndTargetsPaintNothingAndEndTheStroke) {
    auto wall = make_surface(wall_mesh(2.0f), 32);
    ASSERT_TRUE(wall);
    const PaintTarget targets[] = {{wall.get(), glm::mat4(0.0f)}, {nullptr, glm::mat4(1.0f)}};
    JetPainter painter;
    EXPECT_EQ(painter.paint(jet_down_z(0.0f), targets).hits, 0u) << "a flattening matrix is skipped";
    const PaintTarget good[] = {{wall.get(), glm::mat4(1.0f)}};
    (void)painter.paint(jet_down_z(0.0f), good);
    ASSERT_TRUE(painter.in_stroke());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Jet bad_jets[] = {{glm::vec3(0, 0, 5), glm::vec3(0.0f), 10.0f},
                            {glm::vec3(0, 0, 5), glm::vec3(0, 0, -1), 0.0f},
                            {glm::vec3(nan, 0, 5), glm::vec3(0, 0, -1), 10.0f},
                            {glm::vec3(0, 0, 5), glm::vec3(0, nan, -1), 10.0f}};
    for (const Jet& jet : bad_jets) {
        (void)painter.paint(jet_down_z(0.0f), good);
        const std::size_t before = wall->differing_texels();
        const PaintFrameStats stats = painter.paint(jet, good);
        EXPECT_EQ(stats.casts, 0u);
        EXPECT_EQ(wall->differing_texels(), before);
        EXPECT_FALSE(painter.in_stroke());
    }
}
