/*
 * Records each event in memory, in the log and, when a path is set, as one JSON line on disk;
 * read_events() parses such lines back into names. The memory copy and the log line come first, so
 * a failing disk costs only the file record. The status answer goes through the current scheduler
 * when there is one.
 */
#include "engine/services/Analytics.h"

#include "engine/async/Scheduler.h"
#include "engine/services/Files.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

namespace engine {

LocalAnalytics::LocalAnalytics(std::filesystem::path events_file, std::string status)
    : file_(std::move(events_file)), status_(std::move(status)) {}

void LocalAnalytics::check_and_fix_dependencies(std::function<void(const std::string& status)> done) {
    // Copied now, so a set_status() made before the delivery does not change this answer.
    std::string status = status_;
    auto deliver = [done = std::move(done), status] {
        if (done) {
            done(status);
        }
    };
    // Without a current scheduler `done` runs before this method returns, so callers must cope
    // with both orders.
    if (Scheduler::has_current()) {
        Scheduler::current().delayed_call(nullptr, 0.0f, deliver, true);
    } else {
        deliver();
    }
}

void LocalAnalytics::log_event(const std::string& name) {
    events_.push_back(name);
    Log::info("[analytics] event " + name);
    if (file_.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"time", now}, {"name", name}};
    // Never through a link planted in the file's place.
    const FileResult appended = Files::append_file(file_.string(), line.dump() + '\n');
    if (!appended.ok) {
        Log::error("Couldn't append the analytics event: " + appended.error);
    }
}

std::vector<std::string> LocalAnalytics::read_events(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a damaged line parses to a discarded value, which is_object()
        // rejects, and reading goes on with the next line.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("name") && json["name"].is_string()) {
            names.push_back(json["name"].get<std::string>());
        }
    }
    return names;
}

} // namespace engine
