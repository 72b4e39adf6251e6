/*
 * Turns locale names into Language values and remembers one process-wide override. A query first
 * looks at the override; without one, the locale variables are read and the deciding value goes
 * through from_locale(), which cuts it down to a language code and looks that up in a table. The
 * command-line path uses the same parser, with a few extra codes accepted and unknown ones
 * refused. Unknown is a possible answer for the environment but is never stored as an override.
 */
#include "engine/services/SystemLanguage.h"

#include "engine/services/Log.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <string>

namespace engine {
namespace {

struct LanguageName {
    std::string_view iso;  // ISO 639 code as it appears in a locale name, lower case
    Language language;
};

// Older and alternative codes that locales still carry (iw, in, no, sh) are listed beside the
// current ones. Chinese is decided separately, by region and script.
constexpr std::array kIsoCodes{
    LanguageName{"af", Language::Afrikaans},  LanguageName{"ar", Language::Arabic},
    LanguageName{"eu", Language::Basque},     LanguageName{"be", Language::Belarusian},
    LanguageName{"bg", Language::Bulgarian},  LanguageName{"ca", Language::Catalan},
    LanguageName{"cs", Language::Czech},      LanguageName{"da", Language::Danish},
    LanguageName{"nl", Language::Dutch},      LanguageName{"en", Language::English},
    LanguageName{"et", Language::Estonian},   LanguageName{"fo", Language::Faroese},
    LanguageName{"fi", Language::Finnish},    LanguageName{"fr", Language::French},
    LanguageName{"de", Language::German},     LanguageName{"el", Language::Greek},
    LanguageName{"he", Language::Hebrew},     LanguageName{"iw", Language::Hebrew},
    LanguageName{"hi", Language::Hindi},      LanguageName{"hu", Language::Hungarian},
    LanguageName{"is", Language::Icelandic},  LanguageName{"id", Language::Indonesian},
    LanguageName{"in", Language::Indonesian}, LanguageName{"it", Language::Italian},
    LanguageName{"ja", Language::Japanese},   LanguageName{"ko", Language::Korean},
    LanguageName{"lv", Language::Latvian},    LanguageName{"lt", Language::Lithuanian},
    LanguageName{"nb", Language::Norwegian},  LanguageName{"nn", Language::Norwegian},
    LanguageName{"no", Language::Norwegian},  LanguageName{"pl", Language::Polish},
    LanguageName{"pt", Language::Portuguese}, LanguageName{"ro", Language::Romanian},
    LanguageName{"ru", Language::Russian},    LanguageName{"sr", Language::SerboCroatian},
    LanguageName{"hr", Language::SerboCroatian}, LanguageName{"bs", Language::SerboCroatian},
    LanguageName{"sh", Language::SerboCroatian}, LanguageName{"sk", Language::Slovak},
    LanguageName{"sl", Language::Slovenian},  LanguageName{"es", Language::Spanish},
    LanguageName{"sv", Language::Swedish},    LanguageName{"th", Language::Thai},
    LanguageName{"tr", Language::Turkish},    LanguageName{"uk", Language::Ukrainian},
    LanguageName{"vi", Language::Vietnamese},
};

// Indexed by the value of the enum, so the order must match Language exactly.
constexpr std::string_view kNames[] = {
    "Unknown",  "Afrikaans", "Arabic",     "Basque",     "Belarusian",
    "Bulgarian",  "Catalan",      "ChineseSimplified", "ChineseTraditional", "Czech",
    "Danish",     "Dutch",        "English",   "Estonian",   "Faroese",    "Finnish",
    "French",     "German",       "Greek",     "Hebrew",     "Hindi",      "Hungarian",
    "Icelandic",  "Indonesian",   "Italian",   "Japanese",   "Korean",     "Latvian",
    "Lithuanian", "Norwegian",    "Polish",    "Portuguese", "Romanian",   "Russian",
    "SerboCroatian", "Slovak",    "Slovenian", "Spanish",    "Swedish",    "Thai",
    "Turkish",    "Ukrainian",    "Vietnamese",
};
// Checks the number of names only, not their order, and counts on Vietnamese being the last
// enumerator.
static_assert(std::size(kNames) == static_cast<std::size_t>(Language::Vietnamese) + 1,
              "every Language needs a name");

// -1 while no override is set, otherwise the Language value. Atomic because the flag is parsed
// on the main thread while a loader thread may already ask for the language.
std::atomic<int> g_override{-1};

// Changes A to Z only and leaves other bytes alone, so the result does not depend on the C locale
// as tolower() would.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Traditional Chinese is named by the Hant script, or else by the regions that write it (Taiwan,
// Hong Kong, Macau); a Hans script wins over the region ("zh_Hans_HK" is Simplified).
bool is_traditional_chinese(std::string_view rest_lower) {
    // The marks are looked for anywhere in the remainder, so "hant_hk" and "tw" both match. The
    // text must already be in lower case.
    auto has = [rest_lower](std::string_view mark) { return rest_lower.find(mark) != std::string_view::npos; };
    if (has("hans")) {
        return false;
    }
    return has("hant") || has("tw") || has("hk") || has("mo");
}

} // namespace

Language SystemLanguage::current() {
    if (auto forced = override_language()) {
        return *forced;
    }
    // The lambda gives std::getenv the exact signature that EnvironmentReader expects.
    return detect([](const char* name) { return std::getenv(name); });
}

Language SystemLanguage::detect(const EnvironmentReader& read_variable) {
    if (!read_variable) {
        return Language::English;
    }
    // An empty variable counts as unset, as POSIX has it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = read_variable(name);
        if (value != nullptr && *value != '\0') {
            // The first variable with a value decides even if its language is not in the table:
            // LC_ALL=xx_YY gives Unknown and LANG is not consulted.
            return from_locale(value);
        }
    }
    const char* list = read_variable("LANGUAGE");
    if (list != nullptr) {
        std::string_view entries(list);
        // "pt_BR:en" gives "pt_BR"; without a colon, find() returns npos and the whole list is
        // taken. An empty first entry, as in ":de", ends in English and the later entries are not
        // tried.
        std::string_view first = entries.substr(0, entries.find(':'));
        if (!first.empty()) {
            return from_locale(first);
        }
    }
    return Language::English;
}

