/*
 * Checks that a process gets a private folder below a per-user one, that files and subfolders are
 * made inside it, and that removal takes that folder and nothing beside it. The fixture points
 * TempFolder at a new root, and ProcessFolder then returns the same path until RemoveProcessFolder
 * is called. Tests that plant something in the way, or leave folders of dead processes, therefore
 * do so before their first ProcessFolder call. Tear-down removes the process folder first and the
 * root after it, so no state passes to the next test.
 */
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/SafeFile.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link shows as a link and not as what it leads to. A missing path gives 0, which
// matches no file type and makes the S_ISDIR and S_ISREG checks fail.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode;
}

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tempfolder-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        // Has to match the name TempFolder builds from the effective user id, since tests plant
        // things at this path and compare parents with it.
        user_folder_ = root_ + "/tessaro-" + std::to_string(geteuid());
        TempFolder::SetRootForTesting(root_);
    }
    void TearDown() override {
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string root_;
    std::string user_folder_;
};

TEST_F(TempFolderTest, ProcessFolderIsPrivateAndStable) {
    const std::string folder = TempFolder::ProcessFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(fs::path(folder).parent_path().string(), user_folder_);
    // The name says which host and process made it.
    EXPECT_EQ(fs::path(folder).filename().string().rfind(TempOwnerTag() + "-", 0), 0u);
    EXPECT_TRUE(S_ISDIR(ModeOf(folder)));
    // The mask 07777 also covers the set-id and sticky bits, so the mode must be exactly 0700 with
    // none of them set.
    EXPECT_EQ(ModeOf(folder) & 07777, 0700u);
    EXPECT_EQ(ModeOf(user_folder_) & 07777, 0700u);
    EXPECT_EQ(TempFolder::ProcessFolder(), folder);
}

TEST_F(TempFolderTest, TempFileNamesAreNewEmptyPrivateFiles) {
    const std::string a = TempFolder::MakeTempFileName();
    const std::string b = TempFolder::MakeTempFileName();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const std::string& name : {a, b}) {
        EXPECT_EQ(fs::path(name).parent_path().string(), TempFolder::ProcessFolder());
        EXPECT_EQ(fs::path(name).filename().string().rfind("TQN", 0), 0u);
        EXPECT_TRUE(S_ISREG(ModeOf(name)));
        EXPECT_EQ(ModeOf(name) & 07777, 0600u);
        EXPECT_EQ(fs::file_size(name), 0u);
    }
    EXPECT_EQ(fs::path(TempFolder::MakeTempFileName("xx")).filename().string().rfind("xx", 0), 0u);
    // A prefix that would lead out of the folder is refused with an empty string, not shortened or
    // cleaned up.
    EXPECT_EQ(TempFolder::MakeTempFileName("../evil"), "");
    // The explicit length keeps the zero byte in the string; built from the bare literal it would
    // be just "a".
    EXPECT_EQ(TempFolder::MakeTempFileName(std::string("a\0b", 3)), "");
}

TEST_F(TempFolderTest, SubFoldersTakePlainNamesOnly) {
    const std::string grade = TempFolder::SubFolder("Grade");
    EXPECT_EQ(grade, TempFolder::ProcessFolder() + "/Grade");
    EXPECT_TRUE(S_ISDIR(ModeOf(grade)));
    EXPECT_EQ(ModeOf(grade) & 07777, 0700u);
    // Asking again for a folder that exists returns the same path and is no error.
    EXPECT_EQ(TempFolder::SubFolder("Grade"), grade);

    const std::string refused[] = {"", ".", "..", "a/b", "../x", "/etc", std::string("a\0b", 3)};
    for (const std::string& bad : refused)
        EXPECT_EQ(TempFolder::SubFolder(bad), "") << bad;
    EXPECT_FALSE(fs::exists(root_ + "/x"));
}

TEST_F(TempFolderTest, RemovalTakesOnlyThisProcessFolderAndFollowsNoLink) {
    // Something outside that a link inside our folder points to.
    const std::string outside = root_ + "/keep";
    fs::create_directories(outside);
    std::ofstream(outside + "/precious.txt") << "keep me";
    // Another process's folder beside ours.
    const std::string other = user_folder_ + "/1-other";

    // Called before the neighbour is made, so that TempFolder creates the user folder itself and
    // create_directories adds only the one below it.
    const std::string folder = TempFolder::ProcessFolder();
    fs::create_directories(other);
    const std::string nested = TempFolder::SubFolder("Grade");
    std::ofstream(nested + "/slot1.txt") << "x";
    fs::create_directories(nested + "/deeper/still");
    // One link leads to a folder and the next to a file. Removal has to delete the links
    // themselves; following them would empty the outside folder.
    fs::create_directory_symlink(outside, folder + "/link-to-outside");
    fs::create_symlink(outside + "/precious.txt", nested + "/file-link");
    ASSERT_FALSE(TempFolder::MakeTempFileName().empty());

    TempFolder::RemoveProcessFolder();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(outside + "/precious.txt"));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(user_folder_));

    TempFolder::RemoveProcessFolder();  // twice is harmless
    const std::string fresh = TempFolder::ProcessFolder();
    EXPECT_FALSE(fresh.empty());
    // After a removal the next request makes a folder with a new name instead of bringing the old
    // path back.
    EXPECT_NE(fresh, folder);
}

TEST_F(TempFolderTest, ForkedChildLeavesTheParentsFolder) {
    const std::string folder = TempFolder::ProcessFolder();
    ASSERT_FALSE(folder.empty());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits a copy of the parent's memory, the remembered folder included, but
        // has another process id. Its removal must therefore leave the folder alone.
        TempFolder::RemoveProcessFolder();
        // Leaves without returning into the test framework, so the child does not run TearDown and
        // delete the parent's root.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(fs::exists(folder));
}

