#pragma once
// The shipped Taxi in a wash bay, washed through the real input and the update dispatcher in the
// Game state; frames with the pointer held or not.

#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "engine/object/GameObject.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/wash/WashBay.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace wash_test {

class TaxiBayFixture : public test::EngineFixture {
protected:
    // Builds the bay (drawing its meshes or not); `onProgress` hears the step's progress.
    void MakeBay(bool drawing = false, std::function<void(float)> onProgress = {}) {
        namespace Content = Common::BaseLogic::Game::Content;
        Content::ContentIssues issues;
        auto catalogue = Content::VehicleCatalogue::Load(std::filesystem::path(CARWASH_SOURCE_DIR) / "assets", issues);
        ASSERT_TRUE(catalogue) << issues.text();
        vehicle = catalogue->LoadVehicle(Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum::Taxi,
                                         {.maskSide = 64, .drawing = drawing}, issues);
        ASSERT_TRUE(vehicle) << "the shipped Taxi does not load: " << issues.text();
        Common::BaseLogic::Game::WashBayOptions options;
        options.drawing = drawing;
        bay = Common::BaseLogic::Game::WashBay::Build(vehicle, options);
        auto* manager = engine::GameObject::create("Manager");
        auto* updater = manager->add_component<Common::BaseLogic::UpdaterController>();
        updater->Init();
        input = manager->add_component<Common::BaseLogic::Game::InputController>();
        input->Init();
        bay.ConnectInput(*input);
        bay.wash->InitAction(onProgress ? std::move(onProgress) : [](float) {}, [this] { ++ends; },
                             [this](bool block) { input->Blocked(block); }, {});
        updater->AddUpdatable(bay.wash.get());
        updater->AddUpdatable(input);
        Common::BaseLogic::GameManager::Instance().SetStateGame(Common::BaseLogic::StateGameEnum::Game);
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

    std::shared_ptr<Common::BaseLogic::Game::Content::VehicleModel> vehicle;
    Common::BaseLogic::Game::WashBay bay;
    Common::BaseLogic::Game::InputController* input = nullptr;
    int ends = 0;
};

} // namespace wash_test
