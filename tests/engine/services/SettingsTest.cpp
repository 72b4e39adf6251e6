/*
 * Drives engine::Settings through real files in a temporary directory: values are set, saved, and
 * read back through a second object built on the same path, so what is checked is what reached the
 * disk. The cases cover an ordinary restart, files that cannot be used in whole or in part, a save
 * that fails half-way, and a symbolic link standing where the temporary file goes. The second
 * object matters, because the first would answer from its own memory.
 */
#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Settings, ValuesSurviveARestart) {
    test_support::TempDir dir;
    {
        engine::Settings s(dir.file("settings.json"));
        s.set_int("FirstSession", 1);
        s.set_int("language", 0);
        s.delete_key("language");
        EXPECT_TRUE(s.save());
    }
    engine::Settings again(dir.file("settings.json"));
    EXPECT_EQ(again.get_int("FirstSession"), 1);
    EXPECT_FALSE(again.has_key("language"));
    // The deleted key yields the caller's default of 7, not the 0 stored before the delete, so the
    // two cannot be confused.
    EXPECT_EQ(again.get_int("language", 7), 7);
}

TEST(Settings, ABrokenFileStartsEmptyAndKeepsGoodKeys) {
    struct Case { const char* text; bool keepsGood; };
    // The first three texts give no keys at all. The last is a valid object, so "good" is kept
    // while "big", far above the 32-bit maximum of 2147483647, and the string "text" are dropped
    // one by one.
    for (Case c : {Case{"{not json", false}, Case{"[1,2]", false}, Case{"", false},
                   Case{R"({"good":3,"big":99999999999,"text":"x","real":1.5})", true}}) {
        test_support::TempDir dir;
        { std::ofstream(dir.file("s.json")) << c.text; }
        engine::LogCapture log;
        engine::Settings s(dir.file("s.json"));
        EXPECT_EQ(s.has_key("good"), c.keepsGood) << c.text;
        EXPECT_FALSE(s.has_key("big")) << c.text;
        EXPECT_FALSE(s.has_key("text")) << c.text;
        EXPECT_TRUE(log.contains("Settings file")) << c.text;
        EXPECT_TRUE(s.save()) << "a broken file is replaced by a good one";
    }
}

TEST(Settings, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    // A limit on the size of files the process may write fails the write part-way, as a full
    // disk does (also for root). The child process takes the limit and writes; the parent looks.
    test_support::TempDir dir;
    {
        engine::Settings s(dir.file("settings.json"));
        s.set_int("PrivacyPolicyAccepted", 1);
        ASSERT_TRUE(s.save());
    }
    // The file size limit and the signal disposition belong to the whole process, so a child takes
    // them and the test runner keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of killing the process
        engine::Log::set_console(false);
        engine::Settings s(dir.file("settings.json"));
        for (int i = 0; i < 50; ++i) s.set_int("key" + std::to_string(i), i);
        // Sixteen bytes are far fewer than fifty keys need. The limit comes after loading and
        // filling, so it bears on the save alone. The exit code is inverted: a save that reports
        // failure exits with 0.
        struct rlimit limit {16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(s.save() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as done";
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.json.tmp"))) << "no temporary file is left behind";
    engine::Settings again(dir.file("settings.json"));
    EXPECT_EQ(again.get_int("PrivacyPolicyAccepted"), 1) << "the old settings are whole";
}

TEST(Settings, AWriteNeverFollowsALinkPlantedAsItsTemporaryFile) {
    test_support::TempDir dir;
    test_support::TempDir outside;
    ASSERT_TRUE(engine::Files::write_file_atomic(outside.file("victim"), "precious").ok);
    std::filesystem::create_symlink(outside.file("victim"), dir.file("settings.json.tmp"));
    engine::Settings s(dir.file("settings.json"));
    s.set_int("FirstSession", 1);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(engine::Files::read_file(outside.file("victim")).contents, "precious");
    EXPECT_EQ(engine::Settings(dir.file("settings.json")).get_int("FirstSession"), 1);
}

} // namespace
