#include "engine/services/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::atomic<Files::WriteFaultHook> g_fault_hook{nullptr};
std::atomic<Files::ReadFaultHook> g_read_fault_hook{nullptr};
std::atomic<Files::ChangeHook> g_change_hook{nullptr};

// Tells the change hook, when the call that made it returns.
struct ChangeNotice {
    ChangeNotice() = default;
    ChangeNotice(const ChangeNotice&) = delete;
    ChangeNotice& operator=(const ChangeNotice&) = delete;
    ~ChangeNotice() {
        if (auto hook = g_change_hook.load()) hook();
    }
};

std::string system_reason(int err) { return std::strerror(err); }

std::string failure(std::string_view what, const std::string& path, int err) {
    std::string message(what);
    message += " '";
    message += path;
    message += "': ";
    message += system_reason(err);
    return message;
}

// Closes a descriptor once, keeping the first error.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close_now(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }

    // Returns 0 or the errno of a failed close.
    int close_now() {
        if (fd_ < 0) {
            return 0;
        }
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int open_retry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all bytes, going on after partial writes and interruptions. Returns 0 or errno.
int write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int fsync_retry(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

std::string parent_folder(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Syncs a folder so that a rename in it is durable. Filesystems that cannot sync a folder
// (EINVAL, ENOTSUP) are taken as done: there is nothing more to do there.
int sync_folder(const std::string& folder) {
    Descriptor dir(open_retry(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        return errno;
    }
    int err = fsync_retry(dir.get());
    if (err == EINVAL || err == ENOTSUP) {
        err = 0;
    }
    return err;
}

bool stop_at(WriteStep step) {
    Files::WriteFaultHook hook = g_fault_hook.load();
    return hook != nullptr && hook(step);
}

FileResult stopped(WriteStep step) {
    return {false, std::string("write stopped by the test fault hook at step ") + to_string(step)};
}

} // namespace

const char* to_string(WriteStep step) {
    switch (step) {
    case WriteStep::CreatedTemp: return "CreatedTemp";
    case WriteStep::WroteTemp: return "WroteTemp";
    case WriteStep::SyncedTemp: return "SyncedTemp";
    case WriteStep::BeforeRename: return "BeforeRename";
    case WriteStep::Renamed: return "Renamed";
    }
    return "?";
}

FileReadResult Files::read_file(const std::string& path, std::size_t max_bytes) {
    FileReadResult result;
    if (ReadFaultHook hook = g_read_fault_hook.load()) {
        if (int err = hook(path); err != 0) {
            result.not_found = err == ENOENT;
            result.error = failure("cannot open", path, err);
            return result;
        }
    }
    Descriptor file(open_retry(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        result.not_found = errno == ENOENT;
        result.error = failure("cannot open", path, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.error = failure("cannot inspect", path, errno);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.error = "cannot read '" + path + "': it is a folder, not a file";
        return result;
    }
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        result.too_large = true;
        result.error = "cannot read '" + path + "': " + std::to_string(info.st_size) +
                       " bytes is more than the limit of " + std::to_string(max_bytes);
        return result;
    }
    if (info.st_size > 0) {
        result.contents.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[16 * 1024];
    for (;;) {
        ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = failure("cannot read", path, errno);
            result.contents.clear();
            return result;
        }
        if (n == 0) {
            break;
        }
        if (result.contents.size() + static_cast<std::size_t>(n) > max_bytes) {
            result.too_large = true;
            result.error = "cannot read '" + path + "': it grew past the limit of " + std::to_string(max_bytes) + " bytes";
            result.contents.clear();
            return result;
        }
        result.contents.append(buffer, static_cast<std::size_t>(n));
    }
    result.ok = true;
    return result;
}

FileResult Files::write_file_atomic(const std::string& path, std::string_view contents) {
    const ChangeNotice notice;
    if (path.empty()) {
        return {false, "cannot write a file without a name"};
    }
    const std::string temp = path + ".tmp";

    // A temporary file left by a killed write is removed, and the new one must be made new: a
    // link (or anything else) planted under its name in between makes the write fail instead of
    // writing where the link points.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return {false, failure("cannot remove the old temporary file", temp, errno)};
    }
    Descriptor file(open_retry(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.valid()) {
        return {false, failure("cannot create the temporary file", temp, errno)};
    }
    if (stop_at(WriteStep::CreatedTemp)) {
        return stopped(WriteStep::CreatedTemp);
    }

    // From here on a real failure removes the temporary file; a simulated kill leaves it.
    auto fail = [&temp](std::string message) {
        ::unlink(temp.c_str());
        return FileResult{false, std::move(message)};
    };

    if (int err = write_all(file.get(), contents.data(), contents.size()); err != 0) {
        file.close_now();
        return fail(failure("cannot write the temporary file", temp, err));
    }
    if (stop_at(WriteStep::WroteTemp)) {
        return stopped(WriteStep::WroteTemp);
    }
    if (int err = fsync_retry(file.get()); err != 0) {
        file.close_now();
        return fail(failure("cannot flush the temporary file", temp, err));
    }
    if (int err = file.close_now(); err != 0) {
        return fail(failure("cannot close the temporary file", temp, err));
    }
    if (stop_at(WriteStep::SyncedTemp)) {
        return stopped(WriteStep::SyncedTemp);
    }
    if (stop_at(WriteStep::BeforeRename)) {
        return stopped(WriteStep::BeforeRename);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return fail(failure("cannot replace", path, errno));
    }
    if (stop_at(WriteStep::Renamed)) {
        return stopped(WriteStep::Renamed);
    }
    // The new contents are in place; a folder that cannot be synced means the rename may not
    // survive a power loss, which the caller must hear about.
    if (int err = sync_folder(parent_folder(path)); err != 0) {
        return {false, failure("replaced the file but cannot sync its folder", parent_folder(path), err)};
    }
    return {true, {}};
}

namespace {

constexpr int max_copies = 1000;

std::string kept_name(const std::string& path, std::string_view suffix, int n) {
    return path + std::string(suffix) + (n == 0 ? std::string() : std::to_string(n));
}

std::string too_many_copies(const std::string& path, std::string_view suffix) {
    return "cannot keep a copy of '" + path + "': " + std::to_string(max_copies) + " kept copies exist already; remove old '" +
           std::string(suffix) + "' files";
}

// Keeps the file under the first free name of "<path><suffix>", "<path><suffix>1", ... and syncs
// the folder. take(candidate, error) puts the file there and returns true, or returns false with
// error empty when the name is in use (the next is tried) or set when keeping failed.
template <class Take>
KeepCopyResult keep_under_free_name(const std::string& path, std::string_view suffix, const char* kept, Take take) {
    KeepCopyResult result;
    for (int n = 0; n < max_copies; ++n) {
        std::string candidate = kept_name(path, suffix, n);
        if (!take(candidate, result.error)) {
            if (result.error.empty()) {
                continue;
            }
            return result;
        }
        const std::string folder = parent_folder(candidate);
        if (int err = sync_folder(folder); err != 0) {
            result.error = failure(std::string(kept) + " but cannot sync its folder", folder, err);
            result.kept_path = candidate;
            return result;
        }
        result.ok = true;
        result.kept_path = std::move(candidate);
        return result;
    }
    result.error = too_many_copies(path, suffix);
    return result;
}

} // namespace

KeepCopyResult Files::keep_corrupt_copy(const std::string& path) { return keep_copy(path, ".corrupt"); }

KeepCopyResult Files::keep_copy(const std::string& path, std::string_view suffix) {
    const ChangeNotice notice;
    FileReadResult source = read_file(path);
    if (!source.ok) {
        return {false, source.error, {}};
    }
    // O_EXCL takes a name only when it is free, so an earlier copy is never overwritten, even
    // by another process racing for the same name.
    return keep_under_free_name(path, suffix, "kept the copy", [&source](const std::string& candidate, std::string& error) {
        Descriptor copy(open_retry(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!copy.valid()) {
            if (errno != EEXIST) {
                error = failure("cannot create the kept copy", candidate, errno);
            }
            return false;
        }
        int err = write_all(copy.get(), source.contents.data(), source.contents.size());
        if (err == 0) {
            err = fsync_retry(copy.get());
        }
        if (int close_err = copy.close_now(); err == 0) {
            err = close_err;
        }
        if (err != 0) {
            ::unlink(candidate.c_str());
            error = failure("cannot write the kept copy", candidate, err);
            return false;
        }
        return true;
    });
}

KeepCopyResult Files::move_aside(const std::string& path, std::string_view suffix) {
    const ChangeNotice notice;
    // link() takes a name only when it is free (and links a link itself, never its target), so
    // an earlier kept file is never replaced; the old name goes once the new one holds the file.
    return keep_under_free_name(path, suffix, "moved the file aside", [&path](const std::string& candidate, std::string& error) {
        if (::link(path.c_str(), candidate.c_str()) != 0) {
            if (errno != EEXIST) {
                error = failure("cannot move aside", path, errno);
            }
            return false;
        }
        if (::unlink(path.c_str()) != 0) {
            const int err = errno;
            ::unlink(candidate.c_str());
            error = failure("cannot move aside", path, err);
            return false;
        }
        return true;
    });
}

FileResult Files::append_file(const std::string& path, std::string_view contents) {
    const ChangeNotice notice;
    Descriptor file(open_retry(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.valid()) {
        if (errno == ELOOP) {
            return {false, "cannot append to '" + path + "': it is a link, which is never followed"};
        }
        return {false, failure("cannot open", path, errno)};
    }
    if (int err = write_all(file.get(), contents.data(), contents.size()); err != 0) {
        return {false, failure("cannot append to", path, err)};
    }
    if (int err = file.close_now(); err != 0) {
        return {false, failure("cannot close", path, err)};
    }
    return {true, {}};
}

bool Files::exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

FileResult Files::remove_file(const std::string& path) {
    const ChangeNotice notice;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return {false, failure("cannot remove", path, errno)};
    }
    return {true, {}};
}

FileResult Files::create_directories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        return {false, "cannot create the folder '" + path + "': " + error.message()};
    }
    if (!std::filesystem::is_directory(path, error)) {
        return {false, "cannot create the folder '" + path + "': a file of that name is in the way"};
    }
    return {true, {}};
}

std::string Files::join(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    return (std::filesystem::path(folder) / std::filesystem::path(name)).string();
}

void Files::set_write_fault_hook(WriteFaultHook hook) { g_fault_hook.store(hook); }

void Files::set_read_fault_hook(ReadFaultHook hook) { g_read_fault_hook.store(hook); }

void Files::set_change_hook(ChangeHook hook) { g_change_hook.store(hook); }

} // namespace engine
