// WashAim: the wash camera placed by a vehicle's framing hint, and the jet that follows the aim.

#include "game/vehicles/WashAim.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

using namespace Common::BaseLogic::Game::Content;

namespace {

// Distance from point p to the line through a along d (unit).
float LineDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& d) {
    const glm::vec3 v = p - a;
    return glm::length(v - d * glm::dot(v, d));
}

} // namespace

TEST(WashAim, TheMiddleOfTheAimRangeLooksAtTheFramedPoint) {
    const struct {
        float distance, height;
    } framings[] = {{8.0f, 1.0f}, {9.5f, 1.6f}, {5.0f, 0.4f}};
    const AimLimits limits;
    for (const auto& f : framings) {
        const WashRig rig = WashAim::RigFor({f.distance, f.height}, limits);
        const glm::vec3 focus(0.0f, f.height, 0.0f);
        EXPECT_NEAR(glm::distance(rig.cameraPosition, focus), f.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(rig.AimPoint(20.0f, 175.0f), focus), 0.0f, 1e-4f);
        EXPECT_GT(rig.cameraPosition.z, 0.0f) << "yaw 180 looks along -Z, so the camera stands on the +Z side";
        EXPECT_GT(rig.cameraPosition.y, f.height) << "and looks down";
        EXPECT_GT(rig.jetLength, f.distance + 2.5f) << "the jet reaches past a vehicle on the turntable";
    }
}

TEST(WashAim, TheJetRunsFromTheNozzleThroughTheAimPointAndTurnsWithTheCamera) {
    const WashRig rig = WashAim::RigFor({8.0f, 1.0f});
    const struct {
        float pitch, yaw;
    } aims[] = {{10, 160}, {30, 190}, {15, 180}, {20, 175}};
    for (const auto& a : aims) {
        const engine::paint::Jet jet = rig.JetAt(a.pitch, a.yaw);
        const glm::vec3 d = glm::normalize(jet.direction);
        EXPECT_NEAR(glm::distance(jet.origin, rig.Nozzle(a.pitch, a.yaw)), 0.0f, 1e-5f);
        EXPECT_LT(LineDistance(rig.AimPoint(a.pitch, a.yaw), jet.origin, d), 1e-4f);
        EXPECT_LT(d.y, 0.0f) << "down towards the vehicle";
        // The nozzle sits at the lower right of the view.
        const glm::quat q = rig.CameraRotation(a.pitch, a.yaw);
        const glm::vec3 local = glm::inverse(q) * (jet.origin - rig.cameraPosition);
        EXPECT_GT(local.x, 0.0f);
        EXPECT_LT(local.y, 0.0f);
        EXPECT_GT(local.z, 0.0f);
    }
    // Raising the yaw swings the aim to the camera's right (world -X at yaw 180); raising the
    // pitch lowers it.
    EXPECT_LT(rig.AimPoint(20, 190).x, rig.AimPoint(20, 160).x);
    EXPECT_LT(rig.AimPoint(30, 175).y, rig.AimPoint(10, 175).y);
}

TEST(WashAim, TheTurntableTurnsTheVehicleSideTowardsTheCamera) {
    const struct {
        float angle;
        glm::vec3 side;  // object-space direction that faces the camera (+Z world)
    } cases[] = {{0, {0, 0, 1}}, {90, {-1, 0, 0}}, {180, {0, 0, -1}}, {270, {1, 0, 0}}};
    for (const auto& c : cases) {
        const glm::vec3 world = glm::vec3(WashAim::TurntableMatrix(c.angle) * glm::vec4(c.side, 0.0f));
        EXPECT_NEAR(glm::distance(world, glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << c.angle;
    }
}
