/*
 * Gets the policy page address from a JSON file. Load fixes the path, LoadFile reads the text and
 * Parse picks out urlLink; a step that fails logs an error and returns a config still holding the
 * default address, so callers need no error branch.
 */
#include "policy/PolicyConfig.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"

#include <nlohmann/json.hpp>

namespace PolicyPopup {

PolicyConfig PolicyConfig::Load() { return LoadFile(engine::Paths::assets_dir() / kFile); }

PolicyConfig PolicyConfig::LoadFile(const std::filesystem::path& file) {
    const auto read = engine::Files::read_file(file.string());
    if (!read.ok) {
        engine::Log::error(file.string() + ": cannot read the policy config (" + read.error +
                           "); using the default page " + std::string(kDefaultUrl));
        return {};
    }
    return Parse(read.contents, file.string());
}

PolicyConfig PolicyConfig::Parse(std::string_view json, const std::string& origin) {
    PolicyConfig config;
    // The false turns parse exceptions off; bad syntax yields a discarded value instead, which the
    // next check catches.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::error(origin + ": not a JSON object; using the default page " + std::string(kDefaultUrl));
        return config;
    }
    const auto it = doc.find("urlLink");
    // The type test must precede get, which throws on a non-string.
    if (it == doc.end() || !it->is_string() || it->get<std::string>().empty()) {
        engine::Log::error(origin + ": field urlLink must be a non-empty string; using the default page " +
                           std::string(kDefaultUrl));
        return config;
    }
    config.urlLink = it->get<std::string>();
    return config;
}

} // namespace PolicyPopup
