// Selecting on the canvas: clicks with and without Ctrl and Shift, the rubber band (and the
// insertion band's click rule), Tab, deleting the selection, and the selection commands.
#include <gtest/gtest.h>

#include "view/CommandIds.h"
#include "view/MouseFixture.h"
#include "view/ViewCommands.h"
#include "view/interaction/Selection.h"

namespace tessaro {
namespace {

class SelectionTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        RegisterViewCommands(commands_, Core());
    }
    int AddTable(Rect r, int page = 0) {
        DocumentHeader& h = Header();
        TableRecord& t = Doc().TableArray[static_cast<std::size_t>(h.TableCount)];
        t.Page = page;
        t.Rect = r;
        t.Columns = t.Rows = 1;
        return h.TableCount++;
    }
    bool TableSelected(int t) { return Core().TableWorks()[static_cast<std::size_t>(t)].Selected != 0; }
    const char* State() { return Core().Interaction().Current().Name(); }
    CommandTable commands_;
};

TEST_F(SelectionTest, ClicksWithCtrlAndShift) {
    const int a = AddNode({300, 300});
    const int b = AddNode({500, 300});
    const int c = AddNode({700, 300});
    Press({300, 300});
    EXPECT_STREQ(State(), "move");  // a plain press on a node starts a drag
    Release({300, 300});
    EXPECT_EQ(Header().FocusedObject, a);
    EXPECT_TRUE(window_.grabbed == false);

    // Ctrl adds an unselected object without a drag.
    Press({700, 300}, {true, false, false});
    EXPECT_STREQ(State(), "standby");
    Release({700, 300});
    Press({500, 300}, {true, false, false});
    Release({500, 300});
    EXPECT_TRUE(IsSelected(a) && IsSelected(b) && IsSelected(c));
    EXPECT_EQ(Header().FocusedObject, b);
    // Ctrl on a selected one focuses it and drags the whole selection.
    Press({300, 300}, {true, false, false});
    EXPECT_STREQ(State(), "move");
    Release({300, 300});
    EXPECT_EQ(Header().FocusedObject, a);
    EXPECT_TRUE(IsSelected(b) && IsSelected(c));

    // Shift takes the focused one out; the focus goes to the lowest selected object left.
    Click({300, 300}, {false, true, false});
    EXPECT_FALSE(IsSelected(a));
    EXPECT_EQ(Header().FocusedObject, b);
    // Ctrl and Shift together count as neither: a plain click selects only that object.
    Click({300, 300}, {true, true, false});
    EXPECT_TRUE(IsSelected(a));
    EXPECT_FALSE(IsSelected(b) || IsSelected(c));
    EXPECT_EQ(Core().Undo().UndoCount(), 0);  // selecting is no edit
    EXPECT_FALSE(App().Doc().IsModified());
}

TEST_F(SelectionTest, RubberBandSelectsWhatLiesWhollyInside) {
    const int a = AddNode({300, 300});  // 250..350 x 260..340
    const int b = AddNode({600, 300});
    const int arc = AddArc({300, 500}, {400, 500}, -1, -1, 1);
    Rec(b).Text = "T";
    Rec(b).TextSeparated = 1;
    Rec(b).TextRect = {560, 600, 640, 640};
    const int table = AddTable({250, 700, 350, 760});
    Core().Canvas().InvalidateFrame();

    Click({300, 300});
    Drag({240, 250}, {420, 770});
    EXPECT_TRUE(IsSelected(a) && IsSelected(arc) && TableSelected(table));
    EXPECT_FALSE(IsSelected(b));
    EXPECT_FALSE(Core().Canvas().TextMode);
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase + table);
    EXPECT_FALSE(window_.grabbed);

    // A band around a text rectangle whose node lies outside selects that text only.
    Drag({550, 590}, {650, 650});
    EXPECT_TRUE(IsSelected(b));
    EXPECT_FALSE(IsSelected(a) || TableSelected(table));
    EXPECT_TRUE(Core().Canvas().TextMode);
    EXPECT_EQ(Header().FocusedObject, b);
    // Node and text together: the node.
    Drag({540, 250}, {660, 660});
    EXPECT_TRUE(IsSelected(b));
    EXPECT_FALSE(Core().Canvas().TextMode);

    // At most 10 pixels is a click on the empty canvas: everything deselected, nothing selected.
    Drag({240, 250}, {250, 240});
    EXPECT_EQ(Header().FocusedObject, -1);
    EXPECT_FALSE(IsSelected(a) || IsSelected(b));
}

