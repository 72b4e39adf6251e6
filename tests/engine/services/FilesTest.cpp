#include "engine/services/Files.h"

#include "support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using engine::Files;
using engine::WriteStep;

namespace {

std::string Read(const std::string& path) {
    engine::FileReadResult result = Files::read_file(path);
    return result.ok ? result.contents : "<unreadable: " + result.error + ">";
}

// The step the fault hooks act at; plain function pointers cannot capture it.
WriteStep g_fault_step = WriteStep::CreatedTemp;

bool StopAtChosenStep(WriteStep step) { return step == g_fault_step; }
bool KillAtChosenStep(WriteStep step) {
    if (step == g_fault_step) {
        ::_exit(0); // the process dies here, with no clean-up of any kind
    }
    return false;
}

class FaultHookGuard {
public:
    explicit FaultHookGuard(Files::WriteFaultHook hook) { Files::set_write_fault_hook(hook); }
    ~FaultHookGuard() { Files::set_write_fault_hook(nullptr); }
};

const WriteStep AllSteps[] = {WriteStep::CreatedTemp, WriteStep::WroteTemp, WriteStep::SyncedTemp,
                              WriteStep::BeforeRename, WriteStep::Renamed};

// A long text, so that a half-written file would be easy to tell from a whole one.
std::string Contents(char fill) { return std::string(200000, fill) + "|end"; }

} // namespace

TEST(Files, WriteThenReadGivesTheSameBytes) {
    test_support::TempDir dir;
    const std::string path = dir.file("save.json");
    std::string bytes("binary\0with\xFFzero", 16);
    ASSERT_TRUE(Files::write_file_atomic(path, bytes).ok);
    EXPECT_EQ(Read(path), bytes);
    ASSERT_TRUE(Files::write_file_atomic(path, "shorter").ok);
    EXPECT_EQ(Read(path), "shorter");
    ASSERT_TRUE(Files::write_file_atomic(path, "").ok);
    EXPECT_EQ(Read(path), "");
    EXPECT_FALSE(Files::exists(path + ".tmp"));
}

TEST(Files, FailuresAreReportedWithThePath) {
    test_support::TempDir dir;
    const std::string missing = dir.file("nothing.json");
    engine::FileReadResult read = Files::read_file(missing);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.not_found);
    EXPECT_NE(read.error.find(missing), std::string::npos);

    engine::FileReadResult folder = Files::read_file(dir.path());
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.not_found);

    const std::string noFolder = dir.file("no/such/folder/save.json");
    engine::FileResult write = Files::write_file_atomic(noFolder, "x");
    EXPECT_FALSE(write.ok);
    EXPECT_NE(write.error.find("no/such/folder"), std::string::npos) << write.error;

    // A folder in the way of the target: the rename fails and the temporary file is cleaned up.
    const std::string blocked = dir.file("blocked");
    std::filesystem::create_directory(blocked);
    std::filesystem::create_directory(blocked + "/inside");
    engine::FileResult over = Files::write_file_atomic(blocked, "x");
    EXPECT_FALSE(over.ok);
    EXPECT_FALSE(Files::exists(blocked + ".tmp"));

    EXPECT_FALSE(Files::write_file_atomic("", "x").ok);
}

TEST(Files, ReadRefusesFilesPastTheLimit) {
    test_support::TempDir dir;
    const std::string path = dir.file("big");
    ASSERT_TRUE(Files::write_file_atomic(path, std::string(1000, 'x')).ok);
    EXPECT_FALSE(Files::read_file(path, 999).ok);
    EXPECT_TRUE(Files::read_file(path, 1000).ok);
}

TEST(Files, StoppedWriteReportsFailureAndLeavesTheOldOrTheNewFile) {
    for (WriteStep step : AllSteps) {
        test_support::TempDir dir;
        const std::string path = dir.file("MainProfile.json");
        ASSERT_TRUE(Files::write_file_atomic(path, Contents('o')).ok);
        {
            g_fault_step = step;
            FaultHookGuard guard(StopAtChosenStep);
            engine::FileResult result = Files::write_file_atomic(path, Contents('n'));
            EXPECT_FALSE(result.ok) << to_string(step);
            EXPECT_NE(result.error.find(to_string(step)), std::string::npos) << result.error;
        }
        const std::string expected = step == WriteStep::Renamed ? Contents('n') : Contents('o');
        EXPECT_EQ(Read(path), expected) << "stopped at " << to_string(step);
        // The next write goes through, whatever the stopped one left behind.
        ASSERT_TRUE(Files::write_file_atomic(path, "after").ok) << to_string(step);
        EXPECT_EQ(Read(path), "after");
        EXPECT_FALSE(Files::exists(path + ".tmp")) << to_string(step);
    }
}

