/*
 * Runs LevelController against a small catalogue and made-up step lists served through the
 * engine's asset registry. The fixture prepares the save data, catalogue and loaders before it
 * creates the controller, and its Init helper steps the engine until the controller's coroutine
 * has ended. After that the tests move the controller on with UpdateProgress, StageUp and the
 * stage calls, and read the outcome from its getters or from a recording Listener. The last test
 * registers the shipped catalogue instead and loads one real vehicle from it.
 */
#include "game/level/LevelController.h"

#include "engine/object/GameObject.h"
#include "engine/services/assets/Addressables.h"
#include "persistence/DataManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "support/ScriptedRandom.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Common::BaseLogic::Game::LevelSystem;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::Data::DataManager;
using V = TypeLevelObjectEnum;

namespace {

// Records what a listener is told.
struct Listener final : ILevelListener {
    // Progress and stages go to separate lists, so the order within each is kept but not the order
    // between them.
    std::vector<std::pair<float, int>> progress;
    std::vector<LevelStageEnum> stages;
    void OnProgressChange(float p, int completed) override { progress.emplace_back(p, completed); }
    void OnLevelStageChange(LevelStageEnum s) override { stages.push_back(s); }
};

// A catalogue of three vehicles whose addresses load made-up step lists: Taxi with four steps,
// Bus with one, Plane never loads.
class LevelControllerTest : public test::EngineFixture {
protected:
    // The loaders are registered before the controller exists, and the closing step gives the new
    // component a frame before a test calls Init.
    LevelControllerTest() {
        DataManager::Instance().Init("LevelTest", true, std::nullopt, "EN");
        Content::ContentIssues issues;
        catalogue = Content::VehicleCatalogue::Parse(
            R"({"vehicles": [{"type": "Taxi", "address": "test/Taxi"}, {"type": "Bus", "address": "test/Bus"},
                            {"type": "Plane", "address": "test/Plane"}]})",
            "test catalogue", std::filesystem::path("."), issues);
        Register("test/Taxi", V::Taxi, 4);
        Register("test/Bus", V::Bus, 1);
        // This address is known but its loader yields null, a different failure from a vehicle
        // that has no catalogue entry.
        eng().assets().add<ObjectLevelConfig>("test/Plane", [](const engine::ResourceLocation&) {
            return std::shared_ptr<const ObjectLevelConfig>();
        });
        controller = engine::GameObject::create("LevelController")->add_component<LevelController>();
        step();
    }
    ~LevelControllerTest() override {
        for (const char* a : {"test/Taxi", "test/Bus", "test/Plane"}) eng().assets().remove(a);
    }
    // The loader runs later than this call, so it captures the type and step count by value. Four
    // steps get the angles 0, 90, 180 and 270.
    void Register(const std::string& address, V type, int steps) {
        eng().assets().add<ObjectLevelConfig>(address, [type, steps](const engine::ResourceLocation&) {
            auto config = std::make_shared<ObjectLevelConfig>();
            config->Vehicle = std::make_shared<Content::VehicleModel>();
            config->Vehicle->Type = type;
            for (int i = 0; i < steps; ++i) {
                LevelStep s;
                s.AngelStep = 90.0f * static_cast<float>(i);
                config->Vehicle->Steps.push_back(std::move(s));
            }
            return std::shared_ptr<const ObjectLevelConfig>(config);
        });
    }
    // Runs Init to its end; returns its result.
    bool Init(const std::vector<LevelData>& levels, int idLevel) {
        bool done = false, result = false;
        // The coroutine lambda captures nothing and takes all it needs as parameters. Parameters
        // are copied into the coroutine's frame, whereas captures would live in the temporary
        // lambda and be gone once it resumes. The result is written before the done flag, so
        // whoever sees the flag can read the result.
        engine::Scheduler::current().start(
            controller, [](LevelController* c, std::vector<LevelData> l, const Content::VehicleCatalogue* cat, int id,
                           test_support::ScriptedRandom* r, bool* d, bool* out) -> engine::Routine {
                *out = co_await c->Init(l, *cat, id, r);
                *d = true;
            }(controller, levels, &*catalogue, idLevel, &random, &done, &result));
        EXPECT_TRUE(step_until([&] { return done; }, 30)) << "Init did not end";
        return result;
    }

    // Members are built before the constructor body runs, so the data folder is in place when the
    // data manager is initialised there.
    test_support::ScopedDataDir dir;
    std::optional<Content::VehicleCatalogue> catalogue;
    test_support::ScriptedRandom random;
    LevelController* controller = nullptr;
    // The index into this list is the `idLevel` of Init. Level 0 loads, level 1 has no catalogue
    // entry and level 2 has an entry whose load gives nothing.
    const std::vector<LevelData> levels = {
        LevelData(TypeVisualEnum::Visual1, V::Taxi, 90, 5, 100),
        LevelData(TypeVisualEnum::Visual2, V::Metro, 85, 5, 150),  // Metro has no catalogue entry
        LevelData(TypeVisualEnum::Visual3, V::Plane, 80, 7, 200),
    };
};

