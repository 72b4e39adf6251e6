// What shows the player the way while washing, in the real bay with the shipped Taxi: the marker
// where the water lands (bright while it hits, faint while it is on its way, none with the finger
// up) and the dirt finder (the dirt left glows after a stall or near the end of a side). Both are
// presentation: the same strokes clean the same texels with them or without them.

#include "game/visual/DirtFinder.h"
#include "game/visual/JetMarker.h"
#include "engine/paint/ObjectMetric.h"
#include "engine/paint/PaintBrush.h"
#include "game/wash/TaxiBayFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

using namespace Common::BaseLogic::Game;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::GameManager;
using Common::BaseLogic::StateGameEnum;

namespace {

class WashHints : public wash_test::TaxiBayFixture {
protected:
    // The bay with the Taxi's first side turned to the camera and the hose in place.
    void Make(bool drawing = false) {
        MakeBay(drawing);
        ASSERT_TRUE(vehicle);
        bay.wash->SetStep(vehicle->Steps[0], 100);
        bay.wash->OnLevelStageChange(LevelSystem::LevelStageEnum::Wash);
        step(100); // the turntable turns to the step, the hose slides in and frees the input
        ASSERT_FALSE(input->IsBlocked());
    }
    std::vector<std::size_t> Differing() const {
        std::vector<std::size_t> out;
        for (const auto& s : vehicle->Surfaces) out.push_back(s.Paint->differing_texels());
        return out;
    }
};

TEST_F(WashHints, TheMarkerShowsWhereTheWaterLandsWhileTheFingerIsDown) {
    Make();
    ASSERT_NE(bay.marker, nullptr);
    EXPECT_EQ(bay.marker->CurrentLook(), JetMarker::Look::Hidden) << "no finger, no ring";
    const glm::vec2 middle(540, 960);
    Pointer(middle, true);
    step();
    EXPECT_EQ(bay.marker->CurrentLook(), JetMarker::Look::Faint) << "the water is on its way";
    const glm::vec3 landing = bay.marker->Position();
    bool hit = false;
    for (int frame = 0; frame < 60 && !hit; ++frame) {
        Pointer(middle, true);
        hit = bay.marker->CurrentLook() == JetMarker::Look::Hit;
    }
    ASSERT_TRUE(hit) << "the water reaches the vehicle";
    ASSERT_TRUE(bay.jet->LastHit().has_value());
    EXPECT_LT(glm::distance(bay.marker->Position(), bay.jet->LastHit()->world), 1e-4f) << "the ring sits on the hit";
    EXPECT_LT(glm::distance(landing, bay.marker->Position()), 0.3f) << "the faint ring said where it would land";
    // It follows the aim.
    for (int frame = 0; frame < 30; ++frame) Pointer(middle + glm::vec2(6.0f * frame, 0.0f), true);
    EXPECT_GT(glm::distance(bay.marker->Position(), landing), 0.3f);
    Pointer(middle, false);
    step();
    EXPECT_EQ(bay.marker->CurrentLook(), JetMarker::Look::Hidden) << "the finger up takes it away";
}

TEST_F(WashHints, TheMarkerAndTheFinderChangeNoTexel) {
    // The same strokes on two fresh bays, one without the hints: the same dirt is left.
    std::vector<std::size_t> start;
    auto sweep = [this, &start](bool hints) {
        Make();
        start = Differing();
        if (!hints) {
            engine::destroy(bay.marker.get());
            engine::destroy(bay.dirtFinder.get());
            step();
        }
        glm::vec2 at(540, 1000);
        for (int frame = 0; frame < 240; ++frame) {
            at.x = 540.0f + 200.0f * std::sin(static_cast<float>(frame) * 0.07f);
            Pointer(at, frame % 90 < 80);
        }
        Pointer(at, false);
        const auto left = Differing();
        engine::destroy(bay.root.get());
        step();
        return left;
    };
    const auto with = sweep(true);
    ASSERT_NE(with, start) << "the strokes washed something";
    const auto without = sweep(false);
    EXPECT_EQ(with, without);
}

TEST_F(WashHints, TheDirtLeftGlowsAfterAStallAndFadesWhenWashingStops) {
    Make(true);
    ASSERT_NE(bay.dirtFinder, nullptr);
    // Nothing sprays: the side makes no progress, and after kStallSeconds of washing the finder
    // begins.
    int frames = 0;
    while (!bay.dirtFinder->Finding() && frames < 600) {
        EXPECT_LT(bay.dirtFinder->StalledSeconds(), DirtFinder::kStallSeconds);
        step();
        ++frames;
    }
    ASSERT_TRUE(bay.dirtFinder->Finding()) << "a stall of washing without progress";
    EXPECT_NEAR(bay.dirtFinder->StalledSeconds(), DirtFinder::kStallSeconds, 1.5f / 60.0f);
    // The glow pulses softly, on the side's unfinished surfaces only.
    float lo = 1.0f, hi = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        step();
        lo = std::min(lo, bay.dirtFinder->Glow());
        hi = std::max(hi, bay.dirtFinder->Glow());
    }
    EXPECT_GT(hi, 0.9f);
    EXPECT_LT(lo, 0.1f);
    const auto& lit = bay.dirtFinder->LitSurfaces();
    const auto counted = vehicle->Steps[0].CountedSurfaces();
    ASSERT_EQ(lit.size(), counted.size());
    for (const auto* s : counted) {
        EXPECT_NE(std::find(lit.begin(), lit.end(), s->SurfaceTexture), lit.end()) << s->Name;
    }
    for (int frame = 0; frame < 30 && bay.dirtFinder->Glow() < 0.5f; ++frame) step();
    EXPECT_GT(bay.view->DirtGlowOf(counted.front()->SurfaceTexture).r, 0.0f) << "the vehicle's dirt glows";
    for (const auto& s : vehicle->Surfaces) {
        if (std::find(lit.begin(), lit.end(), s.Paint.get()) != lit.end()) continue;
        EXPECT_EQ(bay.view->DirtGlowOf(s.Paint.get()), glm::vec3(0.0f)) << s.Name << " is not on this side";
    }

