#include "game/wash/WashBay.h"

#include "game/autoplay/WashAutoPlayer.h"

#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "engine/object/GameObject.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "support/EngineFixture.h"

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
class WashBayTest : public test::EngineFixture {
protected:
    WashBayTest() {
        Content::ContentIssues issues;
        auto catalogue = Content::VehicleCatalogue::Load(std::filesystem::path(CARWASH_SOURCE_DIR) / "assets", issues);
        if (catalogue) {
            vehicle = catalogue->LoadVehicle(LevelSystem::TypeLevelObjectEnum::Taxi, {.maskSide = 64, .drawing = false},
                                             issues);
        }
        if (!vehicle) return;
        WashBayOptions options;
        options.drawing = false;
        bay = WashBay::Build(vehicle, options);
        auto* manager = engine::GameObject::create("Manager");
        auto* updater = manager->add_component<Common::BaseLogic::UpdaterController>();
        updater->Init();
        input = manager->add_component<InputController>();
        input->Init();
        bay.ConnectInput(*input);
        bay.wash->InitAction([this](float p) { reports.push_back(p); }, [this] { ++ends; },
                             [this](bool block) { input->Blocked(block); }, {});
        updater->AddUpdatable(bay.wash.get());
        updater->AddUpdatable(input);
        GameManager::Instance().SetStateGame(StateGameEnum::Game);
        step();
    }
    // A frame with the pointer at `at` (pixels), the button held or not.
    void Pointer(glm::vec2 at, bool down) {
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
            eng().input().set_mouse_position(at);
            eng().input().set_mouse_button(0, down);
        });
        step();
        eng().remove_hook(hook);
    }

    std::shared_ptr<Content::VehicleModel> vehicle;
    WashBay bay;
    InputController* input = nullptr;
    std::vector<float> reports;
    int ends = 0;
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

} // namespace