// A missing entry for the next level does not make Init fail: the level data is still given and
// only its config stays null. The save unlocks just the current vehicle, and the controller holds
// a single reference to its step list.
TEST_F(LevelControllerTest, InitLoadsTheLevelsVehicleAndNamesTheNextOneEvenWithoutACatalogueEntry) {
    ASSERT_TRUE(Init(levels, 0));
    EXPECT_EQ(controller->CurrentLevelData(), levels[0]);
    EXPECT_EQ(controller->NextLevelData(), levels[1]);
    EXPECT_EQ(controller->NextObjectLevelConfigData(), nullptr) << "the next vehicle has no catalogue entry";
    EXPECT_EQ(controller->CurrentObjectLevelConfigData().TypeLevelObject, V::Taxi);
    EXPECT_EQ(controller->CountStep(), 4);
    ASSERT_NE(controller->GetCurrentStep(), nullptr);
    EXPECT_EQ(controller->GetCurrentStep(), &controller->Vehicle()->Steps[0]);
    EXPECT_EQ(controller->CurrentLevelStage(), LevelStageEnum::None);
    EXPECT_EQ(DataManager::Instance().GetCurrentData().PlayerData.ObjectData.UnlockObjectList, std::vector<V>{V::Taxi});
    EXPECT_EQ(eng().assets().reference_count("test/Taxi"), 1);
}

// Only the vehicle is replaced; the level data still names Plane. Bus would load too, but it is in
// no level of this list, and Taxi is expected. Index 2 is also the last level, so the next one
// lies past the end of the list.
TEST_F(LevelControllerTest, AVehicleThatDoesNotLoadGivesWayToTheNextOneThatDoes) {
    ASSERT_TRUE(Init(levels, 2));  // Plane's step list never loads
    EXPECT_EQ(controller->CurrentLevelData().TypeLevelObject(), V::Plane) << "the level keeps its vehicle";
    EXPECT_EQ(controller->CurrentObjectLevelConfigData().TypeLevelObject, V::Taxi);
    EXPECT_EQ(controller->CountStep(), 4);
    ASSERT_NE(controller->NextObjectLevelConfigData(), nullptr) << "the next over level's vehicle is drawn";
    EXPECT_EQ(controller->NextObjectLevelConfigData()->TypeLevelObject, V::Taxi);
}

// With four steps the value is (k + p) / 4: step 2 at 0.5 gives 0.625. A step at 1.0 reports the
// same share as the following step at 0.0, so the bar does not jump on a stage change; only the
// completed count goes up.
TEST_F(LevelControllerTest, LevelProgressIsTheShareOfCompletedStepsPlusTheCurrentStepsShare) {
    ASSERT_TRUE(Init(levels, 0));
    Listener listener;
    controller->AddProgressListener(&listener);
    // StageUp hands the new step to this action. The test looks at progress alone, so an empty one
    // is enough.
    controller->OnSetNewStepAction = [](const LevelStep&, float) {};
    for (int k = 0; k < 4; ++k) {
        for (float p : {0.0f, 0.5f, 1.0f}) {
            // Emptied before each call so that entry 0 is the report of this call and a double
            // report would show in the size.
            listener.progress.clear();
            controller->UpdateProgress(p);
            ASSERT_EQ(listener.progress.size(), 1u);
            EXPECT_FLOAT_EQ(listener.progress[0].first, 0.25f * (static_cast<float>(k) + p)) << "step " << k << " at " << p;
            EXPECT_EQ(listener.progress[0].second, k);
        }
        // Three calls lead from step 0 to step 3; a fourth would answer true and move nothing.
        if (k < 3) {
            EXPECT_FALSE(controller->StageUp());
        }
    }
}

// With one step the share is (0 + 0.4) / 1, so the value passes through unchanged.
TEST_F(LevelControllerTest, AOneStepVehicleReportsTheStepProgressItself) {
    ASSERT_TRUE(Init({LevelData(TypeVisualEnum::Visual1, V::Bus, 90, 0, 10)}, 0));
    ASSERT_EQ(controller->CountStep(), 1);
    Listener listener;
    controller->AddProgressListener(&listener);
    controller->UpdateProgress(0.4f);
    ASSERT_EQ(listener.progress.size(), 1u);
    EXPECT_FLOAT_EQ(listener.progress[0].first, 0.4f);
}

