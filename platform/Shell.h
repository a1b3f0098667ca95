#pragma once
// Opening links, files and folders with the desktop's handlers (GIO). The target is passed as
// one argument to the launcher, never through a shell string.
#include <optional>
#include <string>

namespace tessaro::shell {

// The URI Open() hands to the launcher for `uri_or_path`: an http, https or mailto URI as
// given; a file URI or a local path (relative ones against the current folder) as a
// canonical, percent-encoded file:// URI. nullopt for anything else: other schemes (links in
// documents come from outside), file URIs naming another host, control characters in a URI.
std::optional<std::string> LaunchUri(const std::string& uri_or_path);

// Opens a URI (http, https, mailto, file) or a local path with its default handler.
// False when it is refused (see LaunchUri) or nothing could be launched.
bool Open(const std::string& uri_or_path);
// Shows a folder in the file manager. False when `folder` is not an existing folder.
bool ShowFolder(const std::string& folder);
// The user's documents folder (XDG), or the home folder.
std::string DocumentsFolder();

}  // namespace tessaro::shell
