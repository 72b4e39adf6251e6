// VehicleBuilder: one merged mesh and one paintable surface per surface, steps that point at
// them, draw parts that show their masks, and surfaces that cannot be washed refused by name.

#include "engine/services/Log.h"
#include "game/vehicles/VehicleBuilder.h"
#include "game/vehicles/SurfaceAtlas.h"
#include "game/vehicles/VehicleReader.h"
#include "game/vehicles/WashAim.h"

#include "game/vehicles/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace Common::BaseLogic::Game::Content;
using Json = nlohmann::ordered_json;

namespace {

std::unique_ptr<VehicleModel> BuildJson(const Json& j, ContentIssues& issues, VehicleBuildOptions options = {}) {
    const auto d = VehicleReader::Parse(j.dump(), "vehicles/Test.json", issues);
    if (!d) return nullptr;
    return VehicleBuilder::Build(*d, options, issues);
}

VehicleBuildOptions Headless(int side = 64) {
    VehicleBuildOptions o;
    o.drawing = false;
    o.maskSide = side;
    return o;
}

} // namespace

TEST(VehicleBuilder, EverySurfaceIsOneBakedMeshOfAllItsFacesInObjectSpace) {
    ContentIssues issues;
    const auto v = BuildJson(content_test::SmallVehicle(), issues, Headless(128));
    ASSERT_TRUE(v) << issues.text();
    EXPECT_TRUE(issues.empty()) << issues.text();
    ASSERT_EQ(v->Surfaces.size(), 5u);
    const std::vector<std::string> names{"body_left", "wheels_left", "wheels_right", "body_front", "window"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const VehicleSurface& s = v->Surfaces[i];
        EXPECT_EQ(s.Name, names[i]);
        ASSERT_TRUE(s.Paint);
        EXPECT_EQ(s.Paint->width(), 128);
        EXPECT_GT(s.Paint->counted_texels(), 500u);
        EXPECT_EQ(s.Paint->label(), "vehicles/Test.json: surfaces." + names[i]);
        EXPECT_GT(s.Area, 0.0f);
        EXPECT_FALSE(s.Mask) << "no textures without drawing";
    }
    // body_front holds the body's front and top faces: its texels span both, in object space.
    const VehicleSurface& front = *v->FindSurface("body_front");
    EXPECT_NEAR(front.Paint->texel_bounds_max().z, 1.0f, 0.02f);
    EXPECT_NEAR(front.Paint->texel_bounds_max().y, 1.1f, 0.02f);
    EXPECT_LT(front.Paint->texel_bounds_min().z, -0.8f) << "the top runs to the back";
    // Front and top: a little less than those of a sharp box, for the rounded edges.
    EXPECT_LT(front.Area, 1.2f * 0.8f + 1.2f * 2.0f);
    EXPECT_GT(front.Area, 0.9f * (1.2f * 0.8f + 1.2f * 2.0f));
    // The wheels' outer caps are on their own sides.
    EXPECT_LT(v->FindSurface("wheels_left")->Paint->texel_bounds_max().x, -0.7f);
    EXPECT_GT(v->FindSurface("wheels_right")->Paint->texel_bounds_min().x, 0.7f);
    EXPECT_EQ(v->FindSurface("wheels_left")->Step, 0);
    EXPECT_EQ(v->FindSurface("window")->Step, 1);
    EXPECT_EQ(v->FindSurface("floor"), nullptr);
    // Bounds take every part, plain ones included.
    EXPECT_NEAR(v->Bounds.max.z, 1.125f, 1e-4f) << "the bumper sticks out at the front";
}

