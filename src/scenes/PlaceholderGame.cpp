/*
 * Marks the scene as started, logs its name and, if set to return, loads the menu one second later
 * through a delayed call.
 */
#include "scenes/PlaceholderGame.h"

#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/services/Log.h"
#include "core/types/SceneNames.h"

namespace Common::BaseLogic::Scenes {

void PlaceholderGame::StartGame() {
    _started = true;
    engine::Log::info(_sceneName + ": StartGame");
    if (_returnsToWash) {
        engine::delayed_call(this, 1.0f, [] { GameManager::Instance().LoadMenu(); });
    }
}


} // namespace Common::BaseLogic::Scenes
