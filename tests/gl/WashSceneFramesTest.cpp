// The GL ES renderer drawing the wash scene of a first start, read back pixel by pixel: the sky
// shader's gradient, the lit vehicle in the middle and the UI over them. The game runs on the
// platform runner with the SDL backend, as a window run does. It needs a display with OpenGL ES 3
// (software Mesa is enough): tests/gl/with_xvfb.sh starts a virtual one, and CTest runs it so
// (gl.wash_scene_frames).

#include "core/GameManager.h"
#include "core/types/SceneNames.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/Graphic.h"
#include "game/screens/VehiclePortraits.h"
#include "game/wash/VehicleView.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"
#include "support/ScopedDataDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace Common::BaseLogic;

constexpr int kWidth = 540, kHeight = 960;

glm::vec3 pixel(const engine::render::Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return glm::vec3(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]) / 255.0f;
}

float luminance(glm::vec3 c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); }

class GlesWashScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SdlBackend::Options wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.vsync = false;
        auto backend = engine::SdlBackend::create(wo);
        ASSERT_TRUE(backend) << "no display with OpenGL ES 3 (see the log above); run this under tests/gl/with_xvfb.sh";
        backend_ = backend.get();
        engine::PlatformOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.fixed_step = true; // every frame 1/60 s, as fast as the drawing allows
        o.load_sounds = false;
        platform_ = engine::Platform::start(o, std::move(backend));
        ASSERT_TRUE(platform_);
        platform_->before_scene([](engine::render::Renderer& r) { Game::VehiclePortraits::Shared().Draw(r); });
    }
    void TearDown() override { platform_.reset(); }

    test_support::ScopedDataDir data_;
    engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<engine::Platform> platform_;
};

