// The game's own start on the platform runner with the test backend (the headless backend with a
// hand): the privacy policy, the boot, the wash scene. What the start must do is checked here
// through the start itself, not by calling its steps by hand.

#include "core/types/SceneNames.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Paths.h"
#include "engine/services/Settings.h"
#include "game/screens/ScreenGame.h"
#include "game/screens/VehiclePortraits.h"
#include "game/visual/VisualController.h"
#include "gui/GUIController.h"
#include "persistence/DataManager.h"
#include "persistence/DefaultProfile.h"
#include "persistence/SaveSerializer.h"
#include "policy/PolicyManager.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"
#include "support/TestBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Common::BaseLogic;
namespace fs = std::filesystem;

namespace {

class GameStart : public ::testing::Test {
protected:
    ~GameStart() override { Scenes::SetClearProfile(false); }

    // Starts the game as the executable does, in the test's data folder.
    void Start() {
        engine::PlatformOptions options;
        options.headless = true;
        options.data_dir = data.path();
        options.load_sounds = false;
        auto backend = std::make_unique<test::TestBackend>();
        hand = backend.get();
        platform = engine::Platform::start(options, std::move(backend));
        ASSERT_TRUE(platform);
        auto& engine = platform->engine();
        engine.set_settings(std::make_unique<engine::Settings>(fs::path(data.path()) / "settings.json"));
        platform->before_scene([](engine::render::Renderer& r) { Game::VehiclePortraits::Shared().Draw(r); });
        Scenes::RegisterAll(engine);
        ASSERT_TRUE(engine.scenes().load_first(Scenes::FirstScene()));
    }
    // Ends the run as quitting the game does (a pending write is written).
    void Stop() {
        platform.reset();
        hand = nullptr;
    }
    template <class F>
    bool StepUntil(F&& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) platform->step();
        return done();
    }
    Scenes::MainGame* WashSceneReady(int frames = 1200) {
        Scenes::MainGame* game = nullptr;
        StepUntil([&] {
            auto games = platform->engine().world().find_objects_of_type<Scenes::MainGame>();
            game = games.empty() ? nullptr : games.front();
            return game && game->IsInitial();
        }, frames);
        return game && game->IsInitial() ? game : nullptr;
    }
    // A player who accepted the policy, saw the menu and won five levels: save and stored settings.
    void AFormerPlayer() const {
        Data::GameData played;
        played.PlayerData.MoneyData.Money = 9999;
        played.PlayerData.LevelData.IdLastLevel = 5;
        std::ofstream(fs::path(data.path()) / "MainProfile.json") << Data::SaveSerializer::Encode(played);
        std::ofstream(fs::path(data.path()) / "settings.json")
            << R"({"PrivacyPolicyAccepted":1,"IS_FIRST_MENU":1,"FirstSession":1,"language":1})";
    }
    [[nodiscard]] engine::Settings StoredSettings() const { return engine::Settings(fs::path(data.path()) / "settings.json"); }
    [[nodiscard]] std::string ActiveScene() { return platform->engine().scenes().active_scene().name; }

    test_support::TempDir data;
    std::unique_ptr<engine::Platform> platform;
    test::TestBackend* hand = nullptr;
};

// A development start asked to clear the profile resets the save to the default profile and, on
// the same load path as every start, runs the first-session check, which clears the stored
// settings: the policy and the first menu come back at the next start.
TEST_F(GameStart, ClearingTheProfileAtStartBringsTheFirstRunBack) {
    AFormerPlayer();
    Scenes::SetClearProfile(true);
    Start();
    ASSERT_TRUE(StepUntil([] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); }, 600))
        << "the former player's start passes the policy and boots";
    auto profile = Data::DefaultProfile::Load((engine::Paths::assets_dir() / "profiles" / "DefaultProfile.json").string());
    ASSERT_TRUE(profile.ok);
    EXPECT_EQ(Data::DataManager::Instance().Money(), profile.profile->profileData.PlayerData.MoneyData.Money);
    EXPECT_EQ(Data::DataManager::Instance().LastLevel(), profile.profile->profileData.PlayerData.LevelData.IdLastLevel);
    const engine::Settings stored = StoredSettings();
    EXPECT_FALSE(stored.has_key(std::string(PolicyPopup::PolicyManager::PREFS_KEY)));
    EXPECT_FALSE(stored.has_key("IS_FIRST_MENU"));
    EXPECT_EQ(stored.get_int("FirstSession"), 1);
    Stop();

    // The next start is a first one again: the policy window holds it until OK is tapped.
    Start();
    for (int i = 0; i < 300; ++i) platform->step();
    EXPECT_EQ(ActiveScene(), Scenes::kPolicy);
    hand->tap({270, 658}); // the OK button of the 540 x 960 layout
    EXPECT_TRUE(WashSceneReady()) << "OK goes on to the wash scene";
}

// Without the request the same start keeps the player's save and settings.
TEST_F(GameStart, AStartKeepsTheSaveAndTheStoredSettings) {
    AFormerPlayer();
    Start();
    ASSERT_TRUE(WashSceneReady());
    EXPECT_EQ(Data::DataManager::Instance().Money(), 9999);
    EXPECT_TRUE(StoredSettings().has_key(std::string(PolicyPopup::PolicyManager::PREFS_KEY)));
}

// A headless run builds what a window run builds (meshes, the scenery, the portraits) and the
// null renderer draws it: the game has no headless branch of its own.
TEST_F(GameStart, AHeadlessRunBuildsAndDrawsEveryVisual) {
    std::ofstream(fs::path(data.path()) / "settings.json") << R"({"PrivacyPolicyAccepted":1})";
    Start();
    Scenes::MainGame* game = WashSceneReady();
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->VisualController());
    EXPECT_TRUE(game->VisualController()->CurrentVisualConfigData().has_value()) << "the level's scenery is set up";
    ASSERT_TRUE(game->Bay().root);
    int meshes = 0;
    for (auto* r : game->Bay().root->get_components_in_children<engine::render::MeshRenderer>()) {
        if (r->mesh) ++meshes;
    }
    EXPECT_GT(meshes, 10) << "the bay and the vehicle have their meshes";
    // A new player goes straight into play: the game screen shows the vehicle's portrait.
    Game::ScreenGame* screen = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        screen = UI::GUIController::IsAwake() ? UI::GUIController::Instance().FoundScreen<Game::ScreenGame>() : nullptr;
        return screen && screen->IsShowed();
    }, 600));
    platform->step();
    EXPECT_EQ(screen->_progressViewer._startImage.WhatIsShown(), Game::VehiclePictureSlot::Shown::Texture);
    EXPECT_FALSE(Game::VehiclePortraits::Shared().Pending()) << "the portraits were drawn";
    const auto& stats = platform->renderer().stats();
    EXPECT_GT(stats.draw_calls, 0);
    EXPECT_GT(stats.triangles, 1000);
    EXPECT_GT(stats.ui_quads, 0);
}

} // namespace
