/*
 * Sends each message to standard error and to the attached sinks, keeping the switches, the sink
 * list and the id counter in one shared state behind a mutex. info(), warning() and error() all go
 * through write(), which drops the message when the log is off, prints it under the lock once
 * console_text() has dealt with its colour markup, then hands the unchanged message to copies of
 * the sinks with the lock released. LogCapture is such a sink: it attaches itself when built and
 * detaches when destroyed.
 */
#include "engine/services/Log.h"

#include "engine/render/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// Whether standard error takes terminal colours, decided once.
bool console_colours() {
    static const bool colours = [] {
        const char* term = std::getenv("TERM");
        return ::isatty(STDERR_FILENO) == 1 && std::getenv("NO_COLOR") == nullptr && !(term && std::strcmp(term, "dumb") == 0);
    }();
    return colours;
}

// The tag must be given in lower case, since only the text is lowered before comparing; at must
// not pass the end of text, or the unsigned subtraction wraps.
bool starts_with_tag(std::string_view text, std::size_t at, std::string_view tag) {
    if (text.size() - at < tag.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != tag[i]) return false;
    }
    return true;
}

// Channels are clamped to 0..1, scaled and rounded: 0.5 gives 127.5 and so 128, while 1.7 gives
// 255. Alpha is ignored.
std::string terminal_colour(const glm::vec4& c) {
    auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f))); };
    return "\x1b[38;2;" + channel(c.r) + ";" + channel(c.g) + ";" + channel(c.b) + "m";
}

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    int next_id = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so a message logged while other globals are still being constructed finds it
// ready.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}

} // namespace

std::string Log::console_text(std::string_view message, bool colours) {
    std::string out;
    out.reserve(message.size());
    std::vector<std::string> open; // the terminal colours of the open tags, innermost last
    std::size_t i = 0;
    while (i < message.size()) {
        if (message[i] == '<' && starts_with_tag(message, i, "<color=")) {
            const std::size_t close = message.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view value = message.substr(i + 7, close - i - 7);
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                    value = value.substr(1, value.size() - 2);
                }
                // A value that does not parse falls through, so its '<' is copied as plain text
                // and the scan goes on one character later.
                if (auto colour = render::parse_color(value)) {
                    open.push_back(terminal_colour(*colour));
                    if (colours) out += open.back();
                    i = close + 1;
                    continue;
                }
            }
        } else if (message[i] == '<' && starts_with_tag(message, i, "</color>") && !open.empty()) {
            open.pop_back();
            // With blue nested in red, the first closing tag brings red back for the text after
            // it, and the second returns to the terminal's default foreground.
            if (colours) out += open.empty() ? "\x1b[39m" : open.back();
            i += 8;
            continue;
        }
        out += message[i++];
    }
    if (colours && !open.empty()) out += "\x1b[39m"; // an unclosed tag ends with the line
    return out;
}

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state().mutex);
        if (!state().enabled) {
            return;
        }
        if (state().console) {
            // The mutex is held here and is not recursive, so nothing console_text() calls may
            // log.
            const std::string shown = console_text(message, console_colours());
            std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(shown.size()), shown.data());
        }
        sinks.reserve(state().sinks.size());
        for (auto& [id, sink] : state().sinks) {
            sinks.push_back(sink);
        }
    }
    // Sinks run outside the lock so that a sink may log or detach itself.
    for (auto& sink : sinks) {
        sink(level, message);
    }
}

void Log::set_enabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().enabled = enabled;
}

bool Log::enabled() {
    std::lock_guard lock(state().mutex);
    return state().enabled;
}

void Log::set_console(bool on) {
    std::lock_guard lock(state().mutex);
    state().console = on;
}

int Log::attach(Sink sink) {
    std::lock_guard lock(state().mutex);
    // Ids count up and are not handed out again after a detach, so a stale id does not remove a
    // later sink.
    int id = state().next_id++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::detach(int id) {
    std::lock_guard lock(state().mutex);
    auto& sinks = state().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture() {
    id_ = Log::attach([this](LogLevel level, std::string_view message) {
        lines_.emplace_back(message);
        if (level == LogLevel::Error) {
            ++errors_;
        }
    });
}

LogCapture::~LogCapture() { Log::detach(id_); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
int LogCapture::count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

} // namespace engine
