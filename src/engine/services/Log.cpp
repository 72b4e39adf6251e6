#include "engine/services/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    int next_id = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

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
            std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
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