TEST_F(SelectionTest, TablesInFrontTakeThePressBeforeTheObjects) {
    const int n = AddNode({300, 300});
    const int t = AddTable({250, 250, 400, 400});
    Header().TablesInFront = 0;
    Click({300, 300});  // tables behind: the node wins
    EXPECT_EQ(Header().FocusedObject, n);
    Core().DeselectAll();
    Header().TablesInFront = 1;
    Core().Canvas().InvalidateFrame();
    Press({300, 300});
    EXPECT_STRNE(State(), "move");
    Release({300, 300});
    EXPECT_FALSE(IsSelected(n));
    // Its frame selects it.
    Click({250, 320});
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase + t);
}

TEST_F(SelectionTest, InsertBandOfTenPixelsInsertsNothingElevenInserts) {
    Core().SetInsertKind(31);
    Drag({300, 300}, {310, 310});
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Core().InsertKind(), 31);
    Drag({300, 300}, {311, 300});
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Core().InsertKind(), 0);
    // Esc leaves an insert mode whatever else happens.
    Core().SetInsertKind(31);
    Press({300, 400});
    ASSERT_TRUE(commands_.Execute(kCmdCancelMode));
    EXPECT_EQ(Core().InsertKind(), 0);
    EXPECT_TRUE(Core().Interaction().InStandby());
}

TEST_F(SelectionTest, TabWalksThePageOnlyAndAlwaysEnds) {
    const int a = AddNode({300, 300});
    const int other = AddNode({500, 300});
    Rec(other).Page = 1;
    Header().PageCount = 2;
    const int c = AddNode({700, 300});
    Click({300, 300});
    ASSERT_EQ(Header().FocusedObject, a);
    EXPECT_TRUE(Key(CanvasKeyCode::Tab));
    EXPECT_EQ(Header().FocusedObject, c);  // the node of page 1 is skipped
    EXPECT_FALSE(IsSelected(a));
    Key(CanvasKeyCode::Tab);
    EXPECT_EQ(Header().FocusedObject, a);  // wraps
    Key(CanvasKeyCode::Tab, false, true);
    EXPECT_EQ(Header().FocusedObject, c);  // Shift+Tab goes back

    // The focus on another page and nothing on the current page: Tab ends without a change.
    Header().CurrentPage = 1;
    Rec(a).Page = Rec(c).Page = 0;
    Rec(other).Page = 0;
    Key(CanvasKeyCode::Tab);
    EXPECT_EQ(Header().FocusedObject, c);
    // One object on the page: it is selected again.
    Rec(other).Page = 1;
    Header().FocusedObject = a;
    Key(CanvasKeyCode::Tab);
    EXPECT_EQ(Header().FocusedObject, other);
    Key(CanvasKeyCode::Tab);
    EXPECT_EQ(Header().FocusedObject, other);
    EXPECT_TRUE(IsSelected(other));
}

