// Undo and redo by whole-document snapshots: the ring of at most nine steps and its files, the
// state after an undo or redo, pictures kept exactly, and snapshots that cannot be written or
// read back.
#include "view/undo/SnapshotRing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DocumentStream.h"
#include "platform/TempFolder.h"
#include "view/EditTransaction.h"
#include "view/EditorFixture.h"
#include "view/insertion/ObjectInsertion.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using ::testing::Each;

bool Exists(const std::string& path) { return fs::exists(path); }
std::vector<bool> ExistAll(const std::vector<std::string>& files) {
    std::vector<bool> v;
    for (const auto& f : files) v.push_back(Exists(f));
    return v;
}

class UndoTest : public test::EditorFixture {
protected:
    // One undoable edit: a rectangle inserted at (100 + 10 n, 100).
    void Insert(int n) {
        Core().SetInsertKind(31);
        ASSERT_TRUE(InsertAtPoint(Core(), 100 + 10 * n, 100, -1, -1));
        Core().SetInsertKind(0);
    }
    SnapshotRing& Ring() { return dynamic_cast<SnapshotRing&>(Core().Undo()); }
};

TEST_F(UndoTest, TheRingKeepsNineStepsAndANewEditDropsEveryRedoStep) {
    std::string first;
    for (int n = 0; n < 10; ++n) {
        Insert(n);
        if (n == 0) first = Ring().UndoFiles().front();
    }
    EXPECT_EQ(Count(), 10);
    EXPECT_EQ(Core().Undo().UndoCount(), 9);
    EXPECT_EQ(Core().Undo().RedoCount(), 0);
    EXPECT_FALSE(Exists(first));  // the oldest step went with its file
    EXPECT_THAT(ExistAll(Ring().UndoFiles()), Each(true));
    // In the program's private folder, readable by nobody else.
    EXPECT_TRUE(first.rfind(TempFolder::ProcessFolder() + "/TQN", 0) == 0) << first;
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(Ring().UndoFiles().back()).permissions() & others, fs::perms::none);
    EXPECT_EQ(fs::status(TempFolder::ProcessFolder()).permissions() & others, fs::perms::none);

    ASSERT_TRUE(Core().UndoRedo(true));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Count(), 8);
    EXPECT_EQ(Core().Undo().UndoCount(), 7);
    EXPECT_EQ(Core().Undo().RedoCount(), 2);
    const std::vector<std::string> redo = Ring().RedoFiles();
    EXPECT_THAT(ExistAll(redo), Each(true));

    Insert(20);
    EXPECT_EQ(Core().Undo().RedoCount(), 0);
    EXPECT_EQ(Core().Undo().UndoCount(), 8);
    for (const auto& f : redo) EXPECT_FALSE(Exists(f)) << f;
    // Every file that is not a step's is gone too: nothing piles up in the folder.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(TempFolder::ProcessFolder())) files += e.is_regular_file();
    EXPECT_EQ(files, 8u);
}

TEST_F(UndoTest, AHeldStepJoinsTheHistoryOnlyWhenPlaced) {
    auto files = [] {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(TempFolder::ProcessFolder())) n += e.is_regular_file();
        return n;
    };
    Insert(0);
    Insert(1);
    ASSERT_TRUE(Core().UndoRedo(true));  // one step each side
    ASSERT_EQ(files(), 2u);

    // Dropped: both sides as they were, its file gone.
    ASSERT_TRUE(Core().Undo().HoldSnapshot(Doc()));
    EXPECT_EQ(files(), 3u);
    Core().Undo().DropHeldSnapshot();
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_EQ(Core().Undo().RedoCount(), 1);
    EXPECT_EQ(files(), 2u);
    EXPECT_FALSE(Core().Undo().PlaceHeldSnapshot());  // nothing held any more

    // Placed: the document as it was when held is the newest step, and the redo step goes.
    ASSERT_TRUE(Core().Undo().HoldSnapshot(Doc()));
    Insert(2);  // an edit of its own in between: its step comes first
    ASSERT_TRUE(Core().Undo().PlaceHeldSnapshot());
    EXPECT_EQ(Core().Undo().UndoCount(), 3);
    EXPECT_EQ(Core().Undo().RedoCount(), 0);
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Count(), 1);  // the held step: before the third rectangle

    // Undo, redo and a new document drop a held step.
    ASSERT_TRUE(Core().Undo().HoldSnapshot(Doc()));
    ASSERT_TRUE(Core().UndoRedo(false));
    EXPECT_FALSE(Core().Undo().PlaceHeldSnapshot());
    ASSERT_TRUE(Core().Undo().HoldSnapshot(Doc()));
    Core().OnDocumentLoaded(false);
    EXPECT_FALSE(Core().Undo().PlaceHeldSnapshot());
    EXPECT_EQ(files(), 0u);
}

