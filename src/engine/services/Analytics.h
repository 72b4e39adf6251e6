#pragma once
// Analytics: the analytics service behind the game's event sender. On a phone this would be the
// vendor's service; on the desktop and headless it is LocalAnalytics, which writes each event to
// the log and appends it as a JSON line {"time": seconds since the epoch, "name": ...} to a file
// in the data folder (a link in the file's place is refused), and keeps the events in memory for
// tests.
//
// The dependency check completes asynchronously, on the main thread, in a later frame, with the
// status the service was configured with ("Available" unless told otherwise).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Analytics {
public:
    virtual ~Analytics() = default;
    // Calls `done` with the status name later, on the main thread.
    virtual void check_and_fix_dependencies(std::function<void(const std::string& status)> done) = 0;
    // The status name that means the service can be used.
    [[nodiscard]] virtual std::string available_status() const { return "Available"; }
    // A text form of the service's default application object.
    [[nodiscard]] virtual std::string default_app() const = 0;
    virtual void log_event(const std::string& name) = 0;
};

class LocalAnalytics : public Analytics {
public:
    // `events_file` may be empty: events are then only logged and kept in memory.
    explicit LocalAnalytics(std::filesystem::path events_file = {}, std::string status = "Available");

    void check_and_fix_dependencies(std::function<void(const std::string& status)> done) override;
    [[nodiscard]] std::string default_app() const override { return "LocalAnalytics [DEFAULT]"; }
    void log_event(const std::string& name) override;

    // The events sent so far, in order.
    [[nodiscard]] const std::vector<std::string>& events() const { return events_; }
    void set_status(std::string status) { status_ = std::move(status); }
    [[nodiscard]] const std::filesystem::path& events_file() const { return file_; }
    // Reads the event names back from a JSON-lines file (skipping damaged lines).
    [[nodiscard]] static std::vector<std::string> read_events(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    std::string status_;
    std::vector<std::string> events_;
};

} // namespace engine
