/*
 * Starts a run: unless a game manager already lives, it loads the runtime switches, hands them to
 * the game manager together with its own settings, then sets the frame rate, touch input and
 * logging.
 */
#include "core/ManagersCreator.h"

#include "core/GameManager.h"
#include "engine/app/Engine.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"

namespace Common::BaseLogic {

void ManagersCreator::awake() { Boot(); }

void ManagersCreator::Boot() {
    if (GameManager::IsAwake()) {
        return; // the managers of this run exist already
    }
    _booted = true;
    engine::Log::info("Boot: creating the managers");
    auto config = RuntimeConsoleConfig::Load("RuntimeConsoleConfig");
    GameManager::Instance().Init(isDebug, isFakeShop, curStateGame, musicAudioClip, musicValue, config);

    engine::Application::sleep_timeout = -1;
    auto& engine = engine::Engine::current();
    engine.time().set_target_frame_rate(60);
    engine.input().multi_touch_enabled = MultiTouchEnabled;

    // A missing asset leaves logging on, but an asset without the field turns it off, because
    // DisableLogs defaults to true.
    bool logs = !config || !config->DisableLogs;
    engine::Log::set_enabled(logs);
}

} // namespace Common::BaseLogic
