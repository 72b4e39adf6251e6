#pragma once
// MetaGarageGame: the game object of the garage scene. When the game manager has loaded the
// scene it calls StartGame: behind the loading bar the camera goes to its menu framing, the
// update dispatcher, the pool, the car upgrades and the stage controller start (the stage
// controller places every built stage; the car stage's model makes its car the player's car,
// dressed in its colour and parts), and the garage screen, the tutorial screen and the top bar
// (money, no settings button) are made. When the bar is full (Play) the camera moves to the
// garage; once it is there the garage screen shows, opened on the visit's new stage when there
// is one, otherwise on the stage list.
//
// Opening a stage that has a framing of its own moves the camera to it (ToCarPosition: the car
// stage shows the car up close); the stage list brings the garage framing back. Building the
// tutorial stage while the garage tutorial is pending hides every screen and points tip 0 at the
// stage's car; its next step, which runs exactly once however the tip closes, stores the
// tutorial as done and opens the car game. Pressing the car (LoaderCarObject) opens the car game
// too. Leaving (the home button, the back key) goes to the car game while the car game is open
// and no car category is unlocked yet, otherwise back to the wash game.
//
// Model j of the car stage is car j: it becomes the player's car only when j names a car the
// upgrade catalogue holds and the model carries that car; otherwise nothing changes (logged).
// A start-up step that fails is logged and the start goes on, so the loading bar never waits
// for a step that will not come. Everything runs on the main thread; the delayed steps belong
// to this object and end with the scene.

#include "core/GameTypes.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "meta/MetaGameConfig.h"
#include "meta/car/UpgradeCarConfig.h"
#include "meta/garage/StageInforationConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Common::BaseLogic {
class PoolController;
class UpdaterController;
} // namespace Common::BaseLogic
namespace Common::BaseLogic::UI {
class FakeLoadingController;
}
namespace Common::BaseLogic::Meta {
class MetaController;
}
namespace Common::BaseLogic::MetaCar {
class UpgradeController;
}
namespace Common::BaseLogic::Game::Tutorial {
class TutorController;
}
namespace Common::BaseLogic::MetaGarage {
namespace CameraSystem {
class CameraController;
class MainMetaGarageCamera;
} // namespace CameraSystem
class StageController;
class StageModel;
class ScreenGameMetaGarage;

class MetaGarageGame : public engine::Component, public IGame {
public:
    // [SECTION] set by the scene builder
    std::shared_ptr<const StageInforationConfig> _stageInforationConfig;
    std::shared_ptr<const Meta::MetaGameConfig> _metaGameConfig;
    std::shared_ptr<const MetaCar::UpgradeCarConfig> _upgradeCarConfig;
    std::string _menuMusicAudioClip;              // empty: the music of the run plays on
    std::string _buildAudioClip = "hammer";       // a new stage is built; empty: none
    float _fakeTimeValue = 1.2f;
    float _fakeTimeStopValue = 0.7f;
    float _startSliderValue = 0.0f;
    int _carStage = 1;                            // the stage whose models carry the cars
    float _playDelay = 0.2f;                      // seconds between the camera's arrival and the screen

    [[nodiscard]] UI::FakeLoadingController* FakeLoadingController() const { return _fakeLoadingController.get(); }
    [[nodiscard]] CameraSystem::CameraController* CameraController() const { return _cameraController.get(); }
    [[nodiscard]] BaseLogic::PoolController* PoolController() const { return _poolController.get(); }
    [[nodiscard]] BaseLogic::UpdaterController* UpdaterController() const { return _updaterController.get(); }
    [[nodiscard]] MetaGarage::StageController* StageController() const { return _stageController.get(); }
    [[nodiscard]] Game::Tutorial::TutorController* TutorController() const { return _tutorController.get(); }
    [[nodiscard]] MetaCar::UpgradeController* UpgradeController() const { return _upgradeController.get(); }
    [[nodiscard]] Meta::MetaController* MetaController() const { return _metaController.get(); }
    [[nodiscard]] CameraSystem::MainMetaGarageCamera* MainCamera() const;

    // [SECTION] the visit
    void StartGame() override;
    void Play();
    // Start-up is complete: the loading bar may close.
    [[nodiscard]] bool IsInitial() const { return _isInitial; }
    // The garage screen is shown (the camera has arrived).
    [[nodiscard]] bool IsPlaying() const { return _isPlaying; }
    // The visit is ending: a scene change has been asked for.
    [[nodiscard]] bool IsLeaving() const { return _leaving; }
    // The garage's screen is on screen and takes a tap: shown, with no loading screen over it.
    [[nodiscard]] static bool ScreenIsInteractive();

    // Leaving: the car game when it is open and no car category is unlocked yet, else the wash game.
    void OnCheckLoadMeta();
    // The garage tutorial, aimed at `target` (null: the tip at its own place).
    void OnShowTutor(engine::GameObject* target);
    // Opens a stage (its models are made) and frames it when it has a framing of its own.
    std::vector<StageModelData> OpenStage(int stage);
    // The stage list is back: the garage framing.
    void ShowStages();
    // The car game, once.
    void LoadMetaCarGame();

protected:
    void awake() override;

private:
    engine::Routine InitialControllers();
    engine::Task<void> InitialScreens();
    void OnSetNewStage(int stage, int model, StageModel* instance);
    void ShowScreen();
    void Leave(bool toCar);
    [[nodiscard]] ScreenGameMetaGarage* Screen() const;

    engine::Ref<UI::FakeLoadingController> _fakeLoadingController;
    engine::Ref<CameraSystem::CameraController> _cameraController;
    engine::Ref<BaseLogic::PoolController> _poolController;
    engine::Ref<BaseLogic::UpdaterController> _updaterController;
    engine::Ref<MetaGarage::StageController> _stageController;
    engine::Ref<Game::Tutorial::TutorController> _tutorController;
    engine::Ref<MetaCar::UpgradeController> _upgradeController;
    engine::Ref<Meta::MetaController> _metaController;

    bool _isInitial = false;
    bool _isPlaying = false;
    bool _leaving = false;
    int _builtAtStart = 0;
};

} // namespace Common::BaseLogic::MetaGarage
