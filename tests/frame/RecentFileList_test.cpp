// The recent documents list kept in the profile.
#include "frame/RecentFileList.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;

// Numbers the keys from 1, so files[0] is stored as File1. An empty string in the argument is
// written under its number like the rest, which is how a test puts a gap in the middle of the
// list.
std::unique_ptr<Profile> WithFiles(const std::vector<std::string>& files) {
    auto profile = Profile::InMemory();
    for (size_t i = 0; i < files.size(); ++i)
        profile->WriteString("Recent File List", "File" + std::to_string(i + 1), files[i]);
    return profile;
}

TEST(RecentFileListTest, RemovingTheSecondAndFourthOfFiveLeavesTheOthersInOrderAlsoAfterReloading) {
    auto profile = WithFiles({"/d/a.tqn", "/d/b.tqn", "/d/c.tqn", "/d/d.tqn", "/d/e.tqn"});
    RecentFileList list = RecentFileList::Load(*profile);
    ASSERT_EQ(list.Count(), 5);
    // Both indexes are zero-based and refer to the list as it stands before the call: 3 is d and 1
    // is b. Taking 1 out first and then using 3 unchanged would remove e instead of d.
    list.RemoveAll({3, 1});
    EXPECT_THAT(list.Entries(), ElementsAre("/d/a.tqn", "/d/c.tqn", "/d/e.tqn"));
    ASSERT_TRUE(list.Save(*profile));
    // The two values past the end are gone, so the removed entries never come back.
    EXPECT_EQ(profile->GetString("Recent File List", "File4", ""), "");
    EXPECT_EQ(profile->GetString("Recent File List", "File5", ""), "");
    EXPECT_THAT(RecentFileList::Load(*profile).Entries(), ElementsAre("/d/a.tqn", "/d/c.tqn", "/d/e.tqn"));

    list.Clear();
    ASSERT_TRUE(list.Save(*profile));
    EXPECT_EQ(RecentFileList::Load(*profile).Count(), 0);
    EXPECT_FALSE(list.Remove(0));
}

TEST(RecentFileListTest, LoadingStopsAtTheFirstGapAndAddingMovesAnEntryUpAndKeepsSixteen) {
    // The empty File2 ends the loading, so c under File3 is not reached although it is stored.
    auto profile = WithFiles({"/d/a.tqn", "", "/d/c.tqn"});
    EXPECT_THAT(RecentFileList::Load(*profile).Entries(), ElementsAre("/d/a.tqn"));

    auto empty = Profile::InMemory();
    // Twenty files go in and each new one takes the front, so 19 down to 4 remain, which makes 16,
    // and 0 to 3 have dropped off the end.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(NoteRecentFile(*empty, "/d/" + std::to_string(i) + ".tqn"));
    RecentFileList list = RecentFileList::Load(*empty);
    ASSERT_EQ(list.Count(), 16);
    EXPECT_EQ(list.Entries().front(), "/d/19.tqn");
    EXPECT_EQ(list.Entries().back(), "/d/4.tqn");
    // 10 is already in the list, so it moves to the front instead of being added: the count stays
    // 16 and 19 becomes second.
    list.Add("/d/10.tqn");
    EXPECT_EQ(list.Count(), 16);
    EXPECT_EQ(list.Entries()[0], "/d/10.tqn");
    EXPECT_EQ(list.Entries()[1], "/d/19.tqn");
    list.Add("");
    EXPECT_EQ(list.Entries()[0], "/d/10.tqn");
}

TEST(RecentFileListTest, NotingAFileStoresItsFullPathSoTheSameFileIsNotListedTwice) {
    auto profile = WithFiles({"/d/a.tqn"});
    const std::string cwd = std::filesystem::current_path().string();
    // This relative path and the absolute one noted two lines below name the same file. Once both
    // are stored as full paths, the later note moves the existing entry to the front, so three
    // entries result and not four.
    ASSERT_TRUE(NoteRecentFile(*profile, "sub/../図面.tqn"));
    ASSERT_TRUE(NoteRecentFile(*profile, "/d/b.tqn"));
    ASSERT_TRUE(NoteRecentFile(*profile, cwd + "/図面.tqn"));
    ASSERT_TRUE(NoteRecentFile(*profile, ""));
    EXPECT_THAT(RecentFileList::Load(*profile).Entries(), ElementsAre(cwd + "/図面.tqn", "/d/b.tqn", "/d/a.tqn"));
}

TEST(RecentFileListTest, TwoEditorsNotingFilesAtTheSameMomentKeepEveryEntry) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tessaro-recent-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string ini = (dir / "Tessaro.ini").string();
    // Both editors started before either noted anything, as two editors open at once do.
    auto first = Profile::FromIniFile(ini);
    auto second = Profile::FromIniFile(ini);
    const auto note = [](Profile& profile, char editor) {
        for (int i = 0; i < 8; ++i) NoteRecentFile(profile, std::string("/d/") + editor + std::to_string(i) + ".tqn");
    };
    // A separate process for each writer means that only the ini file connects them. Eight files
    // each make 16, exactly the list's limit, so a missing entry was overwritten and not merely
    // pushed off the end.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        note(*second, 'b');
        // Ends the child without exit handlers and without returning into the test runner it
        // inherited from the parent.
        _exit(0);
    }
    note(*first, 'a');
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> entries = RecentFileList::Load(*Profile::FromIniFile(ini)).Entries();
    // How the two processes interleave decides the stored order, so the comparison is made on
    // sorted names.
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> want;
    for (char editor : {'a', 'b'})
        for (int i = 0; i < 8; ++i) want.push_back(std::string("/d/") + editor + std::to_string(i) + ".tqn");
    EXPECT_EQ(entries, want);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessaro::frame