TEST_F(UndoTest, UndoAndRedoExchangeTheWholeDocumentAndLeaveNothingSelected) {
    struct PageList : PageListWindow {
        int relaidOut = 0;
        void RecalcThumbnailLayout() override { ++relaidOut; }
    } pageList;
    WindowSlot<PageListWindow> slot(App().ThePageList, &pageList);
    Insert(0);
    // A change of page count, zoom and current page, as one step.
    {
        EditTransaction tx(Core());
        Header().PageCount = 3;
        Header().CurrentPage = 2;
        Header().ZoomFactor = 2.0f;
        tx.SetScope(EditTransaction::Scope::AllPages);
    }
    Core().Work()[0].Selected = 1;
    Header().FocusedObject = 0;
    Core().ObjectClipboard.push_back(Object(0));
    listener_.changes.clear();

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().PageCount, 1);
    EXPECT_EQ(Header().CurrentPage, 0);
    EXPECT_FLOAT_EQ(Header().ZoomFactor, 1.0f);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Header().FocusedObject, -1);
    EXPECT_EQ(Core().Work()[0].Selected, 0);
    EXPECT_EQ(Core().ObjectClipboard.size(), 1u);  // deep copies outlive the document they came from
    EXPECT_TRUE(App().Doc().IsModified());
    ASSERT_EQ(listener_.changes.size(), 1u);
    EXPECT_EQ(listener_.changes[0].what, unsigned(kChangeEverything));
    EXPECT_EQ(status_.panes[kPaneZoom], "100%");
    EXPECT_EQ(pageList.relaidOut, 1);  // the page count changed

    ASSERT_TRUE(Core().UndoRedo(false));
    EXPECT_EQ(Header().PageCount, 3);
    EXPECT_FLOAT_EQ(Header().ZoomFactor, 2.0f);
    EXPECT_EQ(status_.panes[kPaneZoom], "200%");
    EXPECT_EQ(Core().Undo().UndoCount(), 2);
    EXPECT_EQ(Core().Undo().RedoCount(), 0);

    // Nothing to redo, and nothing at all while the in-place editor is open.
    EXPECT_FALSE(Core().UndoRedo(false));
    Core().Canvas().EditedObject = 0;
    EXPECT_FALSE(Core().UndoRedo(true));
    EXPECT_EQ(Core().Undo().UndoCount(), 2);
    Core().Canvas().EditedObject = -1;

    // A new or opened document starts with nothing to undo.
    const std::vector<std::string> files = Ring().UndoFiles();
    Core().OnDocumentLoaded(true);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    for (const auto& f : files) EXPECT_FALSE(Exists(f));
}

TEST_F(UndoTest, PicturesAreWrittenOncePerSeriesAndComeBackByteForByte) {
    std::vector<std::uint8_t> bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    {
        EditTransaction tx(Core());
        NewObject o;
        o.kind = 1;
        o.picture = Picture::FromEncoded(bytes);
        o.centre = {300, 300};
        ASSERT_TRUE(CreateObjectRecord(Core(), o));
        // Two records may share one picture.
        NewObject copy = o;
        ASSERT_TRUE(CreateObjectRecord(Core(), copy));
    }
    Insert(1);
    Insert(2);
    EXPECT_EQ(Ring().PictureFileCount(), 1);  // three snapshots, one picture file

    // The document lets go of the picture; undo brings back the very bytes.
    {
        EditTransaction tx(Core());
        for (int i = 0; i < 2; ++i) Doc().ObjectArray[i].Picture.reset();
    }
    ASSERT_TRUE(Core().UndoRedo(true));
    ASSERT_NE(Object(0).Picture, nullptr);
    EXPECT_EQ(Object(0).Picture->Encoded(), bytes);
    ASSERT_NE(Object(1).Picture, nullptr);
    EXPECT_EQ(Object(1).Picture->Encoded(), bytes);

    // When no step names the picture any more its file goes.
    Core().OnDocumentLoaded(false);
    EXPECT_EQ(Ring().PictureFileCount(), 0);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(TempFolder::ProcessFolder())) files += e.is_regular_file();
    EXPECT_EQ(files, 0u);
}

TEST_F(UndoTest, AStepThatCannotBeReadLeavesTheDocumentAsItWas) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& file);
        bool readerSays;  // the stream reader shows its own message
    };
    const Case cases[] = {
        {"missing", [](const std::string& f) { fs::remove(f); }, false},
        {"cut short", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 100); }, true},
        {"not a snapshot", [](const std::string& f) { std::ofstream(f, std::ios::binary) << "garbage"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core().OnDocumentLoaded(false);
        Insert(0);
        Insert(1);
        c.spoil(Ring().UndoFiles().back());
        sink_.Clear();
        const std::vector<std::uint8_t> before = [&] {
            std::vector<std::uint8_t> s;
            WriteDocumentData(Doc(), s);
            return s;
        }();

        EXPECT_FALSE(Core().UndoRedo(true));
        std::vector<std::uint8_t> after;
        WriteDocumentData(Doc(), after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(sink_.count(), 1u);
        if (!c.readerSays) EXPECT_EQ(sink_.last().text, "元に戻せませんでした\nファイルの読込みに失敗しました");
        // The unreadable step is gone; the one before it still works.
        EXPECT_EQ(Core().Undo().UndoCount(), 1);
        EXPECT_EQ(Core().Undo().RedoCount(), 0);
        EXPECT_TRUE(Core().UndoRedo(true));
        EXPECT_EQ(Count(), 0);
    }
}

TEST_F(UndoTest, WithoutATemporaryFolderEditsStillHappenAndUndoChangesNothing) {
    Insert(0);
    // The folder becomes unobtainable (its files go with it).
    TempFolder::SetRootForTesting("/dev/null/none");
    sink_.Clear();
    Insert(1);
    Insert(2);
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    // One notice for the run of failures, not one per edit.
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "この変更は元に戻せません\nファイルの保存に失敗しました");

    // Undo cannot keep the present state for redo: nothing changes.
    sink_.Clear();
    EXPECT_FALSE(Core().UndoRedo(true));
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(sink_.count(), 1u);
    TempFolder::SetRootForTesting(dir_.string());
}

}  // namespace
}  // namespace tessaro
