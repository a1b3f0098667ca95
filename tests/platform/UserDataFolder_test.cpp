// The persistent per-user folder: made private, refused when it is not ours.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/UserDataFolder.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Points the user data root at a folder of this process's own under the temp directory, so the
// tests leave the real user folder alone and parallel runs stay apart.
class UserDataFolderTest : public ::testing::Test {
protected:
    // Clears what an earlier process with the same id may have left. The "share" root is not made
    // here, so the first test sees its parents being created.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tessaro-userdata-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        UserDataFolder::SetRootForTesting((dir_ / "share").string());
    }
    void TearDown() override {
        UserDataFolder::SetRootForTesting({});
        fs::remove_all(dir_);
    }
    // Uses lstat, so a symlink reports its own bits and not its target's. A missing path gives 0,
    // which can't match 0700.
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    fs::path dir_;
};

TEST_F(UserDataFolderTest, IsMadeWithItsParentsAndClosedToOthers) {
    const std::string sub = UserDataFolder::SubFolder("Grade");
    EXPECT_EQ(fs::path(sub), dir_ / "share" / "MorviSoft" / "Tessaro" / "Grade");
    EXPECT_EQ(Mode(dir_ / "share" / "MorviSoft"), 0700u);
    EXPECT_EQ(Mode(dir_ / "share" / "MorviSoft" / "Tessaro"), 0700u);
    EXPECT_EQ(Mode(sub), 0700u);
    // A folder of ours that others could read is closed again.
    ::chmod(sub.c_str(), 0755);
    EXPECT_EQ(UserDataFolder::SubFolder("Grade"), sub);
    EXPECT_EQ(Mode(sub), 0700u);
    for (const char* bad : {"", ".", "..", "a/b"}) EXPECT_TRUE(UserDataFolder::SubFolder(bad).empty()) << bad;
}

TEST_F(UserDataFolderTest, ASymlinkInItsPlaceIsRefused) {
    // The parent is real, so only the last step of the path is a link and the refusal can't come
    // from anything else.
    fs::create_directories(dir_ / "share" / "MorviSoft");
    fs::create_directories(dir_ / "elsewhere");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "share" / "MorviSoft" / "Tessaro");
    EXPECT_TRUE(UserDataFolder::Path().empty());
    EXPECT_TRUE(UserDataFolder::SubFolder("Grade").empty());
    // The refusal must come before anything is created: following the link would have left "Grade"
    // in the foreign folder.
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "Grade"));
}

}  // namespace
}  // namespace tessaro
