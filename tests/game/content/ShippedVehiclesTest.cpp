// The shipped vehicles: every one loads cleanly into one to four steps of washable surfaces that
// start fully dirty, fits the turntable, and can be washed with the aim the spray input allows.

#include "engine/services/Log.h"
#include "game/content/ContentNames.h"
#include "game/content/VehicleCatalogue.h"
#include "game/content/WashSweep.h"
#include "game/level/LevelsConfig.h"

#include "game/content/ContentTestSupport.h"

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
// Assumptions about the wash scene (WashAim.h): the camera's aim range is pitch 10..30 and yaw
// 160..190 degrees (the spray input's limits); the camera stands where the middle of that range
// (20, 175) looks at the vehicle's framing point (0, camera.height, 0) from camera.distance
// metres; the jet leaves the hose nozzle at the lower right of the view (camera space 0.4 right,
// 0.45 down, 1.3 ahead) and runs through the aim point on the camera's axis at the framing
// distance. The brush is 0.15 m across in radius, half strength, half hard. The turntable does
// not turn while spraying, and every surface of the vehicle stops the water. Masks are 128 x 128
// to keep the check fast; the share of clean texels does not depend much on the mask size.
TEST_P(ShippedVehicle, EveryStepCanBeWashedWithinTheAimRange) {
    const TypeLevelObjectEnum type = GetParam();
    ContentIssues issues;
    VehicleBuildOptions options;
    options.drawing = false;
    options.maskSide = 128;
    const auto v = Catalogue().LoadVehicle(type, options, issues);
    ASSERT_TRUE(v) << issues.text();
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
