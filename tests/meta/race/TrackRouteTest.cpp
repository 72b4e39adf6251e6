// The route along the track: how the platforms sample it and where a distance along it lies,
// in the middle and at both of its open ends.

#include "meta/race/BasePlatform.h"
#include "meta/race/TrackRoute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Common::BaseLogic::MetaRace::LevelSystem;

namespace {

std::vector<glm::vec3> Straight(int points, float step = 1.0f) {
    std::vector<glm::vec3> line;
    for (int i = 0; i < points; ++i) line.push_back({0.0f, 0.0f, static_cast<float>(i) * step});
    return line;
}

// Points one metre apart along a quarter circle of radius 20 about (20, 0, 0), from the origin.
std::vector<glm::vec3> Bend() {
    std::vector<glm::vec3> arc;
    const int n = 31;
    for (int i = 0; i < n; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / static_cast<float>(n - 1);
        arc.push_back({20.0f - 20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)});
    }
    return arc;
}

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// [SECTION] platform samples

struct SampleCase {
    float length;
    std::vector<float> at; // distances from the start
};

class PlatformSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(PlatformSamples, OneAMetreFromTheStartAndNeverTheEnd) {
    const glm::vec3 start(3.0f, 0.5f, -45.0f);
    const std::vector<glm::vec3> points = BasePlatform::Sample(start, start + glm::vec3(0, 0, GetParam().length));
    ASSERT_EQ(points.size(), GetParam().at.size());
    for (std::size_t i = 0; i < points.size(); ++i) ExpectNear(points[i], start + glm::vec3(0, 0, GetParam().at[i]));
}

INSTANTIATE_TEST_SUITE_P(Lengths, PlatformSamples,
                         ::testing::Values(SampleCase{3.0f, {0, 1, 2}}, SampleCase{3.5f, {0, 1, 2, 3}},
                                           SampleCase{0.5f, {0}}, SampleCase{0.0f, {}}, SampleCase{1.0f, {0}}));

TEST(PlatformSamples, FollowTheDirectionOfTheSpan) {
    const auto points = BasePlatform::Sample({0, 0, 0}, {3, 0, 4});
    ASSERT_EQ(points.size(), 5u);
    ExpectNear(points[1], {0.6f, 0, 0.8f});
    ExpectNear(points[4], {2.4f, 0, 3.2f});
}

TEST(PlatformSamples, ASpanThatIsNotANumberGivesNone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(BasePlatform::Sample({0, 0, 0}, {0, 0, nan}).empty());
    EXPECT_TRUE(BasePlatform::Sample({0, 0, 0}, {0, 0, std::numeric_limits<float>::infinity()}).empty());
}

// [SECTION] the route

