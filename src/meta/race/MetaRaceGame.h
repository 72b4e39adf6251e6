#pragma once
// MetaRaceGame: the game object of the race scene. When the game manager has loaded the scene it
// calls StartGame; the race then generates the track for the race number, spawns the player's car
// dressed in its parts, makes the screens behind the loading bar, and runs the race: Play frees the
// steering and brings the camera behind the car; the car waits for the first sideways drag, then
// drives; every pickup's money reaches the wallet at once; the finish counts the race once (the
// race number goes up), stops the car and 1.5 s later shows the win screen with the race's sum
// and its bonus; every exit goes back to the wash game. There is no way to lose a race; leaving by
// the back button keeps the money collected and replays the same race next time.
//
// Start-up, in order (the loading bar waits for it): the loading bar, the update dispatcher, the
// pool and the steering, the track (InitAction, Init with the stored race number; a stored number
// below 0, which the track plays as race 0, is written back as 0), the upgrades and the car
// catalogue, the race car (its bounds from the road's width), its parts, the camera's target, the
// ticks, then the four screens at once ("ScreenGameMetaRace", "ScreenTop", "PopupSetting",
// "ScreenWin").
//
// Faults of the design mended here: the race screen shows when the camera has arrived behind the
// car or when the car starts, whichever comes first (a camera whose target drives off never
// arrives); the delayed win belongs to this object, so leaving within it runs nothing in the next
// scene; the win screen shows the money the wallet really took (near the wallet's limit less than
// the pickups were worth), and a race that paid nothing offers no bonus (ScreenWin).
//
// Everything runs on the main thread; the routines and delayed calls belong to this object and
// end with the scene.

#include "core/GameTypes.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "meta/MetaGameConfig.h"
#include "meta/car/CarConfig.h"
#include "meta/car/UpgradeCarConfig.h"
#include "meta/race/LevelObjectsConfig.h"
#include "meta/race/LevelsInforationConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Common::BaseLogic {
class PoolController;
class UpdaterController;
} // namespace Common::BaseLogic
namespace Common::BaseLogic::UI {
class FakeLoadingController;
}
namespace Common::BaseLogic::Game::CameraSystem {
class CameraController;
class MainCamera;
} // namespace Common::BaseLogic::Game::CameraSystem
namespace Common::BaseLogic::MetaCar {
class CarController;
class UpgradeController;
} // namespace Common::BaseLogic::MetaCar
namespace Common::BaseLogic::MetaRace::LevelSystem {
class LevelController;
}
namespace Common::BaseLogic::MetaRace::Inputs {
class InputsController;
}

namespace Common::BaseLogic::MetaRace {

class CarRaceModel;
class ScreenGameMetaRace;

class MetaRaceGame : public engine::Component, public IGame {
public:
    // Seconds from the finish to the win screen, and from the camera's arrival to the race screen.
    static constexpr float kWinDelay = 1.5f;
    static constexpr float kShowScreenDelay = 0.1f;

    // [SECTION] set by the scene builder
    std::shared_ptr<const LevelSystem::LevelsInforationConfig> _levelsInforationConfig;
    std::shared_ptr<const LevelSystem::LevelObjectsConfig> _levelObjectsConfig;
    std::shared_ptr<const MetaCar::CarConfig> _carConfig;
    std::shared_ptr<const MetaCar::UpgradeCarConfig> _upgradeCarConfig;
    std::shared_ptr<const Meta::MetaGameConfig> _metaGameConfig;
    std::string _menuMusicAudioClip;           // not played by the race
    std::string _winAudioClip = "win";         // empty: no jingle at the finish
    std::string _titleWinKey = "title_win_race";  // its text holds {0} for the race number
    float _fakeTimeValue = 1.2f;
    float _fakeTimeStopValue = 0.7f;
    float _startSliderValue = 0.0f;

    [[nodiscard]] UI::FakeLoadingController* FakeLoadingController() const { return _fakeLoadingController.get(); }
    [[nodiscard]] Game::CameraSystem::CameraController* CameraController() const { return _cameraController.get(); }
    [[nodiscard]] BaseLogic::PoolController* PoolController() const { return _poolController.get(); }
    [[nodiscard]] BaseLogic::UpdaterController* UpdaterController() const { return _updaterController.get(); }
    [[nodiscard]] MetaCar::CarController* CarController() const { return _carController.get(); }
    [[nodiscard]] MetaCar::UpgradeController* UpgradeController() const { return _upgradeController.get(); }
    [[nodiscard]] Inputs::InputsController* InputController() const { return _inputController.get(); }
    [[nodiscard]] LevelSystem::LevelController* LevelController() const { return _levelController.get(); }
    [[nodiscard]] Game::CameraSystem::MainCamera* MainCamera() const;
    // The spawned race car; null before start-up has made it or when it could not be made.
    [[nodiscard]] CarRaceModel* RaceCar() const;

    // [SECTION] the race
    void StartGame() override;
    // Money a pickup paid: into the wallet now, and into the race's sum as far as the wallet took it.
    void AddMoney(std::int64_t money);
    // The finish line (a second crossing does nothing).
    void EndGame();
    void LoadMenu();
    void LoadMetaCarGame();
    void LoadMetaGarageGame();

    // [SECTION] state, for the automatic player and tests
    [[nodiscard]] bool IsInitial() const { return _isInitial; }
    [[nodiscard]] bool IsPlaying() const { return _isPlaying; }
    [[nodiscard]] bool IsEndGame() const { return _isEndGame; }
    // The money the wallet took in this race.
    [[nodiscard]] std::int64_t GetMoney() const { return _getMoney; }
    // The race screen has been shown.
    [[nodiscard]] bool RaceScreenShown() const { return _raceScreenShown; }
    // The win screen has been asked for (the delay after the finish is over).
    [[nodiscard]] bool WinShown() const { return _winShown; }

protected:
    void awake() override;

private:
    engine::Routine StartRoutine();
    engine::Task<void> InitialScreens();
    void Play();
    void OnCarStart();
    void ShowRaceScreen();
    void Win();
    [[nodiscard]] ScreenGameMetaRace* RaceScreen() const;

    engine::Ref<UI::FakeLoadingController> _fakeLoadingController;
    engine::Ref<Game::CameraSystem::CameraController> _cameraController;
    engine::Ref<BaseLogic::PoolController> _poolController;
    engine::Ref<BaseLogic::UpdaterController> _updaterController;
    engine::Ref<MetaCar::CarController> _carController;
    engine::Ref<MetaCar::UpgradeController> _upgradeController;
    engine::Ref<LevelSystem::LevelController> _levelController;
    engine::Ref<Inputs::InputsController> _inputController;

    bool _isInitial = false;
    bool _isEndGame = false;
    bool _isStarted = false;
    bool _isPlaying = false;
    bool _raceScreenShown = false;
    bool _winShown = false;
    std::int64_t _getMoney = 0;
};

} // namespace Common::BaseLogic::MetaRace
