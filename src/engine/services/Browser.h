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
// Forms:
//   DesktopBrowser    starts the desktop's URL opener (xdg-open) as a separate program with
//                     the address as its one argument: no shell is involved, the game does not
//                     wait for it, and a background thread collects its exit so no zombie is
//                     left behind.
//   RecordingBrowser  opens nothing and keeps the accepted addresses (headless runs, tests).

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
    virtual ~Browser() = default;

    // Opens the address; false when it was refused or the opener could not be started.
    bool open_url(std::string_view url);

    [[nodiscard]] static UrlVerdict check_url(std::string_view url);

protected:
    // Opens an address that passed check_url().
    virtual bool open_checked(const std::string& url) = 0;
};

class DesktopBrowser : public Browser {
public:
    // `opener` is looked up on PATH unless it holds a '/'.
    explicit DesktopBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    // The process id of the last opener started, or -1.
    [[nodiscard]] pid_t last_pid() const { return last_pid_; }

protected:
    bool open_checked(const std::string& url) override;

private:
    std::string opener_;
    pid_t last_pid_ = -1;
};

class RecordingBrowser : public Browser {
public:
    // The accepted addresses, in order.
    std::vector<std::string> opened;

protected:
    bool open_checked(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

} // namespace engine
