// JetPainter: the jet's cast into the step's surfaces, and its strokes between frames.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/paint/AtlasPacker.h"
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

// Random spraying over a four-surface step on a turning (and, in some seeds, scaled) turntable:
// fast and slow aims, pauses in the water, brush changes, surfaces flashed and switched back on,
// refilled with uneven dirt. After every frame each surface's kept count equals a full recount.
TEST(JetPainter, CountersEqualAFullRecountAfterRandomSpraying) {
    struct Case {
        unsigned seed;
        float scale;  // of the whole vehicle on the turntable
    };
    const Case cases[] = {{11u, 1.0f}, {12u, 1.0f}, {13u, 0.7f}, {14u, 1.6f}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<PaintSurface>> surfaces;
        surfaces.push_back(paint_test::make_box_surface(glm::vec3(2.0f, 1.0f, 3.0f), 96));
        for (const float z : {-1.2f, 1.2f}) {
            const PaintMesh parts[] = {shapes::cylinder(0.4f, 0.3f, 16, true).transformed(
                translate(1.1f, -0.3f, z) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)))};
            AtlasSettings a;
            a.width = a.height = 48;
            auto packed = AtlasPacker::pack(parts, a, "wheel");
            ASSERT_TRUE(packed);
            surfaces.push_back(make_surface(packed->mesh, 48, "wheel"));
        }
        surfaces.push_back(make_surface(wall_mesh(1.5f, glm::vec3(0, 0.9f, 1.6f)), 40, "sign", 0.0f));
        for (const auto& s : surfaces) ASSERT_TRUE(s);

        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f), share(0.0f, 1.0f);
        JetPainter painter(painter_settings(0.2f));
        std::vector<PaintTarget> targets(surfaces.size());
        float angle = 0.0f;
        glm::vec3 aim(0.0f);
        std::uint32_t casts = 0, frames = 0;
        for (int frame = 0; frame < 600; ++frame) {
            const float r = share(rng);
            if (r < 0.05f) {
                painter.stop();  // the finger lifts for a frame
            } else if (r < 0.07f) {
                surfaces[rng() % surfaces.size()]->finish_replace();
            } else if (r < 0.09f) {
                PaintSurface& s = *surfaces[rng() % surfaces.size()];
                UnevenDirt dirt;
                dirt.seed = static_cast<std::uint32_t>(rng());
                s.fill_uneven(dirt);
                s.set_enabled(true);
            } else if (r < 0.11f) {
                PaintBrush brush;
                brush.radius = 0.05f + 0.4f * share(rng);
                brush.strength = share(rng);
                brush.hardness = share(rng);
                painter.set_brush(brush);
            }
            // Slow drifts with the odd fling across the vehicle.
            const float step = share(rng) < 0.1f ? 2.0f : 0.15f;
            aim = glm::clamp(aim + step * glm::vec3(unit(rng), unit(rng), unit(rng)), glm::vec3(-1.5f), glm::vec3(1.5f));
            angle += 3.0f * share(rng);
            const glm::mat4 placed = glm::rotate(glm::mat4(1.0f), glm::radians(angle), glm::vec3(0, 1, 0)) *
                                     glm::scale(glm::mat4(1.0f), glm::vec3(c.scale));
            for (std::size_t k = 0; k < surfaces.size(); ++k) targets[k] = {surfaces[k].get(), placed};
            const glm::vec3 origin(5.0f * std::cos(0.3f * static_cast<float>(frame)), 1.5f,
                                   5.0f * std::sin(0.3f * static_cast<float>(frame)));
            const PaintFrameStats stats = painter.paint(Jet{origin, aim - origin, 12.0f}, targets);
            casts += stats.casts;
            ++frames;
            for (auto& s : surfaces) s->tick(1.0f / 60.0f);
            for (std::size_t k = 0; k < surfaces.size(); ++k) {
                ASSERT_EQ(surfaces[k]->differing_texels(), surfaces[k]->recount_differing())
                    << "seed " << c.seed << " frame " << frame << " surface " << k;
            }
        }
        // The run must have cleaned and swept, or it showed nothing.
        std::size_t cleaned = 0;
        for (const auto& s : surfaces) cleaned += s->counted_texels() - s->differing_texels();
        EXPECT_GT(cleaned, 0u) << "seed " << c.seed;
        EXPECT_GT(casts, 2 * frames) << "seed " << c.seed << ": the strokes were never interpolated";
    }
}
