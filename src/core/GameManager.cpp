#include "core/GameManager.h"

#include "core/GameSound.h"
#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/services/Application.h"

#include <algorithm>

namespace Common::BaseLogic {

void GameManager::awake() {
    engine::dont_destroy_on_load(&game_object());
    _idMusic = -1;
    _changeStatesListeners.clear();
    // Every scene starts with the game's time running: a pause left behind by the scene before
    // (a tutorial tip that never closed) must not freeze the new scene's loading bar.
    _timeScaleSubscription = engine::Engine::current().scenes().scene_loaded.subscribe(
        [](const engine::Scene&) { engine::Engine::current().time().set_time_scale(1.0f); });
}

void GameManager::start() {
    // A run that begins in a game scene (as during development) starts its game. A normal run
    // begins in "loading", which has no game: its loading screen loads the game's scene, whose
    // game starts after that load, so finding none here is no defect and is not reported.
    engine::start_routine(this, DeferredStart(true));
}

void GameManager::on_destroy() {
    if (_timeScaleSubscription != 0 && engine::Engine::has_current()) {
        engine::Engine::current().scenes().scene_loaded.unsubscribe(_timeScaleSubscription);
        _timeScaleSubscription = 0;
    }
    if (_sceneLoadedSubscription != 0 && engine::Engine::has_current()) {
        engine::Engine::current().scenes().scene_loaded.unsubscribe(_sceneLoadedSubscription);
        _sceneLoadedSubscription = 0;
    }
}

void GameManager::Init(bool isDebug, bool isFakeShop, StateGameEnum debugGameState, const std::string& musicAudioClip,
                       float musicValue, std::shared_ptr<RuntimeConsoleConfig> load) {
    _runtimeConsoleConfig = std::move(load);
    _isDebug = isDebug;
    _isFakeShop = isFakeShop;
    SetStateGame(debugGameState);
    _idMusic = -1;
    if (!engine::Application::is_development_build()) {
        SetStateGame(StateGameEnum::Menu);
        _isDebug = false;
        _isFakeShop = false;
    }
    _currentTypeGame = TypeGameEnum::Default;
    if (!musicAudioClip.empty()) {
        _idMusic = GameSound::PlayMusic(musicAudioClip, musicValue, true, true);
    }
}

std::shared_ptr<RuntimeConsoleConfig> GameManager::RuntimeConfig() {
    if (!_runtimeConsoleConfig) {
        _runtimeConsoleConfig = RuntimeConsoleConfig::Load("RuntimeConsoleConfig");
    }
    return _runtimeConsoleConfig;
}

void GameManager::AddStateListener(IChangeState* listener) {
    if (listener && std::find(_changeStatesListeners.begin(), _changeStatesListeners.end(), listener) ==
                        _changeStatesListeners.end()) {
        _changeStatesListeners.push_back(listener);
    }
}

void GameManager::RemoveStateListener(IChangeState* listener) {
    std::erase(_changeStatesListeners, listener);
}

void GameManager::SetStateGame(StateGameEnum stateGame) {
    _currentStateGame = stateGame;
    // A snapshot, re-checked before each call: a listener may remove itself or another one.
    auto listeners = _changeStatesListeners;
    for (IChangeState* l : listeners) {
        if (std::find(_changeStatesListeners.begin(), _changeStatesListeners.end(), l) != _changeStatesListeners.end()) {
            l->OnChangeState(stateGame);
        }
    }
}

void GameManager::LoadMenu() {
    _currentTypeGame = TypeGameEnum::Default;
    SetStateGame(StateGameEnum::Menu);
    _isTutorial = false;
    engine::Engine::current().scenes().load_scene(kLoadingScene);
}

void GameManager::LoadGameOfType(TypeGameEnum type) {
    _currentTypeGame = TypeGameEnum::Default;
    SetStateGame(StateGameEnum::Menu);
    _currentTypeGame = type;
    engine::Engine::current().scenes().load_scene(kLoadingScene);
}

void GameManager::LoadMetaGarageGame() { LoadGameOfType(TypeGameEnum::MetaGarage); }
void GameManager::LoadMetaCarGame() { LoadGameOfType(TypeGameEnum::MetaCar); }
void GameManager::LoadMetaRaceGame() { LoadGameOfType(TypeGameEnum::MetaRace); }

void GameManager::RestoreMenu() {
    SetStateGame(StateGameEnum::Menu);
    _isTutorial = false;
    SubscribeDeferredStart();
}

void GameManager::ActivateSimpleGameOnScene() { SubscribeDeferredStart(); }

void GameManager::SubscribeDeferredStart() {
    auto& scenes = engine::Engine::current().scenes();
    if (_sceneLoadedSubscription != 0) {
        return; // already waiting for the next scene
    }
    _sceneLoadedSubscription = scenes.scene_loaded.subscribe([this](const engine::Scene&) {
        engine::Engine::current().scenes().scene_loaded.unsubscribe(_sceneLoadedSubscription);
        _sceneLoadedSubscription = 0;
        engine::start_routine(this, DeferredStart(false));
    });
}

void GameManager::ClearCurrentMainGame() {
    _currentTypeGame = TypeGameEnum::Default;
    SetStateGame(StateGameEnum::Menu);
}

engine::Routine GameManager::DeferredStart(bool atStartUp) {
    co_await engine::end_of_frame();
    IGame* game = engine::World::current().find_object_of_type<IGame>();
    if (game) {
        game->StartGame();
    } else if (!atStartUp) {
        engine::Log::info("<color=red>IGame object not found in scene! Game didn't launch..</color>");
    }
    if (atStartUp) {
        co_await engine::end_of_frame();
    }
}

} // namespace Common::BaseLogic