Language SystemLanguage::from_locale(std::string_view locale) {
    // Drop "@modifier" and ".codeset"; what remains is language[_territory] or language-Script.
    locale = locale.substr(0, locale.find('@'));
    // "pt_BR.UTF-8" becomes "pt_BR" here, then language "pt" and rest "br" below, and the table
    // answers Portuguese.
    locale = locale.substr(0, locale.find('.'));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return Language::English;
    }
    std::size_t split = locale.find_first_of("_-");
    std::string language = lower_ascii(locale.substr(0, split));
    std::string rest = split == std::string_view::npos ? std::string() : lower_ascii(locale.substr(split + 1));

    // Catches what the exact test above lets through, such as a lower-case "posix" or a "C"
    // followed by a territory.
    if (language == "c" || language == "posix") {
        return Language::English;
    }
    // Handled before the table, which has no "zh" entry. A bare "zh" has an empty rest and so
    // counts as Simplified.
    if (language == "zh") {
        return is_traditional_chinese(rest) ? Language::ChineseTraditional : Language::ChineseSimplified;
    }
    // The whole code must match: "pt" is found, while the three-letter "por" is not and ends as
    // Unknown.
    for (const LanguageName& entry : kIsoCodes) {
        if (entry.iso == language) {
            return entry.language;
        }
    }
    return Language::Unknown;
}

std::optional<Language> SystemLanguage::from_code(std::string_view code) {
    std::string lower = lower_ascii(code);
    // CN and JP are country codes, not language codes, so no locale name means them otherwise.
    if (lower == "cn") {
        return Language::ChineseSimplified;
    }
    if (lower == "jp") {
        return Language::Japanese;
    }
    // Refused here because from_locale() would answer English for an empty name, and an empty flag
    // would then pass as a choice.
    if (code.empty()) {
        return std::nullopt;
    }
    Language language = from_locale(code);
    if (language == Language::Unknown) {
        return std::nullopt;
    }
    return language;
}

bool SystemLanguage::set_override(std::string_view code) {
    // The code is resolved before anything is stored, so a refused one leaves an earlier override
    // in force.
    std::optional<Language> language = from_code(code);
    if (!language) {
        std::string message = "--language: \"";
        message += code;
        message += "\" names no language; the device language is used. "
                   "Give a code such as EN, RU, CN, JP, DE or PT, or a locale such as pt_BR.";
        Log::warning(message);
        return false;
    }
    g_override.store(static_cast<int>(*language));
    return true;
}

void SystemLanguage::clear_override() { g_override.store(-1); }

std::optional<Language> SystemLanguage::override_language() {
    // Loaded once, so the test and the cast see the same value even if another thread changes the
    // override in between.
    int value = g_override.load();
    if (value < 0) {
        return std::nullopt;
    }
    return static_cast<Language>(value);
}

std::string_view SystemLanguage::name(Language language) {
    // A value outside the enum, including a negative one that turns into a huge index, gets the
    // name "Unknown".
    auto index = static_cast<std::size_t>(language);
    return index < std::size(kNames) ? kNames[index] : kNames[0];
}

} // namespace engine
