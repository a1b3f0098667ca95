#include "platform/Shell.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <unistd.h>

#include <filesystem>

namespace tessaro::shell {
namespace {

// The path the handler will see for a file URI.
std::string PathOf(const std::string& uri) {
    gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    std::string result = path ? path : "<not a local file URI>";
    g_free(path);
    return result;
}

TEST(ShellLaunchUri, PathsBecomeFileUrisCarryingThePathVerbatim) {
    const std::string paths[] = {
        "/tmp/a b;rm -rf ~ & echo `id` $(id) 'q' \"d\" | > < *.tqn",
        "/tmp/図表 1.tqn",
        "/tmp/100%25 #frag?query",
        "/tmp/-rf",
        "/tmp/line\nbreak",
    };
    for (const std::string& path : paths) {
        const auto uri = LaunchUri(path);
        ASSERT_TRUE(uri.has_value()) << path;
        EXPECT_EQ(uri->rfind("file:///tmp/", 0), 0u) << *uri;
        // Characters a URI cannot carry, or that would end its path, are encoded; the
        // sub-delimiters it may carry (& $ ' ( ) ; and so on) need not be: no shell reads it.
        EXPECT_EQ(uri->find_first_of(" `\"|<>\n#?"), std::string::npos) << *uri;
        EXPECT_EQ(PathOf(*uri), path);
    }
    // Relative paths are taken against the current folder, and ".." is resolved.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(PathOf(LaunchUri("docs/../plan.tqn").value_or("")), cwd + "/plan.tqn");
}

TEST(ShellLaunchUri, OnlyWebMailAndLocalFileUris) {
    const std::string kept[] = {
        "https://example.com/a?b=c&d=e#top",
        "http://example.com/%E5%9B%B3",
        "HTTP://example.com/",
        "mailto:someone@example.com?subject=hi",
    };
    for (const std::string& uri : kept) EXPECT_EQ(LaunchUri(uri), std::optional<std::string>(uri));

    EXPECT_EQ(LaunchUri("file:///tmp/a%20b"), std::optional<std::string>("file:///tmp/a%20b"));
    EXPECT_EQ(LaunchUri("file://localhost/tmp/x/../y"), std::optional<std::string>("file:///tmp/y"));

    const std::string refused[] = {
        "",
        "javascript:alert(1)",
        "data:text/html,<script>",
        "ssh://host/",
        "smb://server/share",
        "vscode://file/etc/passwd",
        "file://server.example/etc/passwd",
        "file:relative",
        "https://example.com/\nX-Injected: 1",
        std::string("/tmp/a\0b", 8),
    };
    for (const std::string& uri : refused) EXPECT_FALSE(LaunchUri(uri).has_value()) << uri;
}

TEST(Shell, RefusesBeforeLaunchingAnything) {
    EXPECT_FALSE(Open("javascript:alert(1)"));
    EXPECT_FALSE(ShowFolder("/definitely/not/a/folder"));
    EXPECT_FALSE(ShowFolder("/etc/hostname"));  // a file, not a folder
}

TEST(Shell, DocumentsFolderExists) {
    const std::string folder = DocumentsFolder();
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

}  // namespace
}  // namespace tessaro::shell
