// Table editing through the editing core: inserting by the band, the press on a table's
// handles, frame, borders and cells, the in-place cell editor (which goes along with its cell
// when the canvas scrolls or zooms), the CELL and TABLE menus and commands and the clipboard
// keys on a range of cells, each edit one undo step.
#include "view/TableEditing.h"

#include <gtest/gtest.h>

#include "platform/ShiftJis.h"
#include "view/CommandIds.h"
#include "view/EditorFixture.h"
#include "view/FakeInPlaceEditor.h"
#include "view/ObjectNavigation.h"
#include "view/TableCommands.h"
#include "view/clipboard/ObjectClipboard.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/InsertState.h"

namespace tessaro {
namespace {

std::string Sj(const char* utf8) { return sjis::FromUtf8(utf8).value(); }

using test::FakeInPlaceEditor;

class TableEditingTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Core().InPlaceEditor = &editor_;
        RegisterTableCommands(commands_, Core());
    }
    void TearDown() override {
        Core().InPlaceEditor = nullptr;
        EditorFixture::TearDown();
    }
    void Pointer(PointerEvent::Action a, Point client, bool ctrl = false) {
        PointerEvent e;
        e.action = a;
        e.button = a == PointerEvent::Action::Move ? MouseButton::None : MouseButton::Left;
        e.client = client;
        e.modifiers.ctrl = ctrl;
        e.leftHeld = a != PointerEvent::Action::Up;
        Core().Interaction().HandlePointer(e);
    }
    void Drag(Point from, Point to) {
        Pointer(PointerEvent::Action::Down, from);
        Pointer(PointerEvent::Action::Move, to);
        Pointer(PointerEvent::Action::Up, to);
    }
    void Click(Point at) {
        Pointer(PointerEvent::Action::Down, at);
        Pointer(PointerEvent::Action::Up, at);
    }
    // A paint of the canvas: the cells' places are known from then on.
    void Paint() { Core().Canvas().ComposedFrame(); }
    // A table by the band of insert kind 66, painted.
    int InsertByBand(Point from, Point to, int kind = kInsertTablePlain) {
        Core().SetInsertKind(kind);
        Drag(from, to);
        Paint();
        return Header().TableCount - 1;
    }
    TableRecord& Table(int t) { return Doc().TableArray[static_cast<std::size_t>(t)]; }
    TableWork& Work(int t) { return Core().Canvas().Renderer().TableWorks()[static_cast<std::size_t>(t)]; }
    CTableSub& Engine() { return TableEngine(Core()); }

    FakeInPlaceEditor editor_;
    CommandTable commands_;
};

TEST_F(TableEditingTest, BandInsertsATableAsOneUndoStep) {
    ASSERT_TRUE(Core().InsertTable);  // the table engine is plugged into insertion
    const int t = InsertByBand({100, 100}, {400, 200});
    ASSERT_EQ(t, 0);
    EXPECT_EQ(Table(t).Rect, (Rect{100, 100, 400, 200}));
    EXPECT_EQ(Table(t).Columns, 7);
    EXPECT_EQ(Table(t).Rows, 5);
    EXPECT_EQ(Core().InsertKind(), 0);
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase);
    EXPECT_NE(Work(t).Selected, 0);
    EXPECT_TRUE(App().Doc().IsModified());
    // Dropped at a point it gets the default 100 x 80.
    ASSERT_TRUE(Core().InsertTable(kInsertTableHeaderRow, Rect{500, 500, -1, -1}));
    EXPECT_EQ(Table(1).Rect, (Rect{450, 460, 550, 540}));
    EXPECT_EQ(Table(1).Cell(2, 0).BackColor, kTableHeaderBackColor);

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().TableCount, 1);
    EXPECT_EQ(Work(0).Selected, 0);  // nothing selected after an undo
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().TableCount, 0);
    ASSERT_TRUE(Core().UndoRedo(false));
    EXPECT_EQ(Header().TableCount, 1);
}