    // Progress ends the stall.
    const glm::vec2 middle(540, 960);
    const float before = bay.wash->StepProgress();
    // A sweep to the left across the body (the first frames the water shoots out).
    for (int frame = 0; frame < 90; ++frame) Pointer(middle + glm::vec2(-2.0f * frame, std::sin(0.2f * frame) * 20.0f), true);
    Pointer(middle, false);
    ASSERT_GT(bay.wash->StepProgress(), before) << "the spray washed some of the side";
    EXPECT_FALSE(bay.dirtFinder->Finding()) << "the side made progress";
    EXPECT_LT(bay.dirtFinder->StalledSeconds(), 1.0f);

    // A paused game counts no stall.
    GameManager::Instance().SetStateGame(StateGameEnum::Pause);
    step(static_cast<int>(DirtFinder::kStallSeconds * 60.0f) + 30);
    EXPECT_FALSE(bay.dirtFinder->Finding());
    step(30);
    EXPECT_EQ(bay.dirtFinder->Glow(), 0.0f);
}

TEST_F(WashHints, NearTheEndOfASideItsDirtGlowsWithoutAStall) {
    Make();
    // Every counted surface nearly clean: a brush small enough for one texel washes four in five
    // of them, texel by texel, past most of the side's share and short of its thresholds.
    const engine::paint::PaintBrush texelBrush{0.004f, 1.0f, 1.0f};
    for (const auto* s : vehicle->Steps[0].CountedSurfaces()) {
        engine::paint::PaintSurface& surface = *s->SurfaceTexture;
        const auto texels = surface.texels();
        for (std::size_t i = 0; i < texels.size(); ++i) {
            if (i % 5 == 0) continue;
            const glm::vec3 n(texels[i].normal[0], texels[i].normal[1], texels[i].normal[2]);
            (void)surface.stamp(texelBrush, texels[i].position, -n, engine::paint::ObjectMetric());
        }
    }
    step(3);
    EXPECT_GE(bay.wash->StepProgress(), DirtFinder::kNearlyDone);
    EXPECT_LT(bay.wash->StepProgress(), 1.0f);
    EXPECT_TRUE(bay.dirtFinder->Finding());
    EXPECT_LT(bay.dirtFinder->StalledSeconds(), DirtFinder::kStallSeconds);
}

} // namespace