TEST_F(SelectionTest, DeletingFreesTheArcEndsOfRemovedObjects) {
    const int a = AddNode({300, 300});
    const int b = AddNode({600, 300});
    const int arc = AddArc({300, 300}, {600, 300}, a, b, 1, -1, -1);
    // b holds the largest id, so the next new object gets it again.
    const std::int32_t bId = Rec(arc).ObjectId + 1;
    Rec(b).ObjectId = Rec(arc).EndObjectId = bId;
    const Point endBefore = Rec(arc).EndPoint;
    Click({600, 300});
    ASSERT_EQ(Header().FocusedObject, b);

    // No, and a question closed with Esc (the box answers cancel), keep everything.
    for (int answer : {IDNO, IDCANCEL}) {
        sink_.Answer(answer);
        ASSERT_TRUE(commands_.Execute(kCmdDelete));
        EXPECT_TRUE(sink_.ShowedId(30022));
        EXPECT_EQ(Count(), 3);
    }

    sink_.Answer(IDYES);
    commands_.Execute(kCmdDelete);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Header().FocusedObject, -1);
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    const ObjectRecord& line = Rec(1);
    ASSERT_TRUE(line.IsArc());
    EXPECT_EQ(line.StartObjectId, Rec(0).ObjectId);  // the other end stays attached
    EXPECT_EQ(line.EndObjectId, -1);
    EXPECT_EQ(line.EndConnection, -2);
    EXPECT_EQ(line.EndPoint, endBefore);

    // A new node gets the removed node's id; the free end does not come back to it.
    const int reused = AddNode({600, 300});
    EXPECT_EQ(Rec(reused).ObjectId, bId);
    EXPECT_EQ(Rec(1).EndObjectId, -1);
    // Undo brings the node and the attachment back.
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Rec(2).EndObjectId, bId);
}

TEST_F(SelectionTest, DeletingTablesKeepsTheOthersInOrder) {
    AddTable({300, 300, 400, 400});
    AddTable({500, 300, 600, 400});
    AddTable({700, 300, 800, 400});
    Core().TableWorks()[1].Selected = 1;
    Header().FocusedObject = kFocusedTableBase + 1;
    sink_.Answer(IDYES);
    commands_.Execute(kCmdDelete);
    EXPECT_EQ(Header().TableCount, 2);
    EXPECT_EQ(Doc().TableArray[1].Rect.left, 700);
    EXPECT_EQ(Header().FocusedObject, -1);
    EXPECT_FALSE(TableSelected(0) || TableSelected(1));
}

TEST_F(SelectionTest, SelectionCommands) {
    const int n1 = AddNode({300, 300});
    const int arc = AddArc({300, 500}, {400, 500}, -1, -1, 1);
    const int n2 = AddNode({600, 300});
    const int elsewhere = AddNode({800, 300});
    Rec(elsewhere).Page = 1;
    Header().PageCount = 2;
    AddTable({300, 700, 400, 800});
    const int t2 = AddTable({500, 700, 600, 800});
    AddTable({700, 700, 800, 800}, 1);

    ASSERT_TRUE(commands_.Execute(kCmdSelectAll));  // Ctrl+A: the last table of the page
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase + t2);
    EXPECT_TRUE(IsSelected(n1) && IsSelected(arc) && IsSelected(n2) && TableSelected(0) && TableSelected(t2));
    EXPECT_FALSE(IsSelected(elsewhere) || TableSelected(2));

    commands_.Execute(kCmdSelectAllNodes);  // Ctrl+E: the nodes, the last focused
    EXPECT_EQ(Header().FocusedObject, n2);
    EXPECT_TRUE(IsSelected(n1) && IsSelected(n2));
    EXPECT_FALSE(IsSelected(arc) || TableSelected(0) || TableSelected(t2));

    commands_.Execute(kCmdSelectAllArcs);  // Ctrl+F
    EXPECT_EQ(Header().FocusedObject, arc);
    EXPECT_FALSE(IsSelected(n1) || IsSelected(n2));

    // Ctrl+G on a page without tables: every object deselected, the focus left as it was.
    Header().CurrentPage = 1;
    Rec(elsewhere).Page = 1;
    Doc().TableArray[2].Page = 0;
    commands_.Execute(kCmdSelectAllTables);
    EXPECT_FALSE(IsSelected(arc));
    EXPECT_EQ(Header().FocusedObject, arc);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_FALSE(App().Doc().IsModified());
}

}  // namespace
}  // namespace tessaro
