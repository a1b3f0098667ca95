/*
 * Turns a web address or local path into a URI and asks GIO to start the desktop's default handler
 * for it. Open passes its argument to LaunchUri, which sends http and https through WebUri and
 * everything local through CheckLocalFile, then rebuilds a file URI from the resolved path; Launch
 * runs only on what comes back. ShowFolder goes around CheckLocalFile, which refuses folders, and
 * makes its own test. Nothing is remembered between calls, and the last two functions just look up
 * paths.
 */
#include "platform/Shell.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace tessaro::shell {

namespace {

// Takes ownership of a GLib string and frees it. Null becomes empty, so a caller that must tell
// the two apart tests the pointer first.
std::string TakeString(gchar* s) {
    std::string result = s ? s : "";
    g_free(s);
    return result;
}

bool HasControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::optional<std::string> FileUriForPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    // GFile makes the path absolute and canonical and percent-encodes every byte that is
    // not allowed in a URI, so spaces, quotes and the like reach the handler as data.
    GFile* file = g_file_new_for_path(path.c_str());
    std::string uri = TakeString(g_file_get_uri(file));
    g_object_unref(file);
    if (uri.rfind("file://", 0) != 0) return std::nullopt;
    return uri;
}

bool Launch(const std::string& uri) {
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    g_clear_error(&error);
    return ok;
}

// Only `s` is folded, so `tail` must be lower case: "A.DESKTOP" matches ".desktop", but a tail of
// ".Desktop" would match nothing.
bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char t, char c) { return std::tolower(static_cast<unsigned char>(c)) == t; });
}

// The byte after the prefix must be a slash: "/dev/null" is under "/dev", "/devices/a" is not.
// `folder` carries no trailing slash.
bool IsUnder(const std::string& path, std::string_view folder) {
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::optional<std::string> WebUri(const std::string& uri) {
    if (uri.empty() || uri.find('\0') != std::string::npos || HasControlCharacter(uri)) return std::nullopt;
    // Bytes outside printable ASCII, blanks and the characters RFC 3986 never allows raw make
    // an address malformed: a browser would guess at it, we refuse it.
    for (unsigned char c : uri)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return std::nullopt;
    GError* error = nullptr;
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, &error);
    g_clear_error(&error);
    if (parsed == nullptr) return std::nullopt;
    const std::string scheme = g_uri_get_scheme(parsed) ? g_uri_get_scheme(parsed) : "";
    const char* host = g_uri_get_host(parsed);
    const bool ok = (scheme == "http" || scheme == "https") && host != nullptr && host[0] != '\0';
    g_uri_unref(parsed);
    if (!ok) return std::nullopt;
    return uri;
}

// Both spellings of the path are tested. "/proc/self/cwd/a.txt" resolves to somewhere outside
// /proc, and a link "x.desktop" may lead to "notes.txt"; the resolved path alone would hide
// either.
FileRefusal CheckLocalFile(const std::string& path, std::string* canonical) {
    if (path.empty() || path.find('\0') != std::string::npos) return FileRefusal::Missing;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return FileRefusal::Missing;
    const std::string real = resolved;
    std::free(resolved);
    // The folders of the running system: files there are not documents, and reading some of
    // them has effects.
    if (IsUnder(real, "/proc") || IsUnder(real, "/dev") || IsUnder(path, "/proc") || IsUnder(path, "/dev"))
        return FileRefusal::SystemFolder;
    struct stat st {};
    if (::stat(real.c_str(), &st) != 0) return FileRefusal::Missing;
    if (!S_ISREG(st.st_mode)) return FileRefusal::NotRegular;
    // The default handler of a program or a launcher runs it.
    if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || EndsWithNoCase(real, ".desktop") ||
        EndsWithNoCase(path, ".desktop"))
        return FileRefusal::Executable;
    // Written only on success; after a refusal the caller's string is unchanged.
    if (canonical != nullptr) *canonical = real;
    return FileRefusal::None;
}

std::optional<std::string> LaunchUri(const std::string& uri_or_path) {
    if (uri_or_path.empty() || uri_or_path.find('\0') != std::string::npos) return std::nullopt;
    std::string local;
    if (uri_or_path[0] == '/') {
        local = uri_or_path;
    } else {
        const char* peeked = g_uri_peek_scheme(uri_or_path.c_str());  // lower case, not ours to free
        const std::string scheme = peeked ? peeked : "";
        if (scheme == "http" || scheme == "https") return WebUri(uri_or_path);
        if (scheme != "file" || HasControlCharacter(uri_or_path)) return std::nullopt;
        gchar* host = nullptr;
        gchar* path = g_filename_from_uri(uri_or_path.c_str(), &host, nullptr);
        const std::string host_name = TakeString(host);
        if (path == nullptr) return std::nullopt;
        local = TakeString(path);
        if (!host_name.empty() && host_name != "localhost") return std::nullopt;
    }
    std::string canonical;
    if (CheckLocalFile(local, &canonical) != FileRefusal::None) return std::nullopt;
    return FileUriForPath(canonical);
}

bool Open(const std::string& uri_or_path) {
    const auto uri = LaunchUri(uri_or_path);
    return uri && Launch(*uri);
}

bool ShowFolder(const std::string& folder) {
    if (folder.empty() || !g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return false;
    const auto uri = FileUriForPath(folder);
    return uri && Launch(*uri);
}

std::string DocumentsFolder() {
    // GLib owns this string, and it is null when no such folder is configured.
    const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (documents != nullptr && g_file_test(documents, G_FILE_TEST_IS_DIR)) return documents;
    const gchar* home = g_get_home_dir();
    return home != nullptr ? home : "/";
}

std::string OwnProgramPath() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    // readlink adds no terminator, so the length comes from `n`.
    return std::string(self, static_cast<std::size_t>(n));
}

}  // namespace tessaro::shell
