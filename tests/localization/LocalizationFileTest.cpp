// Checks of the game's own dictionary, assets/localization/Localization.xml.

#include "engine/services/Log.h"
#include "engine/services/SystemLanguage.h"
#include "localization/LocalizationSource.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using engine::Language;
using ZephTools::LocalizationSource;

namespace {

// Built from the source directory set at compile time, so the tests read the dictionary in the
// source tree whatever the working directory is.
const std::filesystem::path kFolder = std::filesystem::path(CARWASH_SOURCE_DIR) / "assets" / "localization";
// The order counts: the attribute names of each entry are compared with this list as a sequence.
const std::vector<std::string> kCodes = {"EN", "RU", "CN", "JP", "DE", "PT"};

// Placeholders such as "{0}" or "{1:N0}" that the game's formatting fills in.
std::set<std::string> placeholders(const std::string& text) {
    // Accepts digits in braces with an optional format after a colon, so "{0}" and "{1:N0}" match
    // and "{name}" does not. Being static, the pattern is compiled once.
    static const std::regex pattern(R"(\{\d+(:[^}]*)?\})");
    // A set forgets order and repetition, so a translation may move a placeholder or use it twice.
    // The format is part of the string, however, so "{0}" and "{0:N0}" count as different.
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// Parses the dictionary anew for each test. The nodes in entries are handles into document and
// hold no text of their own, so they are valid only as long as it is.
class LocalizationFile : public ::testing::Test {
protected:
    void SetUp() override {
        pugi::xml_parse_result parsed = document.load_file((kFolder / "Localization.xml").c_str());
        // A fatal failure in SetUp keeps the test body from running, so no test works on a root
        // that was not parsed.
        ASSERT_TRUE(parsed) << parsed.description() << " at offset " << parsed.offset;
        root = document.document_element();
        for (pugi::xml_node entry : root.children()) {
            // Comments can be children of the root as well, and they are not entries.
            if (entry.type() == pugi::node_element) {
                entries.push_back(entry);
            }
        }
        // With no entries the loops in the tests would pass without having checked anything.
        ASSERT_FALSE(entries.empty());
    }

    pugi::xml_document document;
    pugi::xml_node root;
    std::vector<pugi::xml_node> entries;
};

} // namespace

TEST_F(LocalizationFile, EveryKeyHasATextInEveryLanguageAndNothingElse) {
    std::set<std::string> seen;
    for (pugi::xml_node entry : entries) {
        std::string key = entry.name();
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
        // Collected in document order, so one comparison catches a missing, an additional and a
        // misplaced column.
        std::vector<std::string> attributes;
        for (pugi::xml_attribute attribute : entry.attributes()) {
            attributes.emplace_back(attribute.name());
            EXPECT_FALSE(std::string(attribute.value()).empty()) << key << " " << attribute.name() << " is empty";
        }
        // The same six columns as the first entry, which fixes them; no extra key attributes.
        EXPECT_EQ(attributes, kCodes) << key;
    }
}

TEST_F(LocalizationFile, EveryPlaceholderOfTheEnglishTextIsInEveryLanguage) {
    for (pugi::xml_node entry : entries) {
        // A missing attribute reads as an empty text in pugixml, which gives an empty set. A
        // missing translation therefore fails here only when the English text has placeholders.
        std::set<std::string> english = placeholders(entry.attribute("EN").value());
        for (const std::string& code : kCodes) {
            EXPECT_EQ(placeholders(entry.attribute(code.c_str()).value()), english)
                << entry.name() << " " << code << ": \"" << entry.attribute(code.c_str()).value() << "\"";
        }
    }
}

TEST_F(LocalizationFile, LoadsInEveryLanguageWithoutOneLoggedDefect) {
    const std::vector<std::pair<Language, std::string>> languages = {
        {Language::English, "EN"},  {Language::Russian, "RU"}, {Language::ChineseSimplified, "CN"},
        {Language::Japanese, "JP"}, {Language::German, "DE"},  {Language::Portuguese, "PT"},
    };
    for (const auto& [device, code] : languages) {
        // The init capture copies the loop's structured binding, since C++17 does not let a lambda
        // capture such a name directly.
        LocalizationSource source(LocalizationSource::FolderReader(kFolder), [device = device] { return device; });
        source.resource = "Localization";
        // Starts before Init and lives to the end of the pass, so it collects messages from
        // loading as well as from the lookups.
        engine::LogCapture capture;
        source.Init();
        EXPECT_EQ(source.language, code);
        // An entry that the loader skipped would make this count smaller than the number of
        // elements in the file.
        EXPECT_EQ(source.KeysTotal(), static_cast<int>(entries.size())) << code;
        for (pugi::xml_node entry : entries) {
            std::string text = source.GetLocalText(entry.name());
            // No text needs escaping, so what the player sees is exactly what the file says.
            EXPECT_EQ(text, entry.attribute(code.c_str()).value()) << entry.name() << " " << code;
        }
        EXPECT_TRUE(capture.lines().empty()) << code << ": " << (capture.lines().empty() ? "" : capture.lines()[0]);
    }
}

TEST_F(LocalizationFile, HoldsTheKeysTheGameLooksUpByName) {
    const std::vector<std::string> required = {
        "message_not_enough_money", "video_failed", "video_skipped",
        "header_text", "main_text", "main_text_policy", "button_ok",
        "level_text", "title_win_level", "title_win_race",
    };
    std::set<std::string> keys;
    for (pugi::xml_node entry : entries) {
        keys.insert(entry.name());
    }
    for (const std::string& key : required) {
        EXPECT_TRUE(keys.count(key)) << key;
    }
    // The numbered titles must keep their number, or the player sees no level.
    for (const char* numbered : {"level_text", "title_win_level", "title_win_race"}) {
        // Looking at the English text is enough, because another test demands the same
        // placeholders in the other languages. The form must be exactly "{0}"; one with a format,
        // such as "{0:N0}", would not count.
        EXPECT_TRUE(placeholders(root.child(numbered).attribute("EN").value()).count("{0}")) << numbered;
    }
}
