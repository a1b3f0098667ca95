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

#include "platform/SafeFile.h"

namespace tessaro {

namespace {

struct State {
    std::mutex mutex;
    std::string root_override;
    std::string process_folder;
    std::string fresh_user_folder;  // a fallback made for this process alone, removed with it
    pid_t owner = 0;                // the process that made process_folder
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
    if (!s.process_folder.empty() && s.owner == getpid()) {
        RemoveTreeAt(AT_FDCWD, s.process_folder.c_str());
        if (!s.fresh_user_folder.empty()) rmdir(s.fresh_user_folder.c_str());
    }
    s.process_folder.clear();
    s.fresh_user_folder.clear();
    s.owner = 0;
}

// True for a folder that is ours alone: a real folder (not a link), owned by us, closed to
// everyone else. Nothing is changed.
bool IsPrivateFolder(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
    close(fd);
    return ok;
}

// The tag of a process folder's name ("<host>-<pid>-XXXXXX"), or of the older "<pid>-XXXXXX"
// that had no host (those can only be of this host).
std::string ProcessTagOf(const std::string& name) {
    const std::size_t dash = name.rfind('-');
    if (dash == std::string::npos || dash == 0) return {};
    const std::string tag = name.substr(0, dash);
    if (tag.find('-') == std::string::npos) return TempOwnerTag().substr(0, TempOwnerTag().rfind('-') + 1) + tag;
    return tag;
}

// Removes the process folders in `user_folder` whose process of this host has ended without
// removing its own (it was killed or crashed). Folders of live processes, of other hosts and
// anything that is not a real folder stay.
void RemoveDeadProcessFolders(const std::string& user_folder) {
    const int dfd = open(user_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) return;
    DIR* dir = fdopendir(dfd);
    if (dir == nullptr) {
        close(dfd);
        return;
    }
    std::vector<std::string> dead;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
        if (IsTagOfDeadProcess(ProcessTagOf(name))) dead.push_back(name);
    }
    for (const std::string& name : dead) RemoveTreeAt(dirfd(dir), name.c_str());
    closedir(dir);
}

// The folder that holds the process folders: $TMPDIR/tessaro-<uid>, unless another user got
// there first (a link, a file or a folder not ours: nothing is ever written into it). Then a
// private folder under $XDG_RUNTIME_DIR (the session's own, closed to others), or else a new
// folder of a name nobody can predict. `fresh` tells the caller to remove the last one with
// its process folder.
std::string UserFolder(const State& s, bool& fresh) {
    fresh = false;
    const std::string root = TempRoot(s);
    const std::string usual = root + "/tessaro-" + std::to_string(geteuid());
    if (EnsurePrivateFolder(usual)) return usual;

    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
        const std::string session = std::string(runtime) + "/tessaro";
        if (EnsurePrivateFolder(session)) return session;
    }
    std::string pattern = usual + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};  // made with mode 0700
    fresh = true;
    return pattern;
}

void RemoveAtExit() { TempFolder::RemoveProcessFolder(); }

}  // namespace

const std::string& TempFolder::ProcessFolder() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.process_folder.empty() && s.owner == getpid()) return s.process_folder;

    bool fresh = false;
    const std::string user_folder = UserFolder(s, fresh);
    if (user_folder.empty()) return Empty();
    // Folders that killed programs left behind go before this one is made.
    if (!fresh) RemoveDeadProcessFolders(user_folder);
    std::string pattern = user_folder + "/" + TempOwnerTag() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {  // made with mode 0700
        if (fresh) rmdir(user_folder.c_str());
        return Empty();
    }

    s.process_folder = pattern;
    s.fresh_user_folder = fresh ? user_folder : std::string();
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
