/*
 * Checks that the data folder can be used by this user, and guards it against a second running
 * game with an flock on a file inside it. prepare() creates the folder if needed and stops at the
 * first check that fails, with a text for the player. acquire() does not create the folder, so
 * prepare() has to come first for a new one. It gives a lock object, or nullopt with `error`
 * filled; where locking is impossible the object exists but guards nothing. The object owns the
 * descriptor, and closing that ends the lock.
 */
#include "engine/services/DataFolder.h"

#include "engine/services/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kElsewhere = "start the game with --data-dir pointing at a folder of your own";

// The mask drops the file type and keeps the permission and special bits: a folder's st_mode of
// 040777 gives "0777".
std::string octal_mode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The process id written into the lock file by the game holding it, when it can be read.
std::string holder_of(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) {
        return {};
    }
    std::string pid(text, static_cast<std::size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
        pid.pop_back();
    }
    // Text other than digits counts as unreadable: "4711\n" gives "4711", while "47x" gives an
    // empty string and the message then names no process.
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

} // namespace

DataFolderResult DataFolder::prepare(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return {false, "no data folder is given; " + std::string(kElsewhere)};
    }
    const std::string name = folder.string();
    std::error_code ec;
    if (folder.has_parent_path()) {
        // The error code is not read: if the parent is still missing, mkdir() below fails and
        // reports it.
        std::filesystem::create_directories(folder.parent_path(), ec);
    }
    // The mode applies only to a folder made here. EEXIST also comes back when a plain file has
    // the name, so the checks below look at what is there.
    if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) {
        return {false, "cannot create the data folder " + name + ": " + std::strerror(errno) + "; " + kElsewhere};
    }
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
        return {false, "cannot use the data folder " + name + ": " + std::strerror(errno) + "; " + kElsewhere};
    }
    if (!S_ISDIR(info.st_mode)) {
        return {false, "the data folder " + name + " is not a folder; " + kElsewhere};
    }
    if (info.st_uid != ::geteuid()) {
        return {false, "the data folder " + name + " belongs to another user (uid " + std::to_string(info.st_uid) +
                           "), who could change what the game keeps there; " + kElsewhere};
    }
    // Only the write bit for others counts here: 0755 passes, while 0777 and 1777 are refused.
    if ((info.st_mode & S_IWOTH) != 0) {
        return {false, "the data folder " + name + " can be written by every user (mode " + octal_mode(info.st_mode) +
                           "); make it private with 'chmod 700 " + name + "', or " + kElsewhere};
    }
    return {true, {}};
}

std::optional<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder, std::string& error) {
    const std::string path = (folder / DataFolder::kLockFile).string();
    auto open_lock = [&path](int flags) {
        int fd;
        do {
            // With O_NOFOLLOW a symbolic link in the lock file's place makes the open fail.
            // O_CLOEXEC keeps programs the game executes from inheriting the descriptor, which
            // would hold the lock after the game has ended.
            fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        return fd;
    };
    int fd = open_lock(O_RDWR | O_CREAT);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        // A folder the game cannot write to (a read-only disk): the lock of an existing file
        // still works, and without one the game runs unguarded, as nothing can be written anyway.
        fd = open_lock(O_RDONLY);
        if (fd < 0) {
            Log::warning("The data folder " + folder.string() + " cannot be locked (" + std::strerror(errno) +
                         "); a second game started on it would not be noticed");
            // The value -1 stands for no descriptor, and the destructor skips it.
            return DataFolderLock(-1);
        }
    }
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno) + "; " + kElsewhere;
        return std::nullopt;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, because the calls below may change errno.
        const int err = errno;
        if (err == EWOULDBLOCK) {
            const std::string pid = holder_of(fd);
            ::close(fd);
            error = "the data folder " + folder.string() + " is in use by another running copy of the game" +
                    (pid.empty() ? std::string() : " (process " + pid + ")") +
                    "; close that one first, or " + kElsewhere;
            return std::nullopt;
        }
        // A filesystem without locks (some network shares): the game runs, unguarded.
        Log::warning("The data folder " + folder.string() + " cannot be locked (" + std::strerror(err) +
                     "); a second game started on it would not be noticed");
        return DataFolderLock(fd);
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // A descriptor from the read-only fallback skips the write. Truncating comes first because
    // "42\n" written over "12345\n" would leave "42\n45\n", which holder_of() rejects.
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR &&
        (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))) {
        // Only the message of a second game loses the process id.
        Log::warning("Couldn't write the process id into " + path + ": " + std::strerror(errno));
    }
    return DataFolderLock(fd);
}

// The lock held so far is released before the other one is taken over. Setting the source to -1
// leaves a single owner to close the descriptor.
DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor of the open file releases the lock
    }
}

} // namespace engine
