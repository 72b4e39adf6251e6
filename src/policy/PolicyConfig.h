#pragma once
// PolicyConfig: where the privacy-policy page is, read from assets/policy/PolicyConfig.json:
//
//     { "urlLink": "https://example.com/privacy" }
//
// Both the policy window of the first scene and the settings popup open this address. A missing
// or broken file, or a missing or empty "urlLink", is logged with the file and the field and
// gives the default address.

#include <filesystem>
#include <string>
#include <string_view>

namespace PolicyPopup {

struct PolicyConfig {
    static constexpr std::string_view kDefaultUrl = "https://example.com/privacy";
    static constexpr std::string_view kFile = "policy/PolicyConfig.json"; // under the assets folder

    std::string urlLink{kDefaultUrl};

    // Reads the file under the assets folder.
    [[nodiscard]] static PolicyConfig Load();
    [[nodiscard]] static PolicyConfig LoadFile(const std::filesystem::path& file);
    // Reads the JSON text; `origin` names it in log lines.
    [[nodiscard]] static PolicyConfig Parse(std::string_view json, const std::string& origin);
};

} // namespace PolicyPopup
