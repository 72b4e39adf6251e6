// PaintSurface: creation, the change counter, the clean look, the finish flash, the changed
// rectangle and the brush stamp.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "engine/paint/PaintSurface.h"
#include "engine/services/Log.h"
#include "support/PaintTestSupport.h"

using namespace engine::paint;
using paint_test::count_texels;
using paint_test::make_box_surface;
using paint_test::make_surface;
using paint_test::normal_of;
using paint_test::wall_mesh;

// [SECTION] Creation

TEST(PaintSurface, RefusesALayoutThatCoversNoTexel) {
    struct Case {
        const char* what;
        PaintMesh mesh;
    };
    PaintMesh collapsed = shapes::plane(1, 1);
    // Every corner now shares one UV point, so the triangles still have size in space but zero
    // area on the mask and can cover no texel.
    for (auto& uv : collapsed.uvs) uv = glm::vec2(0.25f);
    PaintMesh outside = shapes::plane(1, 1);
    // A shift of 2 moves u from 0..1 to 2..3, so the triangles keep their full area but none of it
    // lies on the mask.
    for (auto& uv : outside.uvs) uv += glm::vec2(2.0f, 0.0f);
    PaintMesh no_triangles = shapes::plane(1, 1);
    no_triangles.indices.clear();
    PaintMesh broken = shapes::plane(1, 1);
    broken.indices.push_back(99);
    Case cases[] = {{"uvs collapsed to a point", collapsed},
                    {"uvs outside the unit square", outside},
                    {"no triangles", no_triangles},
                    {"an index past the vertices", broken}};
    for (const Case& c : cases) {
        // A new capture for each case keeps the error count to this one create call; one shared by
        // the loop would add up the errors of earlier cases.
        engine::LogCapture capture;
        PaintSurfaceSettings s;
        s.label = "taxi.json: steps[1].surface";
        EXPECT_EQ(PaintSurface::create(c.mesh, s), nullptr) << c.what;
        // Exactly one error is expected: a refusal must not be silent, and it must not repeat
        // itself for every bad triangle. The label from the settings has to appear in it, so that
        // the message leads back to the data that asked for the surface.
        EXPECT_EQ(capture.errors(), 1) << c.what;
        EXPECT_TRUE(capture.contains("taxi.json: steps[1].surface")) << c.what;
    }
}

TEST(PaintSurface, StartsFullyDirtyWithAnExactCounter) {
    auto surface = make_box_surface(glm::vec3(1.0f, 0.5f, 2.0f), 64);
    ASSERT_TRUE(surface);
    EXPECT_GT(surface->counted_texels(), 0u);
    // The running counter and the recount are compared with the same number separately. The
    // recount reads the mask afresh, so a counter that merely started at the right value without
    // matching the mask would show up here.
    EXPECT_EQ(surface->differing_texels(), surface->counted_texels());
    EXPECT_EQ(surface->recount_differing(), surface->counted_texels());
    EXPECT_FLOAT_EQ(surface->dirty_share(), 1.0f);
    EXPECT_TRUE(surface->enabled());
    EXPECT_FALSE(surface->flashing());
}

TEST(PaintSurface, StartingDirtAtOrBelowTheThresholdIsRaised) {
    engine::LogCapture capture;
    PaintSurfaceSettings s;
    s.width = s.height = 16;
    // Dirt equal to the threshold is the boundary case. Left at 20, the surface would begin its
    // life already clean, so creation has to lift the value and say so in the log, and every
    // counted texel must then start as differing.
    s.clean_threshold = 20;
    s.initial_dirt = 20;
    auto surface = PaintSurface::create(shapes::plane(1, 1), s);
    ASSERT_TRUE(surface);
    EXPECT_TRUE(capture.contains("initial_dirt 20"));
    EXPECT_EQ(surface->differing_texels(), surface->counted_texels());
}

