/*
 * Finds the base folder from the test override or the environment, then creates and checks the
 * program's own folders below it. Path makes missing parents without judging existing ones, but
 * holds its own two levels to the strict check of EnsurePrivateFolder, which SubFolder applies to
 * one more level. One mutex guards the override and the folder work.
 */
#include "platform/UserDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace tessaro {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::string& RootOverride() {
    static std::string root;
    return root;
}

// The base of the per-user data folders, without a trailing slash; empty when none is known.
std::string DataHome() {
    std::string root = RootOverride();
    if (root.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // A relative value is ignored and HOME is used instead, so the result does not depend on
        // the working directory.
        if (xdg != nullptr && xdg[0] == '/') {
            root = xdg;
        } else {
            const char* home = std::getenv("HOME");
            if (home == nullptr || home[0] != '/') return {};
            root = std::string(home) + "/.local/share";
        }
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// Creates the folders of `path` that are missing (mode 0700; existing ones are left as they are).
bool MakeParents(const std::string& path) {
    // Starts past the leading slash and creates only parts that a slash follows: "/a/b/" makes
    // "/a" and "/a/b", while "/a/b" makes just "/a". Path therefore appends a slash.
    for (std::size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// `path` must end up a real folder (no symlink) owned by us and closed to everyone else.
bool EnsurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Checks and mode change go through this descriptor, so they concern the same folder even if
    // the path is replaced meanwhile.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::string UserDataFolder::Path() {
    std::lock_guard<std::mutex> lock(Mutex());
    const std::string home = DataHome();
    if (home.empty() || !MakeParents(home + "/")) return {};
    const std::string maker = home + "/MorviSoft";
    const std::string folder = maker + "/Tessaro";
    if (!EnsurePrivateFolder(maker) || !EnsurePrivateFolder(folder)) return {};
    return folder;
}

std::string UserDataFolder::SubFolder(const std::string& sub) {
    if (!IsPlainName(sub)) return {};
    // Path takes and releases the mutex itself; it is not recursive, so it must not be locked
    // before this call.
    const std::string folder = Path();
    if (folder.empty()) return {};
    const std::string path = folder + "/" + sub;
    std::lock_guard<std::mutex> lock(Mutex());
    return EnsurePrivateFolder(path) ? path : std::string();
}

void UserDataFolder::SetRootForTesting(const std::string& root) {
    std::lock_guard<std::mutex> lock(Mutex());
    RootOverride() = root;
}

}  // namespace tessaro
