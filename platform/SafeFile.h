#pragma once
// The one way the program replaces a file the user keeps (documents, their backups, exported
// pictures, the settings file): the new content goes to a temporary file beside the target,
// is flushed to disk and renamed over the target, so the target holds either its old content
// or the new, never a mix, and a failed write leaves no temporary behind.
//
// Temporary names carry the host and the process that made them
// (".tessaro-save-<host>-<pid>-XXXXXX"), so that the temporaries of a program that was killed
// half-way can be told from those of one still writing, and removed.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tessaro {

enum class SaveTargetStatus {
    Ok,              // a regular file (after following links), or nothing yet
    NotRegularFile,  // a folder, a FIFO, a device, a socket
    DanglingLink,    // a symbolic link that leads nowhere, or round in a loop
};

struct SaveTarget {
    SaveTargetStatus status = SaveTargetStatus::Ok;
    std::string path;     // the file to replace: `path` with its links followed
    bool exists = false;  // a regular file is there now
    unsigned mode = 0;    // its permission bits, when it exists
};

// What a save to `path` would replace.
SaveTarget ExamineSaveTarget(const std::string& path);
// Why a target is refused, as the user is told (empty for Ok).
const char* RefusedTargetReason(SaveTargetStatus status);

enum class SafeWriteStatus {
    Ok,
    NotRegularFile,  // refused: see SaveTargetStatus; nothing was touched
    DanglingLink,
    CannotCreate,    // no temporary file could be made beside the target (folder missing or closed)
    WriteFailed,     // the content could not be written or flushed (an I/O error)
    CannotReplace,   // the temporary could not be renamed over the target
    DiskFull,        // the disk or the user's quota is full (ENOSPC, EDQUOT) at any step
};

// The message a saver shows when its write ended with DiskFull: the disk is full, and the file
// it was saving to is unchanged (the path goes first).
inline constexpr int kMsgDiskFull = 30950;

// True for the errors of a full disk or quota.
bool IsDiskFullError(int error);

struct SafeWriteOptions {
    // Permissions of a file that did not exist before (the umask applies). A replaced file
    // keeps its own.
    unsigned newFileMode = 0666;
};

// Writes `bytes` as the file at `path`. Links are followed: the file a link leads to is
// replaced and the link stays. A target that is not a regular file, and a link that leads
// nowhere, are refused before anything is written. Stale temporaries of dead processes in the
// target's folder are removed first.
SafeWriteStatus WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                                const SafeWriteOptions& options = {});

// The same, with the content produced by `fill` into the open temporary file (its descriptor
// and its path; either may be written through). `fill` returns false when it could not
// produce the whole content, leaving errno as the failed call set it; the temporary is then
// removed and DiskFull (for ENOSPC or EDQUOT) or WriteFailed returned.
SafeWriteStatus WriteFileSafely(const std::string& path,
                                const std::function<bool(int fd, const std::string& tempPath)>& fill,
                                const SafeWriteOptions& options = {});

// Writes all of `size` bytes to `fd`, retrying interrupted and partial writes.
bool WriteAllToFd(int fd, const std::uint8_t* data, std::size_t size);

// "<host>-<pid>" of this process, as temporary names carry it (the host name with every
// character but letters, digits and dots replaced by '_').
std::string TempOwnerTag();

// True when `tag` ("<host>-<pid>") names a process of this host that no longer runs. Tags of
// other hosts are never taken as dead: their processes cannot be checked from here.
bool IsTagOfDeadProcess(std::string_view tag);

// Removes from `folder` the save temporaries that processes of this host left when they were
// killed before they finished (regular files of this user only). Returns how many went.
int RemoveStaleSaveTemporaries(const std::string& folder);

}  // namespace tessaro
