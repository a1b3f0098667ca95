// The plus objects in the editing core: a new document's catalogue, the library command of the
// command table with its insertion, the library's changes and showing an object that uses a
// definition.
#include <gtest/gtest.h>

#include "app/DocumentStream.h"
#include "editors/PlusBlocks.h"
#include "editors/PlusCommands.h"
#include "editors/PlusLibrary.h"
#include "view/CommandIds.h"
#include "view/EditorFixture.h"

namespace tessaro {
namespace {

class PlusCommandsTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InstallPlusObjectCatalogue(Core());
        App().Doc().OnNewDocument();
        Core().OnDocumentLoaded(false);
        sink_.Clear();
    }
};

TEST_F(PlusCommandsTest, ANewDocumentStartsWithTheCatalogueAndStreams162098Bytes) {
    ASSERT_EQ(Header().PlusObjectCount, 77);
    for (int i = 0; i < 77; ++i) EXPECT_EQ(CheckPlusObjectDef(Doc().PlusObjectDefArray[static_cast<std::size_t>(i)]), "") << i;
    EXPECT_FALSE(App().Doc().IsModified());
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(WriteDocumentData(Doc(), stream));
    EXPECT_EQ(stream.size(), 162098u);
    EXPECT_TRUE(sink_.empty());
    // A second new document starts over, not with 154.
    App().Doc().OnNewDocument();
    EXPECT_EQ(Header().PlusObjectCount, 77);
}

TEST_F(PlusCommandsTest, TheLibraryCommandInsertsTheChosenPlusObjectInTheVisibleCentre) {
    CommandTable table;
    int chosen = 3, runs = 0;
    RegisterEditorCommands(table, Core(), [&](EditorCore&) {
        ++runs;
        return chosen;
    });
    ASSERT_TRUE(table.Contains(kCmdInsertPlus));
    EXPECT_TRUE(table.IsEnabled(kCmdInsertPlus));
    const Point centre = Core().GetVisibleCentre();
    table.Execute(kCmdInsertPlus);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Object(0).NodeKind, 1003);
    EXPECT_EQ(Object(0).Centre, centre);
    EXPECT_EQ(Core().InsertKind(), 0);
    EXPECT_TRUE(Core().CanUndo());
    EXPECT_TRUE(App().Doc().IsModified());

    // Cancelled or nothing chosen: nothing inserted, the insert mode left alone.
    Core().SetInsertKind(31);
    for (int none : {-1, 77}) {
        chosen = none;
        table.Execute(kCmdInsertPlus);
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(Core().InsertKind(), 31);
    }
}

TEST_F(PlusCommandsTest, ALibraryChangeIsOneUndoStepLikeAnyOtherEdit) {
    ASSERT_TRUE(InsertPlusObject(Core(), 5));
    ASSERT_EQ(Core().Undo().UndoCount(), 1);
    PlusLibrary lib(Doc());
    lib.BeforeChange = [&] { BeginPlusLibraryChange(Core()); };
    lib.AfterChange = [&](bool changed) { EndPlusLibraryChange(Core(), changed); };
    App().Doc().SetModifiedFlag(false);
    const int invalidated = window_.invalidated;
    lib.Click(10);
    EXPECT_EQ(lib.DeleteSelected(), -1);
    ASSERT_EQ(Header().PlusObjectCount, 76);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_GT(window_.invalidated, invalidated);
    EXPECT_EQ(Core().Undo().UndoCount(), 2);

    // Undo takes back the library change, not the insertion before it; redo brings it again.
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().PlusObjectCount, 77);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Object(0).NodeKind, 1005);
    ASSERT_TRUE(Core().UndoRedo(false));
    EXPECT_EQ(Header().PlusObjectCount, 76);
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(Core().UndoRedo(true));

    // A command that changes nothing leaves the history as it was, redo included.
    sink_.Clear();
    EXPECT_EQ(lib.ImportFiles({(dir_ / "missing.plus").string()}), 0);
    EXPECT_TRUE(sink_.ShowedId(30026));
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_EQ(Core().Undo().RedoCount(), 1);
}

TEST_F(PlusCommandsTest, ShowingAnObjectSelectsItOnItsPage) {
    ASSERT_TRUE(InsertPlusObject(Core(), 5));
    ASSERT_TRUE(InsertPlusObject(Core(), 6));
    Header().PageCount = 2;
    Doc().ObjectArray[0].Page = 1;
    App().Doc().SetModifiedFlag(false);
    ShowObjectInView(Core(), 0);
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_EQ(Header().FocusedObject, 0);
    EXPECT_EQ(Core().Work()[0].Selected, 1);
    EXPECT_EQ(Core().Work()[1].Selected, 0);
    EXPECT_FALSE(App().Doc().IsModified());
}

}  // namespace
}  // namespace tessaro
