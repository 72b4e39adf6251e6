// The shipped vehicles: every one loads cleanly into one to four steps of washable surfaces that
// start fully dirty, fits the turntable, can be washed with the aim the spray input allows, and
// stays on screen in its game framing.

#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "game/vehicles/ContentNames.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/vehicles/WashSweep.h"
#include "game/level/LevelsConfig.h"

#include "game/vehicles/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Common::BaseLogic::Game::Content;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;

namespace {

const VehicleCatalogue& Catalogue() {
    static const std::optional<VehicleCatalogue> catalogue = [] {
        ContentIssues issues;
        return VehicleCatalogue::Load(content_test::SourceAssets(), issues);
    }();
    if (!catalogue) throw std::runtime_error("the shipped vehicle catalogue does not load");
    return *catalogue;
}

std::string NameOf(TypeLevelObjectEnum type) { return std::string(VehicleName(type)); }

// A shipped vehicle without its drawing, with masks of `maskSide` texels; null (and a failure
// naming the issues) when it does not load.
std::unique_ptr<VehicleModel> LoadForChecks(TypeLevelObjectEnum type, int maskSide) {
    ContentIssues issues;
    VehicleBuildOptions options;
    options.drawing = false;
    options.maskSide = maskSide;
    auto v = Catalogue().LoadVehicle(type, options, issues);
    EXPECT_TRUE(v) << NameOf(type) << ": " << issues.text();
    return v;
}

} // namespace

class ShippedVehicle : public ::testing::TestWithParam<TypeLevelObjectEnum> {};

// Loaded at the game's own mask resolution, with nothing logged.
TEST_P(ShippedVehicle, LoadsWithoutADefectIntoWashableStepsThatStartDirty) {
    const TypeLevelObjectEnum type = GetParam();
    engine::LogCapture log;
    ContentIssues issues;
    VehicleBuildOptions options;
    options.drawing = false;
    const auto v = Catalogue().LoadVehicle(type, options, issues);
    ASSERT_TRUE(v) << issues.text();
    EXPECT_TRUE(issues.empty()) << issues.text();
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(v->Type, type);

    ASSERT_GE(v->Steps.size(), 1u);
    ASSERT_LE(v->Steps.size(), 4u);
    std::set<float> angles;
    for (std::size_t s = 0; s < v->Steps.size(); ++s) {
        SCOPED_TRACE("step " + std::to_string(s + 1));
        const VehicleStepData& step = v->Steps[s];
        angles.insert(std::fmod(std::fmod(step.AngelStep, 360.0f) + 360.0f, 360.0f));
        const auto counted = step.CountedSurfaces();
        EXPECT_GE(counted.size(), 2u) << "a step washes a few surfaces (body, windows, wheels ...)";
        EXPECT_LE(counted.size(), 4u);
        for (const WashSurfaceData* s : counted) {
            SCOPED_TRACE(s->Name);
            ASSERT_NE(s->SurfaceTexture, nullptr);
            EXPECT_GT(s->SurfaceChangeCounter.counted(), 0u) << "covers texels";
            EXPECT_EQ(s->SurfaceChangeCounter.differing(), s->SurfaceChangeCounter.counted()) << "starts fully dirty";
            EXPECT_EQ(s->SurfaceTexture->recount_differing(), s->SurfaceChangeCounter.counted());
            EXPECT_GE(s->BaseProgressStep, 75.0f);
            EXPECT_LE(s->BaseProgressStep, 98.0f);
        }
        for (const engine::paint::PaintSurface* extra : step.ExtraSurfaceTextures) {
            EXPECT_EQ(extra->differing_texels(), extra->counted_texels());
        }
    }
    EXPECT_EQ(angles.size(), v->Steps.size()) << "each step shows another side";
    for (const VehicleSurface& s : v->Surfaces) {
        EXPECT_GE(s.Step, 0) << s.Name;
        EXPECT_GE(s.TexelsPerMetre, 24.0f) << s.Name << ": too coarse a mask to look good";
    }

    // Stands on a turntable of about 4 m across and is no taller than a bus.
    const glm::vec3 lo = v->Bounds.min, hi = v->Bounds.max;
    EXPECT_GE(lo.y, -0.01f) << "stands on the turntable, not in it";
    EXPECT_LE(hi.y, 3.4f);
    EXPECT_LE(std::max(std::abs(lo.x), std::abs(hi.x)), 2.3f);
    EXPECT_LE(std::max(std::abs(lo.z), std::abs(hi.z)), 2.3f);
}

