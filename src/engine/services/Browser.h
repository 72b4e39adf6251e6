#pragma once
// Browser: opens a web page in the system browser (the privacy-policy page, from the policy
// window's link and the settings popup).
//
// open_url() accepts only absolute http:// and https:// addresses with a host, written in
// plain ASCII: the scheme is matched without regard to case; an empty address, one that starts
// with '-', one holding whitespace, control characters, non-ASCII bytes or any of \ " < > ^ `
// { } |, and every other scheme (file:, javascript:, mailto:, data:, ...) are refused, logged,
// and answered with false. check_url() gives the same verdict without opening anything.
//
// Whether the page was shown is told later, on the main thread: open_url() takes a callback that
// deliver_results() (the engine calls it every frame) runs once with true when the opener has
// shown the page and false when the address was refused, the opener could not start, or it ended
// in failure (a desktop without a browser); never from inside open_url().
//
// Forms:
//   DesktopBrowser    starts the desktop's URL opener (xdg-open) as a separate program with
//                     the address as its one argument: no shell is involved, the game does not
//                     wait for it, and a background thread collects its exit so no zombie is
//                     left behind.
//   WebBrowser        (the browser build) opens the address in a new tab of the browser the
//                     game runs in, with no access back to the game's page.
//   RecordingBrowser  opens nothing and keeps the accepted addresses (headless runs, tests);
//                     its outcome is a shown page unless told there is no browser.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

struct UrlVerdict {
    bool accepted = false;
    std::string reason; // why it was refused; empty when accepted
};

class Browser {
public:
    // Told whether the page was shown (see the class comment).
    using Result = std::function<void(bool shown)>;
    // Tells an opener's outcome; callable from any thread, once.
    using Report = std::function<void(bool shown)>;

    Browser();
    virtual ~Browser() = default;

    // Opens the address; false when it was refused or the opener could not be started. The
    // result, if asked for, comes through deliver_results() either way.
    bool open_url(std::string_view url, Result on_result = {});
    // Runs the results that came in since the last call, in the order they came (main thread).
    void deliver_results();

    [[nodiscard]] static UrlVerdict check_url(std::string_view url);

protected:
    // Opens an address that passed check_url(); false when the opener could not be started.
    // Otherwise `report` is called once with the outcome, now or later, from any thread.
    virtual bool open_checked(const std::string& url, Report report) = 0;

private:
    struct Results {
        std::mutex mutex;
        std::vector<std::function<void()>> due;
    };
    // Shared with the openers' watchers, which may outlive the browser.
    std::shared_ptr<Results> results_;
};

#if !defined(__EMSCRIPTEN__)
class DesktopBrowser : public Browser {
public:
    // `opener` is looked up on PATH unless it holds a '/'.
    explicit DesktopBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    // The process id of the last opener started, or -1.
    [[nodiscard]] pid_t last_pid() const { return last_pid_; }

protected:
    bool open_checked(const std::string& url, Report report) override;

private:
    std::string opener_;
    pid_t last_pid_ = -1;
};
#else
class WebBrowser : public Browser {
protected:
    bool open_checked(const std::string& url, Report report) override;
};
#endif

class RecordingBrowser : public Browser {
public:
    // The accepted addresses, in order.
    std::vector<std::string> opened;
    // As a desktop without a browser: the opener starts, then reports that it showed nothing.
    bool no_browser = false;

protected:
    bool open_checked(const std::string& url, Report report) override {
        opened.push_back(url);
        report(!no_browser);
        return true;
    }
};

} // namespace engine
