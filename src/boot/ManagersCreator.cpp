/*
 * Boots the run in a fixed order: the optional default profile is read first because the data
 * manager takes it at Init, then the game manager gets the runtime switches, and the engine
 * settings follow. An existing GameManager ends Boot early, so later scene visits leave all of
 * this untouched.
 */
#include "boot/ManagersCreator.h"

#include "analytics/FirebaseAnalytics.h"
#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "localization/ZephTextSource.h"
#include "persistence/DataManager.h"

namespace Common::BaseLogic {

void ManagersCreator::awake() { Boot(); }

void ManagersCreator::Boot() {
    if (GameManager::IsAwake()) {
        return; // the managers of this run exist already
    }
    _booted = true;
    engine::Log::info("Boot: creating the managers");

    // Stays empty when no profile is named or the read fails; Init then gets no default.
    std::optional<Data::DefaultProfile> profile;
    if (!defaultProfile.empty()) {
        auto path = engine::Paths::assets_dir() / "profiles" / (defaultProfile + ".json");
        auto loaded = Data::DefaultProfile::Load(path.string());
        if (loaded.ok) {
            profile = std::move(loaded.profile);
        } // a failed read is logged by the loader; a new player then starts from a new record
    }
    const std::string language = ZephTools::ZephLocalizationManager::Instance().language();
    Data::DataManager::Instance().Init(profileName, clearProfile, std::move(profile), language);

    auto config = RuntimeConsoleConfig::Load("RuntimeConsoleConfig");
    // Outside development builds Init overrides these values: debug and fake shop go off and the
    // state becomes Menu.
    GameManager::Instance().Init(isDebug, isFakeShop, curStateGame, musicAudioClip, musicValue, config);

    engine::Application::sleep_timeout = -1;
    auto& engine = engine::Engine::current();
    engine.time().set_target_frame_rate(60);
    engine.input().multi_touch_enabled = MultiTouchEnabled;

    // Without a config, logging stays on.
    bool logs = !config || !config->DisableLogs;
    engine::Log::set_enabled(logs);

    if (isNeedAnalytics) {
        (void)FirebaseAnalytics::Instance();
    }
}

} // namespace Common::BaseLogic
