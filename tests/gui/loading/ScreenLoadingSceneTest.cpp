/*
 * Covers the choice of a game's scene and the loading scene that leads to it. The first test
 * checks the plain mapping from game type and tutorial flag to a scene name. The fixture then
 * registers a loading scene that holds a ScreenLoadingScene, next to empty game scenes, and its
 * tests call GameManager's Load methods and step the engine until the switches happen. GameManager
 * is reached through Instance(), so its state carries over from one loop pass to the next.
 */
#include "gui/loading/ScreenLoadingScene.h"

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

#include <stdexcept>
#include <string>

using namespace Common::BaseLogic;
using namespace Common::BaseLogic::UI;

namespace {

TEST(GameSceneFor, EachGameTypeHasItsScene) {
    struct Case {
        TypeGameEnum type;
        bool tutorial;
        std::string scene;
    };
    // The tutorial flag decides the scene for Default, while MetaRace keeps game_meta_race whether
    // the flag is set or not.
    const Case cases[] = {
        {TypeGameEnum::Default, false, "game_universal"},   {TypeGameEnum::Default, true, "game_tutorial"},
        {TypeGameEnum::MetaGarage, false, "game_meta_garage"}, {TypeGameEnum::MetaCar, false, "game_meta_car"},
        {TypeGameEnum::MetaRace, false, "game_meta_race"},  {TypeGameEnum::MetaRace, true, "game_meta_race"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSceneFor(c.type, c.tutorial), c.scene) << static_cast<int>(c.type) << " " << c.tutorial;
    }
    // A value with no scene must throw instead of yielding some name, tried above the listed types
    // with 4 and below zero with -1.
    EXPECT_THROW((void)GameSceneFor(static_cast<TypeGameEnum>(4), false), std::out_of_range);
    EXPECT_THROW((void)GameSceneFor(static_cast<TypeGameEnum>(-1), false), std::out_of_range);
}

class LoadingSceneTest : public test::EngineFixture {
protected:
    LoadingSceneTest() {
        auto& scenes = eng().scenes();
        scenes.register_scene(GameManager::kLoadingScene, [](const engine::Scene&) {
            engine::GameObject::create("Loading")->add_component<ScreenLoadingScene>();
        });
        // The target scenes build nothing, because the tests look at the name of the active scene
        // and not at its contents.
        for (const char* name : {"game_universal", "game_tutorial", "game_meta_garage", "game_meta_car",
                                 "game_meta_race"}) {
            scenes.register_scene(name, [](const engine::Scene&) {});
        }
    }
};

TEST_F(LoadingSceneTest, TheLoadingSceneLoadsTheSceneOfTheChosenGame) {
    struct Case {
        void (GameManager::*load)();
        const char* scene;
    };
    const Case cases[] = {
        {&GameManager::LoadMetaCarGame, "game_meta_car"},
        {&GameManager::LoadMetaGarageGame, "game_meta_garage"},
        {&GameManager::LoadMetaRaceGame, "game_meta_race"},
    };
    for (const Case& c : cases) {
        auto& game = GameManager::Instance();
        // Set to Game in each pass, so that the Menu expected after the load cannot be left over
        // from the pass before.
        game.SetStateGame(StateGameEnum::Game);
        (game.*c.load)();
        step(); // the switch to the loading scene
        EXPECT_EQ(eng().scenes().active_scene().name, GameManager::kLoadingScene) << c.scene;
        // The load runs over several frames, so the wait allows up to 30 of them. If they run out,
        // the check on the next line reports the scene that is active instead.
        step_until([&] { return eng().scenes().active_scene().name == c.scene; }, 30);
        EXPECT_EQ(eng().scenes().active_scene().name, c.scene);
        EXPECT_EQ(game.CurrentStateGame(), StateGameEnum::Menu) << c.scene;
    }
}

TEST_F(LoadingSceneTest, TheLoadWaitsAFrameFirst) {
    GameManager::Instance().LoadMetaCarGame();
    step(); // the loading scene is built at the end of this frame
    auto* loading = engine::GameObject::find("Loading");
    ASSERT_NE(loading, nullptr);
    auto* component = loading->get_component<ScreenLoadingScene>();
    ASSERT_NE(component, nullptr);
    step(); // start(): waits a frame
    // No load operation and no pending switch together show that start() has run without asking
    // for the scene yet.
    EXPECT_EQ(component->AsyncLoad(), nullptr);
    EXPECT_FALSE(eng().scenes().switch_pending());
    step(); // the load starts
    // The load is visible here as a pending switch, one frame later than start().
    EXPECT_TRUE(eng().scenes().switch_pending());
}

} // namespace
