#include "platform/Shell.h"

#include <gio/gio.h>

namespace tessaro::shell {

namespace {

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

}  // namespace

std::optional<std::string> LaunchUri(const std::string& uri_or_path) {
    if (uri_or_path.empty() || uri_or_path.find('\0') != std::string::npos) return std::nullopt;
    // A one-letter "scheme" is a drive letter from a path written on another system.
    const char* peeked = g_uri_peek_scheme(uri_or_path.c_str());  // lower case, not ours to free
    const std::string scheme = peeked ? peeked : "";
    if (scheme.size() < 2) return FileUriForPath(uri_or_path);

    if (HasControlCharacter(uri_or_path)) return std::nullopt;
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return uri_or_path;
    if (scheme != "file") return std::nullopt;

    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uri_or_path.c_str(), &host, nullptr);
    const std::string host_name = TakeString(host);
    if (path == nullptr) return std::nullopt;
    const std::string local = TakeString(path);
    if (!host_name.empty() && host_name != "localhost") return std::nullopt;
    return FileUriForPath(local);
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
    const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (documents != nullptr && g_file_test(documents, G_FILE_TEST_IS_DIR)) return documents;
    const gchar* home = g_get_home_dir();
    return home != nullptr ? home : "/";
}

}  // namespace tessaro::shell
