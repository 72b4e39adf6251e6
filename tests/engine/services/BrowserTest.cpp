/*
 * Checks which web addresses may be opened and how an accepted one reaches the desktop. Tables of
 * addresses go through Browser::check_url() first, then a few go through a RecordingBrowser, which
 * keeps the accepted ones in a list, and last a DesktopBrowser starts real processes. Those
 * processes end at a time the tests cannot know, so wait_for() polls for a file, a vanished pid or
 * a delivered result before the final checks. Outcomes given to an open_url() callback arrive
 * through deliver_results(), so the last test calls it inside its wait.
 */
#include "engine/services/Browser.h"
#include "engine/services/Log.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using engine::Browser;

namespace {

TEST(BrowserUrls, HttpAndHttpsAddressesWithAHostAreAccepted) {
    // Covers the unusual forms that must pass: a scheme in mixed case, an empty port, a user name
    // before the host, a bracketed IPv6 host and percent escapes. The last entry holds characters
    // that mean something to a shell, so starting the opener has to deliver them literally.
    const char* accepted[] = {
        "https://example.com",
        "http://example.com/privacy",
        "HTTPS://EXAMPLE.COM/Policy.html",
        "HtTp://example.com",
        "https://example.com:8443/path?q=1&r=2#top",
        "https://example.com:/empty-port",
        "https://user@example.com/",
        "https://[2001:db8::1]:443/",
        "https://example.com/%E4%B8%AD%E6%96%87",
        "https://example.com/p;a=1&b='x'*$(id)~!",
    };
    for (const char* url : accepted) {
        auto verdict = Browser::check_url(url);
        EXPECT_TRUE(verdict.accepted) << url << ": " << verdict.reason;
        // An accepted address must leave the reason empty, so a caller never sees a leftover
        // explanation.
        EXPECT_EQ(verdict.reason, "") << url;
    }
}

TEST(BrowserUrls, EverythingElseIsRefusedWithAReason) {
    // Some addresses break two rules, and the fragment fixes which one must be told.
    // "HTTPS:\\example.com" lacks the '//' as well, yet its reason has to name the backslash.
    struct Case {
        // A std::string rather than a char pointer, because one address has a zero byte inside: 19
        // characters, the zero and ".evil" make the 25 given as its length. A plain literal would
        // be cut at the zero and pass as a good address.
        std::string url;
        std::string reason;
    } cases[] = {
        {"", "empty"},
        {"-https://example.com", "starts with '-'"},
        {"--help", "starts with '-'"},
        {" https://example.com", "whitespace"},
        {"https://example.com/a b", "whitespace"},
        {"https ://example.com", "whitespace"},
        {"https://example.com\n", "control character"},
        {"https://exa\tmple.com", "control character"},
        {std::string("https://example.com\0.evil", 25), "control character"},
        {"https://example.com/\x7f", "control character"},
        {"https://ex\xc3\xa4mple.com", "non-ASCII"},
        {"file:///etc/passwd", "only http and https"},
        {"FILE:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"JavaScript://example.com/%0Aalert(1)", "only http and https"},
        {"mailto:dev@example.com", "only http and https"},
        {"data:text/html,hi", "only http and https"},
        {"ftp://example.com", "only http and https"},
        {"httpx://example.com", "only http and https"},
        {":https://example.com", "only http and https"},
        {"example.com", "no scheme"},
        {"http", "no scheme"},
        {"https:example.com", "'//'"},
        {"https:/example.com", "'//'"},
        {"https://", "no host"},
        {"https:///path", "no host"},
        {"https://user@/path", "no host"},
        {"https://:443/", "no host"},
        {"https://?q=1", "no host"},
        {"https://[]/", "no host"},
        {"https://example.com:80a/", "port"},
        {"https://[::1", "unclosed"},
        {"https://[::1]x/", "after its bracketed host"},
        {"https://example.com\\@evil.com", "'\\'"},
        {"HTTPS:\\\\example.com", "'\\'"},
        {"https://example.com/\"x\"", "'\"'"},
        {"https://example.com/<script>", "'<'"},
        {"https://example.com/{x}", "'{'"},
        {"https://example.com/`id`", "'`'"},
        {"https://example.com/a|b", "'|'"},
        {"https://" + std::string(5000, 'a') + ".com", "longer than"},
    };
    for (const auto& c : cases) {
        auto verdict = Browser::check_url(c.url);
        EXPECT_FALSE(verdict.accepted) << c.url;
        // Looks for a fragment, so the wording around it can change without breaking the table.
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << c.url << ": " << verdict.reason;
    }
}

TEST(BrowserUrls, TheRecordingFormKeepsAcceptedAddressesAndLogsRefusals) {
    engine::RecordingBrowser browser;
    engine::LogCapture log;
    EXPECT_TRUE(browser.open_url("https://example.com/privacy"));
    EXPECT_FALSE(browser.open_url("javascript:alert(1)"));
    // Holds an escape byte, which could drive a terminal that shows the log. The checks below want
    // this refusal logged without the address itself.
    EXPECT_FALSE(browser.open_url("https://example.com/\x1b[2J"));
    EXPECT_TRUE(browser.open_url("HTTP://example.com"));
    // Accepted addresses are kept in call order and exactly as given: "HTTP" is not turned into
    // lower case.
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://example.com/privacy", "HTTP://example.com"}));
    EXPECT_EQ(log.count("[browser] refused"), 2);
    EXPECT_TRUE(log.contains("refused to open 'javascript:alert(1)': only http and https"));
    // An address with control characters is not copied into the log.
    EXPECT_TRUE(log.contains("refused to open an address: the address holds a control character"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos);
    }
}

class EngineBrowser : public test::EngineFixture {};

TEST_F(EngineBrowser, TheEngineOpensNothingUnlessTheDesktopFormIsSet) {
    // A dynamic_cast on a pointer gives null for another type, so this shows which form the
    // fixture's engine holds before one is set.
    EXPECT_NE(dynamic_cast<engine::RecordingBrowser*>(&eng().browser()), nullptr);
    // Ownership of the new browser passes to the engine. The opener path does not exist, and
    // nothing is opened in this test.
    eng().set_browser(std::make_unique<engine::DesktopBrowser>("/nonexistent/opener"));
    EXPECT_NE(dynamic_cast<engine::DesktopBrowser*>(&eng().browser()), nullptr);
}

// [SECTION] the desktop form, with a stand-in opener

bool wait_for(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) { // up to 5 s on a loaded machine
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Looks once more after the last sleep, as the condition may have come true during those final
    // 10 ms.
    return done();
}

// A file that cannot be opened gives an empty string, so a comparison with expected contents fails
// instead of crashing.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes "<argument count>\n<first argument>" to `out`, renamed into place once complete.
std::string make_opener(const test_support::TempDir& dir, const std::string& out) {
    std::string path = dir.file("opener.sh");
    std::ofstream script(path);
    // The script prints its first argument without a newline after it, so the file can be compared
    // byte for byte with the address.
    script << "#!/bin/sh\n"
           << "printf '%s\\n' \"$#\" > '" << out << ".part'\n"
           << "printf '%s' \"$1\" >> '" << out << ".part'\n"
           << "mv '" << out << ".part' '" << out << "'\n";
    // Must come before the script is run: closing flushes the text, and Linux refuses to execute a
    // file that is still open for writing.
    script.close();
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(DesktopBrowser, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    test_support::TempDir dir;
    const std::string out = dir.file("seen.txt");
    engine::DesktopBrowser browser(make_opener(dir, out));
    // A shell would run $(...), cut at ';' and send '&' to the background.
    const std::string url = "https://example.com/p;touch%20x&b='x'*$(touch" + dir.file("pwned") + ")";
    // Settles first that the address passes the check, so a later failure points at the way it was
    // delivered.
    ASSERT_TRUE(Browser::check_url(url).accepted) << Browser::check_url(url).reason;
    ASSERT_TRUE(browser.open_url(url));
    ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(out); }));
    // The leading "1" is the opener's argument count. An address split at any character would
    // raise the count or shorten the text after it.
    EXPECT_EQ(read_all(out), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST(DesktopBrowser, TheOpenerIsReapedWithoutTouchingOtherChildren) {
    // A child of our own, which must still be ours to wait for afterwards.
    pid_t own = ::fork();
    // The child exits at once and stays a zombie until it is waited for. A browser that waited for
    // any child, rather than its own opener, would take this exit status away.
    ASSERT_GE(own, 0);
    if (own == 0) {
        ::_exit(7);
    }
    engine::DesktopBrowser browser("true");
    ASSERT_TRUE(browser.open_url("https://example.com"));
    // Read straight after the open, while it still names the opener just started.
    pid_t opener = browser.last_pid();
    ASSERT_GT(opener, 0);
    // Once reaped, the process is gone altogether (a zombie would still answer).
    EXPECT_TRUE(wait_for([&] { return ::kill(opener, 0) == -1 && errno == ESRCH; }));
    int status = 0;
    // Returns the child's pid only if nobody has collected it yet; otherwise waitpid() gives -1.
    // The status 7 cannot be mistaken for the 0 with which "true" ends.
    ASSERT_EQ(::waitpid(own, &status, 0), own);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(DesktopBrowser, AnOpenerThatCannotStartIsLoggedAndReportsFalse) {
    engine::LogCapture log;
    engine::DesktopBrowser browser("/nonexistent/opener");
    EXPECT_FALSE(browser.open_url("https://example.com"));
    EXPECT_TRUE(log.contains("could not start '/nonexistent/opener'"));
    EXPECT_EQ(browser.last_pid(), -1);
    // A refused address never starts anything.
    engine::DesktopBrowser never("/nonexistent/opener");
    // Drops the earlier "could not start" line, which would otherwise make the last check fail.
    log.clear();
    // The opener path is a bad one on purpose: any attempt to start it would be logged, so the
    // missing line proves that no attempt was made.
    EXPECT_FALSE(never.open_url("file:///etc/passwd"));
    EXPECT_FALSE(log.contains("could not start"));
}

} // namespace

// Whether the page was shown is told on the thread that delivers the results, once: an opener
// that ends well showed it, one that fails (no browser on the desktop) or cannot start did not.
TEST(DesktopBrowser, TheOutcomeOfEveryOpenIsToldOnceOnTheDeliveringThread) {
    struct Case {
        const char* opener;
        const char* url;
        // Two separate answers: `started` is what open_url() returns at once, `shown` is what the
        // callback is told later. With "false" as the opener they differ, since it starts well but
        // exits with a failure.
        bool started, shown;
    };
    for (const Case& c : {Case{"true", "https://example.com", true, true}, Case{"false", "https://example.com", true, false},
                          Case{"/nonexistent/opener", "https://example.com", false, false},
                          Case{"true", "file:///etc/passwd", false, false}}) {
        SCOPED_TRACE(std::string(c.opener) + " " + c.url);
        engine::DesktopBrowser browser(c.opener);
        // Gathers each call of the callback, so a missing or repeated one shows in the length.
        std::vector<bool> told;
        const auto caller = std::this_thread::get_id();
        EXPECT_EQ(browser.open_url(c.url, [&](bool shown) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            told.push_back(shown);
        }), c.started);
        // Holds for the refused address and the missing opener too, although their outcome is
        // already known when open_url() returns.
        EXPECT_TRUE(told.empty()) << "never from inside open_url()";
        ASSERT_TRUE(wait_for([&] {
            browser.deliver_results();
            return !told.empty();
        }));
        // One more delivery after the result has come: an outcome that was not removed once told
        // would be added a second time.
        browser.deliver_results();
        EXPECT_EQ(told, std::vector<bool>{c.shown});
    }
}
