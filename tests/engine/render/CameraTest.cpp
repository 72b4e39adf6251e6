// Cameras: projections, the screen / viewport / world conversions, rays and frustum tests, and
// the rotation conventions they rest on (left-handed, Y up, Euler Z-X-Y).

#include "RenderTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine::render;
using render_test::near;

namespace {

glm::vec3 project(const glm::mat4& m, const glm::vec3& p) {
    const glm::vec4 c = m * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

// A camera at the origin looking along +Z on a screen of the given size.
Camera looking_forward(Projection projection, int width = 200, int height = 100) {
    Camera c;
    c.projection = projection;
    c.fov_y_degrees = 60.0f;
    c.ortho_size = 5.0f;
    c.near_plane = 0.5f;
    c.far_plane = 100.0f;
    c.set_screen_size(width, height);
    return c;
}

} // namespace

// [SECTION] projections

TEST(CameraProjection, PerspectiveMapsTheViewVolumeOntoClipSpace) {
    struct Case {
        float fov, aspect, near_plane, far_plane;
    };
    const Case cases[] = {{60, 0.5625f, 0.3f, 1000}, {90, 1.0f, 0.1f, 50}, {35, 2.0f, 1.0f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fov " + std::to_string(c.fov) + " aspect " + std::to_string(c.aspect));
        const glm::mat4 p = perspective_projection(c.fov, c.aspect, c.near_plane, c.far_plane);
        const float t = std::tan(glm::radians(c.fov) * 0.5f);
        // In front of the camera is +Z; the near plane goes to depth -1 and the far plane to +1.
        EXPECT_NEAR(project(p, {0, 0, c.near_plane}).z, -1.0f, 1e-4f);
        EXPECT_NEAR(project(p, {0, 0, c.far_plane}).z, 1.0f, 1e-4f);
        // The top and right edges of the view at some depth land on the clip edges.
        const float d = (c.near_plane + c.far_plane) * 0.25f;
        EXPECT_TRUE(near(project(p, {d * t * c.aspect, d * t, d}), {1.0f, 1.0f, project(p, {0, 0, d}).z}, 1e-4f));
        EXPECT_TRUE(near(project(p, {-d * t * c.aspect, -d * t, d}), {-1.0f, -1.0f, project(p, {0, 0, d}).z}, 1e-4f));
        // A point behind the camera has a negative w.
        EXPECT_LT((p * glm::vec4(0, 0, -1, 1)).w, 0.0f);
    }
}

TEST(CameraProjection, OrthographicSizeIsHalfTheViewHeight) {
    const glm::mat4 p = orthographic_projection(4.0f, 1.5f, 0.5f, 20.0f);
    EXPECT_TRUE(near(project(p, {6.0f, 4.0f, 0.5f}), {1, 1, -1}, 1e-5f));
    EXPECT_TRUE(near(project(p, {-6.0f, -4.0f, 20.0f}), {-1, -1, 1}, 1e-5f));
    // No perspective: the same x and y at another depth land in the same place.
    EXPECT_NEAR(project(p, {3.0f, 2.0f, 1.0f}).x, project(p, {3.0f, 2.0f, 15.0f}).x, 1e-6f);
    EXPECT_NEAR(project(p, {3.0f, 2.0f, 1.0f}).x, 0.5f, 1e-6f);
}

TEST(CameraProjection, AspectComesFromTheCameraRectOfTheScreen) {
    Camera c = looking_forward(Projection::Perspective, 800, 400);
    EXPECT_FLOAT_EQ(c.aspect(), 2.0f);
    c.viewport_rect = {0.0f, 0.0f, 0.25f, 1.0f};
    EXPECT_FLOAT_EQ(c.aspect(), 0.5f);
    c.set_screen_size(0, 0); // no screen yet: a square rather than a division by zero
    EXPECT_FLOAT_EQ(c.aspect(), 1.0f);
}

// [SECTION] conversions

TEST(CameraConversion, ScreenOriginIsBottomLeftAndDepthIsAlongForward) {
    const Camera c = looking_forward(Projection::Perspective);
    EXPECT_TRUE(near(c.world_to_screen({0, 0, 10}), {100, 50, 10}, 1e-3f));
    const glm::vec3 right_up = c.world_to_screen({1, 1, 10});
    EXPECT_GT(right_up.x, 100.0f); // +X is to the right
    EXPECT_GT(right_up.y, 50.0f);  // +Y is up the screen
    EXPECT_LT(c.world_to_screen({0, 0, -3}).z, 0.0f); // behind the camera
    EXPECT_TRUE(near(c.world_to_viewport({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f));
}

TEST(CameraConversion, WorldScreenWorldRoundTrips) {
    struct Case {
        const char* name;
        Projection projection;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec4 viewport;
        glm::ivec2 screen;
    };
    const Case cases[] = {
        {"perspective forward", Projection::Perspective, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {540, 960}},
        {"perspective turned", Projection::Perspective, {-7.6f, 6.3f, -8.2f}, {30, 45, 0}, {0, 0, 1, 1}, {1080, 1920}},
        {"perspective rolled, half screen", Projection::Perspective, {2, 1, -5}, {-10, 200, 15}, {0.5f, 0, 0.5f, 1}, {800, 600}},
        {"orthographic from above", Projection::Orthographic, {0, 14, 0}, {90, 0, 0}, {0, 0, 1, 1}, {256, 256}},
        {"orthographic corner", Projection::Orthographic, {3, 3, 3}, {20, 300, 5}, {0.1f, 0.2f, 0.3f, 0.4f}, {640, 480}},
    };
    const glm::vec3 offsets[] = {{0, 0, 4}, {1.5f, -0.7f, 9}, {-2, 1, 25}, {0.3f, 0.2f, 0.8f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera c;
        c.projection = k.projection;
        c.position = k.position;
        c.rotation = euler_degrees(k.euler);
        c.viewport_rect = k.viewport;
        c.set_screen_size(k.screen.x, k.screen.y);
        for (const glm::vec3& o : offsets) {
            // A point in front of the camera, expressed in its own axes.
            const glm::vec3 world = c.position + c.right() * o.x + c.up() * o.y + c.forward() * o.z;
            const glm::vec3 screen = c.world_to_screen(world);
            EXPECT_NEAR(screen.z, o.z, 1e-3f * o.z);
            EXPECT_TRUE(near(c.screen_to_world(screen), world, 2e-3f * o.z));
            const glm::vec3 viewport = c.world_to_viewport(world);
            EXPECT_TRUE(near(c.viewport_to_world(viewport), world, 2e-3f * o.z));
            EXPECT_TRUE(near(c.viewport_to_screen(viewport), screen, 1e-2f));
            EXPECT_TRUE(near(c.screen_to_viewport(screen), viewport, 1e-5f));
        }
    }
}

TEST(CameraConversion, ViewportRectPlacesTheCameraOnItsPartOfTheScreen) {
    Camera c = looking_forward(Projection::Perspective, 200, 100);
    c.viewport_rect = {0.5f, 0.0f, 0.5f, 1.0f}; // the right half
    EXPECT_TRUE(near(c.world_to_screen({0, 0, 10}), {150, 50, 10}, 1e-3f));
    EXPECT_TRUE(near(c.world_to_viewport({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f));
    EXPECT_TRUE(near(c.screen_to_viewport({100, 0, 1}), {0, 0, 1}, 1e-6f));
}

TEST(CameraConversion, ScreenRaysPassThroughThePointsSeenThere) {
    for (Projection projection : {Projection::Perspective, Projection::Orthographic}) {
        Camera c = looking_forward(projection, 540, 960);
        c.position = {1, 4, -6};
        c.rotation = euler_degrees(25, -30, 0);
        for (const glm::vec3& target : {glm::vec3(0, 0, 0), glm::vec3(2, 1, 3), glm::vec3(-1, 0.5f, -2)}) {
            const glm::vec3 s = c.world_to_screen(target);
            const Ray ray = c.screen_point_to_ray(glm::vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_GT(glm::dot(ray.direction, c.forward()), 0.0f);
            // Distance from the target to the ray's line.
            const glm::vec3 to = target - ray.origin;
            const float along = glm::dot(to, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_LT(glm::length(to - ray.direction * along), 1e-3f) << render_test::str(target);
            if (projection == Projection::Orthographic) {
                EXPECT_TRUE(near(ray.direction, c.forward(), 1e-5f));
            }
        }
    }
}

TEST(CameraConversion, RayMeetsTheGroundWhereThePointerIs) {
    Camera c = looking_forward(Projection::Perspective, 540, 960);
    c.position = {0, 5, -5};
    c.rotation = look_rotation(glm::vec3(0, -5, 5));
    const Ray ray = c.screen_point_to_ray({270, 480}); // centre of the screen
    const auto hit = Plane{{0, 1, 0}, 0}.raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(near(ray.point_at(*hit), {0, 0, 0}, 1e-3f));
}

TEST(CameraConversion, InViewOnlyInsideTheRectAndInFront) {
    const Camera c = looking_forward(Projection::Perspective);
    struct Case {
        glm::vec3 p;
        bool expected;
    };
    const float t = std::tan(glm::radians(30.0f)); // half the vertical view at depth 1
    const Case cases[] = {
        {{0, 0, 10}, true},           {{0, 0, -10}, false},       {{0, 10 * t * 0.99f, 10}, true},
        {{0, 10 * t * 1.01f, 10}, false}, {{20 * t * 0.99f, 0, 10}, true}, {{20 * t * 1.01f, 0, 10}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(c.in_view(k.p), k.expected) << render_test::str(k.p);
}

// [SECTION] frustum

TEST(Frustum, PointsSpheresAndBoxesAgainstTheViewVolume) {
    Camera c = looking_forward(Projection::Perspective, 100, 100); // square, fov 60, 0.5..100
    const Frustum f = c.frustum();
    const float t = std::tan(glm::radians(30.0f));
    struct Case {
        const char* name;
        glm::vec3 center;
        float radius;
        bool point, sphere, box;
    };
    const Case cases[] = {
        {"middle", {0, 0, 10}, 1, true, true, true},
        {"behind", {0, 0, -5}, 1, false, false, false},
        {"before near, reaching past it", {0, 0, 0.2f}, 1, false, true, true},
        {"beyond far", {0, 0, 105}, 2, false, false, false},
        {"beyond far, reaching back in", {0, 0, 101}, 2, false, true, true},
        {"left, outside", {-10 * t - 3, 0, 10}, 1, false, false, false},
        {"left, straddling", {-10 * t - 0.3f, 0, 10}, 1, false, true, true},
        {"above, outside", {0, 10 * t + 3, 10}, 1, false, false, false},
        {"below, just inside", {0, -10 * t + 0.5f, 10}, 0.1f, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(f.contains(k.center), k.point);
        EXPECT_EQ(f.intersects_sphere(k.center, k.radius), k.sphere);
        EXPECT_EQ(f.intersects(Aabb::from_center_extents(k.center, glm::vec3(k.radius))), k.box);
    }
    EXPECT_FALSE(f.intersects(Aabb{})); // an empty box is nowhere
}

TEST(Frustum, PlanesFaceInwardsForATurnedCamera) {
    Camera c = looking_forward(Projection::Orthographic, 100, 100);
    c.position = {10, 0, 0};
    c.rotation = euler_degrees(0, -90, 0); // looking along -X
    const Frustum f = c.frustum();
    EXPECT_TRUE(f.contains({5, 0, 0}));
    EXPECT_FALSE(f.contains({15, 0, 0}));
    EXPECT_FALSE(f.contains({5, 0, 6})); // ortho half width is 5
    for (int side = Frustum::Left; side <= Frustum::Far; ++side) {
        EXPECT_GT(f.plane(static_cast<Frustum::Side>(side)).distance({5, 0, 0}), 0.0f) << side;
    }
}

TEST(Frustum, TransformedBoxesBoundTheirTurnedCorners) {
    const Aabb box = Aabb::from_center_extents({1, 0, 0}, {1, 0.5f, 0.25f});
    const glm::mat4 m = trs({0, 2, 0}, euler_degrees(0, 45, 30), {2, 1, 1});
    const Aabb out = box.transformed(m);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z);
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        EXPECT_TRUE(out.contains(p + (out.center() - p) * 1e-5f)) << render_test::str(p);
    }
    // A pure turn of 45 degrees about Y widens a unit cube by the square root of two, no more.
    const Aabb cube = Aabb::from_center_extents({0, 0, 0}, {1, 1, 1}).transformed(trs({0, 0, 0}, euler_degrees(0, 45, 0)));
    EXPECT_NEAR(cube.extents().x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(cube.extents().y, 1.0f, 1e-5f);
}

// [SECTION] rotation conventions

TEST(RenderMath, EulerAnglesApplyRollThenPitchThenYaw) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 axis;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // pitch down: forward goes to down
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // yaw right: forward goes to right
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  // roll: right goes to up
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}}, // pitch first, then yaw: up -> forward -> right
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}}, // roll first, then yaw: right -> up, and up stays up
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(near(euler_degrees(k.euler) * k.axis, k.expected, 1e-5f)) << render_test::str(k.euler);
    }
}

TEST(RenderMath, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 5, 270}, {45, 300, 0}, {80, 190, 100}, {290, 45, 12}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = euler_degrees(e);
        const glm::vec3 back = to_euler_degrees(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compared as rotations, so 0 and 360 or the two quaternion signs do not matter.
        EXPECT_NEAR(std::abs(glm::dot(euler_degrees(back), q)), 1.0f, 1e-5f) << render_test::str(e);
        EXPECT_TRUE(near(back, e, 1e-2f)) << render_test::str(e) << " came back as " << render_test::str(back);
    }
}

TEST(RenderMath, LookRotationFacesTheTargetWithUpKeptUp) {
    const glm::vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {-3, -1, 2}, {0.2f, 5, 0.1f}, {0, -1, 0}};
    for (const glm::vec3& d : dirs) {
        const glm::quat q = look_rotation(d);
        EXPECT_TRUE(near(forward_of(q), glm::normalize(d), 1e-5f)) << render_test::str(d);
        EXPECT_NEAR(glm::dot(right_of(q), glm::vec3(0, 1, 0)), 0.0f, 1e-5f); // no roll
        EXPECT_NEAR(glm::dot(right_of(q), forward_of(q)), 0.0f, 1e-5f);
    }
    EXPECT_GT(up_of(look_rotation({1, -0.5f, 2})).y, 0.0f);
}

TEST(RenderMath, ViewMatrixPutsTheCameraAtTheOriginLookingAlongZ) {
    const glm::vec3 pos(3, 2, -4);
    const glm::quat rot = euler_degrees(20, 70, 0);
    const glm::mat4 v = view_matrix(pos, rot);
    EXPECT_TRUE(near(glm::vec3(v * glm::vec4(pos, 1)), {0, 0, 0}, 1e-5f));
    EXPECT_TRUE(near(glm::vec3(v * glm::vec4(pos + forward_of(rot) * 5.0f, 1)), {0, 0, 5}, 1e-4f));
    EXPECT_TRUE(near(glm::vec3(v * glm::vec4(pos + right_of(rot), 1)), {1, 0, 0}, 1e-5f));
}
