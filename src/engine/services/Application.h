#pragma once
// Application: facts and switches of the running program: development or release build, the
// version, the device language, the screen-sleep and multi-touch switches, and quitting.
//
// The build kind comes from the build (CARWASH_DEVELOPMENT); tests may override it to check
// release behaviour and must restore it (ScopedReleaseBuild does).

#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    [[nodiscard]] static bool is_development_build();
    static void set_development_build(bool development);
    [[nodiscard]] static std::string version();

    // Two-letter code of the device language ("EN", "RU", "CN", "JP", "DE", "PT", ...), from the
    // environment or the --language flag (see SystemLanguage).
    [[nodiscard]] static std::string system_language();
    // Returns false (and logs) for a code that names no language.
    static bool set_system_language(std::string_view code);

    // -1 never sleeps, as phones take it.
    static int sleep_timeout;

    static void quit();
    [[nodiscard]] static bool quit_requested();
    // Also forgets a failure.
    static void reset_quit();

    // Ends the run because it cannot go on (a required file of the game is broken, say): logs
    // the message as an error and quits after the current frame; the program then ends with a
    // non-zero status. Only the first failure of a run is kept.
    static void fail(std::string_view message);
    [[nodiscard]] static bool failed();
    // The first failure's message; empty when nothing failed.
    [[nodiscard]] static const std::string& failure();
};

// Makes the program look like a release build while it lives.
class ScopedReleaseBuild {
public:
    ScopedReleaseBuild() : was_(Application::is_development_build()) { Application::set_development_build(false); }
    ~ScopedReleaseBuild() { Application::set_development_build(was_); }
    ScopedReleaseBuild(const ScopedReleaseBuild&) = delete;
    ScopedReleaseBuild& operator=(const ScopedReleaseBuild&) = delete;

private:
    bool was_;
};

} // namespace engine
