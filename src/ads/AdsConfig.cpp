/*
 * Turns the JSON text of the advertisement settings into an AdsConfig, one field at a time. Load
 * reads the file and hands its text to Parse, which starts from a default AdsConfig and passes its
 * members by reference to a DataReader, so what is not read keeps its default. Both report into
 * the caller's issue list, or into a local one that is dropped on return when the caller gave
 * none.
 */
#include "ads/AdsConfig.h"

#include "engine/services/Files.h"
#include "engine/services/Paths.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Ads {

using Json = nlohmann::json;

std::filesystem::path AdsConfig::DefaultPath() { return engine::Paths::assets_dir() / "ads" / "ads_config.json"; }

AdsConfig AdsConfig::Load(const std::filesystem::path& file, engine::DataIssues* issues) {
    engine::DataIssues own;
    engine::DataIssues& sink = issues ? *issues : own;
    const auto read = engine::Files::read_file(file.string());
    if (!read.ok) {
        engine::DataReader(file.string(), sink).error("", "cannot be read (" + read.error +
                                                              "); the advertisements run with empty unit identifiers");
        // A file that can't be read yields the member defaults, such as a cool-down of 20 and a
        // minimum of 50; callers learn of it through the issues, not through the return value.
        return {};
    }
    return Parse(read.contents, file.string(), &sink);
}

AdsConfig AdsConfig::Parse(std::string_view jsonText, std::string_view source, engine::DataIssues* issues) {
    engine::DataIssues own;
    engine::DataReader r(std::string(source), issues ? *issues : own);
    AdsConfig c;
    const std::optional<Json> parsed = r.parse_object(jsonText, "of unit identifiers; the advertisements run with defaults");
    if (!parsed) return c;
    const Json& root = *parsed;
    // A new setting needs its key in this list as well as a read below.
    r.unknown_keys(root, "", {"android", "ios", "test_devices", "mediation_network", "time_between_ads", "min_dp",
                              "msg_skipped", "msg_error"});
    // Shared by both platforms; a platform without an object leaves its identifiers as they were.
    auto ids = [&](const char* platform, AdmobIdsProperty& out) {
        const Json* object = r.object(root, "", platform, engine::Need::Optional, "{\"banner\": \"...\", ...}");
        if (!object) return;
        r.unknown_keys(*object, platform, {"banner", "interstitial", "start", "rewarded"});
        r.text(*object, platform, "banner", out._bannerId);
        r.text(*object, platform, "interstitial", out._interId);
        r.text(*object, platform, "start", out._startId);
        r.text(*object, platform, "rewarded", out._rewardId);
    };
    ids("android", c.android);
    ids("ios", c.ios);
    if (const Json* devices = r.list(root, "", "test_devices", engine::Need::Optional, "[\"device id\", ...]")) {
        for (std::size_t i = 0; i < devices->size(); ++i) {
            std::string device;
            // Only entries read as text are appended, so positions in testDevices can differ from
            // the positions in the file; the index passed here is the file's.
            if (r.read_text((*devices)[i], engine::DataReader::index("test_devices", i), device)) {
                c.testDevices.push_back(std::move(device));
            }
        }
    }
    r.text(root, "", "mediation_network", c.mediationNetwork);
    r.text(root, "", "msg_skipped", c.msgSkipped);
    r.text(root, "", "msg_error", c.msgError);
    r.number(root, "", "time_between_ads", c.timeBetweenAds, engine::NumberRange::at_least(0.0));
    r.number(root, "", "min_dp", c.minDp, engine::NumberRange::at_least(0.0));
    return c;
}

} // namespace Ads
