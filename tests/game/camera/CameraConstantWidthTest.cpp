/*
 * Checks a component that rewrites a camera's field of view or orthographic size so that the
 * visible width stays the same when the window changes shape. Its first frame takes the camera's
 * settings as a reference belonging to DefaultResolution; Apply, or a later frame, then works from
 * that reference and the current size. WidthOrHeight blends between keeping the width (0) and
 * keeping the height (1). Camera settings and DefaultResolution therefore have to be set before
 * the first step().
 */
#include "game/camera/CameraConstantWidth.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

using Utilities::CameraConstantWidth;
using engine::GameObject;

namespace {

// The expected values fit 2 * atan(tan(horizontal / 2) / aspect). For 60 degrees at aspect 2,
// tan(30) is 0.577, half of that is 0.289, and twice its arctangent is 32.2 degrees.
TEST(CameraConstantWidthMaths, VerticalAngleForAHorizontalOne) {
    struct Case {
        float horizontal, aspect, vertical;
    };
    const Case cases[] = {
        {90.0f, 1.0f, 90.0f},            // a square screen shows the same angle both ways
        {36.0f, 720.0f / 1280.0f, 60.0f}, // the portrait reference: 36 degrees across is 60 up
        {36.0f, 9.0f / 19.5f, 70.3f},     // a tall phone opens up
        {36.0f, 3.0f / 4.0f, 46.8f},      // a tablet closes down
        {60.0f, 2.0f, 32.2f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CameraConstantWidth::VerticalFov(c.horizontal, c.aspect), c.vertical, 0.1f)
            << c.horizontal << " degrees at " << c.aspect;
    }
}

class ConstantWidth : public test::EngineFixture {
protected:
    // No frame runs here, so a test can still change the projection or DefaultResolution before
    // the component takes its reference.
    void SetUp() override {
        GameObject* go = GameObject::create("Camera");
        view = go->add_component<engine::render::CameraView>();
        view->camera.fov_y_degrees = 60.0f;
        view->camera.ortho_size = 5.0f;
        width = go->add_component<CameraConstantWidth>();
    }
    engine::render::CameraView* view = nullptr;
    CameraConstantWidth* width = nullptr;
};

TEST_F(ConstantWidth, PerspectiveKeepsTheHorizontalAngleOrTheVerticalOneOrABlend) {
    struct Case {
        const char* name;
        float widthOrHeight;
        int w, h;
        float fov;
    };
    // The blend is linear in the angle: half way between 60 and 70.3 is 65.15.
    const Case cases[] = {
        {"reference shape", 0.0f, 720, 1280, 60.0f},
        {"same shape, other size", 0.0f, 1080, 1920, 60.0f},
        {"9 : 19.5 phone", 0.0f, 900, 1950, 70.3f},
        {"4 : 3 tablet", 0.0f, 1536, 2048, 46.8f},
        {"height kept", 1.0f, 900, 1950, 60.0f},
        {"half way", 0.5f, 900, 1950, 65.15f},
    };
    step(); // start: the camera's settings are taken
    EXPECT_NEAR(width->HorizontalFov(), 36.0f, 0.05f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        width->WidthOrHeight = c.widthOrHeight;
        // The camera is not reset between cases, so a result built on the previous angle instead
        // of the reference would fail here.
        width->Apply(c.w, c.h);
        EXPECT_NEAR(view->camera.fov_y_degrees, c.fov, 0.1f);
        // Passing the inverse aspect turns the conversion round: a vertical 60 with 1280 / 720
        // gives back the horizontal 36.
        const float horizontal = CameraConstantWidth::VerticalFov(view->camera.fov_y_degrees,
                                                                  static_cast<float>(c.h) / static_cast<float>(c.w));
        // Holds just for a weight of 0. With the height kept at 60 degrees, a 900 by 1950 window
        // sees about 29.8 degrees across.
        if (c.widthOrHeight == 0.0f) {
            EXPECT_NEAR(horizontal, 36.0f, 0.05f) << "the width seen stays the same";
        }
    }
}

TEST_F(ConstantWidth, OrthographicSizeFollowsTheAspect) {
    // Set before the first step, so the component starts with an orthographic camera.
    view->camera.projection = engine::render::Projection::Orthographic;
    step();
    width->Apply(720, 1280);
    EXPECT_NEAR(view->camera.ortho_size, 5.0f, 1e-5f);
    width->Apply(900, 1950);
    // The size grows by the ratio of the aspects: 0.5625 / 0.4615 is about 1.22, so 5 becomes
    // about 6.09.
    EXPECT_NEAR(view->camera.ortho_size, 5.0f * (720.0f / 1280.0f) / (900.0f / 1950.0f), 1e-4f);
    width->WidthOrHeight = 1.0f;
    width->Apply(900, 1950);
    // Back at exactly 5, the reference size, although the previous call had left about 6.09 in the
    // camera.
    EXPECT_NEAR(view->camera.ortho_size, 5.0f, 1e-5f);
}

TEST_F(ConstantWidth, EachFrameAdjustsToTheSizeOfTheLastDrawing) {
    step(); // no drawing yet: nothing to adjust to
    EXPECT_FLOAT_EQ(view->camera.fov_y_degrees, 60.0f);
    (void)view->placed(900, 1950); // what the drawing does with the window's size
    // The component picks up the drawn size on the following frame, so a step is needed after
    // placed() before the angle changes.
    step();
    EXPECT_NEAR(view->camera.fov_y_degrees, 70.3f, 0.1f);
    (void)view->placed(720, 1280);
    step();
    // Had 70.3 been taken as the new reference, the 720 by 1280 shape would have left it at 70.3.
    EXPECT_NEAR(view->camera.fov_y_degrees, 60.0f, 1e-3f) << "the original angle is kept, not compounded";
}

TEST_F(ConstantWidth, AnotherReferenceResolutionMovesTheKeptWidth) {
    // 1080 / 1920 is also 0.5625, so the result must match the default reference: the shape
    // counts, not the pixel count.
    width->DefaultResolution = {1080.0f, 1920.0f}; // same shape
    step();
    width->Apply(900, 1950);
    EXPECT_NEAR(view->camera.fov_y_degrees, 70.3f, 0.1f);
    GameObject* go = GameObject::create("Square");
    auto* v = go->add_component<engine::render::CameraView>();
    v->camera.fov_y_degrees = 60.0f;
    auto* w = go->add_component<CameraConstantWidth>();
    // With a square reference the kept horizontal angle equals the vertical 60, so a 720 by 1280
    // window needs about 91.5 degrees upwards.
    w->DefaultResolution = {1000.0f, 1000.0f};
    step();
    w->Apply(720, 1280);
    EXPECT_NEAR(v->camera.fov_y_degrees, CameraConstantWidth::VerticalFov(60.0f, 720.0f / 1280.0f), 1e-3f);
}

TEST_F(ConstantWidth, WithoutACameraViewItWarnsAndDoesNothing) {
    // Has to exist before the component is added and stepped, or an early warning would be missed.
    engine::LogCapture log;
    GameObject* go = GameObject::create("NoCamera");
    auto* lone = go->add_component<CameraConstantWidth>();
    step();
    lone->Apply(900, 1950);
    EXPECT_TRUE(log.contains("has no CameraView"));
}

} // namespace
