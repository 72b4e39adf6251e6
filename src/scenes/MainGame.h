#pragma once
// MainGame: the game object of the wash scene. When the game manager has loaded the scene it calls
// StartGame; MainGame then builds the level (the vehicle on the turntable in its scenery, the
// camera rig, the spray input, the wash), makes the scene's screens, and runs the level from the
// menu to the win: Play washes step after step, a won level pays its reward, raises the side-game
// counters and counts the level, fireworks go off, and the next scene is a side game when one is
// due, otherwise the next level. Every level runs in a freshly loaded scene.
//
// A level is never lost: washing goes on until every step is clean. Everything runs on the main
// thread; the delayed steps (the pause before the win, the camera's pause between steps) belong
// to this object, so a restart or a scene change within them never runs them in the next scene.

#include "core/GameTypes.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "core/types/LevelTypes.h"
#include "game/screens/VehiclePicture.h"
#include "game/wash/WashBay.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Image;
}
namespace Common::BaseLogic {
class PoolController;
class UpdaterController;
} // namespace Common::BaseLogic
namespace Common::BaseLogic::UI {
class FakeLoadingController;
class IRewardListener;
} // namespace Common::BaseLogic::UI
namespace Common::BaseLogic::Skins {
class SkinHoseController;
class SkinsHoseConfig;
} // namespace Common::BaseLogic::Skins
namespace Common::BaseLogic::Meta {
class MetaController;
class MetaGameConfig;
} // namespace Common::BaseLogic::Meta
namespace Common::BaseLogic::Game {
class InputController;
namespace LevelSystem {
class LevelController;
struct LevelData;
} // namespace LevelSystem
namespace CameraSystem {
class CameraController;
class MainCamera;
} // namespace CameraSystem
namespace VisualSystem {
class VisualController;
struct VisualsConfig;
struct EffectsConfig;
} // namespace VisualSystem
namespace Content {
class VehicleCatalogue;
}
} // namespace Common::BaseLogic::Game

namespace Common::BaseLogic::Scenes {

class MainGame : public engine::Component, public IGame {
public:
    // [SECTION] set by the scene builder
    std::shared_ptr<const std::vector<Game::LevelSystem::LevelData>> _levelsInforationConfig;
    std::shared_ptr<const Game::Content::VehicleCatalogue> _objectsLevelConfig;
    std::shared_ptr<const Game::VisualSystem::VisualsConfig> _visualsConfig;  // none: the bay keeps its plain look
    std::shared_ptr<const Game::VisualSystem::EffectsConfig> _effectsConfig;
    std::shared_ptr<const Skins::SkinsHoseConfig> _skinsHoseConfig;
    std::shared_ptr<const Meta::MetaGameConfig> _metaGameConfig;
    std::string _winMusicAudioClip = "win";        // empty: no jingle
    std::string _titleWinKey = "title_win_level";  // its text holds {0} for the level number
    float _fakeTimeValue = 1.2f;
    float _fakeTimeStopValue = 0.7f;
    float _startSliderValue = 0.0f;

    [[nodiscard]] UI::FakeLoadingController* FakeLoadingController() const { return _fakeLoadingController.get(); }
    [[nodiscard]] BaseLogic::PoolController* PoolController() const { return _poolController.get(); }
    [[nodiscard]] Game::CameraSystem::CameraController* CameraController() const { return _cameraController.get(); }
    [[nodiscard]] BaseLogic::UpdaterController* UpdaterController() const { return _updaterController.get(); }
    [[nodiscard]] Game::VisualSystem::VisualController* VisualController() const { return _visualController.get(); }
    [[nodiscard]] Game::LevelSystem::LevelController* LevelController() const { return _levelController.get(); }
    [[nodiscard]] Game::InputController* InputController() const { return _inputController.get(); }
    [[nodiscard]] Game::WashController* WashController() const { return _bay.wash.get(); }
    [[nodiscard]] Meta::MetaController* MetaController() const { return _metaController.get(); }
    [[nodiscard]] Skins::SkinHoseController* SkinHoseController() const { return _skinHoseController.get(); }
    [[nodiscard]] Game::CameraSystem::MainCamera* MainCamera() const;
    [[nodiscard]] const Game::WashBay& Bay() const { return _bay; }

    // [SECTION] the level
    void StartGame() override;
    // Start-up is complete: the loading screen may close.
    [[nodiscard]] bool IsInitial() const { return _isInitial; }
    // The level has been decided.
    [[nodiscard]] bool IsEndGame() const { return _isEndGame; }
    // The wash scene's menu is on screen and takes a tap: shown, with no loading screen over it.
    [[nodiscard]] static bool MenuIsInteractive();
    // The number of levels played before this one (N): the player sees N + 1 while washing.
    [[nodiscard]] static int PlayedLevels();

    // The menu's start: washing begins.
    void PlayGame();
    // Ends the level as won (a level is never lost); a second call does nothing.
    void EndGame(bool isWin);
    // The skin unlock screen when a skin is due, otherwise the win screen.
    void ShowUnlockSkin();
    // The menu's shop button, and the shop's close.
    void ShowShop();
    void CloseShop();
    void Win();
    // After the win: a side game when one is due, otherwise the next level.
    void CheckMetaGame();
    // The game screen's back: the level again from the menu, reported as a restart.
    void Restart();
    void NextLevel();
    void LoadMenu();
    void LoadMetaGarageGame();
    void LoadMetaCarGame();
    void LoadMetaRaceGame();

    // Where the hose works for a hose standing at `base` (world): the point under the game
    // screen's hose marker at the camera depth of `base`; without the marker, the right edge of
    // the view at the height and depth of `base`.
    [[nodiscard]] glm::vec3 GetPositionTool(const glm::vec3& base) const;

protected:
    void awake() override;

private:
    engine::Routine InitialControllers();
    engine::Task<bool> BuildBay();
    engine::Task<void> InitialScreens();
    engine::Routine ShowUnlockSkinRoutine();
    void SetUpCamera();
    void HideBayGround();
    // The game screen's hose marker, when the scene has the screen and the screen the marker.
    [[nodiscard]] engine::ui::Image* HoseMarker() const;
    // The picture of a vehicle for the progress bar.
    [[nodiscard]] Game::VehiclePicture VehiclePicture(Game::LevelSystem::TypeLevelObjectEnum type) const;
    void OnStepEnd();
    // [SECTION] the won coins: credited when the level ends, shown arriving on the win screen
    // The top bar's counter shows the balance less the coins held back, until they fly in.
    void HoldBackCoins(std::int64_t coins);
    void CoinsArrive();
    void TellHeldCoins();
    std::int64_t _heldCoins = 0;
    std::vector<UI::IRewardListener*> _heldCoinsListeners;

    engine::Ref<UI::FakeLoadingController> _fakeLoadingController;
    engine::Ref<BaseLogic::PoolController> _poolController;
    engine::Ref<Game::CameraSystem::CameraController> _cameraController;
    engine::Ref<BaseLogic::UpdaterController> _updaterController;
    engine::Ref<Game::VisualSystem::VisualController> _visualController;
    engine::Ref<Game::LevelSystem::LevelController> _levelController;
    engine::Ref<Game::InputController> _inputController;
    engine::Ref<Meta::MetaController> _metaController;
    engine::Ref<Skins::SkinHoseController> _skinHoseController;
    Game::WashBay _bay;

    bool _isEndGame = false;
    bool _isInitial = false;
    bool _isPlaying = false;
};

// Builds the wash scene: its screen manager on a canvas and the game object with its controllers.
void BuildMainScene();

} // namespace Common::BaseLogic::Scenes
