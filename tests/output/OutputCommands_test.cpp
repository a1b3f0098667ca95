// The slideshow's commands in the command table: which are offered when, what they start, and
// the settings dialog's way into the document.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "output/OutputCommands.h"
#include "output/SlideTimesStore.h"
#include "show/ShowEngine.h"
#include "view/CommandIds.h"
#include "view/EditorFixture.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

// Stands in for the dialogs and show windows, so the commands run without a screen. It records
// what it was asked for: the mode of each show in call order, the number of exports, and the
// settings the dialog was opened with.
struct FakeOutputWindows : OutputWindows {
    std::vector<int> shows;
    // Empty acts as Cancel in the settings dialog, which is the state at the start of each test; a
    // test fills it to act as OK.
    std::optional<show::ShowSettings> answer;
    std::optional<show::ShowSettings> offered;
    void RunSlideshow(int mode) override { shows.push_back(mode); }
    std::optional<show::ShowSettings> ChooseShowSettings(const show::ShowSettings& current) override {
        offered = current;
        return answer;
    }
    int exports = 0;
    void RunShowExport() override { ++exports; }
};

class OutputCommandsTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The table keeps using the fake after this call, so both are members of the fixture and
        // last as long as the test.
        RegisterOutputCommands(table_, Core(), windows_);
    }
    CommandTable table_;
    FakeOutputWindows windows_;
};

TEST_F(OutputCommandsTest, ShowsNeedAnObjectOrATableAndStartInTheirMode) {
    // The document is still empty here, with no object and no table, so all eight commands are
    // off.
    for (int id : {kCmdShowStart, kCmdShowFromCurrent, kCmdRehearseAuto, kCmdRehearseTimed, kCmdShowAutoSettings,
                   kCmdShowSettings, kCmdShowStartMenu, kCmdFileExportShow})
        EXPECT_FALSE(table_.IsEnabled(id)) << id;

    test::AddNode(Doc(), 0, 2, Point{100, 100}, Point{20, 20}, 0x00FF00);
    EXPECT_TRUE(table_.Execute(kCmdShowStart));
    EXPECT_TRUE(table_.Execute(kCmdShowFromCurrent));
    EXPECT_TRUE(table_.Execute(kCmdRehearseAuto));
    EXPECT_TRUE(table_.Execute(kCmdRehearseTimed));
    EXPECT_TRUE(table_.Execute(kCmdShowAutoSettings));
    // The modes stand in the order of the five Execute calls above. The automatic show's settings
    // command also goes through RunSlideshow, with the mode that only shows the result.
    EXPECT_EQ(windows_.shows, (std::vector<int>{show::kModeFromFirst, show::kModeFromCurrent, show::kModeAutoRehearsal,
                                                show::kModeRehearsal, show::kModeResultOnly}));
    EXPECT_TRUE(table_.Execute(kCmdFileExportShow));
    EXPECT_EQ(windows_.exports, 1);
    EXPECT_FALSE(App().Doc().IsModified());

    // The counts decide, not the records: the node is still in the array, but with a count of 0 it
    // no longer matters, and one table alone is enough.
    Header().ObjectCount = 0;
    Header().TableCount = 1;
    EXPECT_TRUE(table_.IsEnabled(kCmdShowStart));
}

TEST_F(OutputCommandsTest, SettingsChosenAreStoredWithoutAnUndoStep) {
    test::AddNode(Doc(), 0, 2, Point{100, 100}, Point{20, 20}, 0x00FF00);
    App().Doc().SetModifiedFlag(false);
    const SlideshowSettings before = Header().SlideshowSettings;

    // Cancelled: nothing changes.
    EXPECT_TRUE(table_.Execute(kCmdShowSettings));
    // A value here proves that the dialog was opened with the document's settings, even though it
    // was then cancelled.
    ASSERT_TRUE(windows_.offered.has_value());
    EXPECT_EQ(windows_.offered->menuDisplay, before.MenuDisplay);
    EXPECT_EQ(Header().SlideshowSettings, before);
    EXPECT_FALSE(App().Doc().IsModified());

    show::ShowSettings chosen = *windows_.offered;
    chosen.bellMode = 2;
    chosen.bellTime = 90;
    chosen.endMessage = "bye";
    windows_.answer = chosen;
    // The command table takes no snapshot for this command, so the change marks the document
    // modified but leaves nothing to undo.
    EXPECT_FALSE(table_.Find(kCmdShowSettings)->takesSnapshot);
    EXPECT_TRUE(table_.Execute(kCmdShowSettings));
    EXPECT_EQ(Header().SlideshowSettings.BellMode, 2);
    EXPECT_EQ(Header().SlideshowSettings.BellTime, 90);
    EXPECT_EQ(Header().SlideshowSettings.EndMessageString(), "bye");
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_FALSE(Core().CanUndo());
}

TEST_F(OutputCommandsTest, SavedSlideTimesAreOneUndoStep) {
    Header().PageCount = 3;
    Header().SlideTimes[0] = 7;
    Header().SlideTimes[2] = 9;
    App().Doc().SetModifiedFlag(false);
    const int undoBefore = Core().Undo().UndoCount();

    // Two times for three pages: entries 0 and 1 are written, and 65535 is the largest value a
    // 16-bit time holds.
    EXPECT_TRUE(StoreSlideTimes(Core(), {65535, 3}));
    EXPECT_EQ(Header().SlideTimes[0], 65535);
    EXPECT_EQ(Header().SlideTimes[1], 3);
    EXPECT_EQ(Header().SlideTimes[2], 9);  // past the list: kept
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), undoBefore + 1);

    // One undo takes back both times together: 65535 returns to 7 and 3 to the untouched 0.
    EXPECT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().SlideTimes[0], 7);
    EXPECT_EQ(Header().SlideTimes[1], 0);

    // More times than the document has room for: refused, nothing changed.
    const DocumentHeader before = Header();
    // One time more than the array holds is refused as a whole; comparing the entire header shows
    // that no leading part of the list was stored.
    EXPECT_FALSE(StoreSlideTimes(Core(), std::vector<std::uint16_t>(Header().SlideTimes.size() + 1, 5)));
    EXPECT_EQ(Header(), before);
}

}  // namespace
}  // namespace tessaro
