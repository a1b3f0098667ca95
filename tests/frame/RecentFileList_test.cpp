// The recent documents list kept in the profile.
#include "frame/RecentFileList.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;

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
    auto profile = WithFiles({"/d/a.tqn", "", "/d/c.tqn"});
    EXPECT_THAT(RecentFileList::Load(*profile).Entries(), ElementsAre("/d/a.tqn"));

    auto empty = Profile::InMemory();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(NoteRecentFile(*empty, "/d/" + std::to_string(i) + ".tqn"));
    RecentFileList list = RecentFileList::Load(*empty);
    ASSERT_EQ(list.Count(), 16);
    EXPECT_EQ(list.Entries().front(), "/d/19.tqn");
    EXPECT_EQ(list.Entries().back(), "/d/4.tqn");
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
    ASSERT_TRUE(NoteRecentFile(*profile, "sub/../図面.tqn"));
    ASSERT_TRUE(NoteRecentFile(*profile, "/d/b.tqn"));
    ASSERT_TRUE(NoteRecentFile(*profile, cwd + "/図面.tqn"));
    ASSERT_TRUE(NoteRecentFile(*profile, ""));
    EXPECT_THAT(RecentFileList::Load(*profile).Entries(), ElementsAre(cwd + "/図面.tqn", "/d/b.tqn", "/d/a.tqn"));
}

}  // namespace
}  // namespace tessaro::frame
