// The console form of log lines: the rich-text colour markup the game writes becomes terminal
// colours on a terminal and goes away elsewhere; the sinks keep the line as written.

#include "engine/services/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogConsole, ColourMarkupBecomesTerminalColoursOrGoes) {
    struct Case {
        const char* line;
        const char* plain;
        const char* coloured;
    };
    const Case cases[] = {
        {"<color=red>IGame object not found in scene! Game didn't launch..</color>",
         "IGame object not found in scene! Game didn't launch..",
         "\x1b[38;2;255;0;0mIGame object not found in scene! Game didn't launch..\x1b[39m"},
        {"<color=#00FF00>Init FirebaseAnalytics</color>", "Init FirebaseAnalytics",
         "\x1b[38;2;0;255;0mInit FirebaseAnalytics\x1b[39m"},
        {"ADS: <color=#FF0000>FAILED: <color=#0000ff>no fill</color> again</color>.", "ADS: FAILED: no fill again.",
         "ADS: \x1b[38;2;255;0;0mFAILED: \x1b[38;2;0;0;255mno fill\x1b[38;2;255;0;0m again\x1b[39m."},
        {"<COLOR=\"#336699\">quoted</Color>", "quoted", "\x1b[38;2;51;102;153mquoted\x1b[39m"},
        {"<color=#00FF00>never closed", "never closed", "\x1b[38;2;0;255;0mnever closed\x1b[39m"},
        // Not colour markup: left as it is.
        {"a < b and <color=nonsense>x</color> and </color> <b>bold</b>", "a < b and <color=nonsense>x</color> and </color> <b>bold</b>",
         "a < b and <color=nonsense>x</color> and </color> <b>bold</b>"},
        {"plain line", "plain line", "plain line"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Log::console_text(c.line, false), c.plain) << c.line;
        EXPECT_EQ(engine::Log::console_text(c.line, true), c.coloured) << c.line;
    }
}

TEST(LogConsole, SinksReceiveTheLineAsWritten) {
    engine::LogCapture log;
    engine::Log::info("<color=red>red</color>");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "<color=red>red</color>");
}

} // namespace
