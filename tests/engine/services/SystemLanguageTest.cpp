/*
 * Checks how a language is chosen from locale variables, from a single locale name, from a short
 * code and from a process-wide override. Detection is tested through a lookup function fed from a
 * map, so those cases do not depend on the machine's own locale. The override cases go through
 * SystemLanguage::current(), which reads the real environment, and therefore put back what they
 * change. The tables also pin down the difference between English as the fallback, Unknown for a
 * name that is not recognised, and no value for a code that is refused.
 */
#include "engine/services/Log.h"
#include "engine/services/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

using engine::Language;
using engine::SystemLanguage;

namespace {

using Environment = std::map<std::string, std::string>;

// Runs detection against a map instead of the process environment. The lookup answers as getenv
// does: nullptr for a name that is absent, otherwise a pointer to the text. That pointer refers to
// the string inside the map, which is held by reference and outlives the call.
Language detect_in(const Environment& environment) {
    return SystemLanguage::detect([&environment](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

struct DetectCase {
    const char* what;
    Environment environment;
    Language expected;
};

// Every test leaves the process-wide override as it found it: cleared.
class SystemLanguageOverride : public ::testing::Test {
protected:
    // Clearing before the test as well means an override set earlier in the process cannot decide
    // the result.
    void SetUp() override { SystemLanguage::clear_override(); }
    void TearDown() override { SystemLanguage::clear_override(); }
};

} // namespace

TEST(SystemLanguage, LocaleVariablesAreReadInPosixPrecedence) {
    // Most rows set two or more variables to different languages, so the expected value shows
    // which one won. For example, LC_ALL=C with LANG=ru_RU.UTF-8 gives English: C is a real answer
    // and ends the search, while an empty LC_ALL lets the search go on to the next variable.
    const std::vector<DetectCase> cases = {
        {"LC_ALL over LANG", {{"LC_ALL", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Russian},
        {"LC_ALL over LC_MESSAGES", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, Language::German},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "ru_RU"}}, Language::Japanese},
        {"LANG over LANGUAGE", {{"LANG", "pt_BR.UTF-8"}, {"LANGUAGE", "ru:en"}}, Language::Portuguese},
        {"LANGUAGE when nothing else is set, first entry", {{"LANGUAGE", "pt_BR:pt:en"}}, Language::Portuguese},
        {"empty variables count as unset",
         {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}},
         Language::ChineseSimplified},
        {"C in LC_ALL means English even with a language further down",
         {{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "ru"}},
         Language::English},
        {"POSIX means English", {{"LANG", "POSIX"}}, Language::English},
        {"C with a codeset means English", {{"LANG", "C.UTF-8"}}, Language::English},
        {"nothing set means English", {}, Language::English},
        {"an empty LANGUAGE list means English", {{"LANGUAGE", ""}}, Language::English},
        {"a language without texts is still reported", {{"LANG", "fr_FR.UTF-8"}}, Language::French},
        {"an unknown language is Unknown, not English", {{"LANG", "xx_YY.UTF-8"}}, Language::Unknown},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(detect_in(c.environment), c.expected) << c.what;
    }
}

TEST(SystemLanguage, LocaleNamesReduceToTheirLanguage) {
    // The codeset after the dot and the modifier after @ do not affect the result, nor does letter
    // case or a hyphen in place of the underscore. Chinese needs more than its first two letters:
    // TW and HK give Traditional, CN and SG Simplified, and plain zh Simplified. A script outranks
    // the region, so zh_Hans_HK is Simplified although zh_HK is Traditional.
    const std::vector<std::pair<const char*, Language>> cases = {
        {"pt_BR.UTF-8", Language::Portuguese},
        {"pt_PT", Language::Portuguese},
        {"zh_CN", Language::ChineseSimplified},
        {"zh_SG.GB2312", Language::ChineseSimplified},
        {"zh", Language::ChineseSimplified},
        {"zh-Hans", Language::ChineseSimplified},
        {"zh_Hans_HK", Language::ChineseSimplified},
        {"zh_TW.UTF-8", Language::ChineseTraditional},
        {"zh_HK.Big5-HKSCS", Language::ChineseTraditional},
        {"zh-Hant", Language::ChineseTraditional},
        {"ja_JP", Language::Japanese},
        {"ja", Language::Japanese},
        {"de-AT", Language::German},
        {"EN_us", Language::English},
        {"ru_UA.KOI8-U", Language::Russian},
        {"sr_RS@latin", Language::SerboCroatian},
        {"nb_NO.UTF-8", Language::Norwegian},
        {"ko_KR.EUC-KR", Language::Korean},
        {"C", Language::English},
        {"POSIX", Language::English},
        {"", Language::English},
        {"klingon", Language::Unknown},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(SystemLanguage::from_locale(locale), expected) << '"' << locale << '"';
    }
}

TEST(SystemLanguage, FlagCodesAcceptTheGameCodesAndLocaleNames) {
    // CN and JP are accepted here beside the locale names zh_TW and pt_BR. Unlike from_locale,
    // which turns an empty name into English and an unrecognised one into Unknown, from_code gives
    // nullopt for both, so a caller can tell a bad code from a chosen language.
    const std::vector<std::pair<const char*, std::optional<Language>>> cases = {
        {"EN", Language::English},           {"RU", Language::Russian},
        {"ru", Language::Russian},           {"CN", Language::ChineseSimplified},
        {"cn", Language::ChineseSimplified}, {"JP", Language::Japanese},
        {"jp", Language::Japanese},          {"DE", Language::German},
        {"PT", Language::Portuguese},        {"KO", Language::Korean},
        {"pt_BR", Language::Portuguese},     {"zh_TW", Language::ChineseTraditional},
        {"fr", Language::French},            {"", std::nullopt},
        {"XX", std::nullopt},                {"12", std::nullopt},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(SystemLanguage::from_code(code), expected) << '"' << code << '"';
    }
}

TEST_F(SystemLanguageOverride, OverrideWinsOverTheEnvironmentUntilCleared) {
    const char* saved = std::getenv("LC_ALL");
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv changes the variable.
    std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);

    EXPECT_EQ(SystemLanguage::current(), Language::German);
    ASSERT_TRUE(SystemLanguage::set_override("JP"));
    EXPECT_EQ(SystemLanguage::current(), Language::Japanese);
    EXPECT_EQ(SystemLanguage::override_language(), Language::Japanese);
    SystemLanguage::clear_override();
    EXPECT_EQ(SystemLanguage::current(), Language::German);

    // An LC_ALL that was unset must be unset again, not left as an empty string, so that later
    // tests in this process see the environment they started with.
    if (previous) {
        ::setenv("LC_ALL", previous->c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

TEST_F(SystemLanguageOverride, UnknownOverrideIsRefusedWithAWarningAndKeepsTheOldOne) {
    ASSERT_TRUE(SystemLanguage::set_override("ru"));
    // The capture starts after the accepted override, so the single line counted below belongs to
    // the refusal.
    engine::LogCapture capture;
    EXPECT_FALSE(SystemLanguage::set_override("XX"));
    EXPECT_EQ(SystemLanguage::override_language(), Language::Russian);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("\"XX\""), std::string::npos) << capture.lines()[0];
}
