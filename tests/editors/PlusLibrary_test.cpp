// The plus-object library: references and their renumbering, selection keys, new and modified
// definitions, imports up to the limit, catalogue additions and the grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DocumentData.h"
#include "editors/ObjectEditor.h"
#include "editors/PlusLibrary.h"
#include "editors/PlusObjectFile.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

// Tests the library's operations on a document that the fixture fills directly, without going
// through the editor. Definitions writes the definition array, and Node places objects that refer
// to it in two ways: NodeKind 1000 + index, or an index in one of the 15 overlay slots of
// KindParams. A test then builds a PlusLibrary on that document, runs commands and reads the
// results back from the document and the recording sink. Definitions must be in place before the
// library is built, because its starting selection depends on them.
class PlusLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppProfile(Profile::InMemory()); }

    // n definitions named "d0", "d1", ... each with one small block.
    void Definitions(int n) {
        for (int i = 0; i < n; ++i) {
            PlusObjectDef& d = doc->PlusObjectDefArray[static_cast<std::size_t>(i)];
            // Starting from a default definition keeps points, fills and colours of an earlier
            // call from showing through.
            d = PlusObjectDef{};
            d.SetName("d" + std::to_string(i));
            // A square of straight segments.
            const Point pts[] = {{100, 100}, {900, 100}, {100, 100}, {900, 100}, {900, 900}, {900, 100},
                                 {900, 900}, {100, 900}, {900, 900}, {100, 900}, {100, 100}, {100, 900},
                                 {100, 100}, {100, 100}, {100, 100}};
            std::copy(std::begin(pts), std::end(pts), d.Points.begin());
            // Four sides of three points, a start and two control points lying on the side, then
            // three equal points that close the block: 4 x 3 + 3 = 15.
            d.PointCount = 15;
            // Fill numbers count from 1, so fill 1 takes Palette[0], the green that the grid test
            // looks for.
            d.BlockFill[0] = 1;
            d.Palette[0] = 0x00FF00;
        }
        // The count is set, not added to, so a second call replaces the library instead of
        // extending it.
        doc->DocumentHeader.PlusObjectCount = n;
    }
    // A slot of -1 refers to nothing, so by default the node uses a definition only through its
    // kind. The returned reference lets a test turn the record into something else, such as an
    // arc.
    ObjectRecord& Node(int index, int kind, std::array<int, 15> slots = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}) {
        ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(index)];
        r = MakeDefaultObjectRecord(kObjectTypeNode);
        r.ObjectId = index + 1;
        r.NodeKind = kind;
        for (int s = 0; s < 15; ++s) r.KindParams[static_cast<std::size_t>(s)] = slots[static_cast<std::size_t>(s)];
        // The count only ever grows here, so nodes may be placed in any order without dropping a
        // higher one.
        doc->DocumentHeader.ObjectCount = std::max(doc->DocumentHeader.ObjectCount, index + 1);
        return r;
    }
    std::string NameOf(int k) const { return doc->PlusObjectDefArray[static_cast<std::size_t>(k)].NameString(); }

    std::unique_ptr<DocumentData> doc = std::make_unique<DocumentData>();
    test::ScopedRecordingSink sink;
};

