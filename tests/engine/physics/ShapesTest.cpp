/*
 * Checks the overlap, bounds and ray tests for spheres and oriented boxes, without an engine or a
 * scene. Hand-worked tables cover the cases near a boundary, where touching counts as overlapping.
 * Random boxes are then compared with a brute-force search for a shared point. Boxes are built by
 * one helper that turns a rotation into unit axes, and the expected values rely on those axes
 * having length 1.
 */
#include "engine/physics/Shapes.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace engine::physics;

namespace {

// half holds half extents, so {1, 1, 1} is a cube with sides of 2. The box axes are the rotated
// unit vectors, which keeps them perpendicular and of length 1. The quaternion constructor takes w
// first, so the default (1, 0, 0, 0) means no rotation.
Obb make_box(glm::vec3 center, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    Obb box;
    box.center = center;
    box.half = half;
    for (int i = 0; i < 3; ++i) {
        glm::vec3 unit(0.0f);
        unit[i] = 1.0f;
        box.axis[i] = rotation * unit;
    }
    return box;
}

// Normalises the axis so that tables can write {1, 1, 0}. A zero axis cannot be normalised, so
// callers must not pass one.
glm::quat about(glm::vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// Measures the offset from the centre along each box axis and compares it with the half extent
// there. A point exactly on a face counts as inside, in line with overlaps that include touching.
bool inside(const Obb& box, glm::vec3 p) {
    glm::vec3 d = p - box.center;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(glm::dot(d, box.axis[i])) > box.half[i]) {
            return false;
        }
    }
    return true;
}

TEST(Shapes, SpheresOverlapUpToTouching) {
    struct Case {
        glm::vec3 b;
        float ra, rb;
        bool overlap;
    } cases[] = {
        {{0, 0, 0}, 1, 1, true},      // same place
        {{1.5f, 0, 0}, 1, 1, true},   // deep
        {{2, 0, 0}, 1, 1, true},      // touching
        {{2.01f, 0, 0}, 1, 1, false}, // just apart
        {{1, 1, 1}, 1, 0.8f, true},   // |d| = 1.732 < 1.8
        {{1, 1, 1}, 1, 0.7f, false},  // 1.732 > 1.7
        {{0, 0, 5}, 0, 0, false},     // two points
    };
    // The first sphere stays at the origin, so |b| is the distance between the centres and the
    // pair overlaps when it is at most ra + rb.
    for (const auto& c : cases) {
        EXPECT_EQ(overlap(Sphere{{0, 0, 0}, c.ra}, Sphere{c.b, c.rb}), c.overlap)
            << "b at " << c.b.x << "," << c.b.y << "," << c.b.z << " radii " << c.ra << "," << c.rb;
    }
}

TEST(Shapes, BoxAndSphereUseTheBoxOrientation) {
    // A unit box turned 45 degrees about Y reaches sqrt(2) along X and Z, but only 1 towards the
    // diagonal that an unturned box would fill with its corner.
    Obb turned = make_box({0, 0, 0}, {1, 1, 1}, about({0, 1, 0}, 45));
    Obb straight = make_box({0, 0, 0}, {1, 1, 1});
    // The turned box's corner leaves a gap of 1.6 - 1.414 = 0.186, under the radius of 0.25. On
    // the diagonal the centre is 1.697 out and the face at 1.0, so the gap of 0.697 is more than
    // 0.6. The touching case uses 2.5, 1 and 1.5, which floats hold exactly, so rounding cannot
    // tip it.
    struct Case {
        const Obb* box;
        glm::vec3 center;
        float radius;
        bool overlap;
    } cases[] = {
        {&turned, {1.6f, 0, 0}, 0.25f, true},    // corner of the turned box at x = 1.414
        {&straight, {1.6f, 0, 0}, 0.25f, false}, // face at x = 1
        {&turned, {1.2f, 0, 1.2f}, 0.6f, false}, // diagonal: face of the turned box at 1.0
        {&straight, {1.2f, 0, 1.2f}, 0.3f, true}, // the unturned corner at (1, 1) is 0.28 away
        {&turned, {0, 0, 0}, 0.1f, true},         // inside
        {&straight, {0, 2.5f, 0}, 1.5f, true},    // touching the top face
        {&straight, {0, 2.51f, 0}, 1.5f, false},  // just above it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlap(*c.box, Sphere{c.center, c.radius}), c.overlap)
            << (c.box == &turned ? "turned" : "straight") << " sphere at " << c.center.x << "," << c.center.y << ","
            << c.center.z << " r " << c.radius;
    }
}

