/*
 * Checks the text that reaches the log: the colour tag around a message and the switch that
 * silences all output.
 */
#include "core/DebugLogger.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

using Utilities::DebugLogger;

TEST(DebugLogger, WrapsAColouredMessageInAColourTag) {
    engine::LogCapture capture;
    DebugLogger::Log("boom", glm::vec4(1, 0, 0, 0.5f));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "<color=#FF0000>boom</color>");
}

TEST(DebugLogger, ColourCodeIsSixUpperCaseDigitsWithAlphaDropped) {
    // Half intensity is 0.5 x 255 = 127.5, rounded up to 128, or 80 in hex.
    EXPECT_EQ(DebugLogger::ColorToHex(glm::vec4(0, 0.5f, 1, 0)), "0080FF");
    // Channels are clamped to 0..1 first, so 2 becomes FF and -1 becomes 00.
    EXPECT_EQ(DebugLogger::ColorToHex(glm::vec4(2, -1, 0.0f, 1)), "FF0000");
}

TEST(Log, NothingIsWrittenWhileSwitchedOff) {
    engine::LogCapture capture;
    engine::Log::set_enabled(false);
    engine::Log::info("hidden");
    // The switch is global; left off, it would silence every later test.
    engine::Log::set_enabled(true);
    engine::Log::info("shown");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "shown");
}
