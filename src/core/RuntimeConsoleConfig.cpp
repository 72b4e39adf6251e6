/*
 * Reads the switches from a JSON file into a fresh config whose member defaults stand for whatever
 * the file does not validly set. A file that cannot be opened gives nullptr without a log line,
 * and one that is not a JSON object gives nullptr with an error.
 */
#include "core/RuntimeConsoleConfig.h"

#include "engine/services/Log.h"
#include "engine/services/Paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Common::BaseLogic {

std::shared_ptr<RuntimeConsoleConfig> RuntimeConsoleConfig::Load(std::string_view name) {
    auto path = engine::Paths::assets_dir() / "resources" / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, tested below.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::error(path.string() + ": not a JSON object; the runtime switches read as off");
        return nullptr;
    }
    auto config = std::make_shared<RuntimeConsoleConfig>();
    // An absent field keeps its default silently, while a wrong type is also logged:
    // "DisableLogs": 0 is a number, so the switch stays true.
    auto read_bool = [&](const char* field, bool& out) {
        if (auto it = json.find(field); it != json.end()) {
            if (it->is_boolean()) {
                out = it->get<bool>();
            } else {
                engine::Log::error(path.string() + ": field '" + field + "' must be true or false; the default is kept");
            }
        }
    };
    read_bool("DisableLogs", config->DisableLogs);
    read_bool("DisableAds", config->DisableAds);
    read_bool("SkipMenuInFirstLevel", config->SkipMenuInFirstLevel);
    read_bool("UnlockAll", config->UnlockAll);
    if (auto it = json.find("UrlLocalization"); it != json.end() && it->is_string()) {
        config->UrlLocalization = it->get<std::string>();
    }
    return config;
}

} // namespace Common::BaseLogic
