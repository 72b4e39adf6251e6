#include "ads/AdsConfig.h"

#include "engine/services/Paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Ads {

using Json = nlohmann::json;

std::filesystem::path AdsConfig::DefaultPath() { return engine::Paths::assets_dir() / "ads" / "ads_config.json"; }

AdsConfig AdsConfig::Load(const std::filesystem::path& file, std::vector<std::string>* errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errors) errors->push_back(file.string() + ": cannot be read; the advertisements run with empty unit identifiers");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), errors);
}

AdsConfig AdsConfig::Parse(std::string_view jsonText, std::string_view source, std::vector<std::string>* errors) {
    AdsConfig c;
    auto report = [&](const std::string& field, const std::string& what) {
        if (errors) errors->push_back(std::string(source) + ": field '" + field + "' " + what);
    };
    Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (errors) errors->push_back(std::string(source) + ": not a JSON object; the advertisements run with defaults");
        return c;
    }
    auto text = [&](const Json& obj, const std::string& path, const char* field, std::string& out) {
        auto it = obj.find(field);
        if (it == obj.end()) return;
        if (!it->is_string()) {
            report(path + field, "must be a string; it is left empty");
            return;
        }
        out = it->get<std::string>();
    };
    auto ids = [&](const char* platform, AdmobIdsProperty& out) {
        auto it = root.find(platform);
        if (it == root.end()) return;
        if (!it->is_object()) {
            report(platform, "must be an object of unit identifiers");
            return;
        }
        const std::string path = std::string(platform) + ".";
        text(*it, path, "banner", out._bannerId);
        text(*it, path, "interstitial", out._interId);
        text(*it, path, "start", out._startId);
        text(*it, path, "rewarded", out._rewardId);
    };
    ids("android", c.android);
    ids("ios", c.ios);
    if (auto it = root.find("test_devices"); it != root.end()) {
        if (!it->is_array()) {
            report("test_devices", "must be a list of device identifiers");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                if ((*it)[i].is_string()) {
                    c.testDevices.push_back((*it)[i].get<std::string>());
                } else {
                    report("test_devices[" + std::to_string(i) + "]", "must be a string; it is skipped");
                }
            }
        }
    }
    text(root, "", "mediation_network", c.mediationNetwork);
    text(root, "", "msg_skipped", c.msgSkipped);
    text(root, "", "msg_error", c.msgError);
    auto number = [&](const char* field, float& out) {
        auto it = root.find(field);
        if (it == root.end()) return;
        if (!it->is_number() || it->get<double>() < 0.0) {
            report(field, "must be a number of 0 or more; it is left at its default");
            return;
        }
        out = it->get<float>();
    };
    number("time_between_ads", c.timeBetweenAds);
    number("min_dp", c.minDp);
    return c;
}

} // namespace Ads
