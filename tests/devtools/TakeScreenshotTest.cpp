/*
 * Drives the screenshot tool through simulated frames and checks the files it leaves and the lines
 * it logs. A hook in the Input phase feeds the F key from a flag, and a hook in the Render phase
 * lets FrameCapture serve its requests from a stub renderer, so both must be in place before a
 * press can end in a PNG. File checks come after a step, since a picture is written while a frame
 * runs.
 */
#include "devtools/TakeScreenshot.h"

#include "engine/render/FrameCapture.h"
#include "engine/render/Renderer.h"
#include "engine/services/Application.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

#include <filesystem>
#include <fstream>

using Common::BaseLogic::Tools::TakeScreenshot;
namespace fs = std::filesystem;

namespace {

// A renderer whose frames are a small plain image (or nothing, when `pixels` is false).
class TinyRenderer : public engine::render::Renderer {
public:
    bool pixels = true;
    void begin_frame(int w, int h) override { drawable_size_ = {w, h}; }
    void draw_scene(const engine::render::Camera&, const engine::render::DrawList&, const engine::render::Environment&,
                    engine::render::RenderTexture*) override {}
    void draw_ui(const engine::render::QuadBatch&) override {}
    void end_frame() override {}
    bool read_pixels(engine::render::Image& out) override {
        // A false return plays the part of a failed read-back.
        if (!pixels) return false;
        out.width = 4;
        out.height = 2;
        // 4 x 2 pixels of 4 bytes each make 32 bytes.
        out.rgba.assign(4 * 2 * 4, 200);
        return true;
    }
    const char* name() const override { return "tiny"; }
};

class TakeScreenshotTest : public test::EngineFixture {
protected:
    TakeScreenshotTest() {
        tool = engine::GameObject::create("Shots")->add_component<TakeScreenshot>();
        hook = eng().add_hook(engine::FramePhase::Input, [this] { eng().input().set_key(engine::Key::F, pressF); });
        eng().add_hook(engine::FramePhase::Render, [this] { engine::render::FrameCapture::serve(renderer); });
    }
    // FrameCapture is reached through static calls, so a request left in it would outlive this
    // fixture and its renderer.
    ~TakeScreenshotTest() override { engine::render::FrameCapture::clear(); }
    // Takes two frames, key down and then key up, so that the next call makes a new press and not
    // a held key.
    void PressF() {
        pressF = true;
        step();
        pressF = false;
        step();
    }
    test_support::ScopedDataDir data;
    TinyRenderer renderer;
    TakeScreenshot* tool = nullptr;
    bool pressF = false;
    int hook = 0;
};

TEST_F(TakeScreenshotTest, EachPressWritesTheNextFreeNumberedPng) {
    fs::create_directories(TakeScreenshot::Folder());
    // Number 2 is taken beforehand, so two presses must give 1 and 3 while the counter still reads
    // 2.
    std::ofstream(TakeScreenshot::Folder() / "screenshot_2.png") << "an older shot";
    engine::LogCapture log;
    PressF();
    PressF();
    EXPECT_EQ(tool->countScreenShot, 2);
    EXPECT_TRUE(fs::exists(TakeScreenshot::Folder() / "screenshot_1.png"));
    EXPECT_TRUE(fs::exists(TakeScreenshot::Folder() / "screenshot_3.png")) << "a taken number is skipped";
    EXPECT_TRUE(log.contains("Took screenshot to: " + (TakeScreenshot::Folder() / "screenshot_3.png").string()));
}

TEST_F(TakeScreenshotTest, TwoShotsInOneFrameGetTwoFiles) {
    // No frame runs between the two calls, so the second name cannot depend on finding the first
    // file on disk.
    ASSERT_TRUE(TakeScreenshot::Capture());
    ASSERT_TRUE(TakeScreenshot::Capture());
    step();
    EXPECT_TRUE(fs::exists(TakeScreenshot::Folder() / "screenshot_1.png"));
    EXPECT_TRUE(fs::exists(TakeScreenshot::Folder() / "screenshot_2.png"));
}

TEST_F(TakeScreenshotTest, FailuresAreLoggedAsFailures) {
    renderer.pixels = false;
    engine::LogCapture log;
    PressF();
    EXPECT_TRUE(log.contains("Screenshot failed"));
    EXPECT_FALSE(log.contains("Took screenshot"));
}

TEST_F(TakeScreenshotTest, AReleaseBuildWritesNothing) {
    engine::ScopedReleaseBuild release;
    PressF();
    EXPECT_FALSE(fs::exists(TakeScreenshot::Folder()));
}

} // namespace
