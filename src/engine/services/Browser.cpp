#include "engine/services/Browser.h"

#include "engine/services/Log.h"

#include <cerrno>
#include <cstring>
#include <string>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;
#else
#include <emscripten.h>
#endif

namespace engine {

namespace {

// Longer addresses are refused: no page of the game needs one, and a command line has limits.
constexpr std::size_t kMaxUrlLength = 4096;

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) {
            return false;
        }
    }
    return true;
}

UrlVerdict refuse(std::string reason) { return UrlVerdict{false, std::move(reason)}; }

} // namespace

UrlVerdict Browser::check_url(std::string_view url) {
    if (url.empty()) {
        return refuse("the address is empty");
    }
    if (url.size() > kMaxUrlLength) {
        return refuse("the address is longer than " + std::to_string(kMaxUrlLength) + " characters");
    }
    if (url.front() == '-') {
        return refuse("the address starts with '-'");
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F) {
            return refuse("the address holds a control character");
        }
        if (c == ' ') {
            return refuse("the address holds whitespace");
        }
        if (c >= 0x80) {
            return refuse("the address holds a non-ASCII character; percent-encode it");
        }
        if (std::strchr("\\\"<>^`{|}", c)) {
            return refuse(std::string("the address holds the character '") + char(c) + "'");
        }
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return refuse("the address has no scheme; write it as https://...");
    }
    std::string_view scheme = url.substr(0, colon);
    if (!equals_ignoring_case(scheme, "http") && !equals_ignoring_case(scheme, "https")) {
        return refuse("only http and https addresses are opened, not '" + std::string(scheme) + ":'");
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        return refuse("an http or https address goes on with '//' and a host");
    }
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    std::string_view host_port =
        authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    std::string_view host;
    std::string_view port;
    if (!host_port.empty() && host_port.front() == '[') {
        std::size_t close = host_port.find(']');
        if (close == std::string_view::npos) {
            return refuse("the address has an unclosed '[' in its host");
        }
        host = host_port.substr(1, close - 1);
        std::string_view after = host_port.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return refuse("the address has text after its bracketed host");
        }
        port = after.empty() ? after : after.substr(1);
    } else {
        std::size_t port_colon = host_port.find(':');
        host = host_port.substr(0, port_colon);
        port = port_colon == std::string_view::npos ? std::string_view{} : host_port.substr(port_colon + 1);
    }
    if (host.empty()) {
        return refuse("the address has no host");
    }
    for (char c : port) {
        if (c < '0' || c > '9') {
            return refuse("the port of the address is not a number");
        }
    }
    return UrlVerdict{true, {}};
}

Browser::Browser() : results_(std::make_shared<Results>()) {}

void Browser::deliver_results() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(results_->mutex);
        due.swap(results_->due);
    }
    for (auto& result : due) result();
}

bool Browser::open_url(std::string_view url, Result on_result) {
    // The outcome is queued, from whichever thread tells it, and told on the main thread.
    std::weak_ptr<Results> results = results_;
    auto once = std::make_shared<std::once_flag>();
    Report report = [results, once, on_result = std::move(on_result)](bool shown) {
        std::call_once(*once, [&] {
            auto queue = results.lock();
            if (!queue || !on_result) return;
            std::lock_guard lock(queue->mutex);
            queue->due.push_back([on_result, shown] { on_result(shown); });
        });
    };
    UrlVerdict verdict = check_url(url);
    if (!verdict.accepted) {
        // The address is quoted only when it is printable, so the log stays one clean line.
        bool printable = url.size() <= 200;
        for (unsigned char c : url) {
            printable = printable && c >= 0x20 && c < 0x7F;
        }
        Log::warning("[browser] refused to open " +
                     (printable ? "'" + std::string(url) + "'" : std::string("an address")) + ": " + verdict.reason);
        report(false);
        return false;
    }
    if (!open_checked(std::string(url), report)) {
        report(false);
        return false;
    }
    return true;
}

#if !defined(__EMSCRIPTEN__)
bool DesktopBrowser::open_checked(const std::string& url, Report report) {
    // No shell: the opener gets the address as its single argument, whatever it holds.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // It reads nothing from the game's input and keeps none of the game's other files open.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    // Its own process group (a Ctrl+C of the game leaves the browser alone), no blocked signals,
    // and default handling of the signals the game may have changed.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&defaults, s);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        Log::error("[browser] could not start '" + opener_ + "' to open " + url + ": " + std::strerror(error) +
                   ". Is xdg-utils installed?");
        return false;
    }
    last_pid_ = pid;
    Log::info("[browser] opening " + url);
    // Collect the opener's exit in the background; its status tells whether a browser took the
    // page. Waiting for this one pid leaves every other child of the game to whoever waits for it.
    try {
        std::thread([pid, report] {
            int status = 0;
            pid_t done = -1;
            while ((done = waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
            }
            // Unknown (the child was reaped elsewhere): the opener started, so take it as shown.
            report(done != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        }).detach();
    } catch (const std::exception& e) {
        Log::warning(std::string("[browser] the opener runs, but its exit will not be collected: ") + e.what());
        report(true);
    }
    return true;
}

#else

bool WebBrowser::open_checked(const std::string& url, Report report) {
    // A new tab that cannot reach back into the game's page. A browser may block it when no tap
    // came just before; it says nothing of that to the page (with noopener, window.open answers
    // null whether or not the tab opened), so the game goes on either way.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    Log::info("[browser] opening " + url);
    report(true);
    return true;
}

#endif

} // namespace engine
