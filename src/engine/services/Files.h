#pragma once
// Files: whole-file reads and crash-safe whole-file writes in the application's data folder.
//
// write_file_atomic() never leaves a half-written target: it writes "<target>.tmp" in the same
// folder, flushes and syncs it, renames it over the target and then syncs the folder, so after
// a crash or a kill at any moment the target holds either the complete old contents or the
// complete new ones (a stale "<target>.tmp" may be left behind by a kill; the next write removes
// it first). A write that fails (a full disk, say) removes its temporary file again.
// Every failure is returned as a FileResult with ok == false and a message naming the path and
// the system's reason; nothing here throws or reports a failed step as success.
//
// Nothing written here follows a link: the temporary file is made new (O_EXCL, which refuses a
// link or anything else of that name planted in between), appends refuse a link in the file's
// place (O_NOFOLLOW), and the rename replaces a link at the target rather than the file it
// points to. So a link planted in the data folder never makes the game write outside it.
//
// keep_corrupt_copy() keeps a file that could not be used beside it as "<name>.corrupt",
// "<name>.corrupt1", "<name>.corrupt2", ... always taking a free name, so an earlier kept copy
// is never overwritten; keep_copy() does the same with another suffix, and move_aside() moves
// the file itself to such a name (for a file too large to copy).
//
// All functions may be called from any thread, but two writers of the same target at the same
// time share one temporary name: the game writes each file from the main thread only.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct [[nodiscard]] FileResult {
    bool ok = false;
    std::string error; // empty when ok
};

struct [[nodiscard]] FileReadResult {
    bool ok = false;
    bool not_found = false; // the file does not exist (ok is false too)
    bool too_large = false; // the file is larger than the read's limit (ok is false too)
    std::string error;
    std::string contents;
};

struct [[nodiscard]] KeepCopyResult {
    bool ok = false;
    std::string error;
    std::string kept_path; // where the copy was kept, when ok
};

// The moments of write_file_atomic() at which a test may stop the write, as a kill would.
enum class WriteStep {
    CreatedTemp,  // the temporary file exists and is empty
    WroteTemp,    // all bytes are written to the temporary file, not yet synced
    SyncedTemp,   // the temporary file is synced and closed
    BeforeRename, // immediately before the rename over the target
    Renamed,      // the target is replaced; the folder is not yet synced
};

[[nodiscard]] const char* to_string(WriteStep step);

class Files {
public:
    // Largest file read_file() accepts unless told otherwise; save and data files are far smaller.
    static constexpr std::size_t default_max_read_bytes = 64u * 1024u * 1024u;

    // Reads the whole file as bytes. A missing file gives ok == false and not_found == true.
    static FileReadResult read_file(const std::string& path, std::size_t max_bytes = default_max_read_bytes);

    // Replaces the whole file with contents, atomically (see the top of this file). The folder
    // must exist.
    static FileResult write_file_atomic(const std::string& path, std::string_view contents);

    // Copies the file at path to the first free name of "<path>.corrupt", "<path>.corrupt1", ...
    // and syncs the copy. The original stays where it is (the caller replaces it next).
    static KeepCopyResult keep_corrupt_copy(const std::string& path);
    // The same with another suffix: "<path><suffix>", "<path><suffix>1", ...
    static KeepCopyResult keep_copy(const std::string& path, std::string_view suffix);
    // Moves the file itself to the first free name of "<path><suffix>", "<path><suffix>1", ...
    // (it is renamed, never copied, so its size does not matter). Afterwards nothing is at path.
    static KeepCopyResult move_aside(const std::string& path, std::string_view suffix);

    // Appends bytes at the end of the file, making it when it is missing; a link in the file's
    // place is refused. The folder must exist.
    static FileResult append_file(const std::string& path, std::string_view contents);

    [[nodiscard]] static bool exists(const std::string& path);
    // Removing a file that does not exist succeeds.
    static FileResult remove_file(const std::string& path);
    // Creates the folder and its parents; an existing folder succeeds.
    static FileResult create_directories(const std::string& path);
    // Joins a folder and a file name with the platform's separator.
    [[nodiscard]] static std::string join(std::string_view folder, std::string_view name);

    // Test seam: when set, the hook is asked at every WriteStep of write_file_atomic(); returning
    // true stops the write right there, the way a kill would (files are left as they are, the
    // descriptor is closed) and the write reports failure. Pass nullptr to remove it.
    using WriteFaultHook = bool (*)(WriteStep step);
    static void set_write_fault_hook(WriteFaultHook hook);

    // Test seam: when set, read_file() asks the hook first; a non-zero errno it returns makes the
    // read fail with that reason (EACCES, EIO, ...) before the file is opened, as a real failure
    // would, also where the tests run as root. Pass nullptr to remove it.
    using ReadFaultHook = int (*)(const std::string& path);
    static void set_read_fault_hook(ReadFaultHook hook);

    // Called after every call that may have changed files (a write, a kept copy, a move, an
    // append, a removal), whether it succeeded or not, once the files are as the call leaves
    // them: a platform whose files live in memory until copied to lasting storage (the browser's)
    // copies them then. Pass nullptr to remove it.
    using ChangeHook = void (*)();
    static void set_change_hook(ChangeHook hook);
};

} // namespace engine
