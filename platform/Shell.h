#pragma once
// Opening links, files and folders with the desktop's handlers (GIO). The target is passed as
// one argument to the launcher, never through a shell string. Links come from documents made
// by others, so only web pages and plain local documents are handed on.
#include <optional>
#include <string>

namespace tessaro::shell {

// `uri` (surrounding blanks not allowed) when it is a well-formed http or https URI with a
// host: no control characters, spaces or other bytes a URI cannot carry. nullopt otherwise.
std::optional<std::string> WebUri(const std::string& uri);

// Why a local file is not opened.
enum class FileRefusal {
    None,          // it may be opened
    Missing,       // nothing there (or it cannot be reached)
    NotRegular,    // a folder, device, socket and the like
    Executable,    // a program or script (any execute bit), or a .desktop launcher
    SystemFolder,  // under /proc or /dev
};
// The check a local file must pass before its default handler opens it. `canonical` (optional)
// receives the absolute path with links resolved, which is what gets opened.
FileRefusal CheckLocalFile(const std::string& path, std::string* canonical = nullptr);

// The URI Open() hands to the launcher for `uri_or_path`: a web URI (see WebUri) as given; a
// file URI (no other host) or an absolute local path that passes CheckLocalFile as a
// canonical, percent-encoded file:// URI. nullopt for anything else: other schemes (mailto,
// javascript, ...), relative paths, executables, folders, missing files.
std::optional<std::string> LaunchUri(const std::string& uri_or_path);

// Opens a web URI or a local document (see LaunchUri) with its default handler. False when it
// is refused or nothing could be launched.
bool Open(const std::string& uri_or_path);
// Shows a folder in the file manager. False when `folder` is not an existing folder.
bool ShowFolder(const std::string& folder);
// The user's documents folder (XDG), or the home folder.
std::string DocumentsFolder();
// The running program's own file (absolute, links resolved), or empty when it cannot be told.
std::string OwnProgramPath();

}  // namespace tessaro::shell
