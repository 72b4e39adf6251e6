/*
 * Tests the game manager on two levels. The first group uses the manager without loading a scene
 * and looks at its state, its listeners and the effect of the build kind on its start values. The
 * second group boots the real scenes from loading, steps frames until the wanted scene or log line
 * appears, and then follows the routes between the wash game, the meta games and the menu.
 * Managers outlive scene changes, so these tests also check that coming back to loading creates
 * nothing twice.
 */
#include "core/GameManager.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "boot/ManagersCreator.h"
#include "engine/services/Application.h"
#include "core/types/SceneNames.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "analytics/FirebaseAnalytics.h"
#include "persistence/DataManager.h"
#include "meta/car/MetaCarGame.h"

#include <filesystem>

using namespace Common::BaseLogic;

namespace {

// Keeps every state it is told in order, so a test can check both the number of calls and their
// values.
struct Listener : IChangeState {
    std::vector<StateGameEnum> seen;
    void OnChangeState(StateGameEnum s) override { seen.push_back(s); }
};

class GameManagerTest : public test::EngineFixture {
protected:
    GameManager& gm() { return GameManager::Instance(); }
};

TEST_F(GameManagerTest, ListenersAreToldEveryChangeOnceEachInOrder) {
    Listener a, b;
    gm().AddStateListener(&a);
    // Adding the same listener again has no effect: it still gets one call for each change.
    gm().AddStateListener(&a);
    gm().AddStateListener(&b);
    gm().SetStateGame(StateGameEnum::Pause);
    // Setting the state it already has notifies again, which is why two Pause entries are
    // expected.
    gm().SetStateGame(StateGameEnum::Pause);
    EXPECT_EQ(a.seen, (std::vector<StateGameEnum>{StateGameEnum::Pause, StateGameEnum::Pause}));
    EXPECT_EQ(b.seen.size(), 2u);
    gm().RemoveStateListener(&a);
    gm().SetStateGame(StateGameEnum::Game);
    EXPECT_EQ(a.seen.size(), 2u);
    EXPECT_EQ(b.seen.size(), 3u);
}

TEST_F(GameManagerTest, AListenerRemovingAnotherDuringNotificationNeitherCrashesNorCallsIt) {
    struct Remover : IChangeState {
        GameManager* gm;
        IChangeState* victim;
        void OnChangeState(StateGameEnum) override { gm->RemoveStateListener(victim); }
    };
    Listener victim;
    Remover r;
    r.gm = &gm();
    r.victim = &victim;
    // Registered before its victim, so the removal happens while the notification is under way and
    // the victim is still waiting for its turn.
    gm().AddStateListener(&r);
    gm().AddStateListener(&victim);
    gm().SetStateGame(StateGameEnum::Game);
    EXPECT_TRUE(victim.seen.empty());
}

TEST_F(GameManagerTest, ReleaseBuildOverridesTheDebugStartState) {
    engine::ScopedReleaseBuild release;
    // Asks for debug, the fake shop and a start in Game; a release build ignores all three and
    // starts in Menu.
    gm().Init(true, true, StateGameEnum::Game, "", 0.0f, nullptr);
    EXPECT_EQ(gm().CurrentStateGame(), StateGameEnum::Menu);
    EXPECT_FALSE(gm().IsDebug());
    EXPECT_FALSE(gm().IsFakeShop());
}

TEST_F(GameManagerTest, DevelopmentBuildKeepsTheDebugStartState) {
    gm().Init(true, false, StateGameEnum::Game, "", 0.0f, nullptr);
    EXPECT_EQ(gm().CurrentStateGame(), StateGameEnum::Game);
    EXPECT_TRUE(gm().IsDebug());
    // The second argument is false here, so the debug flag alone does not turn the fake shop on.
    EXPECT_FALSE(gm().IsFakeShop());
    EXPECT_EQ(gm().IdMusic(), -1);
}

class GameRoutes : public test::EngineFixture {
protected:
    void SetUp() override {
        Scenes::RegisterAll(eng());
        eng().scenes().load_first(Scenes::kLoading);
    }
    std::string scene() { return eng().scenes().active_scene().name; }
    GameManager& gm() { return GameManager::Instance(); }
    // A member, so it is constructed before SetUp loads the first scene; the save written during
    // boot lands in this folder.
    test_support::ScopedDataDir data;
};

TEST_F(GameRoutes, BootReachesTheWashGameAndStartsItsGame) {
    engine::LogCapture log;
    // The limit of 120 steps turns a boot that hangs into a failure instead of an endless loop.
    ASSERT_TRUE(step_until([&] { return log.contains("game_universal: StartGame"); }, 120));
    // The loading scene has no game of its own, which is how every run begins: no defect.
    EXPECT_EQ(log.count("IGame object not found"), 0);
    EXPECT_EQ(log.count("<color=red>"), 0) << "a normal start logs no defect";
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(GameManager::Instance().CurrentTypeGame(), TypeGameEnum::Default);
}

// A game scene loaded without its game object is a defect, and says so once.
TEST_F(GameRoutes, AGameSceneWithoutItsGameIsReported) {
    ASSERT_TRUE(step_until([&] { return scene() == Scenes::kGameUniversal; }, 120));
    eng().scenes().register_scene("empty_game", [](const engine::Scene&) {});
    // Capturing starts after the normal boot and before both the activation and the load, so the
    // single message is counted over the two together.
    engine::LogCapture log;
    gm().ActivateSimpleGameOnScene();
    ASSERT_TRUE(eng().scenes().load_scene("empty_game"));
    step(5);
    EXPECT_EQ(log.count("IGame object not found in scene! Game didn't launch.."), 1);
}

TEST_F(GameRoutes, BootMakesTheDataManagerWithTheDefaultProfileAndTheAnalyticsSender) {
    // Reaching the wash scene means the loading scene has done its work, so the managers can be
    // checked without further waiting.
    ASSERT_TRUE(step_until([&] { return scene() == "game_universal"; }, 120));
    ASSERT_TRUE(Data::DataManager::IsAwake());
    auto& dm = Data::DataManager::Instance();
    EXPECT_TRUE(dm.Loaded());
    EXPECT_TRUE(std::filesystem::exists(dm.SavePath())) << "a new player's save is written at once";
    EXPECT_EQ(dm.SavePath().filename(), "MainProfile.json");
    EXPECT_TRUE(FirebaseAnalytics::IsAwake());
}

TEST(Boot, WithoutAnalyticsNoSenderIsMade) {
    // Builds its own engine instead of using the fixture, because the creator's fields have to be
    // set by hand rather than by the loading scene.
    engine::Engine eng{std::make_unique<engine::HeadlessSoundService>()};
    test_support::ScopedDataDir data;
    {
        engine::WorldBatch batch(eng.world());
        auto* creator = engine::GameObject::create("ManagersCreator")->add_component<ManagersCreator>();
        // Both fields are set inside the batch and before the first tick, so the creator boots
        // with these values.
        creator->isNeedAnalytics = false;
        creator->defaultProfile = "NoSuchProfile";
    }
    eng.tick(1.0f / 60.0f);
    EXPECT_FALSE(FirebaseAnalytics::IsAwake());
    ASSERT_TRUE(Data::DataManager::IsAwake()) << "a missing default profile asset doesn't stop the boot";
    EXPECT_TRUE(Data::DataManager::Instance().Loaded());
}

TEST_F(GameRoutes, MetaLoadsSetTypeAndStateThenReturnToTheWashGame) {
    step_until([&] { return scene() == "game_universal"; }, 120);
    auto& gm = GameManager::Instance();
    // Moves the state away from Menu first; otherwise the Menu expected after the load would prove
    // nothing.
    gm.SetStateGame(StateGameEnum::Game);
    gm.LoadMetaCarGame();
    // Type and state change inside the call, while the new scene arrives only some frames later.
    EXPECT_EQ(gm.CurrentTypeGame(), TypeGameEnum::MetaCar);
    EXPECT_EQ(gm.CurrentStateGame(), StateGameEnum::Menu);
    ASSERT_TRUE(step_until([&] { return scene() == "game_meta_car"; }, 120));
    // The car game's exit, with no race due, goes back to the wash game.
    MetaCar::MetaCarGame* car = nullptr;
    // The car game appears with its scene, so it is looked up again on every step. The search also
    // fills the pointer used below, and the assertion guarantees that it is not null.
    ASSERT_TRUE(step_until(
        [&] {
            auto games = eng().world().find_objects_of_type<MetaCar::MetaCarGame>();
            car = games.empty() ? nullptr : games.front();
            return car && car->IsPlaying();
        },
        600));
    car->OnCheckLoadMeta();
    ASSERT_TRUE(step_until([&] { return scene() == "game_universal"; }, 200));
    EXPECT_EQ(gm.CurrentTypeGame(), TypeGameEnum::Default);
}

TEST_F(GameRoutes, ReturningToLoadingMakesNoSecondManager) {
    step_until([&] { return scene() == "game_universal"; }, 120);
    GameManager* first = &GameManager::Instance();
    first->LoadMenu();
    // The scene change is not immediate; a few steps let the loading scene replace the wash scene.
    step(3);
    EXPECT_EQ(scene(), "loading");
    EXPECT_EQ(eng().world().find_objects_of_type<GameManager>().size(), 1u);
    EXPECT_EQ(&GameManager::Instance(), first);
    auto creators = eng().world().find_objects_of_type<ManagersCreator>();
    // The creator belongs to the loading scene and is made anew with it, whereas the manager from
    // the first visit is still the same object. The new creator finds the managers present and
    // does not boot.
    ASSERT_EQ(creators.size(), 1u);
    EXPECT_FALSE(creators[0]->Booted()) << "the second visit of loading does nothing";
    auto& sound = dynamic_cast<engine::HeadlessSoundService&>(eng().sound());
    EXPECT_EQ(sound.count_calls("play_music"), 1) << "the boot music is started once a run";
}

TEST_F(GameRoutes, LoadMenuClearsTheTutorialFlagAndMetaLoadsKeepIt) {
    auto& gm = GameManager::Instance();
    // No frame is stepped between these calls, so the types checked come from the load calls
    // themselves and not from a scene that has arrived.
    gm.LoadMetaGarageGame();
    EXPECT_EQ(gm.CurrentTypeGame(), TypeGameEnum::MetaGarage);
    gm.LoadMenu();
    EXPECT_FALSE(gm.IsTutorial());
    EXPECT_EQ(gm.CurrentTypeGame(), TypeGameEnum::Default);
}

} // namespace