// Whatever another user planted under our folder's name, nothing goes into it and the program
// still gets a private folder: under $XDG_RUNTIME_DIR when the session has one, else a new one
// of an unpredictable name, removed with the process folder.
TEST_F(TempFolderTest, TakenUserFolderNameFallsBackToAPrivateFolder) {
    const std::string runtime = root_ + "/run-user";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    const std::string target = root_ + "/elsewhere";
    fs::create_directories(target);
    const char* saved_runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied because later setenv calls may invalidate the pointer from getenv. After this the
    // pointer only tells whether the variable was set at all.
    const std::string saved = saved_runtime ? saved_runtime : "";

    struct Plant {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Plant> plants = {
        {"link to a folder", [&] { fs::create_directory_symlink(target, user_folder_); }},
        {"file", [&] { std::ofstream(user_folder_) << "not a folder"; }},
        {"folder of another user", [&] {
             ASSERT_EQ(mkdir(user_folder_.c_str(), 0777), 0);
             // Giving a folder to another user needs root, so the loop below skips this plant for
             // others. A failed ASSERT in here leaves only the lambda, not the test.
             ASSERT_EQ(chown(user_folder_.c_str(), 12345, 12345), 0);
         }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        if (std::string(plant.what) == "folder of another user" && geteuid() != 0) continue;  // needs root
        plant.make();
        // The planted entry stays for both rounds; only the environment changes between them, and
        // it is set before ProcessFolder is asked.
        for (const bool with_runtime : {true, false}) {
            SCOPED_TRACE(with_runtime ? "with XDG_RUNTIME_DIR" : "without XDG_RUNTIME_DIR");
            if (with_runtime)
                setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
            const std::string folder = TempFolder::ProcessFolder();
            ASSERT_FALSE(folder.empty());
            const std::string parent = fs::path(folder).parent_path().string();
            if (with_runtime) {
                EXPECT_EQ(parent, runtime + "/tessaro");
            } else {
                // The fallback is a sibling of the taken name: the same path, a dash and an ending
                // that is not known beforehand.
                EXPECT_EQ(parent.rfind(user_folder_ + "-", 0), 0u);
                EXPECT_EQ(ModeOf(parent) & 07777, 0700u);
            }
            EXPECT_EQ(ModeOf(folder) & 07777, 0700u);
            EXPECT_FALSE(TempFolder::MakeTempFileName().empty());
            // Ends the round, so that the next ProcessFolder call chooses a place again under the
            // changed environment.
            TempFolder::RemoveProcessFolder();
            EXPECT_FALSE(fs::exists(folder));
            if (!with_runtime) {
                EXPECT_FALSE(fs::exists(parent));  // the fresh folder goes too
            }
        }
        // The planted link leads to this folder, so a single entry here would mean something was
        // written through the link.
        EXPECT_TRUE(fs::is_empty(target));
        std::error_code ec;
        // Removes a link itself, a file or an empty folder, which covers the three plants and
        // clears the name for the next one.
        fs::remove(user_folder_, ec);
    }
    // A variable that was unset is unset again, not left as an empty string.
    if (saved_runtime)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(TempFolderTest, TightensAnOpenFolderOfOurs) {
    ASSERT_EQ(mkdir(user_folder_.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask: with 022, 0777 becomes 0755. chmod is not, so the
    // folder really is open to everyone.
    chmod(user_folder_.c_str(), 0777);
    EXPECT_FALSE(TempFolder::ProcessFolder().empty());
    EXPECT_EQ(ModeOf(user_folder_) & 07777, 0700u);
}

TEST_F(TempFolderTest, FoldersOfKilledProgramsAreRemovedAtStart) {
    ASSERT_EQ(mkdir(user_folder_.c_str(), 0700), 0);
    const std::string tag = TempOwnerTag();
    const std::string host = tag.substr(0, tag.rfind('-'));
    // The child is waited for inside the lambda, so its id belongs to no process by the time the
    // folder names are built from it.
    const pid_t gone = [] {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        int status = 0;
        waitpid(child, &status, 0);
        return child;
    }();
    // Two name forms are recognised as left behind: host, process id and ending, and the older one
    // without the host.
    const std::string dead = user_folder_ + "/" + host + "-" + std::to_string(gone) + "-AbC123";
    const std::string dead_old_form = user_folder_ + "/" + std::to_string(gone) + "-XyZ789";
    fs::create_directories(dead + "/Grade");
    // With a file and a subfolder inside, the dead folder goes away only if its contents are
    // removed too.
    std::ofstream(dead + "/TQN123456") << "snapshot";
    fs::create_directories(dead_old_form);
    // Process 1 runs as long as the system does, so its folder is in use. The other name carries
    // the dead id but a foreign host, where that id may be alive.
    const std::string kept[] = {
        user_folder_ + "/" + host + "-1-Live01",                              // a running process
        user_folder_ + "/otherhost-" + std::to_string(gone) + "-Other1",      // another host's
    };
    for (const std::string& k : kept) fs::create_directories(k);

    // This first request is what sets off the cleaning; the folders above had to exist before it.
    const std::string folder = TempFolder::ProcessFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(dead_old_form));
    for (const std::string& k : kept) EXPECT_TRUE(fs::exists(k)) << k;
    EXPECT_TRUE(fs::exists(folder));
}

}  // namespace
}  // namespace tessaro
