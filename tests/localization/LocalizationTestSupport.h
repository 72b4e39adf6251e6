#pragma once
// Helpers for the localization tests: text resources held in memory, a device language the test
// sets, and a source wired to both.

#include "engine/services/SystemLanguage.h"
#include "localization/LocalizationSource.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ZephTools::testing {

struct FakeDevice {
    std::map<std::string, std::string> resources;
    engine::Language language = engine::Language::English;
    int reads = 0;

    // A source named "Localization" that reads `resources` and asks `language`; the device must
    // outlive the source.
    std::unique_ptr<LocalizationSource> make_source() {
        auto source = std::make_unique<LocalizationSource>(
            [this](const std::string& name) -> std::optional<std::string> {
                ++reads;
                auto found = resources.find(name);
                if (found == resources.end()) {
                    return std::nullopt;
                }
                return found->second;
            },
            [this] { return language; });
        source->resource = "Localization";
        return source;
    }
};

} // namespace ZephTools::testing
