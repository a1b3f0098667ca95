#pragma once
// Following the link of a node (its link icon clicked on the canvas). Links come from documents
// made by others, so only three kinds are followed: "link:N" shows the object with id N of
// this document; a well-formed http:// or https:// address goes to the web browser; a "file:"
// link opens a plain local document after the user confirmed its path. Everything else is
// refused with a message. Nothing goes through a shell.
#include <string>
#include <string_view>

namespace tessaro {

class EditorCore;

// What a link asks for.
struct LinkDecision {
    enum class Kind {
        None,     // no link
        Jump,     // show the object whose id is `objectId`
        Web,      // open `target` (a checked http/https URI) in the browser
        File,     // ask, then open `target` (an absolute, canonical path) with its handler
        Missing,  // a file link whose file `target` is not there
        Refused,  // anything else: other schemes, malformed addresses, programs, devices
    };
    Kind kind = Kind::None;
    int objectId = -1;
    std::string target;  // UTF-8
};

// Decides a stored link (CP932 as documents keep it). Prefixes are compared in lower case, a
// final CR or LF is dropped. A file link is taken apart by the standard file-URI routine; when
// it is no URI, the rest after "file:///" is the path. A relative path, or an absolute one
// naming nothing, is taken against `documentFolder` (UTF-8; none while the document is new).
LinkDecision DecideLink(std::string_view link, std::string_view documentFolder);

// Opens what a link points to outside the program. The desktop's handlers in the program; a
// recorder in the tests.
class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    // False when nothing could be started for it.
    virtual bool OpenWebPage(const std::string& uri) = 0;
    virtual bool OpenFile(const std::string& path) = 0;
};
// The desktop's handlers (GIO, the target as one argument).
LinkLauncher& DesktopLinkLauncher();

// Said with the target when the desktop could not open a link it was given.
inline constexpr int kMsgLinkNotOpened = 30932;

// Follows the link of object `index`: jumps (GoToObject), or opens through the core's
// launcher (EditorCore::LinkOpener, the desktop's when null) after the checks and the
// question above; a missing file gets message 30077, a refused link 30931, a link the
// launcher could not open 30932. True when something was shown or opened.
bool FollowLink(EditorCore& core, int index);

// Makes a left press on a node's link icon follow its link (while link icons are shown).
class CanvasInteraction;
void InstallLinkFollowing(CanvasInteraction& machine);

}  // namespace tessaro