TEST_F(PlusLibraryTest, DeletingDefinitionTwoOfFiveRenumbersKindsAndOverlaySlots) {
    Definitions(5);
    Node(0, 1004);
    Node(1, 1000, {4, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    ObjectRecord& arc = Node(2, 1004);
    arc.ObjectType = kObjectTypeArc;  // arcs never count
    EXPECT_EQ(FindNodeUsingPlusObject(*doc, 2), -1);
    // Node 1 also holds 4 in a slot, but the search reports the lowest object index that uses the
    // definition.
    EXPECT_EQ(FindNodeUsingPlusObject(*doc, 4), 0);
    EXPECT_EQ(FindNodeUsingPlusObject(*doc, 1), 1);  // as an overlay slot only

    PlusLibrary lib(*doc);
    // Each change is announced before (for its undo step) and after.
    int begun = 0, changes = 0;
    lib.BeforeChange = [&] { ++begun; };
    lib.AfterChange = [&](bool changed) { changes += changed ? 1 : 0; };
    lib.Click(2);
    EXPECT_EQ(lib.DeleteSelected(), -1);
    EXPECT_EQ(lib.Count(), 4);
    EXPECT_EQ(NameOf(2), "d3");
    // References above the deleted index 2 move down by one: kind 1004 becomes 1003 and slot 4
    // becomes 3. Kind 1000 and slot 1 lie below it and stay, and an empty slot must remain -1.
    EXPECT_EQ(doc->ObjectArray[0].NodeKind, 1003);
    EXPECT_EQ(doc->ObjectArray[1].NodeKind, 1000);
    EXPECT_EQ(doc->ObjectArray[1].KindParams[0], 3);
    EXPECT_EQ(doc->ObjectArray[1].KindParams[1], 1);
    EXPECT_EQ(doc->ObjectArray[1].KindParams[2], -1);
    // The arc holds the same number as node 0 did, but for an arc it is no reference and must not
    // be renumbered.
    EXPECT_EQ(doc->ObjectArray[2].NodeKind, 1004);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(changes, 1);

    // A definition in use is never deleted: 30042, Yes names the first user to show.
    lib.Click(1);
    sink.Answer(IDYES);
    EXPECT_EQ(lib.DeleteSelected(), 1);
    sink.Answer(IDNO);
    // Answering No returns -1, just as a completed deletion does, so only the count shows that
    // nothing was removed.
    EXPECT_EQ(lib.DeleteSelected(), -1);
    EXPECT_EQ(lib.Count(), 4);
    // A refused deletion never calls BeforeChange; otherwise an undo step would be left behind for
    // a change that did not happen.
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(PlusLibraryTest, DeleteAllKeepsTheDefinitionsInUseRenumbered) {
    Definitions(6);
    Node(0, 1003);
    Node(1, 1005, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    PlusLibrary lib(*doc);
    // Definition 5 is used only by node 1's kind; 0 only as its overlay; 3 by node 0.
    lib.Click(5);
    lib.DeleteAllUnused();
    EXPECT_TRUE(sink.empty());
    ASSERT_EQ(lib.Count(), 3);
    EXPECT_EQ(NameOf(0), "d0");
    EXPECT_EQ(NameOf(1), "d3");
    EXPECT_EQ(NameOf(2), "d5");
    // The survivors 0, 3 and 5 close up to 0, 1 and 2, so kind 1003 becomes 1001 and 1005 becomes
    // 1002. Several definitions disappear at once, so the shift differs from one reference to the
    // next.
    EXPECT_EQ(doc->ObjectArray[0].NodeKind, 1001);
    EXPECT_EQ(doc->ObjectArray[1].NodeKind, 1002);
    EXPECT_EQ(doc->ObjectArray[1].KindParams[0], 0);
    EXPECT_EQ(lib.SelectedIndex, 2);  // past the end: the last definition
}

TEST_F(PlusLibraryTest, ArrowsWrapAndAnEmptyLibraryHasNoSelection) {
    PlusLibrary empty(*doc);
    EXPECT_EQ(empty.SelectedIndex, -1);
    EXPECT_FALSE(empty.SelectionButtons);
    // Moving in an empty library has to leave -1 alone, as there is no index to wrap to.
    empty.MoveSelection(1);
    EXPECT_EQ(empty.SelectedIndex, -1);
    EXPECT_EQ(empty.CountLabel(), "(0 / 100)");

    Definitions(25);
    // A second library is built because the first one took its selection while the document was
    // still empty.
    PlusLibrary lib(*doc);
    EXPECT_EQ(lib.SelectedIndex, 0);
    lib.Click(24);
    lib.MoveSelection(1);
    EXPECT_EQ(lib.SelectedIndex, 0);
    lib.Click(3);
    // A step past an end stops at the opposite end and is not taken modulo the count: 3 - 10 gives
    // 24, not 18, and 24 + 10 gives 0, not 9.
    lib.MoveSelection(-10);
    EXPECT_EQ(lib.SelectedIndex, 24);
    lib.MoveSelection(10);
    EXPECT_EQ(lib.SelectedIndex, 0);
    lib.Click(40);  // an empty cell changes nothing
    EXPECT_EQ(lib.SelectedIndex, 0);
}

TEST_F(PlusLibraryTest, NewAndModifyGoThroughTheEditorsWorkingDefinition) {
    // One slot is left free, so the first addition fills the library and the second must be
    // refused.
    Definitions(99);
    PlusLibrary lib(*doc);
    ObjectEditor ed;
    lib.PrepareNew(ed);
    EXPECT_EQ(ed.Name, *sjis::FromUtf8("無題"));
    EXPECT_EQ(ed.PointCount, 0);
    EXPECT_EQ(ed.BlockFill[29], 1);
    // Opening an editor without points supplies a starting shape, which is where the six points
    // checked below come from.
    ed.Open();  // the teardrop
    // Ten double-byte characters make 20 bytes, the longest name that is kept whole.
    ASSERT_TRUE(ed.AcceptName(*sjis::FromUtf8("あいうえおかきくけこ")));
    EXPECT_TRUE(lib.NewEnabled());
    ASSERT_TRUE(lib.AddNew(ed));
    EXPECT_FALSE(lib.NewEnabled());
    EXPECT_EQ(lib.SelectedIndex, 0);  // New does not move the selection
    const PlusObjectDef& added = doc->PlusObjectDefArray[99];
    EXPECT_EQ(added.PointCount, 6);
    EXPECT_EQ(added.NameString().size(), 20u);
    EXPECT_EQ(added.Points[1], (Point{600, 600}));
    EXPECT_FALSE(lib.AddNew(ed));

    lib.Click(99);
    ObjectEditor ed2;
    ASSERT_TRUE(lib.PrepareModify(ed2));
    EXPECT_EQ(ed2.PointCount, 6);
    ed2.Open();
    ed2.FlipShape(true);
    ASSERT_TRUE(lib.ApplyModify(ed2));
    // With no block selected the flip mirrors x about the grid, 999 - 600 = 399, and leaves y
    // alone. ApplyModify writes the result back to the selected slot 99.
    EXPECT_EQ(doc->PlusObjectDefArray[99].Points[1], (Point{399, 600}));
}

TEST_F(PlusLibraryTest, ImportingTenFilesIntoNinetyFiveAddsFiveAndWarnsOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("tessaro-lib-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) {
        paths.push_back((dir / ("f" + std::to_string(i) + ".plus")).string());
        // The text is "PLUS", the count 006, six points, 30 fill digits and 63 colour digits. The
        // temporary stream closes at the end of the statement, so the file is complete before it
        // is imported.
        std::ofstream(paths.back(), std::ios::binary) << "PLUS006100100900100500900100100100100100100" << std::string(30, '1')
                                                      << std::string(63, '0');
    }
    paths.insert(paths.begin() + 1, "noextension");  // skipped silently
    Definitions(95);
    PlusLibrary lib(*doc);
    // Five free slots take f0 to f4; the path without an extension uses up none of them.
    EXPECT_EQ(lib.ImportFiles(paths), 5);
    EXPECT_EQ(lib.Count(), 100);
    const auto texts = sink.texts();
    // The five files that no longer fit share a single message.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), MessageText(30051)), 1);
    EXPECT_FALSE(lib.ImportEnabled);
    EXPECT_EQ(lib.SelectedIndex, 99);
    EXPECT_EQ(NameOf(95), "f0");
    EXPECT_EQ(lib.ImportFiles(paths), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(PlusLibraryTest, CatalogueEntriesAndCategoriesAppendAndSelect) {
    PlusLibrary lib(*doc);
    ASSERT_TRUE(lib.AddCatalogEntry(1, 2));
    EXPECT_EQ(lib.SelectedIndex, 0);
    EXPECT_TRUE(lib.SelectionButtons);
    EXPECT_FALSE(lib.AddCatalogEntry(1, 29));  // past the end marker
    const int added = lib.AddCatalogCategory(1);
    EXPECT_GT(added, 0);
    // AddCatalogCategory returns how many entries it appended, on top of the one added singly
    // before.
    EXPECT_EQ(lib.Count(), 1 + added);
    EXPECT_EQ(lib.SelectedIndex, lib.Count() - 1);
}

TEST_F(PlusLibraryTest, GridCellsHitsAndFramesOfDefinitionsInUse) {
    // The grid is 10 by 10, so this area has cells of 100 x 50. Cell 23 is column 3, row 2: left 3
    // + 300, top 3 + 100.
    EXPECT_EQ(PlusLibrary::CellRect(Rect{3, 3, 1003, 503}, 23), (Rect{303, 103, 403, 153}));
    Definitions(12);
    Node(0, 1005, {11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    PlusLibrary lib(*doc);
    const Rect grid{10, 40, 1010, 540};
    // An offset of (150, 75) falls in column 1, row 1, which is cell 11, the last of the 12
    // definitions. One column further is cell 12, a valid cell without a definition.
    EXPECT_EQ(lib.HitTest(grid, {10 + 150, 40 + 75}), 11);
    EXPECT_EQ(lib.HitTest(grid, {10 + 250, 40 + 75}), -1);  // cell 12 is empty
    EXPECT_EQ(lib.HitTest(grid, {5, 45}), -1);

    ImageSurface s;
    lib.Render(s, grid);
    ASSERT_EQ(s.Width(), 1000);
    // Cell 11 (column 1, row 1) is used as an overlay: its frame is pink and red; cell 2 grey.
    const Rect area{3, 3, 997, 497};
    const Rect used = PlusLibrary::CellRect(area, 11);
    EXPECT_EQ(s.GetPixel(used.left + 6, used.top + 2), MakeColorRef(255, 174, 201));
    const Rect unused = PlusLibrary::CellRect(area, 2);
    EXPECT_EQ(s.GetPixel(unused.left + 6, unused.top + 2), MakeColorRef(192, 192, 192));
    // The selected cell 0 is shaded; the preview's fill shows in its middle.
    const Rect first = PlusLibrary::CellRect(area, 0);
    EXPECT_EQ(s.GetPixel(first.left + 1, first.top + 12), MakeColorRef(112, 146, 190));
    EXPECT_EQ(s.GetPixel((used.left + used.right) / 2, used.top + 15), MakeColorRef(0, 255, 0));
}

}  // namespace
}  // namespace tessaro