TEST(PaintSurface, GlossIsKeptWithinZeroToOne) {
    struct Case {
        float given;
        float expected;
        int warnings;
    };
    // Finite values outside the range are clamped without a word: -0.5 becomes 0 and 3 becomes 1.
    // NaN has no nearest bound, because every ordered comparison with it is false, so it falls
    // back to the default gloss and is the one case that logs.
    const Case cases[] = {{0.7f, 0.7f, 0}, {0.0f, 0.0f, 0}, {-0.5f, 0.0f, 0}, {3.0f, 1.0f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), PaintSurfaceSettings{}.gloss, 1}};
    for (const Case& c : cases) {
        engine::LogCapture capture;
        PaintSurfaceSettings s;
        s.width = s.height = 8;
        s.gloss = c.given;
        auto surface = PaintSurface::create(shapes::plane(1, 1), s);
        ASSERT_TRUE(surface);
        EXPECT_FLOAT_EQ(surface->gloss(), c.expected) << "given " << c.given;
        EXPECT_EQ(capture.count("gloss"), c.warnings) << "given " << c.given;
    }
}

TEST(PaintSurface, UnevenDirtVariesAndStaysAboveTheCleanThreshold) {
    auto surface = make_box_surface(glm::vec3(2.0f), 64);
    ASSERT_TRUE(surface);
    UnevenDirt dirt;
    dirt.min_value = 0;  // asks for clean spots; they must still start dirty
    dirt.max_value = 255;
    dirt.frequency = 3.0f;
    surface->fill_uneven(dirt);
    // The extremes start swapped, so the first texel visited replaces both. Only baked texels are
    // read, since mask texels that no triangle covers say nothing about the dirt pattern.
    int lo = 255, hi = 0;
    for (const BakedTexel& t : surface->texels()) {
        lo = std::min<int>(lo, surface->texel(t.x, t.y));
        hi = std::max<int>(hi, surface->texel(t.x, t.y));
    }
    EXPECT_GT(lo, surface->clean_threshold());
    // The request spans 0 to 255, so a spread of 60 is a loose floor: it fails a fill that is
    // almost constant without pinning the exact pattern.
    EXPECT_GT(hi - lo, 60) << "uneven dirt came out nearly flat";
    EXPECT_EQ(surface->differing_texels(), surface->counted_texels());
    EXPECT_EQ(surface->recount_differing(), surface->counted_texels());
}

// [SECTION] Clean look and finish flash

TEST(PaintSurface, ReplaceCleansEverythingAndStopsAFlash) {
    auto surface = make_surface(shapes::plane(1, 1), 32);
    ASSERT_TRUE(surface);
    surface->finish_replace();
    // One tick brings the flash to its first green, so the replace below interrupts a flash that
    // is visibly running and has a tint to undo.
    surface->tick(1.0f / 60);
    ASSERT_EQ(surface->tint(), PaintSurface::kFlashGreen);
    // finish_replace has already cleaned the mask. Without new dirt the checks on zero differing
    // texels would pass even if replace cleaned nothing.
    surface->make_dirty();
    surface->replace();
    EXPECT_FALSE(surface->flashing());
    EXPECT_EQ(surface->tint(), surface->base_tint());
    EXPECT_EQ(surface->differing_texels(), 0u);
    EXPECT_EQ(surface->recount_differing(), 0u);
    // The counter ignores dirt that is within the clean threshold, so zero differing texels could
    // still leave faint dirt behind. This looks at the raw values and demands a true 0 in each.
    EXPECT_EQ(count_texels(*surface, [](const BakedTexel&, std::uint8_t d) { return d != 0; }), 0u);
    // 200 ticks of 0.05 s make 10 s, about ten times the length of a flash, so a switch-off still
    // pending from the stopped one would have fired by the end.
    for (int i = 0; i < 200; ++i) surface->tick(0.05f);
    EXPECT_TRUE(surface->enabled()) << "a stopped flash must not switch the surface off later";
}