TEST(Route, CachesTheDistancesAlongItsPoints) {
    TrackRoute route;
    route.Cache({{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {4, 0, 3}});
    EXPECT_EQ(route.NumPoints(), 4);
    EXPECT_EQ(route.Distances(), (std::vector<float>{0.0f, 3.0f, 7.0f, 7.0f}));
    EXPECT_FLOAT_EQ(route.LengthPath(), 7.0f);
}

TEST(Route, StartsAtItsFirstPointAndEndsAtItsLast) {
    TrackRoute route;
    route.Cache(Bend());
    const float length = route.LengthPath();
    ExpectNear(route.GetRoutePosition(0.0f), Bend().front(), 0.0f);
    // The end of an open route is its last point, not the first again.
    ExpectNear(route.GetRoutePosition(length), Bend().back());
    // Before the start and beyond the end the route holds its ends.
    ExpectNear(route.GetRoutePosition(-25.0f), Bend().front(), 0.0f);
    ExpectNear(route.GetRoutePosition(length + 100.0f), Bend().back());
    ExpectNear(route.GetRoutePosition(std::numeric_limits<float>::infinity()), Bend().back());
    ExpectNear(route.GetRoutePosition(std::numeric_limits<float>::quiet_NaN()), Bend().front(), 0.0f);
}

TEST(Route, NearItsEndsItStaysBetweenTheEndPoints) {
    // Wrapped round, the spline's neighbour at the start would be the far end of the track, and
    // a point just after the start would swing back behind it; just before the end, the first
    // point would make the curve bulge past the finish.
    TrackRoute route;
    route.Cache(Straight(50));
    for (float d : {0.1f, 0.5f, 0.9f}) {
        const glm::vec3 p = route.GetRoutePosition(d);
        EXPECT_GE(p.z, 0.0f) << d;
        EXPECT_LE(p.z, 1.0f) << d;
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_EQ(route.p0n, 0);
        EXPECT_EQ(route.p1n, 0);
        EXPECT_EQ(route.p2n, 1);
    }
    for (float d : {48.1f, 48.5f, 48.99f}) {
        const glm::vec3 p = route.GetRoutePosition(d);
        EXPECT_GE(p.z, 48.0f) << d;
        EXPECT_LE(p.z, 49.0f) << d;
        EXPECT_EQ(route.p2n, 49);
        EXPECT_EQ(route.p3n, 49);
    }
    // Along a straight route the position keeps moving forward all the way.
    float last = -1.0f;
    for (float d = 0.0f; d <= 49.0f; d += 0.05f) {
        const float z = route.GetRoutePosition(d).z;
        EXPECT_GE(z, last - 1e-5f) << d;
        last = z;
    }
}

TEST(Route, InTheMiddleItFollowsTheCurveThroughItsPoints) {
    TrackRoute route;
    const auto arc = Bend();
    route.Cache(arc);
    // On a straight run of evenly spaced points the spline is the line itself.
    TrackRoute line;
    line.Cache(Straight(10, 2.0f));
    ExpectNear(line.GetRoutePosition(7.0f), {0, 0, 7.0f});
    EXPECT_EQ(line.p1n, 3);
    EXPECT_EQ(line.p2n, 4);
    EXPECT_FLOAT_EQ(line._countI, 0.5f);
    // Each cached point is met exactly; between two of them the curve stays on the circle.
    for (int i = 1; i + 1 < static_cast<int>(arc.size()); ++i) {
        ExpectNear(route.GetRoutePosition(route.Distances()[static_cast<std::size_t>(i)]), arc[static_cast<std::size_t>(i)]);
    }
    for (float d = 2.3f; d < route.LengthPath() - 2.0f; d += 1.7f) {
        const glm::vec3 p = route.GetRoutePosition(d);
        EXPECT_NEAR(glm::length(p - glm::vec3(20, 0, 0)), 20.0f, 0.01f) << d;
    }
}

TEST(Route, DegenerateRoutesGiveAPointAndNeverNaN) {
    TrackRoute empty;
    empty.Cache({});
    EXPECT_EQ(empty.GetRoutePosition(5.0f), glm::vec3(0.0f));
    EXPECT_EQ(empty.LengthPath(), 0.0f);

    TrackRoute single;
    single.Cache({{2, 1, 7}});
    for (float d : {-1.0f, 0.0f, 3.0f}) EXPECT_EQ(single.GetRoutePosition(d), glm::vec3(2, 1, 7));

    // Every point in one place: a track of no length.
    TrackRoute stacked;
    stacked.Cache({{0, 0, 5}, {0, 0, 5}, {0, 0, 5}});
    EXPECT_EQ(stacked.LengthPath(), 0.0f);
    EXPECT_EQ(stacked.GetRoutePosition(1.0f), glm::vec3(0, 0, 5));

    // A repeated point inside a route (two platforms meeting) reads the point, not 0 / 0.
    TrackRoute repeated;
    repeated.Cache({{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 2}});
    for (float d = 0.0f; d <= 2.0f; d += 0.25f) {
        const glm::vec3 p = repeated.GetRoutePosition(d);
        EXPECT_TRUE(std::isfinite(p.z)) << d;
        EXPECT_GE(p.z, 0.0f);
        EXPECT_LE(p.z, 2.0f);
    }
}

} // namespace
