/*
 * Feeds argument lists to the command line parser and checks the options or the error it returns.
 * The parser throws nothing here: an empty error string means success, and only then are the
 * options worth reading, which is why the good cases assert on the error first. The arguments
 * start with the first flag, without the program's name.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using Common::BaseLogic::App::parse;
using Common::BaseLogic::App::usage;

namespace {

TEST(CommandLine, GoodFlagsAreRead) {
    auto r = parse({"--headless", "--frames", "600", "--frame-time", "0.02", "--data-dir", "/tmp/d", "--assets-dir", "a",
                    "--language", "RU", "--seed", "42", "--size", "720x1280", "--analytics-status", "Unavailable"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_FLOAT_EQ(r.options.frame_time, 0.02f);
    EXPECT_EQ(r.options.data_dir, "/tmp/d");
    EXPECT_EQ(r.options.assets_dir, "a");
    EXPECT_EQ(r.options.language, "RU");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_EQ(r.options.analytics_status, "Unavailable");

    // A repeated flag adds to its list in the order given, so the second --tap does not replace
    // the first.
    auto scripted = parse({"--tap", "270,600@90", "--screenshot", "docs/a@b.png@120", "--tap", "1,2@3"});
    ASSERT_EQ(scripted.error, "");
    ASSERT_EQ(scripted.options.taps.size(), 2u);
    EXPECT_EQ(scripted.options.taps[0].x, 270);
    EXPECT_EQ(scripted.options.taps[0].y, 600);
    EXPECT_EQ(scripted.options.taps[0].frame, 90);
    ASSERT_EQ(scripted.options.shots.size(), 1u);
    EXPECT_EQ(scripted.options.shots[0].path, "docs/a@b.png") << "the frame follows the last @";
    EXPECT_EQ(scripted.options.shots[0].frame, 120);

    // A drag reads as start x, start y, end x, end y, then the first and last frame: here it moves
    // from 300,500 to 220,560 during frames 430 to 800.
    auto drag = parse({"--drag", "300,500,220,560@430-800", "--level", "6", "--clear-profile"});
    ASSERT_EQ(drag.error, "");
    ASSERT_EQ(drag.options.drags.size(), 1u);
    EXPECT_EQ(drag.options.drags[0].x1, 220);
    EXPECT_EQ(drag.options.drags[0].from, 430);
    EXPECT_EQ(drag.options.drags[0].to, 800);
    EXPECT_EQ(drag.options.level, 6);
    EXPECT_TRUE(drag.options.clear_profile);
}

TEST(CommandLine, DefaultsWithoutFlags) {
    auto r = parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    // The seed is optional, so "not given" can be told apart from a seed of 0.
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.clear_profile);
}

TEST(CommandLine, BadInputIsAnErrorThatNamesTheFlag) {
    // The cases cover missing values, trailing characters such as "5x", numbers out of range, too
    // few coordinates, and a drag whose last frame comes before its first ("9-5"). A good flag in
    // front, as in "--headless --bogus", must not hide a bad one behind it.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},           {"--frames", "ten"},       {"--frames", "-1"},   {"--frames", "5x"},
        {"--frame-time", "0"},  {"--frame-time", "nan"},   {"--frame-time", "2"}, {"--seed", "-3"},
        {"--size", "100"},      {"--size", "10x10"},       {"--size", "axb"},    {"--no-such-flag"},
        {"--data-dir"},         {"--data-dir", ""},        {"--headless", "--bogus"},
        {"--tap", "10,20"},     {"--tap", "10@5"},         {"--tap", "a,b@1"},   {"--tap", "-1,2@3"},
        {"--screenshot", "x.png"}, {"--screenshot", "@4"}, {"--screenshot", "x.png@-2"},
        {"--drag", "1,2,3,4@5"}, {"--drag", "1,2,3,4@9-5"}, {"--drag", "1,2,3@1-2"}, {"--drag", "1,2,3,4@1-2x"},
        {"--level", "0"},       {"--level", "two"},
    };
    for (const auto& args : cases) {
        auto r = parse(args);
        // Only the last argument is printed on failure, so a failing "--frames ten" shows up as
        // "ten".
        EXPECT_NE(r.error, "") << args.back();
    }
    // The loop asks only for some error; this line checks that the message contains the flag
    // itself.
    EXPECT_NE(parse({"--bogus"}).error.find("--bogus"), std::string::npos);
    EXPECT_NE(usage("carwash").find("--headless"), std::string::npos);
}

} // namespace
