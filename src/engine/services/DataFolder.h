#pragma once
// DataFolder: makes sure the data folder (the save, the settings, the analytics log, the caches)
// is the player's own before anything is kept in it, and holds it for one running game.
//
// prepare() makes a missing folder private (mode 0700; its missing parents the usual way) and
// refuses a folder that another user owns or that every user may write to: in such a folder
// anyone could plant links or files where the game writes. It is called once at start, before
// anything is read from or written to the folder.
//
// DataFolderLock holds an advisory lock (flock) on "<folder>/carwash.lock" while it lives, so a
// second game started on the same folder is refused at once instead of making every other write
// fail and the last writer win. The lock goes with the process, also when it is killed; the
// file stays behind and means nothing by itself. The lock is per open file, so even two locks
// taken in one process exclude each other. Where no lock can be had at all (a read-only folder
// without a lock file, a filesystem without locks) the game runs unguarded, with a warning.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct [[nodiscard]] DataFolderResult {
    bool ok = false;
    std::string error; // names the folder, says what is wrong and how to go on; empty when ok
};

class DataFolder {
public:
    static constexpr const char* kLockFile = "carwash.lock";

    // Creates the folder (0700) when it is missing, then checks that it is a folder, that it
    // belongs to the user running the game, and that others cannot write to it.
    static DataFolderResult prepare(const std::filesystem::path& folder);
};

class DataFolderLock {
public:
    // Takes the folder's lock without waiting. On failure, error says why: the folder is in use
    // by another running game (with its process id when known), or the lock file cannot be made.
    [[nodiscard]] static std::optional<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& error);

    DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace engine
