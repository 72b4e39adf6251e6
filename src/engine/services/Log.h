#pragma once
// Log: the game's one log. Lines go to standard error and to any attached sink (tests read them
// back). Logging can be switched off at run time (the boot does so when the runtime switches ask);
// errors are still counted while it is off so a caller can tell that something failed.
//
// Lines may carry the rich-text colour markup "<color=#RRGGBB>...</color>" (or a colour name).
// Sinks receive the line as written; standard error shows it in terminal colours when it is a
// terminal (and neither NO_COLOR is set nor TERM is "dumb"), and without the markup otherwise.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // The on/off switch of the whole log (the engine's logger switch).
    static void set_enabled(bool enabled);
    [[nodiscard]] static bool enabled();

    // Standard error output can be silenced separately, for benchmarks and noisy tests.
    static void set_console(bool on);

    // A line as the console shows it: the colour markup turned into 24-bit terminal colours, or
    // taken out when `colours` is false. Markup that is not a colour tag stays as written.
    [[nodiscard]] static std::string console_text(std::string_view message, bool colours);

    // Attaches a sink that receives every line written while the log is enabled.
    // Returns an id for detach(). Sinks are called on the thread that logs.
    static int attach(Sink sink);
    static void detach(int id);
};

// Collects log lines while it lives; used by tests to read what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(std::string_view fragment) const;
    [[nodiscard]] int count(std::string_view fragment) const;
    [[nodiscard]] int errors() const { return errors_; }
    void clear() { lines_.clear(); errors_ = 0; }

private:
    int id_ = -1;
    std::vector<std::string> lines_;
    int errors_ = 0;
};

} // namespace engine