TEST_F(GlesWashScene, TheShadersDrawTheSkyTheLitVehicleAndTheUiOnTop) {
    engine::Engine& engine = platform_->engine();
    engine::ui::UiSystem& ui = platform_->ui();
    Scenes::RegisterAll(engine);
    ASSERT_TRUE(engine.scenes().load_first(Scenes::kLoading));
    // A first start goes straight into the first level once the wash scene is up.
    auto playing = [&] {
        auto games = engine.world().find_objects_of_type<Scenes::MainGame>();
        return !games.empty() && games.front()->IsInitial() && GameManager::IsAwake() &&
               GameManager::Instance().CurrentStateGame() == StateGameEnum::Game;
    };
    int frames = 0;
    for (; frames < 3000 && !playing(); ++frames) ASSERT_TRUE(platform_->step());
    ASSERT_TRUE(playing()) << "the wash level did not start in " << frames << " frames";
    for (int i = 0; i < 90; ++i) platform_->step(); // the loading screen fades, the hose slides in

    // One frame as the platform draws it, read back; then, in the same frame, the scene alone,
    // and the UI once more (its batches unchanged since).
    engine::render::Image full, scene;
    engine::render::RenderStats full_stats, again_stats;
    platform_->after_draw([&](engine::render::Renderer& r) {
        if (!full.rgba.empty()) return;
        EXPECT_TRUE(r.read_pixels(full));
        full_stats = r.stats();
        const glm::ivec2 drawable = backend_->drawable_size();
        r.set_clear_color(glm::vec4(engine::render::SceneDrawing::environment().sky.horizon, 1.0f));
        r.begin_frame(drawable.x, drawable.y);
        engine::render::SceneDrawing::draw(r, drawable.x, drawable.y);
        r.end_frame();
        EXPECT_TRUE(r.read_pixels(scene));
        r.begin_frame(drawable.x, drawable.y);
        ui.render(r);
        r.end_frame();
        again_stats = r.stats();
    });
    ASSERT_TRUE(platform_->step());
    ASSERT_EQ(full.width, backend_->drawable_size().x);
    ASSERT_EQ(scene.width, backend_->drawable_size().x);
    ASSERT_EQ(scene.height, backend_->drawable_size().y);
    const float sx = static_cast<float>(scene.width) / kWidth, sy = static_cast<float>(scene.height) / kHeight;
    auto at = [&](const engine::render::Image& image, float x, float y) {
        return pixel(image, std::clamp(static_cast<int>(x * sx), 0, image.width - 1),
                     std::clamp(static_cast<int>(y * sy), 0, image.height - 1));
    };

    // The sky: the gradient of the scenery's sky, from its top colour high up towards its horizon
    // colour lower down. Without the sky shader the frame would hold the flat clear colour (the
    // horizon) there.
    const engine::render::Sky sky = engine::render::SceneDrawing::environment().sky;
    ASSERT_TRUE(sky.enabled);
    ASSERT_GT(glm::distance(sky.top, sky.horizon), 0.15f) << "the scenery's sky has no gradient to see";
    const glm::vec3 high = at(scene, 8, 6), low = at(scene, 8, 200);
    EXPECT_LT(glm::distance(high, sky.top), glm::distance(high, sky.horizon))
        << "high up the sky is nearer its top colour";
    EXPECT_LT(glm::distance(low, sky.horizon), glm::distance(high, sky.horizon)) << "and nears the horizon lower down";
    EXPECT_GT(glm::distance(high, low), 0.03f) << "a gradient, not one colour";

    // The vehicle in the middle, lit: where its meshes are on screen, the frame shows neither the
    // sky nor one flat colour, and its faces turned to and away from the light differ.
    engine::render::CameraView* camera = engine::render::CameraView::main();
    ASSERT_NE(camera, nullptr);
    auto views = engine.world().find_objects_of_type<Game::VehicleView>();
    ASSERT_FALSE(views.empty());
    engine::render::Aabb bounds;
    bool any = false;
    for (auto* m : views.front()->game_object().get_components_in_children<engine::render::MeshRenderer>()) {
        if (!m->mesh || !m->visible) continue;
        const engine::render::Aabb b = m->mesh->bounds().transformed(m->transform().local_to_world());
        bounds = any ? engine::render::Aabb{glm::min(bounds.min, b.min), glm::max(bounds.max, b.max)} : b;
        any = true;
    }
    ASSERT_TRUE(any) << "the vehicle has no meshes";
    const engine::render::Camera& placed = camera->placed(kWidth, kHeight);
    const glm::vec3 centre = placed.world_to_screen(bounds.center());
    // Screen coordinates count from the bottom; the image's rows from the top.
    const float cx = centre.x, cy = kHeight - centre.y;
    EXPECT_GT(cx, kWidth * 0.2f);
    EXPECT_LT(cx, kWidth * 0.8f);
    EXPECT_GT(cy, kHeight * 0.3f);
    EXPECT_LT(cy, kHeight * 0.8f);
    float darkest = 1.0f, brightest = 0.0f;
    int not_sky = 0, samples = 0;
    for (int dy = -40; dy <= 40; dy += 8) {
        for (int dx = -24; dx <= 24; dx += 8) {
            const glm::vec3 c = at(scene, cx + dx, cy + dy);
            darkest = std::min(darkest, luminance(c));
            brightest = std::max(brightest, luminance(c));
            not_sky += glm::distance(c, sky.horizon) > 0.1f && glm::distance(c, sky.top) > 0.1f;
            ++samples;
        }
    }
    EXPECT_GT(not_sky, samples * 3 / 4) << "the vehicle stands in the middle of the frame";
    EXPECT_GT(brightest - darkest, 0.08f) << "lit and shaded faces (and the dirt on them) differ";
    EXPECT_GT(brightest, 0.08f) << "the vehicle is not black: the light reaches it";

    // The UI over the scene: where an opaque UI graphic takes the pointer (a button, the top
    // bar), the frame with the UI differs from the scene alone; much of the frame shows the
    // scene through.
    int points = 0, changed = 0, button_points = 0, buttons_changed = 0;
    for (int y = 10; y < kHeight; y += 20) {
        for (int x = 10; x < kWidth; x += 20) {
            const float d = glm::distance(at(full, static_cast<float>(x), static_cast<float>(y)),
                                          at(scene, static_cast<float>(x), static_cast<float>(y)));
            ++points;
            changed += d > 0.02f;
            const engine::ui::Graphic* hit = ui.raycast(glm::vec2(x, kHeight - y));
            if (hit && hit->color().a > 0.9f) {
                ++button_points;
                buttons_changed += d > 0.02f;
            }
        }
    }
    ASSERT_GE(button_points, 3) << "the level's screen shows buttons";
    // (A round button's corners take the pointer but show the scene.)
    EXPECT_GE(buttons_changed, button_points * 3 / 4) << "the UI is drawn over the scene";
    EXPECT_GT(changed, points / 12) << "the top bar, the progress bar and the hint cover part of the frame";
    EXPECT_LT(changed, points * 3 / 4) << "and leave the most of the scene in view";
    EXPECT_GT(full_stats.ui_quads, 0);

    // A frame of an unchanged UI sends no vertices again.
    EXPECT_GT(again_stats.ui_quads, 0);
    EXPECT_EQ(again_stats.ui_uploads, 0) << "nothing changed since the last frame";
}

} // namespace
