/*
 * Checks the visibility tests of a camera controller, for single points and for axis-aligned
 * boxes, against a camera with known angles and planes. Both read the referenced CameraView
 * together with the present pose of its object, and both answer false when the reference is empty.
 * They differ at the far plane: a point beyond it still counts as in view, a box does not. The
 * last test runs the same point check on the garage controller.
 */
#include "game/camera/CameraController.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

using namespace Common::BaseLogic::Game::CameraSystem;
using engine::GameObject;
using engine::render::Aabb;

namespace {

class CameraFrustum : public test::EngineFixture {
protected:
    void SetUp() override {
        GameObject* go = GameObject::create("Camera");
        view = go->add_component<engine::render::CameraView>();
        view->camera.fov_y_degrees = 60.0f;
        view->camera.near_plane = 0.3f;
        view->camera.far_plane = 100.0f;
        (void)view->placed(720, 1280);
        controller = GameObject::create("CameraController")->add_component<CameraController>();
        // The reference is set by hand, and the controller looks through this view until a test
        // resets it.
        controller->_camera = engine::Ref<engine::render::CameraView>(view);
    }
    engine::render::CameraView* view = nullptr;
    CameraController* controller = nullptr;
};

// With 60 degrees vertically, half the height at depth 10 is 10 * tan(30) = 5.77 and half the
// width is 5.77 * 0.5625 = 3.25. That is why 5.5 and 3.0 are inside while 6.0 and 3.5 are outside.
TEST_F(CameraFrustum, PointsInsideTheViewportAndInFront) {
    // Looking along +Z from the origin; at 10 units the view is about 11.5 high and 6.5 wide.
    struct Case {
        const char* name;
        glm::vec3 point;
        bool inView;
    };
    // The point behind needs a depth check: dividing by its negative depth would still put it at
    // the centre of the screen.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"inside the right edge", {3.0f, 0, 10}, true},
        {"past the right edge", {3.5f, 0, 10}, false},
        {"inside the top", {0, 5.5f, 10}, true},
        {"above the top", {0, 6.0f, 10}, false},
        {"beyond the far plane still counts (viewport test)", {0, 0, 500}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controller->CheckInCameraFrustum(c.point), c.inView) << c.name;
    }
}

TEST_F(CameraFrustum, BoxesThatTouchTheViewVolume) {
    struct Case {
        const char* name;
        Aabb box;
        bool inView;
    };
    // At depth 11 half the width is about 3.57, so a box starting at x = 2.5 reaches into view and
    // one starting at 5 does not. The box around the camera has its front corners outside the
    // view, at 1 against 0.58 up and 0.32 across, so testing corners alone would wrongly reject
    // it.
    const Case cases[] = {
        {"inside", {{-1, -1, 9}, {1, 1, 11}}, true},
        {"across the right edge", {{2.5f, -1, 9}, {6, 1, 11}}, true},
        {"right of the view", {{5, -1, 9}, {7, 1, 11}}, false},
        {"behind", {{-1, -1, -6}, {1, 1, -4}}, false},
        {"around the camera", {{-1, -1, -1}, {1, 1, 1}}, true},
        {"beyond the far plane", {{-1, -1, 150}, {1, 1, 160}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controller->CheckInCameraFrustum(c.box), c.inView) << c.name;
    }
}

TEST_F(CameraFrustum, TheChecksFollowTheCameraObject) {
    const glm::vec3 p{0, 0, 10};
    EXPECT_TRUE(controller->CheckInCameraFrustum(p));
    // placed() is not called after the turn, so the check has to read the transform itself rather
    // than the pose of the last drawing.
    view->transform().set_euler_angles({0, 180, 0}); // turned round, not yet drawn
    EXPECT_FALSE(controller->CheckInCameraFrustum(p));
    EXPECT_FALSE(controller->CheckInCameraFrustum(Aabb{{-1, -1, 9}, {1, 1, 11}}));
    view->transform().set_euler_angles({0, 0, 0});
    // Facing +Z again from z = 20, the camera has the point at z = 10 behind it.
    view->transform().set_position({0, 0, 20}); // walked past it
    EXPECT_FALSE(controller->CheckInCameraFrustum(p));
}

TEST_F(CameraFrustum, WithoutACameraNothingIsInView) {
    // Both overloads have to test the reference before using it.
    controller->_camera.reset();
    EXPECT_FALSE(controller->CheckInCameraFrustum(glm::vec3(0, 0, 10)));
    EXPECT_FALSE(controller->CheckInCameraFrustum(Aabb{{-1, -1, 9}, {1, 1, 11}}));
}

// The game and garage namespaces each have a class called CameraController, hence the full names
// for the garage one.
TEST_F(CameraFrustum, BothFamiliesHoldTheirRig) {
    auto* rig = GameObject::create("Rig")->add_component<MainCamera>();
    controller->_mainCamera = engine::Ref<MainCamera>(rig);
    EXPECT_EQ(controller->MainCamera(), rig);
    auto* garage = GameObject::create("GarageController")
                       ->add_component<Common::BaseLogic::MetaGarage::CameraSystem::CameraController>();
    auto* garageRig = GameObject::create("GarageRig")
                          ->add_component<Common::BaseLogic::MetaGarage::CameraSystem::MainMetaGarageCamera>();
    garage->_mainCamera = engine::Ref<Common::BaseLogic::MetaGarage::CameraSystem::MainMetaGarageCamera>(garageRig);
    // The garage controller shares the view from SetUp, which already has its window size, so the
    // point check works without another placed().
    garage->_camera = engine::Ref<engine::render::CameraView>(view);
    EXPECT_EQ(garage->MainCamera(), garageRig);
    EXPECT_TRUE(garage->CheckInCameraFrustum(glm::vec3(0, 0, 10)));
}

} // namespace
