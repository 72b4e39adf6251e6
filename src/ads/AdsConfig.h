#pragma once
// AdsConfig: the advertising part's configuration, read from assets/ads/ads_config.json: the unit
// identifiers of each platform, the test devices registered with the ads network, the mediation
// network, the interstitial cool-down, the banner's expected height and the toast keys of the
// rewarded videos.
//
//   { "android": { "banner": "...", "interstitial": "...", "start": "...", "rewarded": "..." },
//     "ios":     { ... },
//     "test_devices": ["...", ...],
//     "mediation_network": "...",
//     "time_between_ads": 20, "min_dp": 50,
//     "msg_skipped": "video_skipped", "msg_error": "video_failed" }
//
// Every field is optional. A broken field is reported (engine::DataIssues: logged, and kept in
// `issues` when one is given) with the file's and the field's name and keeps its default; a
// missing file gives the defaults.

#include "ads/AdmobIdsProperty.h"

#include "engine/services/DataReader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Ads {

struct AdsConfig {
    AdmobIdsProperty android;
    AdmobIdsProperty ios;
    std::vector<std::string> testDevices;
    std::string mediationNetwork;
    float timeBetweenAds = 20.0f;
    float minDp = 50.0f;
    std::string msgSkipped;
    std::string msgError;

    // assets/ads/ads_config.json of the running game.
    [[nodiscard]] static std::filesystem::path DefaultPath();
    [[nodiscard]] static AdsConfig Load(const std::filesystem::path& file, engine::DataIssues* issues = nullptr);
    [[nodiscard]] static AdsConfig Parse(std::string_view jsonText, std::string_view source,
                                         engine::DataIssues* issues = nullptr);
};

} // namespace Ads