TEST_F(LevelControllerTest, StageUpHandsOverEachFurtherStepAndOnTheLastStepOnlyAnswersTrue) {
    ASSERT_TRUE(Init(levels, 0));
    Listener listener;
    controller->AddProgressListener(&listener);
    // Keeps the address of the step, which shows that the callback receives the vehicle's own step
    // and not a copy.
    std::vector<std::pair<const LevelStep*, float>> handed;
    controller->InitActions([&](const LevelStep& s, float percent) { handed.emplace_back(&s, percent); });
    controller->StartWash();
    for (int next = 1; next < 4; ++next) {
        EXPECT_FALSE(controller->StageUp());
        EXPECT_EQ(controller->CurrentLevelStage(), LevelStageEnum::WaitNextStep);
        ASSERT_EQ(handed.size(), static_cast<std::size_t>(next));
        EXPECT_EQ(handed.back().first, &controller->Vehicle()->Steps[static_cast<std::size_t>(next)]);
        // 90 is the percentage given to level 0 in the fixture's list, and it goes along with each
        // further step.
        EXPECT_FLOAT_EQ(handed.back().second, 90.0f);
        // StageUp leaves the stage at WaitNextStep; washing has to be started again for the next
        // step.
        controller->StartWash();
    }
    listener.stages.clear();
    EXPECT_TRUE(controller->StageUp());
    EXPECT_TRUE(listener.stages.empty()) << "no stage change on the last step";
    EXPECT_EQ(handed.size(), 3u) << "no step callback on the last step";
    EXPECT_EQ(controller->CurrentLevelStage(), LevelStageEnum::Wash);
}

// Three registrations leave two listeners, as `a` is added twice. Setting Preparation a second
// time reports nothing, so each listener has two stages before `b` is removed, and `b` stays at
// two when the wash ends.
TEST_F(LevelControllerTest, ListenersAreKeptOnceAndToldOfRealStageChangesInOrder) {
    ASSERT_TRUE(Init(levels, 0));
    Listener a, b;
    controller->AddProgressListener(&a);
    controller->AddProgressListener(&a);
    controller->ChangeProgressListener(&b, true);
    EXPECT_EQ(controller->ListenerCount(), 2u);
    controller->SetLevelStage(LevelStageEnum::Preparation);
    controller->SetLevelStage(LevelStageEnum::Preparation);
    controller->StartWash();
    EXPECT_EQ(a.stages, (std::vector<LevelStageEnum>{LevelStageEnum::Preparation, LevelStageEnum::Wash}));
    EXPECT_EQ(b.stages, a.stages);
    controller->ChangeProgressListener(&b, false);
    controller->RemoveProgressListener(&b);  // absent: fine
    controller->EndWash();
    EXPECT_EQ(a.stages.back(), LevelStageEnum::End);
    EXPECT_EQ(b.stages.size(), 2u);
}

TEST_F(LevelControllerTest, TheStepListIsReleasedWhenTheControllerGoes) {
    ASSERT_TRUE(Init(levels, 0));
    ASSERT_EQ(eng().assets().reference_count("test/Taxi"), 1);
    engine::destroy(&controller->game_object());
    // The count is read after one more frame, which lets the destruction run and the controller
    // give up its reference.
    step();
    EXPECT_EQ(eng().assets().reference_count("test/Taxi"), 0);
}

TEST_F(LevelControllerTest, TheShippedCatalogueRegistersEveryVehicleAddress) {
    Content::ContentIssues issues;
    auto shipped = Content::VehicleCatalogue::Load(std::filesystem::path(CARWASH_SOURCE_DIR) / "assets", issues);
    ASSERT_TRUE(shipped);
    LevelController::RegisterVehicleAddresses(eng().assets(), std::make_shared<const Content::VehicleCatalogue>(*shipped),
                                              {.maskSide = 64, .drawing = false});
    // Checks only that the addresses are registered; building every vehicle is left out, and Taxi
    // alone is loaded below, with a small mask and no drawing.
    for (const auto& entry : shipped->Entries()) {
        EXPECT_TRUE(eng().assets().exists(entry.ObjectLevelConfigAssetReference)) << entry.ObjectLevelConfigAssetReference;
    }
    auto handle = eng().assets().load_asset_async<ObjectLevelConfig>("vehicles/Taxi.json");
    ASSERT_TRUE(step_until([&] { return handle.is_done(); }, 5));
    ASSERT_TRUE(handle.result());
    EXPECT_EQ(handle.result()->Vehicle->Type, V::Taxi);
    EXPECT_FALSE(handle.result()->Steps().empty());
    // The handle is given back before its address is removed.
    handle.release();
    // The fixture's destructor removes only its own three test addresses, so the shipped ones are
    // taken out here.
    for (const auto& entry : shipped->Entries()) eng().assets().remove(entry.ObjectLevelConfigAssetReference);
}

} // namespace