TEST(VehicleBuilder, StepsPointAtTheirSurfacesWithThresholdsAndCounters) {
    ContentIssues issues;
    const auto v = BuildJson(content_test::SmallVehicle(), issues, Headless());
    ASSERT_TRUE(v) << issues.text();
    EXPECT_EQ(v->Type, Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum::Bus);
    ASSERT_EQ(v->Steps.size(), 2u);
    const VehicleStepData& left = v->Steps[0];
    EXPECT_FLOAT_EQ(left.AngelStep, 90.0f);
    EXPECT_EQ(left.MainWashObjectDataPaint.Name, "body_left");
    EXPECT_FLOAT_EQ(left.MainWashObjectDataPaint.BaseProgressStep, 90.0f);
    EXPECT_EQ(left.MainWashObjectDataPaint.SurfaceTexture, v->FindSurface("body_left")->Paint.get());
    EXPECT_EQ(left.MainWashObjectDataPaint.SurfaceChangeCounter.surface(), left.MainWashObjectDataPaint.SurfaceTexture);
    ASSERT_EQ(left.SecondWashObjectDataPaint.size(), 1u);
    EXPECT_FLOAT_EQ(left.SecondWashObjectDataPaint[0].BaseProgressStep, 85.0f);
    ASSERT_EQ(left.ExtraSurfaceTextures.size(), 1u);
    EXPECT_EQ(left.ExtraSurfaceTextures[0], v->FindSurface("wheels_right")->Paint.get());
    ASSERT_EQ(left.CountedSurfaces().size(), 2u);
    EXPECT_EQ(left.CountedSurfaces()[1]->Name, "wheels_left");
    EXPECT_FLOAT_EQ(v->Steps[1].SecondWashObjectDataPaint[0].BaseProgressStep, 95.0f);

    // Every counter starts with all its texels dirty, and reads its own surface.
    for (const VehicleStepData& step : v->Steps) {
        for (const WashSurfaceData* s : step.CountedSurfaces()) {
            EXPECT_EQ(s->SurfaceChangeCounter.differing(), s->SurfaceChangeCounter.counted()) << s->Name;
            EXPECT_FLOAT_EQ(s->SurfaceChangeCounter.ratio(), 1.0f);
        }
    }
    left.MainWashObjectDataPaint.SurfaceTexture->fill(0);
    EXPECT_FLOAT_EQ(left.MainWashObjectDataPaint.SurfaceChangeCounter.ratio(), 0.0f);
    EXPECT_FLOAT_EQ(left.SecondWashObjectDataPaint[0].SurfaceChangeCounter.ratio(), 1.0f);
    v->MakeDirty();
    EXPECT_FLOAT_EQ(left.MainWashObjectDataPaint.SurfaceChangeCounter.ratio(), 1.0f);
}

// A surface whose faces have no area covers no texel; the kit refuses it and the vehicle is not
// built, with the vehicle and the surface named.
TEST(VehicleBuilder, ASurfaceCoveringNoTexelIsRefusedNamingTheVehicleAndSurface) {
    Json j = content_test::SmallVehicle();
    j["parts"][1] = {{"shape", "plane"}, {"size", {0.0, 0.5}}, {"position", {0, 0.85, 1.02}}, {"rotation", {90, 0, 0}},
                     {"material", "glass"}, {"surface", "window"}};
    engine::LogCapture log;
    ContentIssues issues;
    EXPECT_FALSE(BuildJson(j, issues, Headless()));
    EXPECT_TRUE(issues.mentions("vehicles/Test.json: surfaces.window: the surface covers no texel of its mask")) << issues.text();
    EXPECT_TRUE(issues.mentions("vehicle Bus")) << issues.text();
    EXPECT_TRUE(log.contains("vehicles/Test.json: surfaces.window: the uv layout covers no texel")) << "the kit's own words";
}