// The washability sweep: with the turntable at the step's angle, the jet crosshatches the whole
// aim range of the spray input; every surface of the step must reach its threshold.
//
// Assumptions about the wash scene (WashAim.h): the aim range is pitch 10..30 and yaw 160..190
// degrees (the spray input's limits); the camera stands where the middle of that range (20, 175)
// looks at the vehicle's framing point (0, camera.height, 0) from camera.distance metres, its view
// on the vehicle's game framing; the jet leaves the hose nozzle, which stands at the lower right
// of the view (the grip at camera space 0.3 right, 0.4 down, 0.98 ahead, the nozzle 0.32 m on)
// and points at the aim point on the aim's axis at the framing distance. The brush is 0.15 m
// across in radius, half strength, half hard. The turntable does not turn while spraying, and
// every surface of the vehicle stops the water. Masks are 128 x 128 to keep the check fast; the
// share of clean texels does not depend much on the mask size.
TEST_P(ShippedVehicle, EveryStepCanBeWashedWithinTheAimRange) {
    const TypeLevelObjectEnum type = GetParam();
    const auto v = LoadForChecks(type, 128);
    ASSERT_TRUE(v);
    for (int s = 0; s < static_cast<int>(v->Steps.size()); ++s) {
        const SweepStepResult r = WashSweep::Run(*v, s);
        ASSERT_FALSE(r.surfaces.empty());
        for (const SweepSurfaceResult& surface : r.surfaces) {
            EXPECT_TRUE(surface.Reached()) << NameOf(type) << " step " << s + 1 << " (turntable at " << r.angle
                                           << " degrees): surface " << surface.name << " reaches only "
                                           << surface.cleanPercent << " % clean of its " << surface.threshold << " %";
        }
    }
}

// The game framing keeps the whole vehicle, in every step, on screen: across the width, above
// the banner (an adaptive banner at its tallest, 90 dp, with its backing 1.15 times as tall, on a
// 360 dp wide phone) and below the top bar, on a 9 : 16 and on a 9 : 19.5 screen (the camera keeps
// its width there). The view does not turn with the aim, so this holds while the player washes.
TEST_P(ShippedVehicle, TheGameFramingKeepsTheVehicleOnScreenAboveTheBanner) {
    const TypeLevelObjectEnum type = GetParam();
    const auto v = LoadForChecks(type, 64);
    ASSERT_TRUE(v);
    const WashRig rig = WashAim::RigFor(*v);
    const ViewWindow window;
    const float across = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(WashAim::kViewFovY * 0.5f)) * window.aspect));
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2340)}) {
        const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
        engine::render::Camera camera;
        camera.position = rig.cameraPosition;
        camera.rotation = rig.viewRotation;
        camera.fov_y_degrees = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(across * 0.5f)) / aspect));
        camera.set_screen_size(screen.x, screen.y);
        const float heightDp = 360.0f / aspect;
        const float banner = 90.0f * 1.15f / heightDp;
        // The top bar keeps its height in canvas units (the canvas keeps its width of 1080).
        const float topBar = (1.0f - window.top) * 1920.0f / (1080.0f / aspect);
        for (std::size_t s = 0; s < v->Steps.size(); ++s) {
            const glm::mat4 m = WashAim::TurntableMatrix(v->Steps[s].AngelStep);
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (int c = 0; c < 8; ++c) {
                const glm::vec3 corner((c & 1) ? v->Bounds.max.x : v->Bounds.min.x, (c & 2) ? v->Bounds.max.y : v->Bounds.min.y,
                                       (c & 4) ? v->Bounds.max.z : v->Bounds.min.z);
                const glm::vec3 at = camera.world_to_viewport(glm::vec3(m * glm::vec4(corner, 1.0f)));
                ASSERT_GT(at.z, 0.0f);
                lo = glm::min(lo, glm::vec2(at));
                hi = glm::max(hi, glm::vec2(at));
            }
            const std::string where = NameOf(type) + " step " + std::to_string(s + 1) + " on " + std::to_string(screen.x) +
                                      " x " + std::to_string(screen.y) + ": x " + std::to_string(lo.x) + ".." +
                                      std::to_string(hi.x) + ", y " + std::to_string(lo.y) + ".." + std::to_string(hi.y);
            EXPECT_GE(lo.x, 0.02f) << where;
            EXPECT_LE(hi.x, 0.98f) << where;
            EXPECT_GE(lo.y, banner) << where << " (the banner reaches " << banner << ")";
            EXPECT_LE(hi.y, 1.0f - topBar) << where << " (the top bar begins at " << 1.0f - topBar << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllVehicles, ShippedVehicle, ::testing::ValuesIn(AllVehicles().begin(), AllVehicles().end()),
                         [](const ::testing::TestParamInfo<TypeLevelObjectEnum>& info) { return NameOf(info.param); });

// A new player starts on a one-step vehicle and meets more sides as the list goes on: the first
// levels never get shorter, and the list reaches four-step vehicles.
TEST(ShippedLevelList, RampsFromOneStepToSeveral) {
    const auto levels = Common::BaseLogic::Game::LevelSystem::LevelsConfig::Load(content_test::SourceAssets() / "levels" /
                                                                                 "Levels.json");
    ASSERT_GE(levels.size(), 24u);
    std::vector<std::size_t> steps;
    for (const auto& level : levels) {
        ContentIssues issues;
        VehicleBuildOptions options;
        options.drawing = false;
        options.maskSide = 128;
        const auto v = Catalogue().LoadVehicle(level.TypeLevelObject(), options, issues);
        ASSERT_TRUE(v) << NameOf(level.TypeLevelObject()) << ": " << issues.text();
        steps.push_back(v->Steps.size());
    }
    EXPECT_EQ(steps.front(), 1u);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_GE(steps[i], steps[i - 1]) << "level " << i + 1;
    EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), 4u);
}