TEST_F(TableEditingTest, TheBandShowsTheCountsOfTheTableItInsertsAtEveryZoom) {
    // A band of 200 x 100 pixels: at 81 % it covers 246 x 123 page units, 6 columns and 6 rows.
    struct Case {
        float zoom;
        int columns, rows;
    } cases[] = {{0.81f, 6, 6}, {1.0f, 5, 5}, {2.0f, 2, 2}, {0.5f, 10, 10}};
    for (const Case& c : cases) {
        Header().TableCount = 0;
        Core().Canvas().SetZoom(c.zoom);
        const Point from{150, 150}, to{350, 250};
        const Point s = Core().Canvas().ScrollPosition();
        const Size shown = TableBandCells({from.x + s.x, from.y + s.y}, {to.x + s.x, to.y + s.y}, Core().Canvas().Zoom());
        const int t = InsertByBand(from, to);
        ASSERT_EQ(t, 0) << c.zoom;
        EXPECT_EQ(shown, (Size{c.columns, c.rows})) << c.zoom;
        EXPECT_EQ(Table(t).Columns, c.columns) << c.zoom;
        EXPECT_EQ(Table(t).Rows, c.rows) << c.zoom;
    }
}

TEST_F(TableEditingTest, ClickOnACellOpensTheEditorAndAPressBesideStoresIt) {
    // 8 x 8 cells; the boundaries fall on whole percents: x 100, 138, 180, ... y 100, 119, 140, ...
    const int t = InsertByBand({100, 100}, {420, 260});
    Click({150, 130});  // cell (1, 1) of the selected table
    ASSERT_TRUE(editor_.open);
    EXPECT_TRUE(editor_.setup.cell);
    EXPECT_EQ(editor_.client, (Rect{140, 121, 178, 138}));
    EXPECT_EQ(Core().Canvas().EditedObject, kFocusedTableBase + t);
    EXPECT_FALSE(Core().CanUndo());  // the document's undo waits while the editor is open

    // A character the document cannot store: refused, the editor stays.
    editor_.text = "表😀";
    Click({700, 500});
    EXPECT_TRUE(editor_.open);
    EXPECT_TRUE(sink_.ShowedId(kMsgCharacterNotStorable));
    EXPECT_EQ(Table(t).Cell(1, 1).TextString(), "");

    editor_.text = "日本\n語";
    Click({700, 500});
    EXPECT_FALSE(editor_.open);
    EXPECT_EQ(Core().Canvas().EditedObject, -1);
    EXPECT_EQ(Table(t).Cell(1, 1).TextString(), Sj("日本\n語"));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Table(t).Cell(1, 1).TextString(), "");
}

TEST_F(TableEditingTest, GoingToAnObjectStoresTheOpenCellFirst) {
    const int t = InsertByBand({100, 100}, {420, 260});
    ObjectRecord& r = Doc().ObjectArray[static_cast<std::size_t>(Header().ObjectCount++)];
    r = ObjectRecord{};
    r.ObjectId = 7;
    r.ObjectType = kObjectTypeNode;
    r.NodeKind = 2;
    r.HalfSize = {20, 20};
    r.Centre = {600, 400};
    Click({150, 130});
    ASSERT_TRUE(editor_.open);

    // Text the document cannot store keeps the editor and the canvas where they are.
    editor_.text = "表😀";
    EXPECT_FALSE(GoToObject(Core(), 7));
    EXPECT_TRUE(editor_.open);
    EXPECT_NE(Header().FocusedObject, 0);

    editor_.text = "A";
    ASSERT_TRUE(GoToObject(Core(), 7));
    EXPECT_FALSE(editor_.open);
    EXPECT_EQ(Core().Canvas().EditedObject, -1);
    EXPECT_EQ(Table(t).Cell(1, 1).TextString(), "A");
    EXPECT_EQ(Header().FocusedObject, 0);
    EXPECT_EQ(Work(t).Selected, 0);
}

TEST_F(TableEditingTest, EditorFrameHandleResizesTheEditor) {
    InsertByBand({100, 100}, {420, 260});
    Click({150, 130});
    ASSERT_TRUE(editor_.open);
    // The bottom-right handle sits on the editor grown by 2: (180, 140).
    Drag({181, 141}, {260, 200});
    EXPECT_TRUE(editor_.open);
    EXPECT_EQ(Core().Canvas().InPlaceEditRect, (Rect{140, 121, 260, 200}));
    EXPECT_EQ(editor_.client, (Rect{140, 121, 260, 200}));
}

