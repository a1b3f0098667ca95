#include "platform/Shell.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tessaro::shell {
namespace {

namespace fs = std::filesystem;

// The path the handler will see for a file URI.
std::string PathOf(const std::string& uri) {
    gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    std::string result = path ? path : "<not a local file URI>";
    g_free(path);
    return result;
}

class ShellFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tessaro-shell-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        dir_ = fs::canonical(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Make(const std::string& name, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << "x";
        fs::permissions(p, perms);
        return p.string();
    }
    fs::path dir_;
};

TEST_F(ShellFiles, DocumentsBecomeFileUrisCarryingThePathVerbatim) {
    const std::string names[] = {
        "a b;rm -rf ~ & echo `id` $(id) 'q' \"d\" | > < x.png",
        "図表 1.png",
        "100%25 #frag?query.pdf",
        "-rf",
        "line\nbreak.txt",
    };
    for (const std::string& name : names) {
        const std::string path = Make(name);
        const auto uri = LaunchUri(path);
        ASSERT_TRUE(uri.has_value()) << path;
        EXPECT_EQ(uri->rfind("file:///", 0), 0u) << *uri;
        // Characters a URI cannot carry, or that would end its path, are encoded; the
        // sub-delimiters it may carry (& $ ' ( ) ; and so on) need not be: no shell reads it.
        EXPECT_EQ(uri->find_first_of(" `\"|<>\n#?"), std::string::npos) << *uri;
        EXPECT_EQ(PathOf(*uri), path);
    }
    // A file URI is taken apart by the standard routine and checked the same way.
    const std::string plain = Make("plan.txt");
    gchar* uri = g_filename_to_uri(plain.c_str(), nullptr, nullptr);
    EXPECT_EQ(LaunchUri(uri), std::optional<std::string>(uri));
    g_free(uri);
}

TEST_F(ShellFiles, LocalFilesThatRunOrAreNotDocumentsAreRefused) {
    const std::string doc = Make("doc.txt");
    const std::string script = Make("run.sh", fs::perms::owner_all);
    const std::string desktop = Make("app.Desktop");
    fs::create_symlink(script, dir_ / "looks-plain.txt");
    fs::create_directory(dir_ / "folder");
    struct Case {
        std::string path;
        FileRefusal expected;
    } cases[] = {
        {doc, FileRefusal::None},
        {script, FileRefusal::Executable},
        {(dir_ / "looks-plain.txt").string(), FileRefusal::Executable},  // the target counts
        {desktop, FileRefusal::Executable},
        {(dir_ / "folder").string(), FileRefusal::NotRegular},
        {(dir_ / "missing.txt").string(), FileRefusal::Missing},
        {"/proc/self/environ", FileRefusal::SystemFolder},
        {"/dev/zero", FileRefusal::SystemFolder},
        {"", FileRefusal::Missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckLocalFile(c.path), c.expected) << c.path;
        EXPECT_EQ(LaunchUri(c.path).has_value(), c.expected == FileRefusal::None) << c.path;
    }
    // Relative paths have no folder to be taken against here.
    fs::current_path(dir_);
    EXPECT_FALSE(LaunchUri("doc.txt").has_value());
}

TEST(ShellLaunchUri, OnlyWellFormedWebAddresses) {
    const std::string kept[] = {
        "https://example.com/a?b=c&d=e#top",
        "http://example.com/%E5%9B%B3",
        "HTTP://example.com/",
        "https://user@example.com:8443/x",
    };
    for (const std::string& uri : kept) {
        EXPECT_EQ(LaunchUri(uri), std::optional<std::string>(uri)) << uri;
        EXPECT_EQ(WebUri(uri), std::optional<std::string>(uri)) << uri;
    }

    const std::string refused[] = {
        "",
        "mailto:someone@example.com?attach=/home/me/.ssh/id_rsa",
        "javascript:alert(1)",
        "data:text/html,<script>",
        "ssh://host/",
        "smb://server/share",
        "vscode://file/etc/passwd",
        "file://server.example/etc/passwd",
        "file:relative",
        "http:/example.com",
        "http://",
        "https:example.com",
        "http://exa mple.com/",
        "http://example.com/<script>",
        "http://example.com/図",
        "https://example.com/\nX-Injected: 1",
        " https://example.com/",
        std::string("/tmp/a\0b", 8),
    };
    for (const std::string& uri : refused) EXPECT_FALSE(LaunchUri(uri).has_value()) << uri;
}

TEST(Shell, RefusesBeforeLaunchingAnything) {
    EXPECT_FALSE(Open("javascript:alert(1)"));
    EXPECT_FALSE(Open("mailto:a@example.com"));
    EXPECT_FALSE(ShowFolder("/definitely/not/a/folder"));
    EXPECT_FALSE(ShowFolder("/etc/hostname"));  // a file, not a folder
}

// A desktop that has no program for a web address or for a kind of file: the launch fails and
// says so, where a caller can tell the user. The desktop's handler lists are emptied for this
// process before the first look-up reads them.
TEST_F(ShellFiles, FailsWhenTheDesktopHasNothingToOpenWith) {
    const fs::path empty = dir_ / "no-desktop";
    fs::create_directories(empty);
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        setenv(name, empty.c_str(), 1);
    EXPECT_FALSE(Open("http://example.invalid/plan"));
    const std::string document = Make("plan.zq9");
    ASSERT_TRUE(LaunchUri(document).has_value());  // a document that may be opened...
    EXPECT_FALSE(Open(document));                   // ...but nothing takes it
}

TEST(Shell, DocumentsFolderExists) {
    const std::string folder = DocumentsFolder();
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

}  // namespace
}  // namespace tessaro::shell