// The flash, tick by tick at 0.05 s: green from the first tick, then a change every four ticks
// (0.2 s), and after the third green the base tint and the switch-off.
TEST(PaintSurface, FinishFlashRunsItsStepsAndSwitchesTheSurfaceOff) {
    PaintSurfaceSettings s;
    s.width = s.height = 16;
    // A base tint that differs from the flash green and is not plain white lets each check tell
    // the two apart and shows that the flash returns to the configured colour.
    s.base_tint = glm::vec4(0.8f, 0.7f, 0.6f, 1.0f);
    auto surface = PaintSurface::create(shapes::plane(1, 1), s);
    ASSERT_TRUE(surface);
    const glm::vec4 base = s.base_tint, green = PaintSurface::kFlashGreen;

    surface->finish_replace();
    // Starting the flash cleans the mask at once but leaves the tint alone; green appears with the
    // first tick.
    EXPECT_EQ(surface->tint(), base);
    EXPECT_EQ(surface->differing_texels(), 0u) << "the flash starts from the clean look";
    EXPECT_TRUE(surface->flashing());

    struct Step {
        int tick;  // 1-based
        glm::vec4 tint;
        bool enabled;
    };
    // Each tint is checked at the first and last tick of its span, so a change that comes one tick
    // early or late fails. The first green covers ticks 1 to 4, which is 4 * 0.05 = 0.2 s, and
    // tick 5 is already base.
    const Step expected[] = {
        {1, green, true},  {4, green, true},  {5, base, true},  {8, base, true},   {9, green, true},
        {12, green, true}, {13, base, true},  {16, base, true}, {17, green, true}, {20, green, true},
        {21, base, false},
    };
    // Index of the next row to check. It moves on only when its tick comes up, so the rows must
    // stay in ascending tick order; a row out of order would block itself and all rows after it
    // without a failure.
    std::size_t next = 0;
    for (int tick = 1; tick <= 21; ++tick) {
        surface->tick(0.05f);
        if (next < std::size(expected) && expected[next].tick == tick) {
            EXPECT_EQ(surface->tint(), expected[next].tint) << "tick " << tick;
            EXPECT_EQ(surface->enabled(), expected[next].enabled) << "tick " << tick;
            ++next;
        }
    }
    EXPECT_FALSE(surface->flashing());

    // Switched off: a stamp takes no paint.
    surface->fill(255);
    // The fill has just made the mask dirty again, so there is paint to remove. The comparison is
    // with this count because a stamp on a disabled surface must leave the counter alone as well
    // as report no change.
    const std::size_t before = surface->differing_texels();
    PaintBrush brush;
    brush.radius = 1.0f;
    brush.strength = 1.0f;
    // The same centre and jet direction do clean a plane in the fall-off test further down, so the
    // zero change here comes from the surface being switched off and not from a brush that misses.
    const StampStats st = surface->stamp(brush, glm::vec3(0.0f), glm::vec3(0, -1, 0), ObjectMetric());
    EXPECT_EQ(st.changed, 0u);
    EXPECT_EQ(surface->differing_texels(), before);
}

TEST(PaintSurface, FinishFlashAtSixtyFramesASecondKeepsEachTintTwelveFrames) {
    auto surface = make_surface(shapes::plane(1, 1), 8);
    ASSERT_TRUE(surface);
    surface->finish_replace();
    std::vector<bool> green;
    // The limit of 1000 frames ends the loop if the flash never switches the surface off; the size
    // check below then fails instead of the test hanging.
    while (surface->enabled() && green.size() < 1000) {
        surface->tick(1.0f / 60);
        green.push_back(surface->tint() == PaintSurface::kFlashGreen);
    }
    // 12 green, 12 base, 12 green, 12 base, 12 green, then the switch-off frame.
    ASSERT_EQ(green.size(), 61u);
    // Frames 0 to 11 give i / 12 = 0, which is even and green; 12 to 23 give 1 and base; 48 to 59
    // give 4 and green again. Since 1/60 has no exact float value, this also catches step times
    // that slip by a frame through rounding.
    for (std::size_t i = 0; i < 60; ++i) EXPECT_EQ(green[i], (i / 12) % 2 == 0) << "frame " << i + 1;
    EXPECT_FALSE(green[60]);
}

