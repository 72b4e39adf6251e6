#pragma once
// MetaCarGame: the game object of the car scene, where the player dresses the current car. The
// game manager calls StartGame once the scene has loaded; behind the loading bar the game starts
// its controllers and the showroom's scenery, spawns the current car's show model on the turntable and dresses it, and makes
// its screens (the car screen, the top bar with the money, the tutorial). When the bar has gone
// (Play) the camera glides to the overview, and 0.2 s after it arrives:
//   - a visit that brings a new upgrade category opens it at once: it is stored as open, the
//     won-level counter goes back to 0 and its parts are shown, framed by the camera;
//   - the first time the colour category is open, the tutorial runs: tip 0 points at the first
//     colour's slot, and when it closes that colour is given and put on the car (stored together
//     with the tutorial's end, so neither is ever stored without the other); tip 1 points at the
//     back button and leads into the race;
//   - otherwise the category list shows, locked categories under their lock.
// The race button always loads the race; the exit buttons load the race when one is due (the
// meta gate) and the wash game otherwise. Only the first of these requests counts: a scene is
// left once.
//
// Without its car screen the visit cannot be played: the new category is stored all the same and
// the game leaves at once (logged) instead of holding the player in an empty scene.
//
// Fields named like the editor's are set by the scene builder before StartGame; the controllers
// are found on this object when it wakes. Everything runs on the main thread; the start-up holds
// its controllers and screens through Refs and checks them after every co_await.

#include "core/GameTypes.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "meta/MetaGameConfig.h"
#include "meta/car/CameraSettingData.h"
#include "meta/car/CarConfig.h"
#include "meta/car/UpgradeCarConfig.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}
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
namespace Common::BaseLogic::MetaGarage::CameraSystem {
class CameraController;
class MainMetaGarageCamera;
} // namespace Common::BaseLogic::MetaGarage::CameraSystem
namespace Common::BaseLogic::Game::Tutorial {
class TutorController;
}
namespace Common::BaseLogic::Game::VisualSystem {
class VisualController;
struct VisualsConfig;
} // namespace Common::BaseLogic::Game::VisualSystem

namespace Common::BaseLogic::MetaCar {

class CarController;
class CarTurntable;
class ScreenGameMetaCar;
class UpgradeController;

class MetaCarGame : public engine::Component, public IGame {
public:
    // Where the visit went on to; None until it is left.
    enum class Exit { None, Race, Menu };

    // [SECTION] set by the scene builder
    std::shared_ptr<const Meta::MetaGameConfig> _metaGameConfig;
    std::shared_ptr<const CarConfig> _carConfig;
    std::shared_ptr<const UpgradeCarConfig> _upgradeCarConfig;
    // The showroom's look (sky, light, floor, props); none: the scene keeps the look it was built with.
    std::shared_ptr<const Game::VisualSystem::VisualsConfig> _visualsConfig;
    engine::Ref<CarTurntable> _turntable;    // may be empty: the car stands still
    std::string _menuMusicAudioClip;         // empty: the run's music plays on
    float _fakeTimeValue = 1.2f;
    float _fakeTimeStopValue = 0.7f;
    float _startSliderValue = 0.0f;
    // Seconds between the camera's arrival at the overview and the screen.
    float _showDelay = 0.2f;
    // Degrees the camera looks lower than a category's setting says: the settings centre what
    // they frame a little above the middle of the screen; the scene's layout wants it higher,
    // above the card (0: as the settings say).
    float _categoryPitch = 0.0f;

    // [SECTION] the controllers
    [[nodiscard]] UI::FakeLoadingController* FakeLoadingController() const { return _fakeLoadingController.get(); }
    [[nodiscard]] MetaGarage::CameraSystem::CameraController* CameraController() const { return _cameraController.get(); }
    [[nodiscard]] BaseLogic::PoolController* PoolController() const { return _poolController.get(); }
    [[nodiscard]] BaseLogic::UpdaterController* UpdaterController() const { return _updaterController.get(); }
    [[nodiscard]] MetaCar::CarController* CarController() const { return _carController.get(); }
    [[nodiscard]] MetaCar::UpgradeController* UpgradeController() const { return _upgradeController.get(); }
    [[nodiscard]] Game::Tutorial::TutorController* TutorController() const { return _tutorController.get(); }
    [[nodiscard]] Meta::MetaController* MetaController() const { return _metaController.get(); }
    // The scenery of the showroom, on the scene's "Visual" object.
    [[nodiscard]] Game::VisualSystem::VisualController* VisualController() const { return _visualController.get(); }
    [[nodiscard]] MetaGarage::CameraSystem::MainMetaGarageCamera* MainCamera() const;

    // [SECTION] the visit
    void StartGame() override;
    // The loading bar has gone: the overview, then the visit's category.
    void Play();
    // Frames a category (a setting) or the overview (none). Neither move has an end action.
    void ChangeCamera(const std::optional<CameraSettingData>& setting);
    // The exit buttons: the race when one is due, otherwise the wash game.
    void OnCheckLoadMeta();
    void LoadRace();
    void LoadMenu();
    // The category tutorial over the first slot (a tip 0 hole) and the back button (tip 1's).
    void OnShowTutor(engine::GameObject* firstSlot, engine::GameObject* mainBackButton);

    // [SECTION] state
    // Start-up is complete: the loading bar may close.
    [[nodiscard]] bool IsInitial() const { return _isInitial; }
    // The car screen has been shown (the visit's category opened, the tutorial started).
    [[nodiscard]] bool IsPlaying() const { return _isPlaying; }
    [[nodiscard]] Exit LeftTo() const { return _leftTo; }
    // The category tutorial runs on this visit.
    [[nodiscard]] bool IsTutorialRunning() const { return _tutorialRunning; }

protected:
    void awake() override;

private:
    engine::Routine InitialControllers();
    engine::Task<void> InitialScreens();
    void OnArrived();
    // The tutorial is due now: not done yet, its first tip there, the colour category open.
    [[nodiscard]] bool TutorialDue() const;
    void GiveFirstColour();
    void Leave(Exit to);
    [[nodiscard]] ScreenGameMetaCar* CarScreen() const;

    engine::Ref<UI::FakeLoadingController> _fakeLoadingController;
    engine::Ref<MetaGarage::CameraSystem::CameraController> _cameraController;
    engine::Ref<BaseLogic::PoolController> _poolController;
    engine::Ref<BaseLogic::UpdaterController> _updaterController;
    engine::Ref<MetaCar::CarController> _carController;
    engine::Ref<MetaCar::UpgradeController> _upgradeController;
    engine::Ref<Game::Tutorial::TutorController> _tutorController;
    engine::Ref<Meta::MetaController> _metaController;
    engine::Ref<Game::VisualSystem::VisualController> _visualController;

    bool _isInitial = false;
    bool _isPlaying = false;
    bool _tutorialRunning = false;
    Exit _leftTo = Exit::None;
};

} // namespace Common::BaseLogic::MetaCar