TEST_F(TableEditingTest, BorderDragAndFrameMoveAreUndoSteps) {
    const int t = InsertByBand({100, 100}, {400, 200});  // 7 columns
    Paint();
    const int border = Work(t).ColumnX[1];
    Drag({border + 1, 150}, {border + 31, 150});
    EXPECT_EQ(Table(t).Rect.right, 430);
    Paint();
    const int moved = Work(t).ColumnX[1];  // where the border now is
    EXPECT_EQ(moved, border + 30);
    Drag({moved + 1, 150}, {moved + 2, 150});  // two pixels: nothing
    EXPECT_EQ(Table(t).Rect.right, 430);
    EXPECT_EQ(Core().Canvas().EditedObject, -1);
    // The frame of the (selected) table moves it.
    Work(t).Selected = 0;
    Drag({100, 150}, {150, 170});
    EXPECT_EQ(Table(t).Rect, (Rect{150, 120, 480, 220}));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Table(t).Rect, (Rect{100, 100, 430, 200}));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Table(t).Rect.right, 400);
}

TEST_F(TableEditingTest, RangeMenusAndCellCommands) {
    const int a = InsertByBand({100, 100}, {260, 180});  // 4 x 4 cells of 40 x 20
    const int b = InsertByBand({400, 100}, {560, 180});
    Core().DeselectAll();
    EXPECT_EQ(Work(b).Selected, 0);
    Table(a).Cell(1, 1).SetText("A");
    Table(a).Cell(2, 2).SetText("D");
    // Dragging over an unselected table selects a range of its cells.
    Drag({150, 130}, {190, 150});
    EXPECT_EQ(Engine().RangeTable, a);
    EXPECT_EQ(Engine().RangeLastColumn, 2);
    EXPECT_EQ(Engine().RangeLastRow, 2);
    EXPECT_FALSE(editor_.open);

    // Right click: CELL inside the range; TABLE on the same cell of the other table.
    EXPECT_EQ(ChooseTableMenu(Core(), {150, 130}), TableMenuChoice::Cell);
    EXPECT_EQ(Engine().RangeTable, a);
    ASSERT_TRUE(commands_.IsEnabled(kCmdCellMerge));
    ASSERT_TRUE(commands_.Execute(kCmdCellMerge));
    EXPECT_EQ(Table(a).Cell(1, 1).TextString(), "\nA\nD");
    ASSERT_TRUE(commands_.Execute(kCmdCellRowBelow));
    EXPECT_EQ(Table(a).Rows, 4);  // two rows selected: the block is split, nothing added
    EXPECT_EQ(ChooseTableMenu(Core(), {450, 130}), TableMenuChoice::Table);
    EXPECT_EQ(Engine().RangeTable, -1);
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase + b);
    EXPECT_FALSE(commands_.IsEnabled(kCmdCellMerge));

    // TABLE menu: equal widths mark the document modified; deleting is one undo step.
    App().Doc().SetModifiedFlag(false);
    Table(b).ColumnWidths[0] = 400;
    Table(b).ColumnWidths[1] = 100;
    ASSERT_TRUE(commands_.Execute(kCmdTableEqualWidths));
    EXPECT_EQ(Table(b).ColumnWidths[0], 250);
    EXPECT_TRUE(App().Doc().IsModified());
    Core().TableClipboard.push_back(Table(a));  // copied earlier
    ASSERT_TRUE(commands_.Execute(kCmdTableDelete));
    EXPECT_EQ(Header().TableCount, 1);
    // The table clipboard is emptied; the focus was on the table that went and goes with it.
    EXPECT_TRUE(Core().TableClipboard.empty());
    EXPECT_EQ(Header().FocusedObject, -1);
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().TableCount, 2);
    // A focus on a table that stays is left on it.
    Work(b).Selected = 1;
    Header().FocusedObject = kFocusedTableBase + a;
    ASSERT_TRUE(commands_.Execute(kCmdTableDelete));
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase + a);
    ASSERT_TRUE(Core().UndoRedo(true));

    // Select all cells of the focused table.
    Header().FocusedObject = kFocusedTableBase + a;
    ASSERT_TRUE(commands_.Execute(kCmdTableSelectAllCells));
    EXPECT_EQ(Engine().RangeLastColumn, 3);
    EXPECT_EQ(Header().FocusedObject, -1);
    Core().DeselectAll();
    EXPECT_EQ(Engine().RangeTable, -1);
}