TEST(PaintSurface, FinishReplaceRestartsARunningFlash) {
    auto surface = make_surface(shapes::plane(1, 1), 8);
    ASSERT_TRUE(surface);
    surface->finish_replace();
    // The third green runs from tick 17 to 20, so at tick 18 only three ticks remain. A restart
    // that kept the old progress would end the loop below after 3 ticks instead of 21.
    for (int i = 0; i < 18; ++i) surface->tick(0.05f);  // into the third green
    surface->finish_replace();
    EXPECT_EQ(surface->tint(), surface->base_tint());
    int ticks = 0;
    while (surface->enabled() && ticks < 100) {
        surface->tick(0.05f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 21) << "the restarted flash must run its whole length";
}

TEST(PaintSurface, OneLongFrameRunsThroughTheWholeFlash) {
    auto surface = make_surface(shapes::plane(1, 1), 8);
    ASSERT_TRUE(surface);
    surface->finish_replace();
    surface->tick(0.016f);
    // The short tick before this one leaves the flash in its first green. These 5 s exceed all
    // that is left of it, so a single call has to work through several steps; advancing one step
    // per call would leave the surface enabled.
    surface->tick(5.0f);
    EXPECT_FALSE(surface->enabled());
    EXPECT_EQ(surface->tint(), surface->base_tint());
}

// [SECTION] Changed rectangle

TEST(PaintSurface, DirtyRectCoversExactlyTheChangedTexels) {
    auto surface = make_box_surface(glm::vec3(1.0f), 96);
    ASSERT_TRUE(surface);
    // Taking the rectangle also clears it, which is why the second call straight after returns
    // nothing.
    EXPECT_EQ(surface->take_dirty_rect(), (MaskRect{0, 0, 96, 96})) << "the first upload is the whole mask";
    EXPECT_EQ(surface->take_dirty_rect(), std::nullopt);
    surface->fill(255);  // no texel changes
    EXPECT_EQ(surface->take_dirty_rect(), std::nullopt);

    std::mt19937 rng(7);
    // The samples reach 0.1 beyond the cube's faces at 0.5 while the brush radius is 0.12, so
    // strokes land on, inside and just off the surface, and some rounds may change nothing at all.
    std::uniform_real_distribution<float> coord(-0.6f, 0.6f);
    PaintBrush brush;
    brush.radius = 0.12f;
    brush.strength = 0.3f;
    for (int round = 0; round < 40; ++round) {
        // This has to be a copy taken before the stamps, because they change the mask that it is
        // compared with.
        const std::vector<std::uint8_t> before(surface->mask().begin(), surface->mask().end());
        // Rounds cycle through one, two and three stamps before the rectangle is taken, so it must
        // grow to hold the changes of them all and not just those of the last.
        const int stamps = 1 + round % 3;
        for (int k = 0; k < stamps; ++k) {
            // The jet points from the sampled centre roughly back to the middle of the cube, so it
            // meets the nearby outer face from outside.
            const glm::vec3 c(coord(rng), coord(rng), coord(rng));
            (void)surface->stamp(brush, c, -glm::normalize(c + glm::vec3(0.01f)), ObjectMetric());
        }
        // The minimums start above and the maximums below any real coordinate. If no texel
        // differs, x1 stays at -1, and that is how the branch below knows that no rectangle is
        // expected.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                if (before[static_cast<std::size_t>(y * 96 + x)] == surface->texel(x, y)) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        const std::optional<MaskRect> rect = surface->take_dirty_rect();
        if (x1 < 0) {
            EXPECT_EQ(rect, std::nullopt) << "round " << round;
        } else {
            // The maximums are inclusive, so the size needs the extra 1: columns 10 to 14 are 5
            // wide. Equality also rules out a rectangle that is merely big enough.
            EXPECT_EQ(rect, (MaskRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1})) << "round " << round;
        }
    }
}

// [SECTION] Stamp

