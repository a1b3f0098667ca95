#pragma once
// The program's persistent per-user folder: $XDG_DATA_HOME/MorviSoft/Tessaro (normally
// ~/.local/share/MorviSoft/Tessaro), mode 0700, owned by the user. What must outlive the
// process lives here (the saved gradations, for one); the temporary folder of TempFolder is
// removed when the process ends.
#include <string>

namespace tessaro {

class UserDataFolder {
public:
    // The folder, created when missing (missing parents too). Empty when it cannot be had:
    // the folder, or MorviSoft above it, is refused when it is a symlink, not a folder or
    // owned by another user; a folder of ours whose mode is too open is closed to 0700.
    static std::string Path();
    // Path() + "/" + sub, created when missing with the same checks; empty on failure. `sub`
    // must be a plain name (not empty, ".", ".." or containing '/').
    static std::string SubFolder(const std::string& sub);
    // For tests: use `root` in place of $XDG_DATA_HOME (empty: back to the environment).
    static void SetRootForTesting(const std::string& root);
};

}  // namespace tessaro