TEST_F(TableEditingTest, DoubleClickOnAnUnselectedTableOpensItsCell) {
    const int t = InsertByBand({100, 100}, {420, 260});
    Core().DeselectAll();
    Pointer(PointerEvent::Action::Down, {230, 170});
    Pointer(PointerEvent::Action::Up, {230, 170});
    EXPECT_FALSE(editor_.open);
    Pointer(PointerEvent::Action::DoubleClick, {230, 170});
    ASSERT_TRUE(editor_.open);
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase + t);
    EXPECT_EQ(Engine().EditColumn, 3);
    EXPECT_EQ(Engine().EditRow, 3);
    // A new document closes the editor without storing anything in it.
    editor_.text = "lost";
    App().Doc().OnNewDocument();
    Core().OnDocumentLoaded(false);
    EXPECT_FALSE(editor_.open);
    EXPECT_EQ(Core().Canvas().EditedObject, -1);
}

TEST_F(TableEditingTest, TheCellEditorGoesAlongWithScrollAndZoom) {
    InsertByBand({100, 100}, {420, 260});
    Click({150, 130});
    ASSERT_TRUE(editor_.open);
    const int height = editor_.setup.font.height;
    editor_.text = "typed";
    Core().Canvas().ScrollTo({0, 30});
    EXPECT_EQ(editor_.client, (Rect{140, 91, 178, 108}));
    // At twice the zoom the cell (1, 1) spans x 276..360 and y 238..280.
    Core().Canvas().SetZoom(2.0f);
    const Point s = Core().Canvas().ScrollPosition();
    EXPECT_EQ(editor_.client, (Rect{278 - s.x, 240 - s.y, 358 - s.x, 278 - s.y}));
    EXPECT_EQ(editor_.setup.font.height, 2 * height);
    Click({5, 5});
    EXPECT_FALSE(editor_.open);
    EXPECT_EQ(Table(0).Cell(1, 1).TextString(), "typed");
}

TEST_F(TableEditingTest, ClipboardKeysCopyCutAndPasteASelectedRangeOfCells) {
    // The desktop holds another program's text; the keys on a range never paste it as a box.
    DesktopClipboard desktop;
    int published = 0;
    desktop.put = [&](const std::string&, const std::vector<std::uint8_t>&, const ImageSurface&) { ++published; };
    desktop.get = [](std::vector<std::uint8_t>&) { return std::string("desktop text"); };
    RegisterClipboardCommands(commands_, Core(), &desktop);

    const int t = InsertByBand({100, 100}, {340, 220});  // 6 x 6 cells of 40 x 20
    Core().DeselectAll();
    Table(t).Cell(1, 1).SetText("a");
    Table(t).Cell(2, 1).SetText("b");
    Table(t).Cell(1, 2).SetText(Sj("二\n行"));
    Drag({150, 130}, {190, 150});  // cells (1, 1) to (2, 2)
    ASSERT_EQ(Header().FocusedObject, -1);
    ASSERT_TRUE(commands_.Execute(kCmdEditCopy));
    EXPECT_EQ(Engine().CopiedCells, "a\tb\t\n" + Sj("二") + "|@" + Sj("行") + "\t\t\n");

    Click({270, 190});  // cell (4, 4) alone
    ASSERT_TRUE(commands_.Execute(kCmdEditPaste));
    EXPECT_EQ(Table(t).Cell(4, 4).TextString(), "a");
    EXPECT_EQ(Table(t).Cell(5, 4).TextString(), "b");
    EXPECT_EQ(Table(t).Cell(4, 5).TextString(), Sj("二\n行"));

    // Cut: the texts go into the buffer and out of the cells, one undo step.
    Drag({270, 190}, {310, 210});
    ASSERT_TRUE(commands_.Execute(kCmdEditCut));
    EXPECT_EQ(Table(t).Cell(4, 4).TextString(), "");
    EXPECT_EQ(Table(t).Cell(4, 5).TextString(), "");
    EXPECT_EQ(Engine().CopiedCells, "a\tb\t\n" + Sj("二") + "|@" + Sj("行") + "\t\t\n");
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Table(t).Cell(4, 4).TextString(), "a");

    EXPECT_EQ(Header().ObjectCount, 0);
    EXPECT_EQ(published, 0);
}

}  // namespace
}  // namespace tessaro
