#include "platform/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tessaro {

namespace {

struct State {
    std::mutex mutex;
    std::string root_override;
    std::string process_folder;
    pid_t owner = 0;  // the process that made process_folder
    bool exit_hook = false;
};

State& TheState() {
    static State state;
    return state;
}

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

std::string TempRoot(const State& s) {
    std::string root = s.root_override;
    if (root.empty()) {
        const char* env = std::getenv("TMPDIR");
        root = (env != nullptr && env[0] == '/') ? env : "/tmp";
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// `path` must end up a real directory (not a symlink) owned by us and closed to everyone
// else; an existing one of ours whose mode is too open is tightened.
bool EnsurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;  // a symlink or not a folder
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

// A name that stays inside its folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Removes `name` in the folder `parent_fd` with everything below it, never following a
// symlink (a link inside our folder is removed, not what it points to).
void RemoveTreeAt(int parent_fd, const char* name) {
    const int fd = openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        unlinkat(parent_fd, name, 0);
        return;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..") names.push_back(child);
    }
    for (const std::string& child : names) RemoveTreeAt(dirfd(dir), child.c_str());
    closedir(dir);
    unlinkat(parent_fd, name, AT_REMOVEDIR);
}

void RemoveLocked(State& s) {
    // A forked child shares the parent's memory but not its folder: it must not remove it.
    if (!s.process_folder.empty() && s.owner == getpid()) RemoveTreeAt(AT_FDCWD, s.process_folder.c_str());
    s.process_folder.clear();
    s.owner = 0;
}

void RemoveAtExit() { TempFolder::RemoveProcessFolder(); }

}  // namespace

const std::string& TempFolder::ProcessFolder() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.process_folder.empty() && s.owner == getpid()) return s.process_folder;

    const std::string user_folder = TempRoot(s) + "/tessaro-" + std::to_string(geteuid());
    if (!EnsurePrivateFolder(user_folder)) return Empty();
    std::string pattern = user_folder + "/" + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return Empty();  // made with mode 0700

    s.process_folder = pattern;
    s.owner = getpid();
    if (!s.exit_hook) {
        s.exit_hook = true;
        std::atexit(RemoveAtExit);
    }
    return s.process_folder;
}

std::string TempFolder::SubFolder(const std::string& sub) {
    if (!IsPlainName(sub)) return {};
    const std::string folder = ProcessFolder();
    if (folder.empty()) return {};
    const std::string path = folder + "/" + sub;
    return EnsurePrivateFolder(path) ? path : std::string();
}

std::string TempFolder::MakeTempFileName(const std::string& prefix) {
    if (prefix.find('/') != std::string::npos || prefix.find('\0') != std::string::npos ||
        prefix.size() > 200)
        return {};
    const std::string folder = ProcessFolder();
    if (folder.empty()) return {};
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    // mkostemp creates the file exclusively (O_EXCL) with mode 0600.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return {};
    close(fd);
    return pattern;
}

void TempFolder::RemoveProcessFolder() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    RemoveLocked(s);
}

void TempFolder::SetRootForTesting(const std::string& root) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    RemoveLocked(s);
    s.root_override = root;
}

}  // namespace tessaro