TEST(Shapes, BoxesOverlapByFaceAxes) {
    Obb a = make_box({0, 0, 0}, {1, 1, 1});
    struct Case {
        glm::vec3 center;
        glm::vec3 half;
        glm::quat rotation;
        bool overlap;
        const char* what;
    } cases[] = {
        {{1.9f, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), true, "side by side, deep"},
        {{2.0f, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), true, "faces touching"},
        {{2.1f, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), false, "apart along x"},
        {{2.3f, 0, 0}, {1, 1, 1}, about({0, 0, 1}, 45), true, "turned corner reaches in (1 + 1.414 > 2.3)"},
        {{2.5f, 0, 0}, {1, 1, 1}, about({0, 0, 1}, 45), false, "turned corner falls short"},
        {{0, 0, 0}, {0.1f, 0.1f, 0.1f}, about({1, 1, 0}, 30), true, "small box inside"},
        {{0, 0, 0}, {5, 5, 5}, about({0, 1, 0}, 10), true, "big box around"},
        {{1.75f, 1.75f, 0}, {1, 1, 1}, about({0, 0, 1}, 45), false, "turned box off the corner (2.47 > 1.41 + 1)"},
        {{1.65f, 1.65f, 0}, {1, 1, 1}, about({0, 0, 1}, 45), true, "turned box face on the corner (2.33 < 2.41)"},
        {{0, 0, 3.05f}, {1, 1, 2}, about({0, 0, 1}, 70), false, "stacked along z, apart"},
    };
    for (const auto& c : cases) {
        Obb b = make_box(c.center, c.half, c.rotation);
        EXPECT_EQ(overlap(a, b), c.overlap) << c.what;
        // Overlap has no direction, so swapping the arguments must not change the answer. It also
        // gives each box a turn as the one whose axes are handled first.
        EXPECT_EQ(overlap(b, a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(Shapes, BoxesApartOnlyAlongAnEdgePairAreApart) {
    // A thin rod across the corner edge of a unit box, rolled 45 degrees about its own length
    // so that none of the six face normals separates the two: only the cross product of the
    // box's z edge and the rod's length does.
    const glm::vec3 n = glm::normalize(glm::vec3(1, 1, 0));
    const glm::vec3 along = glm::normalize(glm::vec3(1, -1, 0));
    // The matrix columns are the rod's local axes in world space. They must form a right-handed
    // set for the conversion to give a valid rotation, and they do: n cross +Z equals along.
    glm::quat orient = glm::quat_cast(glm::mat3(n, glm::vec3(0, 0, 1), along)); // x = n, y = up, z = along
    // The right-hand factor acts first, so the roll is about the rod's own z, its length, and
    // leaves that length pointing along the same world direction.
    glm::quat rolled = orient * about({0, 0, 1}, 45);
    const float reach_a = std::sqrt(2.0f);        // the box along n
    // Rolled by 45 degrees, the square section points an edge at the box, so it reaches 0.2 *
    // 1.414 = 0.283 along n.
    const float reach_b = 0.2f * std::sqrt(2.0f); // the rolled rod's edge along n
    Obb box = make_box({0, 0, 0}, {1, 1, 1});
    // The reaches add up to 1.414 + 0.283 = 1.697. A gap of 0.05 puts the centres 1.747 apart and
    // the shapes clear of each other; -0.05 makes it 1.647 and they cut into each other.
    for (float gap : {0.05f, -0.05f}) {
        Obb rod = make_box(n * (reach_a + reach_b + gap), {0.2f, 0.2f, 3.0f}, rolled);
        // The case is only worth its name if the face axes do not settle it.
        bool faces_separate = false;
        for (const Obb* o : {&box, &rod}) {
            for (int i = 0; i < 3; ++i) {
                glm::vec3 axis = o->axis[i];
                // Half the width of a box's shadow on the axis: each half extent times how far its
                // own axis leans that way. The shadows are apart when the centres are further
                // apart on the axis than the two spreads together.
                auto spread = [&](const Obb& x) {
                    float r = 0.0f;
                    for (int k = 0; k < 3; ++k) {
                        r += x.half[k] * std::fabs(glm::dot(x.axis[k], axis));
                    }
                    return r;
                };
                if (std::fabs(glm::dot(rod.center - box.center, axis)) > spread(box) + spread(rod)) {
                    faces_separate = true;
                }
            }
        }
        // On the world x axis, for example, the centres are 1.235 apart while the spreads are 1
        // and about 2.32, so that axis shows no gap. If a changed size let a face axis separate
        // the pair, the test would no longer need the edge axis, and this stops it.
        ASSERT_FALSE(faces_separate) << "gap " << gap;
        EXPECT_EQ(overlap(box, rod), gap < 0.0f) << "gap " << gap;
        EXPECT_EQ(overlap(rod, box), gap < 0.0f) << "gap " << gap << " (swapped)";
    }
}

TEST(Shapes, BoxesFoundTouchingWheneverAPointOfOneLiesInTheOther) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f);
    std::uniform_real_distribution<float> size(0.1f, 1.5f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    int overlapping = 0;
    int apart = 0;
    for (int n = 0; n < 300; ++n) {
        auto random_box = [&] {
            glm::vec3 axis(unit(rng), unit(rng), unit(rng));
            // A very short random axis gives a poor direction, or none at all if it is zero, so it
            // is replaced before about() normalises it.
            if (glm::length(axis) < 0.1f) {
                axis = {0, 1, 0};
            }
            return make_box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)}, about(axis, angle(rng)));
        };
        Obb a = random_box();
        Obb b = random_box();
        bool shared_point = false;
        const int steps = 8;
        for (int i = 0; i <= steps && !shared_point; ++i) {
            for (int j = 0; j <= steps && !shared_point; ++j) {
                for (int k = 0; k <= steps && !shared_point; ++k) {
                    // Maps the steps 0, 4 and 8 to -1, 0 and 1, so the 9 * 9 * 9 grid over box a
                    // includes its corners, its faces and its centre. The loops stop at the first
                    // point that b contains too.
                    glm::vec3 f = glm::vec3(i, j, k) / float(steps) * 2.0f - 1.0f;
                    glm::vec3 p =
                        a.center + a.axis[0] * a.half.x * f.x + a.axis[1] * a.half.y * f.y + a.axis[2] * a.half.z * f.z;
                    shared_point = inside(b, p);
                }
            }
        }
        bool found = overlap(a, b);
        // The check runs one way only. A shared point proves an overlap, but finding none proves
        // nothing, because boxes can meet in a sliver between the grid points.
        if (shared_point) {
            EXPECT_TRUE(found) << "pair " << n;
        }
        EXPECT_EQ(found, overlap(b, a)) << "pair " << n;
        (found ? overlapping : apart)++;
    }
    // Both outcomes must occur for the comparison to mean something.
    EXPECT_GT(overlapping, 30);
    EXPECT_GT(apart, 30);
}