TEST(Files, KilledWriteLeavesTheCompleteOldOrTheCompleteNewFile) {
    for (bool hadOldFile : {true, false}) {
        for (WriteStep step : AllSteps) {
            test_support::TempDir dir;
            const std::string path = dir.file("MainProfile.json");
            if (hadOldFile) {
                ASSERT_TRUE(Files::write_file_atomic(path, Contents('o')).ok);
            }
            g_fault_step = step;
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Files::set_write_fault_hook(KillAtChosenStep);
                (void)Files::write_file_atomic(path, Contents('n'));
                ::_exit(3); // not reached when the kill happens
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the write went past step " << to_string(step);

            if (step == WriteStep::Renamed) {
                EXPECT_EQ(Read(path), Contents('n')) << to_string(step);
            } else if (hadOldFile) {
                EXPECT_EQ(Read(path), Contents('o')) << to_string(step);
            } else {
                EXPECT_FALSE(Files::exists(path)) << to_string(step);
            }
        }
    }
}

TEST(Files, KeptCorruptCopiesNeverOverwriteEachOther) {
    test_support::TempDir dir;
    const std::string path = dir.file("MainProfile.json");
    const char* versions[] = {"bad one", "bad two", "bad three"};
    const char* names[] = {".corrupt", ".corrupt1", ".corrupt2"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Files::write_file_atomic(path, versions[i]).ok);
        engine::KeepCopyResult kept = Files::keep_corrupt_copy(path);
        ASSERT_TRUE(kept.ok) << kept.error;
        EXPECT_EQ(kept.kept_path, path + names[i]);
        EXPECT_EQ(Read(path), versions[i]); // the original stays for the caller to replace
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Read(path + names[i]), versions[i]);
    }
    // A gap left by a removed copy is filled before a new number is taken, and nothing is lost.
    ASSERT_TRUE(Files::remove_file(path + ".corrupt1").ok);
    ASSERT_TRUE(Files::write_file_atomic(path, "bad four").ok);
    engine::KeepCopyResult kept = Files::keep_corrupt_copy(path);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(kept.kept_path, path + ".corrupt1");
    EXPECT_EQ(Read(path + ".corrupt2"), "bad three");

    EXPECT_FALSE(Files::keep_corrupt_copy(dir.file("absent.json")).ok);
}

TEST(Files, FoldersRemovalAndJoin) {
    test_support::TempDir dir;
    const std::string nested = dir.file("a/b/c");
    EXPECT_TRUE(Files::create_directories(nested).ok);
    EXPECT_TRUE(Files::create_directories(nested).ok);
    const std::string file = Files::join(nested, "x.json");
    EXPECT_EQ(file, nested + "/x.json");
    ASSERT_TRUE(Files::write_file_atomic(file, "x").ok);
    EXPECT_FALSE(Files::create_directories(file).ok); // a file is in the way
    EXPECT_TRUE(Files::remove_file(file).ok);
    EXPECT_FALSE(Files::exists(file));
    EXPECT_TRUE(Files::remove_file(file).ok); // already gone
}

