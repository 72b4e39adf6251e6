// ChangeCounter: the dirty share of one surface and of a group of surfaces.

#include <gtest/gtest.h>

#include <vector>

#include "engine/paint/ChangeCounter.h"
#include "support/PaintTestSupport.h"

using namespace engine::paint;

// The group's ratio weighs surfaces by their counted texels; averaging the separate ratios would
// give other values in the mixed cases.
TEST(ChangeCounter, GroupRatioIsDifferingOverCountedTexels) {
    // Three planes with masks of 8x8, 16x16 and 32x32: 64, 256 and 1024 counted texels.
    auto small = paint_test::make_surface(shapes::plane(1, 1), 8);
    auto medium = paint_test::make_surface(shapes::plane(1, 1), 16);
    auto large = paint_test::make_surface(shapes::plane(1, 1), 32);
    ASSERT_TRUE(small && medium && large);
    ASSERT_EQ(small->counted_texels(), 64u);
    ASSERT_EQ(large->counted_texels(), 1024u);
    // The last counter is default-constructed and watches no surface; it must add neither dirty
    // nor counted texels.
    const ChangeCounter s(small.get()), m(medium.get()), l(large.get()), nothing;

    struct Case {
        const char* what;
        std::vector<ChangeCounter> group;
        // States are set for all three surfaces, including those outside the group, which must not
        // affect the result.
        bool small_dirty, medium_dirty, large_dirty;
        // For example, a dirty small and a clean large surface give 64 / (64 + 1024), about 0.06,
        // where a plain average would give 0.5.
        float expected;
    };
    // The counters are copied into the groups before the loop changes any surface, so the copies
    // must read the surface's current state.
    const Case cases[] = {
        {"empty group reads clean", {}, true, true, true, 0.0f},
        {"a counter watching nothing counts nothing", {nothing}, true, true, true, 0.0f},
        {"one dirty surface", {s}, true, true, true, 1.0f},
        {"one clean surface", {m}, true, false, true, 0.0f},
        {"several: the big clean one outweighs", {s, l}, true, true, false, 64.0f / 1088.0f},
        {"several: the big dirty one outweighs", {s, m, l, nothing}, false, false, true, 1024.0f / 1344.0f},
        {"all clean", {s, m, l}, false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        // All three are set anew each time, since the surfaces keep their state from the previous
        // case.
        c.small_dirty ? small->make_dirty() : small->replace();
        c.medium_dirty ? medium->make_dirty() : medium->replace();
        c.large_dirty ? large->make_dirty() : large->replace();
        EXPECT_FLOAT_EQ(ChangeCounter::group_ratio(c.group), c.expected) << c.what;
    }
}

TEST(ChangeCounter, FollowsPaintingAndNamesItsSurface) {
    auto surface = paint_test::make_surface(shapes::plane(2, 2), 64);
    ASSERT_TRUE(surface);
    const ChangeCounter counter(surface.get());
    EXPECT_EQ(counter.surface(), surface.get());
    // A freshly made surface starts fully dirty.
    EXPECT_FLOAT_EQ(counter.ratio(), 1.0f);
    PaintBrush brush;
    brush.radius = 0.5f;
    brush.strength = 1.0f;
    (void)surface->stamp(brush, glm::vec3(0.0f), glm::vec3(0, -1, 0), ObjectMetric());
    const float after = counter.ratio();
    EXPECT_LT(after, 1.0f);
    // The mask has 64 x 64 = 4096 texels. Comparing with a full recount checks the count behind
    // the ratio independently.
    EXPECT_FLOAT_EQ(after, static_cast<float>(surface->recount_differing()) / 4096.0f);
    const ChangeCounter group[] = {counter};
    EXPECT_FLOAT_EQ(ChangeCounter::group_ratio(group), after);
}
