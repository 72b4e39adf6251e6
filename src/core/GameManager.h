#pragma once
// GameManager: the global game state (menu, pause, game) and the current game type (the wash
// game or one of the three side games). It tells state listeners of state changes, routes a
// request for another game through the "loading" scene, and starts the game object (IGame) of
// each freshly loaded game scene at the end of its first frame. It also starts the background
// music once at boot and keeps the runtime switches asset.
//
// A persistent singleton made by the boot component; Init() is called once per run.

#include "core/GameTypes.h"
#include "core/RuntimeConsoleConfig.h"
#include "core/Singleton.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Common::BaseLogic {

class GameManager : public Singleton<GameManager> {
public:
    static constexpr std::string_view kFullName = "Common.BaseLogic.GameManager";
    static constexpr const char* kLoadingScene = "loading";

    // musicAudioClip names a sound clip ("" for none).
    void Init(bool isDebug, bool isFakeShop, StateGameEnum debugGameState, const std::string& musicAudioClip,
              float musicValue, std::shared_ptr<RuntimeConsoleConfig> load);

    // The runtime switches; loaded by name when none is held (may be empty).
    std::shared_ptr<RuntimeConsoleConfig> RuntimeConfig();

    void AddStateListener(IChangeState* listener);
    void RemoveStateListener(IChangeState* listener);
    void SetStateGame(StateGameEnum stateGame);

    void LoadMenu();
    void LoadMetaGarageGame();
    void LoadMetaCarGame();
    void LoadMetaRaceGame();
    void RestoreMenu();
    void ActivateSimpleGameOnScene();
    void ClearCurrentMainGame();
    void CheckTutorial() { _isTutorial = false; }

    [[nodiscard]] StateGameEnum CurrentStateGame() const { return _currentStateGame; }
    [[nodiscard]] TypeGameEnum CurrentTypeGame() const { return _currentTypeGame; }
    [[nodiscard]] bool IsTutorial() const { return _isTutorial; }
    [[nodiscard]] bool IsDebug() const { return _isDebug; }
    [[nodiscard]] bool IsFakeShop() const { return _isFakeShop; }
    [[nodiscard]] int IdMusic() const { return _idMusic; }

protected:
    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    void LoadGameOfType(TypeGameEnum type);
    void SubscribeDeferredStart();
    // Starts the scene's game at the end of the frame. After a scene load a missing game is a
    // defect and is logged; at the manager's own start-up (atStartUp) it is the normal case of a
    // run that begins in the loading scene.
    engine::Routine DeferredStart(bool atStartUp);

    bool _isDebug = true;
    bool _isFakeShop = true;
    StateGameEnum _currentStateGame = StateGameEnum::Menu;
    TypeGameEnum _currentTypeGame = TypeGameEnum::Default;
    bool _isTutorial = false;
    std::vector<IChangeState*> _changeStatesListeners;
    std::shared_ptr<RuntimeConsoleConfig> _runtimeConsoleConfig;
    int _idMusic = -1;
    int _sceneLoadedSubscription = 0;
    int _timeScaleSubscription = 0;
};

} // namespace Common::BaseLogic
