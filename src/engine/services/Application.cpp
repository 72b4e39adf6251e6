#include "engine/services/Application.h"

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
bool headless = false;
bool quitting = false;
std::string language_override;

std::string language_from_environment() {
    // POSIX precedence: LC_ALL, then LC_MESSAGES, then LANG; LANGUAGE's first entry last.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value || !*value) {
            continue;
        }
        std::string v(value);
        if (std::string_view(name) == "LANGUAGE") {
            v = v.substr(0, v.find(':'));
        }
        if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) {
            return "EN";
        }
        std::string code = v.substr(0, 2);
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
        if (code == "ZH") {
            return "CN";
        }
        if (code == "JA") {
            return "JP";
        }
        if (code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) && std::isalpha(static_cast<unsigned char>(code[1]))) {
            return code;
        }
    }
    return "EN";
}
} // namespace

int Application::sleep_timeout = -2;

bool Application::is_development_build() { return development; }
void Application::set_development_build(bool d) { development = d; }
std::string Application::version() { return CARWASH_VERSION; }

std::string Application::system_language() {
    return language_override.empty() ? language_from_environment() : language_override;
}

void Application::set_system_language(std::string code) {
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    language_override = std::move(code);
}

bool Application::is_headless() { return headless; }
void Application::set_headless(bool h) { headless = h; }
void Application::quit() { quitting = true; }
bool Application::quit_requested() { return quitting; }
void Application::reset_quit() { quitting = false; }

} // namespace engine