TEST(VehicleBuilder, DrawPartsShowEachSurfaceMaskAndFollowPaintingAndTheFlash) {
    ContentIssues issues;
    VehicleBuildOptions options;
    options.maskSide = 64;
    options.grimeSide = 32;
    const auto v = BuildJson(content_test::SmallVehicle(), issues, options);
    ASSERT_TRUE(v) << issues.text();
    ASSERT_TRUE(v->Grime);
    EXPECT_EQ(v->Grime->width(), 32);

    // One draw part per surface and material kind; plain faces per kind (paint, plastic, rubber, glass).
    std::set<int> drawnSurfaces;
    std::set<MaterialKind> plainKinds;
    for (const VehicleDrawPart& p : v->DrawParts) {
        ASSERT_TRUE(p.Mesh);
        EXPECT_FALSE(p.Mesh->empty());
        ASSERT_EQ(p.Mesh->data().colors.size(), p.Mesh->data().positions.size()) << "part colours ride on the vertices";
        if (p.Surface < 0) {
            EXPECT_FALSE(p.Material.dirt_mask);
            plainKinds.insert(p.Kind);
            continue;
        }
        drawnSurfaces.insert(p.Surface);
        const VehicleSurface& s = v->Surfaces[static_cast<std::size_t>(p.Surface)];
        EXPECT_EQ(p.Material.dirt_mask, s.Mask);
        EXPECT_EQ(p.Material.grime_texture, v->Grime);
    }
    EXPECT_EQ(drawnSurfaces.size(), 5u);
    EXPECT_EQ(plainKinds, (std::set<MaterialKind>{MaterialKind::Paint, MaterialKind::Glass, MaterialKind::Rubber, MaterialKind::Plastic}));
    // The body's plain faces keep the body's colour.
    for (const VehicleDrawPart& p : v->DrawParts) {
        if (p.Surface < 0 && p.Kind == MaterialKind::Paint) {
            EXPECT_NEAR(p.Mesh->data().colors.front().b, 0xF5 / 255.0f, 1e-5f);
        }
    }

    VehicleSurface& left = *v->FindSurface("body_left");
    ASSERT_TRUE(left.Mask);
    EXPECT_EQ(left.Mask->width(), 64);
    auto same = [&] {
        const auto mask = left.Paint->mask();
        const auto pixels = left.Mask->pixels();
        return std::equal(mask.begin(), mask.end(), pixels.begin());
    };
    EXPECT_TRUE(same()) << "the texture starts with the starting dirt";

    // Paint with the jet from the left, then sync: the texture follows.
    const WashRig rig = WashAim::RigFor(v->Framing);
    engine::paint::JetPainter painter;
    const auto targets = v->PaintTargets(WashAim::TurntableMatrix(90.0f));
    for (int i = 0; i < 40; ++i) (void)painter.paint(rig.JetAt(20.0f, 170.0f + i * 0.25f), targets);
    EXPECT_LT(left.Paint->dirty_share(), 1.0f) << "the jet hit the left side";
    EXPECT_FALSE(same());
    v->SyncDrawing();
    EXPECT_TRUE(same());
    EXPECT_FALSE(left.Paint->dirty_rect()) << "the sync took the changed rectangle";

    // The finish flash shows in the surface's materials.
    left.Paint->finish_replace();
    left.Paint->tick(1.0f / 60.0f);
    v->SyncDrawing();
    for (const VehicleDrawPart& p : v->DrawParts) {
        if (p.Surface == 0) {
            EXPECT_EQ(p.Material.tint, engine::paint::PaintSurface::kFlashGreen);
        } else if (p.Surface == 1) {
            EXPECT_EQ(p.Material.tint, glm::vec4(1.0f));
        }
    }

    engine::render::DrawList list;
    v->AddToDrawList(list, glm::mat4(1.0f));
    EXPECT_EQ(list.items().size(), v->DrawParts.size());
}

TEST(VehicleBuilder, MaskSizeFollowsTheSurfaceAreaUnlessFixed) {
    ContentIssues issues;
    VehicleBuildOptions options = Headless(0);
    options.texelsPerMetre = 64.0f;
    const auto v = BuildJson(content_test::SmallVehicle(), issues, options);
    ASSERT_TRUE(v) << issues.text();
    const VehicleSurface& front = *v->FindSurface("body_front");   // about 3.4 m2
    const VehicleSurface& wheel = *v->FindSurface("wheels_left");  // two caps, about 0.6 m2
    EXPECT_GT(front.Paint->width(), wheel.Paint->width());
    EXPECT_GE(front.Paint->width(), SurfaceAtlas::ChooseMaskSide(front.Area, 64.0f, 64, 512));
    // Texel density near the asked one on the big surface (the mask is a power of two above it).
    EXPECT_GT(front.TexelsPerMetre, 48.0f);
}
