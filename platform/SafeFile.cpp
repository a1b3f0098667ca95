/*
 * Replaces a file as a whole: new content goes to a temporary file in the target's folder, is
 * flushed, and then takes the old file's place by a rename, so a failed save leaves the old file
 * as it was. ExamineSaveTarget first resolves links and turns away what is not a regular file.
 * Each temporary's name carries the host and process id of its writer; the next save into that
 * folder uses them to delete files left by processes that have ended.
 */
#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace tessaro {
namespace {

constexpr std::string_view kTempPrefix = ".tessaro-save-";
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemp

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Dashes become '_' like other odd characters, so the dash TempOwnerTag puts before the process id
// is the only one in the tag: host "my-pc" gives "my_pc", and process 4321 there "my_pc-4321".
std::string HostTag() {
    char host[HOST_NAME_MAX + 1] = {0};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "localhost";
    std::string tag = host;
    for (char& c : tag) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        if (!keep) c = '_';
    }
    return tag;
}

// The mask can only be read by setting it, so it is set to 0 and put straight back.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename reaches the disk with the content; a failure here loses nothing
    ::close(fd);
}

}  // namespace

SaveTarget ExamineSaveTarget(const std::string& path) {
    SaveTarget t;
    t.path = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0) return t;  // nothing there yet (or an unreachable folder)
    if (S_ISLNK(lst.st_mode)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            t.status = SaveTargetStatus::DanglingLink;
            return t;
        }
        if (!S_ISREG(st.st_mode)) {
            t.status = SaveTargetStatus::NotRegularFile;
            return t;
        }
        // With the link resolved, the later rename replaces the file it leads to and the link
        // itself stays. realpath allocates the buffer, hence the free.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            t.status = SaveTargetStatus::DanglingLink;
            return t;
        }
        t.path = resolved;
        std::free(resolved);
        t.exists = true;
        t.mode = st.st_mode & 07777;
        return t;
    }
    if (!S_ISREG(lst.st_mode)) {
        t.status = SaveTargetStatus::NotRegularFile;
        return t;
    }
    t.exists = true;
    t.mode = lst.st_mode & 07777;
    return t;
}

const char* RefusedTargetReason(SaveTargetStatus status) {
    switch (status) {
        case SaveTargetStatus::NotRegularFile: return "通常のファイルではないため上書きできません";
        case SaveTargetStatus::DanglingLink: return "リンク先のファイルがありません";
        case SaveTargetStatus::Ok: break;
    }
    return "";
}

// A write may take only part of the data (4 of 10 bytes leaves 6 for the next round). A write of 0
// bytes counts as failure, or the loop might never end.
bool WriteAllToFd(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

SafeWriteStatus WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                                const SafeWriteOptions& options) {
    return WriteFileSafely(
        path, [&](int fd, const std::string&) { return WriteAllToFd(fd, bytes.data(), bytes.size()); }, options);
}

SafeWriteStatus WriteFileSafely(const std::string& path,
                                const std::function<bool(int fd, const std::string& tempPath)>& fill,
                                const SafeWriteOptions& options) {
    if (path.empty() || path.back() == '/') return SafeWriteStatus::CannotCreate;
    const SaveTarget target = ExamineSaveTarget(path);
    if (target.status == SaveTargetStatus::NotRegularFile) return SafeWriteStatus::NotRegularFile;
    if (target.status == SaveTargetStatus::DanglingLink) return SafeWriteStatus::DanglingLink;

    // Taken from the resolved path: the temporary must lie beside the real file, as a rename
    // cannot cross file systems.
    const std::string folder = FolderOf(target.path);
    RemoveStaleSaveTemporaries(folder);

    std::string temp = folder + "/" + std::string(kTempPrefix) + TempOwnerTag() + "-XXXXXX";
    // mkostemp creates the file exclusively with mode 0600: nothing already there is followed
    // or overwritten, and nobody else can read the content before it is complete.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return IsDiskFullError(errno) ? SafeWriteStatus::DiskFull : SafeWriteStatus::CannotCreate;

    // fchmod ignores the umask, so it is applied here for a new file: 0666 under umask 022 gives
    // 0644. An existing file passes its own mode on.
    const mode_t mode = target.exists ? static_cast<mode_t>(target.mode)
                                      : static_cast<mode_t>(options.newFileMode & 07777 & ~CurrentUmask());
    // The first error wins: a full disk may show in the writes, in the flush or only when the
    // file is closed (network file systems, quotas).
    int error = 0;
    // Cleared so that a fill that fails without setting errno is reported as WriteFailed, not by
    // some older error.
    errno = 0;
    bool ok = fill(fd, temp);
    if (!ok) error = errno;
    // The mode is widened only once the content is complete, and before fsync, so both are flushed
    // ahead of the rename.
    if (ok && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return IsDiskFullError(error) ? SafeWriteStatus::DiskFull : SafeWriteStatus::WriteFailed;
    }
    if (::rename(temp.c_str(), target.path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return IsDiskFullError(error) ? SafeWriteStatus::DiskFull : SafeWriteStatus::CannotReplace;
    }
    SyncFolder(folder);
    return SafeWriteStatus::Ok;
}

bool IsDiskFullError(int error) { return error == ENOSPC || error == EDQUOT; }

std::string TempOwnerTag() { return HostTag() + "-" + std::to_string(::getpid()); }

bool IsTagOfDeadProcess(std::string_view tag) {
    const std::size_t dash = tag.rfind('-');
    if (dash == std::string_view::npos || dash + 1 >= tag.size()) return false;
    // A process id means something only on its own host; in a folder shared over the network,
    // other hosts' files are left alone.
    if (tag.substr(0, dash) != HostTag()) return false;
    long long pid = 0;
    for (const char c : tag.substr(dash + 1)) {
        if (c < '0' || c > '9') return false;
        pid = pid * 10 + (c - '0');
        if (pid > INT_MAX) return false;
    }
    // kill takes 0 and negative ids as process groups, so they must not reach it.
    if (pid <= 0 || pid == ::getpid()) return false;
    // EPERM means the process exists (another user's); only "no such process" is dead.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int RemoveStaleSaveTemporaries(const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return 0;
    DIR* dir = ::fdopendir(dfd);
    if (dir == nullptr) {
        ::close(dfd);
        return 0;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Guarantees that the index below stays inside the name. For
        // ".tessaro-save-my_pc-4321-a1B2c3", rest is "my_pc-4321-a1B2c3" (17 characters), the dash
        // is at index 10, and the tag before it is "my_pc-4321".
        if (name.size() <= kTempPrefix.size() + kRandomPart + 1 || name.substr(0, kTempPrefix.size()) != kTempPrefix)
            continue;
        const std::string_view rest = name.substr(kTempPrefix.size());
        if (rest[rest.size() - kRandomPart - 1] != '-') continue;
        if (!IsTagOfDeadProcess(rest.substr(0, rest.size() - kRandomPart - 1))) continue;
        struct stat st {};
        if (::fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        stale.emplace_back(name);
    }
    int removed = 0;
    // Deleting waits until the listing is finished, so it cannot disturb readdir, but comes before
    // closedir, which also closes dfd.
    for (const std::string& name : stale)
        if (::unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
    ::closedir(dir);
    return removed;
}

}  // namespace tessaro
