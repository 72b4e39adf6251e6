// The data folder: made private, refused when it is not the player's own, held by one game.

#include "engine/services/DataFolder.h"
#include "engine/services/Paths.h"
#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using engine::DataFolder;
using engine::DataFolderLock;
namespace fs = std::filesystem;

namespace {

// Gives the permission bits together with the set-id and sticky bits; the mask 07777 drops the
// file type that st_mode also carries. If stat() fails, the test is marked as failed and the
// zeroed struct gives 0.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets (or, with nullptr, removes) an environment variable while it lives.
class ScopedEnv {
public:
    // Copies the old value before changing anything, because setenv() and unsetenv() may
    // invalidate the pointer getenv() returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not copied, so the name must outlive this object; the string literals used below do.
    const char* name_;
    // Empty when the variable was not set at all, which the destructor treats differently from one
    // set to an empty text.
    std::optional<std::string> old_;
};

TEST(DataFolder, AMissingFolderIsMadePrivate) {
    test_support::TempDir dir;
    // Neither "share" nor "carwash" exists yet, so prepare() has to make the parent folder as
    // well.
    const fs::path folder = fs::path(dir.path()) / "share" / "carwash";
    engine::DataFolderResult prepared = DataFolder::prepare(folder);
    ASSERT_TRUE(prepared.ok) << prepared.error;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ModeOf(folder), 0700u) << "only the player can look inside";
    EXPECT_TRUE(DataFolder::prepare(folder).ok) << "an existing folder of the player's own is used as it is";
}

TEST(DataFolder, AFolderThatIsNotThePlayersOwnIsRefused) {
    struct Case {
        const char* name;
        const char* says;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"writable by every user", "every user",
         [](const fs::path& f) {
             fs::create_directory(f);
             ::chmod(f.c_str(), 0777);
         }},
        {"another user's, open to all as in a shared temporary folder", "another user",
         [](const fs::path& f) {
             // Run as root, this folder is both foreign and open to all, and the message must
             // still name the other user.
             fs::create_directory(f);
             ::chmod(f.c_str(), 0777);
             // Only root can give a folder away; others find one of root's instead.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(f.c_str(), 4242, 4242), 0);
             }
         }},
        {"a file, not a folder", "not a folder", [](const fs::path& f) { std::FILE* file = std::fopen(f.c_str(), "w"); std::fclose(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        fs::path folder = fs::path(dir.path()) / "carwash";
        c.make(folder);
        // Without root the folder just made is still the caller's own, so "/" takes its place. The
        // text is wrapped in a std::string because == on two char pointers would compare
        // addresses.
        if (std::string(c.says) == "another user" && ::geteuid() != 0) folder = "/";
        engine::DataFolderResult prepared = DataFolder::prepare(folder);
        EXPECT_FALSE(prepared.ok);
        EXPECT_NE(prepared.error.find(c.says), std::string::npos) << prepared.error;
        EXPECT_NE(prepared.error.find(folder.string()), std::string::npos) << "the message names the folder";
        EXPECT_NE(prepared.error.find("--data-dir"), std::string::npos) << "and says how to go on";
    }
    // An empty path is refused as well, not taken to mean the current folder.
    EXPECT_FALSE(DataFolder::prepare({}).ok);
}

TEST(DataFolder, WithoutHomeTheFolderIsTheUsersOwnUnderTheTemporaryFolder) {
    // Both variables are put back when the test ends, even if an assertion leaves it early.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const fs::path folder = engine::Paths::default_data_dir();
    EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
    // For user id 1000 the name is "carwash-1000".
    EXPECT_EQ(folder.filename().string(), "carwash-" + std::to_string(::geteuid())) << "two users never share one";
}

TEST(DataFolderLock, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    test_support::TempDir dir;
    std::string error;
    std::optional<DataFolderLock> first = DataFolderLock::acquire(dir.path(), error);
    ASSERT_TRUE(first) << error;
    // Both attempts come from this one process, so the lock must refuse a second holder here too.
    // POSIX fcntl() record locks would not do, as they never conflict within one process.
    std::optional<DataFolderLock> second = DataFolderLock::acquire(dir.path(), error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    // The holder is this test itself, hence its own process id in the message.
    EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << "names the holder: " << error;
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;

    test_support::TempDir other;
    EXPECT_TRUE(DataFolderLock::acquire(other.path(), error)) << "another folder is free";
    // Destroying the lock object is what frees the folder; no separate release call is made.
    first.reset();
    EXPECT_TRUE(DataFolderLock::acquire(dir.path(), error)) << "the lock goes with its holder: " << error;
}

TEST(DataFolderLock, AFolderTheGameCannotWriteToStillStarts) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes to every folder";
    // A read-only folder: the game starts and plays without saving, as before there was a lock.
    test_support::TempDir dir;
    // Mode 0500 lets the owner list and enter the folder but not create a file in it, so a new
    // lock file cannot be made there.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    std::string error;
    EXPECT_TRUE(DataFolderLock::acquire(dir.path(), error)) << error;
    ::chmod(dir.path().c_str(), 0700);
}

} // namespace