// A thin slab: the brush's sphere reaches both big faces, but only the one facing the jet cleans.
TEST(PaintSurface, StampCleansOnlyTexelsFacingTheJet) {
    auto surface = make_box_surface(glm::vec3(2.0f, 2.0f, 0.05f), 128);
    ASSERT_TRUE(surface);
    PaintBrush brush;
    brush.radius = 0.4f;
    brush.strength = 1.0f;
    const glm::vec3 jet(0.0f, 0.0f, -1.0f);  // towards the +Z face
    // The stamp sits on the front face at z = 0.025. The back face is only 0.05 away, well inside
    // the radius of 0.4, so distance alone would clean it too and only the facing check can spare
    // it.
    const StampStats st = surface->stamp(brush, glm::vec3(0.0f, 0.0f, 0.025f), jet, ObjectMetric());
    EXPECT_GT(st.changed, 0u);
    std::size_t front = 0, other = 0;
    for (const BakedTexel& t : surface->texels()) {
        if (surface->texel(t.x, t.y) == 255) continue;
        const glm::vec3 n = normal_of(t);
        if (n.z > 0.9f) ++front;
        else ++other;
        EXPECT_LE(glm::length(t.position - glm::vec3(0, 0, 0.025f)), 0.4f + 1e-4f);
    }
    EXPECT_EQ(other, 0u) << "texels not facing the jet were cleaned";
    // With a single stamp each changed texel changes once, so the count that the stamp reports
    // must match the texels found by reading the mask.
    EXPECT_EQ(front, st.changed);
}

TEST(PaintSurface, StampFallsOffFromCentreToRim) {
    auto surface = make_surface(shapes::plane(2, 2), 128);
    ASSERT_TRUE(surface);
    PaintBrush brush;
    brush.radius = 0.5f;
    brush.strength = 0.8f;
    brush.hardness = 0.3f;
    (void)surface->stamp(brush, glm::vec3(0.0f), glm::vec3(0, -1, 0), ObjectMetric());
    // Turns a distance along +X into a mask column. The plane spans -1 to 1 over 128 texels, so r
    // = 0 reads column 64 and r = 0.3 reads column 83; row 64 runs through the middle.
    auto dirt_at = [&](float r) {
        const int x = static_cast<int>((r + 1.0f) / 2.0f * 128.0f);
        return static_cast<int>(surface->texel(x, 64));
    };
    EXPECT_EQ(dirt_at(0.0f), 255 - brush.erase_amount(0.0f));
    EXPECT_LT(dirt_at(0.0f), dirt_at(0.3f));
    EXPECT_LT(dirt_at(0.3f), dirt_at(0.45f));
    // 0.6 lies beyond the radius of 0.5, so the dirt there must be exactly untouched, not just
    // faintly reduced.
    EXPECT_EQ(dirt_at(0.6f), 255);
}

