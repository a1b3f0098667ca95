#pragma once
// The program's private temporary folder: $TMPDIR/tessaro-<uid> (mode 0700, owner checked)
// with one subfolder per process, removed when the process ends.
#include <string>

namespace tessaro {

class TempFolder {
public:
    // The process-wide folder, created on first use. Empty string when it cannot be had.
    static const std::string& ProcessFolder();
    // ProcessFolder() + "/" + sub, created when missing; empty on failure. `sub` is a plain name.
    static std::string SubFolder(const std::string& sub);
    // A new, empty, uniquely named file "<prefix>XXXXXX" in the process folder (mkstemp);
    // empty on failure.
    static std::string MakeTempFileName(const std::string& prefix = "TQN");
    // Removes the process folder and everything in it (called at exit; safe to call twice).
    static void RemoveProcessFolder();
    // For tests: use `root` instead of $TMPDIR for the per-user folder (before first use).
    static void SetRootForTesting(const std::string& root);
};

}  // namespace tessaro
