#pragma once
// The program's private temporary folder: $TMPDIR/tessaro-<uid> (mode 0700, owner checked)
// with one subfolder per process, "<host>-<pid>-XXXXXX", removed when the process ends. When
// that name is taken by something not ours (another user's folder, a link, a file), the
// process works in $XDG_RUNTIME_DIR/tessaro instead, or in a new private folder
// $TMPDIR/tessaro-<uid>-XXXXXX of its own; nothing is ever written into the taken name.
#include <string>

namespace tessaro {

class TempFolder {
public:
    // The process-wide folder, created on first use; the process folders that programs of
    // this host left when they were killed are removed then. Empty string when no private
    // folder can be had at all.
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
