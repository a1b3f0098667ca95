#pragma once
// The program's private temporary folder: $TMPDIR/tessaro-<uid> (mode 0700, owner checked)
// with one subfolder per process, removed when the process ends.
#include <string>

namespace tessaro {

class TempFolder {
public:
    // The process-wide folder, created on first use. Empty string when it cannot be had: the
    // per-user folder is refused when it is a symlink, not a folder or owned by another user.
    static const std::string& ProcessFolder();
    // ProcessFolder() + "/" + sub, created when missing; empty on failure. `sub` must be a plain
    // name (not empty, ".", ".." or containing '/'); anything else is refused.
    static std::string SubFolder(const std::string& sub);
    // A new, empty, uniquely named file "<prefix>XXXXXX" in the process folder (mkstemp);
    // empty on failure.
    static std::string MakeTempFileName(const std::string& prefix = "TQN");
    // Removes the process folder and everything in it, following no symlink (also run at exit;
    // safe to call twice; a forked child never removes its parent's folder). The next
    // ProcessFolder() makes a new one.
    static void RemoveProcessFolder();
    // For tests: use `root` instead of $TMPDIR for the per-user folder. A process folder made
    // before is removed first.
    static void SetRootForTesting(const std::string& root);
};

}  // namespace tessaro
