/*
 * Turns the link stored with a node into one checked decision and then carries it out. DecideLink
 * converts and sorts the text without opening anything, passing file links on to DecideFile.
 * FollowLink takes the result, shows the message or question it calls for, and hands the target to
 * GoToObject or a LinkLauncher. InstallLinkFollowing ties this to presses on a link icon. A
 * launcher gets only targets that came back from a shell check, so a new kind of link needs its
 * check in the deciding half.
 */
#include "view/LinkFollowing.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/ShiftJis.h"
#include "view/EditorCore.h"
#include "view/ObjectNavigation.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/HitTests.h"

namespace tessaro {

namespace {

// `prefix` must be given in lower case, since only the bytes of `s` are lowered: "FILE:" matches
// "file:", but nothing would match "File:".
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool HasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

LinkDecision Refused() { return {LinkDecision::Kind::Refused, -1, {}}; }

// Tries the link as a URI first and as a plain path second, makes the result absolute, and lets
// CheckLocalFile have the last word.
LinkDecision DecideFile(const std::string& link, std::string_view documentFolder) {
    std::string path;
    gchar* host = nullptr;
    gchar* parsed = g_filename_from_uri(link.c_str(), &host, nullptr);
    // Copied before the free below, because `host` belongs to GLib's allocator. It stays null when
    // the URI names no host.
    const std::string hostName = host != nullptr ? host : "";
    g_free(host);
    if (parsed != nullptr) {
        path = parsed;
        g_free(parsed);
        if (!hostName.empty() && hostName != "localhost") return Refused();  // another machine's file
    } else {
        // Not a URI: the path as written after "file:///" (or after "file:" without slashes).
        if (StartsWithNoCase(link, "file:///")) path = link.substr(8);
        else if (StartsWithNoCase(link, "file://")) return Refused();  // a host that did not parse
        else path = link.substr(5);
        if (path.empty() || HasControlCharacter(path)) return Refused();
    }
    std::filesystem::path p(path);
    // "file:///" followed by a relative path reads as an absolute one; when nothing is there,
    // the path is taken against the document's folder.
    if (p.is_absolute() && !documentFolder.empty() &&
        shell::CheckLocalFile(p.lexically_normal().string()) == shell::FileRefusal::Missing) {
        // relative_path() drops the root: "/notes/a.txt" with the folder "/home/u" becomes
        // "/home/u/notes/a.txt". This candidate replaces `p` only when something is there, so if
        // both are missing the message names the path as the link gave it.
        const std::filesystem::path relative = std::filesystem::path(std::string(documentFolder)) / p.relative_path();
        if (shell::CheckLocalFile(relative.lexically_normal().string()) != shell::FileRefusal::Missing) p = relative;
    }
    if (p.is_relative()) {
        // Relative to the document, never to whatever folder the program runs in.
        if (documentFolder.empty()) return Refused();
        p = std::filesystem::path(std::string(documentFolder)) / p;
    }
    std::string canonical;
    // Any result other than None or Missing falls to the default, so a refusal reason added later
    // refuses the link too.
    switch (shell::CheckLocalFile(p.lexically_normal().string(), &canonical)) {
        case shell::FileRefusal::None: return {LinkDecision::Kind::File, -1, canonical};
        case shell::FileRefusal::Missing: return {LinkDecision::Kind::Missing, -1, p.lexically_normal().string()};
        default: return Refused();
    }
}

// The link as a message may show it: one line, not endless.
std::string Printable(std::string_view link) {
    std::string out;
    // The cast matters where char is signed: without it the bytes of a Japanese character would be
    // negative and turn into spaces.
    for (char c : link.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    if (link.size() > 200) out += "...";
    return out;
}

class ShellLinkLauncher final : public LinkLauncher {
public:
    bool OpenWebPage(const std::string& uri) override { return shell::Open(uri); }
    bool OpenFile(const std::string& path) override { return shell::Open(path); }
};

}  // namespace

// The order of the tests counts: the text is converted and trimmed first, so a link of nothing but
// line breaks is None and not Refused.
LinkDecision DecideLink(std::string_view stored, std::string_view documentFolder) {
    std::string link = sjis::ToUtf8(stored);
    while (!link.empty() && (link.back() == '\r' || link.back() == '\n')) link.pop_back();
    if (link.empty()) return {};
    // DecideFile passes the link on as a C string, which would end at a NUL and so parse less than
    // the whole link.
    if (link.find('\0') != std::string::npos) return Refused();
    if (StartsWithNoCase(link, "file:")) return DecideFile(link, documentFolder);
    if (StartsWithNoCase(link, "http")) {
        // The prefix only picks the branch; WebUri decides, and its returned form is opened, not
        // the stored text.
        if (auto uri = shell::WebUri(link)) return {LinkDecision::Kind::Web, -1, *uri};
        return Refused();
    }
    if (StartsWithNoCase(link, "link:")) {
        int id = -1;
        const char* first = link.data() + 5;
        const char* last = link.data() + link.size();
        const auto [end, ec] = std::from_chars(first, last, id);
        // The number must fill the rest of the link: "link:12" jumps to 12, while "link:",
        // "link:12a" and a number too large for int are refused.
        if (ec != std::errc{} || end != last) return Refused();
        return {LinkDecision::Kind::Jump, id, {}};
    }
    return Refused();
}

LinkLauncher& DesktopLinkLauncher() {
    static ShellLinkLauncher launcher;
    return launcher;
}

bool FollowLink(EditorCore& core, int index) {
    DocumentData& doc = core.Document();
    if (index < 0 || index >= doc.ObjectsInUse()) return false;
    const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(index)];
    if (!r.HasLink()) return false;
    const std::string& documentPath = core.App().Doc().GetPathName();
    const std::string folder = documentPath.empty() ? std::string() : std::filesystem::path(documentPath).parent_path().string();
    const LinkDecision d = DecideLink(r.Link, folder);
    LinkLauncher& launcher = core.LinkOpener != nullptr ? *core.LinkOpener : DesktopLinkLauncher();
    // The desktop may have nothing to open it with (no browser, no program for that kind of
    // file): the click must not end in silence.
    auto opened = [&d](bool launched) {
        if (!launched) ShowMessage(kMsgLinkNotOpened, nullptr, d.target + "\n", MB_ICONINFORMATION);
        return launched;
    };
    switch (d.kind) {
        case LinkDecision::Kind::None: return false;
        // An id that no object bears gives false without a message.
        case LinkDecision::Kind::Jump: return GoToObject(core, d.objectId);
        case LinkDecision::Kind::Web: return opened(launcher.OpenWebPage(d.target));
        case LinkDecision::Kind::File:
            // The document chose the file, so the user says whether it is opened.
            if (ShowMessage(30930, nullptr, d.target + "\n", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
            // Reached only after a yes, with the same canonical path the question showed.
            return opened(launcher.OpenFile(d.target));
        case LinkDecision::Kind::Missing: ShowMessage(30077, nullptr, d.target + "\n"); return false;
        case LinkDecision::Kind::Refused: ShowMessage(30931, nullptr, Printable(sjis::ToUtf8(r.Link)) + "\n"); return false;
    }
    return false;
}

void InstallLinkFollowing(CanvasInteraction& machine) {
    machine.AddPressHandler(PressStage::LinkIcon, [](CanvasInteraction& m, const PointerEvent&, Point z) {
        EditorCore& core = m.Core();
        if (core.App().DspLink == 0) return false;
        const int index = HitTestLinkIcon(MakeHitScene(core), z);
        if (index < 0) return false;
        FollowLink(core, index);
        // True for any icon hit, whatever FollowLink returned, so a refused or declined link still
        // reports the press as taken.
        return true;
    });
}

}  // namespace tessaro
