#pragma once
// SystemLanguage: the language the device is set to, the way a phone reports it to a game.
//
// On a desktop the language comes from the POSIX locale variables, read in the usual order of
// precedence: LC_ALL, then LC_MESSAGES, then LANG, then the first entry of the colon-separated
// LANGUAGE list. The first variable that is set and not empty decides; "C", "POSIX" (also with a
// codeset, "C.UTF-8") and no variable at all mean English. A locale name such as "pt_BR.UTF-8",
// "zh_TW" or "ja" is reduced to its language; Chinese is told apart by region or script
// (TW, HK, MO or Hant are Traditional, everything else Simplified).
//
// The command-line flag `--language XX` calls set_override() before the game starts; from then
// on current() answers the override and the environment is not read. Everything here is a plain
// function of its inputs except the override, which is process-wide state.

#include <functional>
#include <optional>
#include <string_view>

namespace engine {

// The languages a device can be set to. Only some of them have texts in a given game; the game
// maps the ones it knows and falls back for the others.
enum class Language {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

class SystemLanguage {
public:
    // Reads one environment variable by name; nullptr when it is not set. std::getenv by default.
    using EnvironmentReader = std::function<const char*(const char* name)>;

    // The override when one is set, otherwise detect() on the process environment.
    [[nodiscard]] static Language current();

    // The language of the first set, non-empty variable of LC_ALL, LC_MESSAGES, LANG and LANGUAGE
    // (its first entry); English when none is set.
    [[nodiscard]] static Language detect(const EnvironmentReader& read_variable);

    // The language of one POSIX locale name: language[_territory][.codeset][@modifier], with "-"
    // accepted in place of "_" ("zh-Hant"). "C", "POSIX" and "" are English; an unknown language
    // is Unknown.
    [[nodiscard]] static Language from_locale(std::string_view locale);

    // What the `--language` flag accepts: the game's two-letter codes (EN, RU, CN, JP, DE, PT,
    // KO, in any case) or any locale name from_locale() knows. Empty when it names no language.
    [[nodiscard]] static std::optional<Language> from_code(std::string_view code);

    // Makes current() answer `code` (see from_code). A code that names no language is refused
    // with a warning in the log and leaves the previous state; returns whether it was taken.
    static bool set_override(std::string_view code);
    static void clear_override();
    [[nodiscard]] static std::optional<Language> override_language();

    // The English name of a language ("Portuguese", "ChineseSimplified"), for logs.
    [[nodiscard]] static std::string_view name(Language language);
};

} // namespace engine