// The brush radius is in world units: on a surface stretched twice along X, the cleaned patch is
// half as wide in object units along X.
TEST(PaintSurface, StampMeasuresTheRadiusInWorldUnits) {
    auto surface = make_surface(shapes::plane(4, 4), 128);
    ASSERT_TRUE(surface);
    PaintBrush brush;
    brush.radius = 0.6f;
    brush.strength = 1.0f;
    // Full strength with full hardness takes every texel inside the radius down to 0 in one stamp.
    // That gives a sharp rim, so a texel counts as cleaned or not with nothing in between.
    brush.hardness = 1.0f;
    const glm::mat3 stretch(glm::vec3(2, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    (void)surface->stamp(brush, glm::vec3(0.0f), glm::vec3(0, -1, 0), ObjectMetric(stretch));
    float max_x = 0.0f, max_z = 0.0f;
    for (const BakedTexel& t : surface->texels()) {
        const float world = glm::length(stretch * t.position);
        const bool cleaned = surface->texel(t.x, t.y) == 0;
        // Texels within 1e-4 of the rim are left out, because rounding may put them on either
        // side.
        if (std::abs(world - 0.6f) > 1e-4f) {
            EXPECT_EQ(cleaned, world < 0.6f) << t.position.x << "," << t.position.z;
        }
        if (cleaned) {
            max_x = std::max(max_x, std::abs(t.position.x));
            max_z = std::max(max_z, std::abs(t.position.z));
        }
    }
    // The stretch doubles X, so a world radius of 0.6 is 0.3 in object units there and stays 0.6
    // along Z. The plane is 4 units over 128 texels, about 0.031 each, so the tolerance allows
    // roughly one texel.
    EXPECT_NEAR(max_x, 0.3f, 0.04f);
    EXPECT_NEAR(max_z, 0.6f, 0.04f);
}

// A stamp visits the texels of the grid cells its sphere reaches, not the whole mask.
TEST(PaintSurface, StampTouchesFewTexelsOutsideTheBrush) {
    auto surface = make_box_surface(glm::vec3(2.0f, 1.0f, 4.0f), 256);
    ASSERT_TRUE(surface);
    PaintBrush brush;
    brush.radius = 0.2f;
    const StampStats st = surface->stamp(brush, glm::vec3(0.3f, 0.5f, 0.7f), glm::vec3(0, -1, 0), ObjectMetric());
    ASSERT_GT(st.inside, 0u);
    // The bound is a ratio, so it does not depend on the mask size. A square around a circle has 4
    // / pi, about 1.27 times its area; a limit of 2 leaves room for partly covered cells but not
    // for a scan of the whole mask.
    EXPECT_LT(st.touched, 2 * st.inside);
}

// The counter kept stamp by stamp equals a full recount, on several surfaces, whatever the
// strokes (random centres, directions, sizes, strengths, the odd fill), for fixed seeds.
TEST(PaintSurface, CounterEqualsAFullRecountAfterRandomStrokes) {
    for (const unsigned seed : {1u, 2u, 3u, 42u, 1234u}) {
        std::vector<std::unique_ptr<PaintSurface>> surfaces;
        surfaces.push_back(make_box_surface(glm::vec3(1.0f, 0.6f, 2.0f), 64));
        surfaces.push_back(make_surface(shapes::plane(2, 2, 4), 48, "plane", 0.0f));
        {
            const PaintMesh parts[] = {shapes::cylinder(0.5f, 1.0f, 16, true)};
            AtlasSettings a;
            a.width = a.height = 80;
            surfaces.push_back(make_surface(AtlasPacker::pack(parts, a, "cyl")->mesh, 80));
        }
        // A small mask with odd, unequal sides catches mixed-up width and height. The higher
        // threshold makes a texel cross from differing to clean while it still holds plenty of
        // dirt.
        PaintSurfaceSettings odd;
        odd.width = 37;
        odd.height = 23;
        odd.clean_threshold = 100;
        surfaces.push_back(PaintSurface::create(shapes::box(glm::vec3(1.0f)), odd));  // overlapping charts
        for (const auto& s : surfaces) ASSERT_TRUE(s);

        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f), share(0.0f, 1.0f);
        for (int i = 0; i < 400; ++i) {
            // Strokes go round the surfaces in turn. The fills fall on steps 96, 193, 290 and 387,
            // which are surfaces 0, 1, 2 and 3, so each gets one; changing the surface count or
            // the 97 alters that.
            PaintSurface& s = *surfaces[static_cast<std::size_t>(i) % surfaces.size()];
            if (i % 97 == 96) {
                // The random value may fall on either side of the threshold, so a fill can set the
                // counter to none as well as to all.
                s.fill(static_cast<std::uint8_t>(rng() % 256));
            } else if (i % 131 == 130) {
                s.replace();
            } else {
                PaintBrush brush;
                brush.radius = 0.05f + 0.4f * share(rng);
                brush.strength = share(rng);
                brush.hardness = share(rng);
                const glm::vec3 centre(unit(rng), unit(rng), unit(rng));
                // The direction is deliberately not normalised, and many strokes face away from
                // the surface or miss it. The counter must hold for those as well as for strokes
                // that clean.
                const glm::vec3 dir(unit(rng), unit(rng), unit(rng));
                (void)s.stamp(brush, centre, dir, ObjectMetric(glm::mat3(0.5f + share(rng))));
            }
            // Checked after every step, and fatal, so the message names the first operation that
            // let the counter drift and not a later one that inherited the error.
            ASSERT_EQ(s.differing_texels(), s.recount_differing()) << "seed " << seed << " step " << i;
        }
        std::size_t cleaned = 0;
        for (const auto& s : surfaces) cleaned += s->counted_texels() - s->differing_texels();
        EXPECT_GT(cleaned, 0u) << "the strokes cleaned nothing, so the check proved nothing";
    }
}
