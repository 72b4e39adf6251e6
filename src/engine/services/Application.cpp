/*
 * Keeps the program-wide switches as file-level state: the build kind, the quit flag and the
 * failure message. The message doubles as the failure flag, so an empty one means that nothing
 * failed. fail() sets both the message and the quit flag, and reset_quit() clears both. Language
 * calls go through SystemLanguage.
 */
#include "engine/services/Application.h"

#include "engine/services/Log.h"
#include "engine/services/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#ifndef CARWASH_DEVELOPMENT
#define CARWASH_DEVELOPMENT 1
#endif
#ifndef CARWASH_VERSION
#define CARWASH_VERSION "0.0.0"
#endif

namespace engine {

namespace {
bool development = CARWASH_DEVELOPMENT != 0;
bool quitting = false;

// A function-local static is built on first use, so the message is ready even for a call made
// while other globals are still being set up.
std::string& failure_message() {
    static std::string message;
    return message;
}

// Both Chinese forms share CN, and a language without a case of its own becomes EN, so a code
// cannot always be turned back into the language.
std::string code_of(Language language) {
    switch (language) {
    case Language::English: return "EN";
    case Language::Russian: return "RU";
    case Language::ChineseSimplified:
    case Language::ChineseTraditional: return "CN";
    case Language::Japanese: return "JP";
    case Language::German: return "DE";
    case Language::Portuguese: return "PT";
    case Language::Korean: return "KO";
    case Language::French: return "FR";
    case Language::Spanish: return "ES";
    case Language::Italian: return "IT";
    case Language::Ukrainian: return "UK";
    default: return "EN";
    }
}
} // namespace

int Application::sleep_timeout = -2;

bool Application::is_development_build() { return development; }
void Application::set_development_build(bool d) { development = d; }
std::string Application::version() { return CARWASH_VERSION; }

std::string Application::system_language() { return code_of(SystemLanguage::current()); }

bool Application::set_system_language(std::string_view code) { return SystemLanguage::set_override(code); }

void Application::quit() { quitting = true; }
bool Application::quit_requested() { return quitting; }
void Application::reset_quit() {
    quitting = false;
    failure_message().clear();
}

void Application::fail(std::string_view message) {
    if (!failure_message().empty()) {
        return;
    }
    // An empty message gets a default text, because storing it unchanged would leave failed()
    // false and let a later failure take its place.
    failure_message() = message.empty() ? std::string("the game stopped") : std::string(message);
    Log::error(failure_message());
    quitting = true;
}

bool Application::failed() { return !failure_message().empty(); }
const std::string& Application::failure() { return failure_message(); }

} // namespace engine
