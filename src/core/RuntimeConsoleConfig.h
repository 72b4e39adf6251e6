#pragma once
// RuntimeConsoleConfig: the runtime switches asset, loaded by name from the built-in resources
// (assets/resources/RuntimeConsoleConfig.json). Readers treat a missing asset as all switches off.

#include <memory>
#include <string>
#include <string_view>

namespace Common::BaseLogic {

struct RuntimeConsoleConfig {
    bool DisableLogs = true;
    bool DisableAds = false;
    bool SkipMenuInFirstLevel = true;
    bool UnlockAll = false;
    std::string UrlLocalization;

    // The asset of that name, or nullptr when it is missing or unreadable (logged).
    static std::shared_ptr<RuntimeConsoleConfig> Load(std::string_view name = "RuntimeConsoleConfig");
};

} // namespace Common::BaseLogic
