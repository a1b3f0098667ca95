#pragma once
// Opening links, files and folders with the desktop's handlers (GIO). The target is passed as
// one argument to the launcher, never through a shell string.
#include <string>

namespace tessaro::shell {

// Opens a URI (http, https, mailto, file) or a local path with its default handler.
// False when nothing could be launched.
bool Open(const std::string& uri_or_path);
// Shows a folder in the file manager.
bool ShowFolder(const std::string& folder);
// The user's documents folder (XDG), or the home folder.
std::string DocumentsFolder();

}  // namespace tessaro::shell