TEST(Files, PlantedLinksAreNeverFollowed) {
    // A link planted in the folder where the game writes points at a file outside it, which
    // must keep its bytes whatever the game writes.
    struct Case {
        const char* name;
        const char* planted; // the name the link takes, beside the target "save.json"
        bool append;         // the write is an append to that very name
    };
    const Case cases[] = {
        {"link as the temporary file", "save.json.tmp", false},
        {"link as the target", "save.json", false},
        {"link as the file appended to", "events.jsonl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir folder;
        test_support::TempDir outside;
        const std::string victim = outside.file("victim");
        ASSERT_TRUE(Files::write_file_atomic(victim, "precious").ok);
        std::filesystem::create_symlink(victim, folder.file(c.planted));
        if (c.append) {
            engine::FileResult appended = Files::append_file(folder.file(c.planted), "event\n");
            EXPECT_FALSE(appended.ok);
            EXPECT_NE(appended.error.find("link"), std::string::npos) << appended.error;
        } else {
            ASSERT_TRUE(Files::write_file_atomic(folder.file("save.json"), "new save").ok);
            EXPECT_EQ(Read(folder.file("save.json")), "new save");
            EXPECT_FALSE(std::filesystem::is_symlink(folder.file("save.json"))) << "the link itself is replaced";
            EXPECT_FALSE(Files::exists(folder.file("save.json.tmp")));
        }
        EXPECT_EQ(Read(victim), "precious") << "nothing was written through the link";
    }
}

TEST(Files, AppendAddsToTheEndAndMakesAMissingFile) {
    test_support::TempDir dir;
    const std::string path = dir.file("events.jsonl");
    ASSERT_TRUE(Files::append_file(path, "a\n").ok);
    ASSERT_TRUE(Files::append_file(path, "b\n").ok);
    EXPECT_EQ(Read(path), "a\nb\n");
    EXPECT_FALSE(Files::append_file(dir.file("no/folder/x"), "c").ok);
}

TEST(Files, AWriteThatFailsForWantOfSpaceLeavesTheOldFileAndNoTemporary) {
    // A limit on the size of files the process may write fails the write part-way, as a full
    // disk does (it works the same for root). The child process takes the limit, the parent looks.
    test_support::TempDir dir;
    const std::string path = dir.file("MainProfile.json");
    ASSERT_TRUE(Files::write_file_atomic(path, "old save").ok);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of killing the process
        struct rlimit limit {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        engine::FileResult result = Files::write_file_atomic(path, Contents('n'));
        ::_exit(result.ok ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
    EXPECT_EQ(Read(path), "old save");
    EXPECT_FALSE(Files::exists(path + ".tmp")) << "no temporary file is left behind";
}

TEST(Files, MoveAsideTakesAFreeNameWithoutCopying) {
    test_support::TempDir dir;
    const std::string path = dir.file("MainProfile.json");
    ASSERT_TRUE(Files::write_file_atomic(path + ".corrupt", "earlier").ok);
    ASSERT_TRUE(Files::write_file_atomic(path, "too big").ok);
    engine::KeepCopyResult moved = Files::move_aside(path, ".corrupt");
    ASSERT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.kept_path, path + ".corrupt1");
    EXPECT_FALSE(Files::exists(path));
    EXPECT_EQ(Read(path + ".corrupt1"), "too big");
    EXPECT_EQ(Read(path + ".corrupt"), "earlier") << "an earlier kept file is never replaced";
    EXPECT_FALSE(Files::move_aside(path, ".corrupt").ok) << "nothing to move";
}

TEST(Files, ReadFailuresTellTheirKind) {
    test_support::TempDir dir;
    const std::string path = dir.file("save.json");
    ASSERT_TRUE(Files::write_file_atomic(path, std::string(100, 'x')).ok);
    engine::FileReadResult big = Files::read_file(path, 99);
    EXPECT_TRUE(big.too_large);
    EXPECT_FALSE(big.not_found);
    {
        Files::set_read_fault_hook([](const std::string&) { return EACCES; });
        engine::FileReadResult denied = Files::read_file(path);
        Files::set_read_fault_hook(nullptr);
        EXPECT_FALSE(denied.ok);
        EXPECT_FALSE(denied.not_found);
        EXPECT_FALSE(denied.too_large);
        EXPECT_NE(denied.error.find(std::strerror(EACCES)), std::string::npos) << denied.error;
    }
    EXPECT_TRUE(Files::read_file(path).ok) << "the seam is gone";
}

namespace {

// What the change hook saw: how often it was called, and the target's contents each time.
int g_changes = 0;
std::string g_watched;
std::string g_seen;
void CountChange() {
    ++g_changes;
    g_seen = Files::exists(g_watched) ? Read(g_watched) : "<missing>";
}

} // namespace

// The browser copies its in-memory files to lasting storage from this hook: it must come after
// every call that may have changed a file, with the change already in place, and never for a read.
TEST(Files, TheChangeHookFollowsEveryChangeOnceItIsInPlace) {
    test_support::TempDir dir;
    g_watched = dir.file("save.json");
    g_changes = 0;
    Files::set_change_hook(&CountChange);
    struct Unhook {
        ~Unhook() { Files::set_change_hook(nullptr); }
    } unhook;

    ASSERT_TRUE(Files::write_file_atomic(g_watched, "one").ok);
    EXPECT_EQ(g_changes, 1);
    EXPECT_EQ(g_seen, "one");
    ASSERT_TRUE(Files::append_file(g_watched, "+two").ok);
    EXPECT_EQ(g_changes, 2);
    EXPECT_EQ(g_seen, "one+two");
    ASSERT_TRUE(Files::keep_corrupt_copy(g_watched).ok);
    EXPECT_EQ(g_changes, 3);
    ASSERT_TRUE(Files::move_aside(g_watched, ".old").ok);
    EXPECT_EQ(g_changes, 4);
    EXPECT_EQ(g_seen, "<missing>");
    ASSERT_TRUE(Files::remove_file(g_watched + ".corrupt").ok);
    EXPECT_EQ(g_changes, 5);

    // A failed write may have left or removed files too.
    EXPECT_FALSE(Files::write_file_atomic(dir.file("no/such/folder/x.json"), "x").ok);
    EXPECT_EQ(g_changes, 6);

    // Reads change nothing.
    (void)Files::read_file(g_watched + ".old");
    (void)Files::exists(g_watched);
    EXPECT_EQ(g_changes, 6);
}