TEST(Shapes, BoundsOfATurnedBoxCoverItsCorners) {
    Obb box = make_box({1, 2, 3}, {1, 2, 0.5f}, about({1, 2, 3}, 37));
    Aabb b = bounds(box);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the side on one axis: 5 is binary 101, which gives (+1, -1,
        // +1). Counting from 0 to 7 visits all eight corners.
        glm::vec3 s((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        glm::vec3 p = box.center + box.axis[0] * box.half.x * s.x + box.axis[1] * box.half.y * s.y +
                      box.axis[2] * box.half.z * s.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(b.min[i], p[i] + 1e-5f);
            EXPECT_GE(b.max[i], p[i] - 1e-5f);
        }
    }
    // Tight: some corner reaches each side.
    for (int i = 0; i < 3; ++i) {
        // The furthest corner along world axis i takes the favourable sign on every box axis, so
        // its distance from the centre is the sum of the absolute parts. Bounds that were merely
        // large enough would pass the corner check but fail this one.
        float reach = 0.0f;
        for (int k = 0; k < 3; ++k) {
            reach += std::fabs(box.axis[k][i]) * box.half[k];
        }
        EXPECT_NEAR(b.max[i] - box.center[i], reach, 1e-5f);
    }
}

TEST(Shapes, RaysMeetSpheresAndTurnedBoxes) {
    Sphere sphere{{0, 0, 10}, 2};
    Obb turned = make_box({5, 0, 0}, {1, 1, 1}, about({0, 1, 0}, 45));
    // An empty normal means that the direction is not checked, as for the ray that meets the box
    // on an edge, where either adjoining face would do. A ray that starts inside reports distance
    // 0 and a normal facing straight back along the ray.
    struct Case {
        const char* what;
        bool sphere_target;
        Ray ray;
        float max_distance;
        bool hit;
        float distance;
        glm::vec3 normal;
    } cases[] = {
        {"sphere head on", true, {{0, 0, 0}, {0, 0, 1}}, 100, true, 8, {0, 0, -1}},
        {"sphere out of reach", true, {{0, 0, 0}, {0, 0, 1}}, 7.9f, false, 0, {}},
        {"sphere just in reach", true, {{0, 0, 0}, {0, 0, 1}}, 8.0f, true, 8, {0, 0, -1}},
        {"sphere behind", true, {{0, 0, 0}, {0, 0, -1}}, 100, false, 0, {}},
        {"sphere missed", true, {{2.1f, 0, 0}, {0, 0, 1}}, 100, false, 0, {}},
        {"sphere from inside", true, {{0, 0, 10}, {1, 0, 0}}, 100, true, 0, {-1, 0, 0}},
        // The turned box shows an edge towards -x, at x = 5 - sqrt(2).
        {"turned box edge", false, {{0, 0, 0}, {1, 0, 0}}, 100, true, 5 - std::sqrt(2.0f), {}},
        {"turned box missed", false, {{0, 0, 0}, glm::normalize(glm::vec3(1, 0, 1))}, 100, false, 0, {}},
        {"turned box from above", false, {{5, 10, 0}, {0, -1, 0}}, 100, true, 9, {0, 1, 0}},
        {"turned box from inside", false, {{5, 0, 0}, {0, 0, 1}}, 100, true, 0, {0, 0, -1}},
        {"turned box parallel outside", false, {{0, 1.5f, 0}, {1, 0, 0}}, 100, false, 0, {}},
    };
    for (const auto& c : cases) {
        // The overload is chosen by the type of the target, so both shapes share one table and the
        // same expectations.
        auto hit = c.sphere_target ? ray_cast(c.ray, sphere, c.max_distance) : ray_cast(c.ray, turned, c.max_distance);
        ASSERT_EQ(hit.has_value(), c.hit) << c.what;
        if (!hit) {
            continue;
        }
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
        // Holds only because every ray in the table has a direction of length 1; with a longer
        // one, distance times direction would overshoot the hit point.
        glm::vec3 expected_point = c.ray.origin + c.ray.direction * c.distance;
        EXPECT_NEAR(glm::length(hit->point - expected_point), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f) << c.what;
        if (glm::length(c.normal) > 0.0f) {
            EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f) << c.what;
        }
        // An outward normal never points along the ray.
        EXPECT_LE(glm::dot(hit->normal, c.ray.direction), 1e-4f) << c.what;
    }
}

} // namespace
