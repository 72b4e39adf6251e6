#include "game/wash/WashBay.h"

#include "game/autoplay/WashAutoPlayer.h"

#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "engine/object/GameObject.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/wash/TaxiBayFixture.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

using namespace Common::BaseLogic::Game;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::GameManager;
using Common::BaseLogic::StateGameEnum;

namespace {

// The Taxi in the bay, washed through the real input and the update dispatcher in the Game state.
class WashBayTest : public wash_test::TaxiBayFixture {
protected:
    WashBayTest() { MakeBay(false, [this](float p) { reports.push_back(p); }); }

    std::vector<float> reports;
};

TEST_F(WashBayTest, SprayingThroughTheInputCleansTheCurrentStepOnlyAndTheProgressRisesWithinOne) {
    ASSERT_TRUE(vehicle) << "the shipped Taxi does not load";
    const Content::VehicleStepData& first = vehicle->Steps[0];
    bay.wash->SetStep(first, 100);
    std::vector<std::size_t> before;
    for (const auto& s : vehicle->Surfaces) before.push_back(s.Paint->differing_texels());

    bay.wash->OnLevelStageChange(LevelSystem::LevelStageEnum::Wash);
    step(100);  // the turntable turns to the step, the hose slides in and frees the input
    ASSERT_FALSE(input->IsBlocked());

    // A finger sweeping left and right, a little lower at each pass.
    glm::vec2 at(540, 1100);
    Pointer(at, true);
    for (int frame = 0; frame < 480; ++frame) {
        at.x = 540.0f + 150.0f * std::sin(static_cast<float>(frame) * 0.08f);
        at.y = 1100.0f + 40.0f * std::sin(static_cast<float>(frame) * 0.011f);
        Pointer(at, true);
    }
    Pointer(at, false);

    ASSERT_FALSE(reports.empty());
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i], reports[i - 1]) << "the progress of a step never goes back (report " << i << ")";
        EXPECT_LE(reports[i], 1.0f);
    }
    EXPECT_GT(reports.back(), 0.1f) << "the sweep cleaned a good part of the side";
    EXPECT_LE(ends, 1);

    std::vector<const engine::paint::PaintSurface*> stepSurfaces;
    for (const auto* s : first.CountedSurfaces()) stepSurfaces.push_back(s->SurfaceTexture);
    for (auto* s : first.ExtraSurfaceTextures) stepSurfaces.push_back(s);
    for (std::size_t i = 0; i < vehicle->Surfaces.size(); ++i) {
        const auto* paint = vehicle->Surfaces[i].Paint.get();
        if (std::find(stepSurfaces.begin(), stepSurfaces.end(), paint) != stepSurfaces.end()) continue;
        EXPECT_EQ(paint->differing_texels(), before[i]) << vehicle->Surfaces[i].Name << " belongs to a later step";
    }
}

// The bay and the hand that washes it outlive frames; their scene may go first. Its parts then
// read empty, and the automatic hand lets go instead of touching what is gone.
TEST_F(WashBayTest, OnceTheSceneIsGoneTheBayReadsEmptyAndTheAutomaticHandLetsGo) {
    ASSERT_TRUE(vehicle);
    bay.wash->SetStep(vehicle->Steps.front(), 100.0f);
    bay.wash->OnLevelStageChange(LevelSystem::LevelStageEnum::Wash);
    WashAutoPlayer hand(bay, *input, eng().input(), {540.0f, 700.0f});
    const int hook = eng().add_hook(engine::FramePhase::Input, [&hand] { hand.Feed(); });
    ASSERT_TRUE(step_until([&] { return eng().input().mouse_button(0); }, 600)) << "the hand presses to spray";

    engine::destroy(bay.root.get());
    engine::destroy(&input->game_object());
    step(2);
    EXPECT_FALSE(bay.root);
    EXPECT_FALSE(bay.wash);
    EXPECT_FALSE(bay.camera);
    EXPECT_FALSE(eng().input().mouse_button(0)) << "the finger is lifted";
    eng().remove_hook(hook);
}

// Aiming turns the jet, never the view: while the finger drags over the whole aim range the
// camera stays on the vehicle's game framing, and the jet is the rig's for the input's aim (the
// line the content is checked washable with), from the hose that points at the aim point.
TEST_F(WashBayTest, AimingTurnsTheJetNotTheView) {
    ASSERT_TRUE(vehicle) << "the shipped Taxi does not load";
    bay.wash->SetStep(vehicle->Steps[0], 100);
    bay.wash->OnLevelStageChange(LevelSystem::LevelStageEnum::Wash);
    step(100);
    ASSERT_FALSE(input->IsBlocked());
    const glm::quat view = bay.camera->transform().rotation();
    EXPECT_GT(std::abs(glm::dot(view, bay.rig.viewRotation)), 0.9999f);
    glm::vec2 at(540, 960);
    Pointer(at, true);
    float pitchSeen[2] = {1e9f, -1e9f}, yawSeen[2] = {1e9f, -1e9f};
    for (int frame = 0; frame < 360; ++frame) {
        at.x = 540.0f + 420.0f * std::sin(static_cast<float>(frame) * 0.05f);
        at.y = 960.0f + 300.0f * std::sin(static_cast<float>(frame) * 0.031f);
        Pointer(at, true);
        const float pitch = input->CurrentPitch(), yaw = input->CurrentYaw();
        pitchSeen[0] = std::min(pitchSeen[0], pitch), pitchSeen[1] = std::max(pitchSeen[1], pitch);
        yawSeen[0] = std::min(yawSeen[0], yaw), yawSeen[1] = std::max(yawSeen[1], yaw);
        EXPECT_GT(std::abs(glm::dot(bay.camera->transform().rotation(), view)), 0.9999f) << "frame " << frame;
        const engine::paint::Jet jet = bay.jet->CurrentJet();
        const engine::paint::Jet expected = bay.rig.JetAt(pitch, yaw);
        EXPECT_LT(glm::distance(jet.origin, expected.origin), 0.01f) << "frame " << frame;
        EXPECT_GT(glm::dot(glm::normalize(jet.direction), expected.direction), 0.9999f) << "frame " << frame;
    }
    Pointer(at, false);
    EXPECT_LT(pitchSeen[1] - pitchSeen[0], 25.0f);
    EXPECT_GT(yawSeen[1] - yawSeen[0], 20.0f) << "the drag swept most of the aim range";
}

} // namespace
