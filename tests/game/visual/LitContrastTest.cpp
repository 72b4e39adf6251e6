// In every scenery's light a washed surface stands out clearly from grime: for every shipped
// vehicle and every step, the step's main surface where it faces the wash camera is lit
// as the renderer lights it (render::lit_color), once clean and once as the level starts (under the
// vehicle's grime, its mean colour and cover, as far as the starting dirt mask covers each point),
// and the colour difference of the two (CIE 1976 delta E) must be clear on most of it: its median
// above kClearDifference.

#include "engine/paint/PaintSurface.h"
#include "engine/render/Lighting.h"
#include "game/vehicles/ContentNames.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/vehicles/WashAim.h"
#include "game/visual/VisualConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Common::BaseLogic::Game;

namespace {

// delta E: about 2 is barely seen, 10 is clear. The night scenery once lit the taxi's sides from
// behind and gave them 14 (olive before and after), the day sceneries gave it 25 to 39.
constexpr float kClearDifference = 15.0f;

std::filesystem::path Assets() { return std::filesystem::path(CARWASH_SOURCE_DIR) / "assets"; }

// The grime's mean colour (rgb) and cover (a).
glm::vec4 MeanGrime(const engine::render::Texture& grime) {
    const auto pixels = grime.pixels();
    glm::dvec4 sum(0.0);
    const std::size_t texels = pixels.size() / 4;
    for (std::size_t i = 0; i < texels; ++i) {
        sum += glm::dvec4(pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]) / 255.0;
    }
    return glm::vec4(sum / static_cast<double>(std::max<std::size_t>(texels, 1)));
}

// The median difference, clean against dirty, over the main surface's lit points (its mesh's
// vertices, lamps left out) that face the camera in the step, in the environment's light.
float MedianDifference(const Content::VehicleModel& v, const Content::VehicleStepData& step, const Content::WashRig& rig,
                       const glm::vec4& grime, const engine::render::Environment& env) {
    std::vector<float> differences;
    const glm::mat4 placed = Content::WashAim::TurntableMatrix(step.AngelStep);
    // How dirty the surface starts where each point lies: its mask there (1 is full dirt).
    const engine::paint::PaintSurface* paint = step.MainWashObjectDataPaint.SurfaceTexture;
    auto startDirt = [paint](glm::vec2 uv) {
        if (!paint || paint->width() <= 0) return 1.0f;
        const int w = paint->width(), h = static_cast<int>(paint->mask().size()) / w;
        const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(w)), 0, w - 1);
        const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(h)), 0, h - 1);
        return paint->mask()[static_cast<std::size_t>(y * w + x)] / 255.0f;
    };
    for (const Content::VehicleDrawPart& part : v.DrawParts) {
        if (part.Surface < 0 || part.Material.unlit ||
            v.Surfaces[static_cast<std::size_t>(part.Surface)].Paint.get() != step.MainWashObjectDataPaint.SurfaceTexture) {
            continue;
        }
        const engine::render::MeshData& mesh = part.Mesh->data();
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            const glm::vec3 at = glm::vec3(placed * glm::vec4(mesh.positions[i], 1.0f));
            const glm::vec3 normal = glm::normalize(glm::vec3(placed * glm::vec4(mesh.normals[i], 0.0f)));
            const glm::vec3 toEye = glm::normalize(rig.cameraPosition - at);
            if (glm::dot(normal, toEye) < 0.2f) continue; // turned away, or seen edge-on
            engine::render::SurfacePoint clean;
            clean.albedo = mesh.colors.empty() ? glm::vec3(1.0f) : glm::vec3(mesh.colors[i]);
            clean.normal = normal;
            clean.to_eye = toEye;
            clean.gloss = part.Material.gloss;
            clean.shininess = part.Material.shininess;
            engine::render::SurfacePoint dirty = clean;
            const float cover = startDirt(mesh.uvs[i]) * grime.a;
            dirty.albedo = glm::mix(clean.albedo, glm::vec3(grime), cover);
            dirty.clean = 1.0f - cover;
            differences.push_back(
                engine::render::color_difference(engine::render::lit_color(clean, env), engine::render::lit_color(dirty, env)));
        }
    }
    EXPECT_FALSE(differences.empty()) << "no point of the main surface faces the camera";
    if (differences.empty()) return 0.0f;
    std::nth_element(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(differences.size() / 2),
                     differences.end());
    return differences[differences.size() / 2];
}

TEST(LitContrast, ACleanSurfaceStandsOutFromGrimeInEverySceneryLight) {
    const VisualSystem::SceneryFile sceneries = VisualSystem::LoadSceneries(Assets() / "visual" / "sceneries.json");
    ASSERT_EQ(sceneries.informations.size(), 4u);
    Content::ContentIssues issues;
    const auto catalogue = Content::VehicleCatalogue::Load(Assets(), issues);
    ASSERT_TRUE(catalogue) << issues.text();
    for (const auto type : Content::AllVehicles()) {
        Content::VehicleBuildOptions options;
        options.maskSide = 128; // the colours ride on the meshes; coarse masks will do
        options.grimeSide = 64;
        const auto v = catalogue->LoadVehicle(type, options, issues);
        ASSERT_TRUE(v && v->Grime) << issues.text();
        const glm::vec4 grime = MeanGrime(*v->Grime);
        const Content::WashRig rig = Content::WashAim::RigFor(*v);
        for (const auto& [address, scenery] : sceneries.informations) {
            const engine::render::Environment env = VisualSystem::EnvironmentOf(scenery->VisualInformationData());
            for (std::size_t s = 0; s < v->Steps.size(); ++s) {
                const float difference = MedianDifference(*v, v->Steps[s], rig, grime, env);
                EXPECT_GE(difference, kClearDifference)
                    << Content::VehicleName(type) << " step " << s + 1 << " in " << scenery->name
                    << ": clean and dirty differ by a median delta E of " << difference;
            }
        }
    }
}

// The measure itself: the same colour does not differ, paint under its own colour of grime does
// not either, and a bright paint under dark grime differs clearly in daylight and less in the dark.
TEST(LitContrast, TheMeasureTellsLikeFromUnlike) {
    EXPECT_FLOAT_EQ(engine::render::color_difference({0.5f, 0.2f, 0.1f}, {0.5f, 0.2f, 0.1f}), 0.0f);
    EXPECT_NEAR(engine::render::color_difference({1, 1, 1}, {0, 0, 0}), 100.0f, 0.5f);
    engine::render::Environment day;
    engine::render::Environment dark = day;
    dark.light.intensity = 0.1f;
    dark.ambient *= 0.2f;
    dark.ground_ambient *= 0.2f;
    engine::render::SurfacePoint yellow;
    yellow.albedo = {1.0f, 0.8f, 0.1f};
    yellow.normal = glm::normalize(glm::vec3(0.0f, 0.5f, 1.0f));
    yellow.to_eye = {0.0f, 0.0f, 1.0f};
    engine::render::SurfacePoint muddy = yellow;
    muddy.albedo = {0.3f, 0.22f, 0.12f};
    const float inDay = engine::render::color_difference(lit_color(yellow, day), lit_color(muddy, day));
    const float inDark = engine::render::color_difference(lit_color(yellow, dark), lit_color(muddy, dark));
    EXPECT_GT(inDay, kClearDifference);
    EXPECT_LT(inDark, inDay);
    engine::render::SurfacePoint same = yellow;
    EXPECT_FLOAT_EQ(engine::render::color_difference(lit_color(yellow, day), lit_color(same, day)), 0.0f);
}

} // namespace
