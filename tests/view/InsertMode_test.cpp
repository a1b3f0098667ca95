// The insert mode on the canvas: the band dragged in an insert mode inserts over it, a click
// inserts nothing, Esc leaves; a ribbon insert button dropped on the canvas inserts at the drop
// point.
#include <gtest/gtest.h>

#include "view/Cursors.h"
#include "view/EditorFixture.h"
#include "view/insertion/ObjectInsertion.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro {
namespace {

// Synthetic pointer events and ribbon drops go into the editor core, and the tests read the
// outcome from the document, the insert kind, the undo count and the canvas's dirty rectangle. The
// insert kind is the state that links the steps: it is set before the press, decides what the
// release creates, and falls back to 0 after an insertion or a cancel. Events carry client pixels
// while objects are stored in page units, so expected positions are (client + scroll) / zoom.
// Drops skip the band and go through DropInsertButton, which needs no kind set beforehand.
class InsertModeTest : public test::EditorFixture {
protected:
    // A Move names no button even in mid-drag, so `held` is what sets a drag apart from a hover.
    // Hover moves and releases must pass false.
    void Pointer(PointerEvent::Action action, int x, int y, bool held = true) {
        PointerEvent e;
        e.action = action;
        e.button = action == PointerEvent::Action::Move ? MouseButton::None : MouseButton::Left;
        e.client = {x, y};
        e.leftHeld = held;
        Core().Interaction().HandlePointer(e);
    }
    // The move to the midpoint comes first so that the band is updated more than once; the release
    // repeats the last move's position.
    void Drag(Point from, Point to) {
        Pointer(PointerEvent::Action::Down, from.x, from.y);
        Pointer(PointerEvent::Action::Move, (from.x + to.x) / 2, (from.y + to.y) / 2);
        Pointer(PointerEvent::Action::Move, to.x, to.y);
        Pointer(PointerEvent::Action::Up, to.x, to.y, false);
    }
};

TEST_F(InsertModeTest, ADragInAnInsertModeInsertsOverTheBandAndLeavesTheMode) {
    Core().Canvas().SetZoom(2.0f);
    Core().Canvas().ScrollTo({0, 50});
    Core().SetInsertKind(31);
    Pointer(PointerEvent::Action::Move, 100, 100, false);
    EXPECT_EQ(window_.cursor, kCursorInsert);

    Pointer(PointerEvent::Action::Down, 100, 100);
    EXPECT_STREQ(Core().Interaction().Current().Name(), "insert");
    EXPECT_TRUE(window_.grabbed);
    Pointer(PointerEvent::Action::Move, 300, 250);
    // The band is shown over the frame; the page is not rendered for it.
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{100, 100, 301, 251}));
    Pointer(PointerEvent::Action::Up, 300, 250, false);

    ASSERT_EQ(Count(), 1);
    // Client (100, 100)-(300, 250) + scroll (0, 50), at zoom 2: page (50, 75)-(150, 150).
    EXPECT_EQ(Object(0).NodeKind, 2);
    // The band's page height runs from 75 to 150, giving a centre of 112.5 and a half height of
    // 37.5; the integer fields hold 112 and 37.
    EXPECT_EQ(Object(0).Centre, (Point{100, 112}));
    EXPECT_EQ(Object(0).HalfSize, (Point{50, 37}));
    EXPECT_EQ(Core().InsertKind(), 0);
    EXPECT_TRUE(Core().Interaction().InStandby());
    EXPECT_FALSE(window_.grabbed);
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
    EXPECT_EQ(window_.cursor, kCursorArrow);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
}

TEST_F(InsertModeTest, AClickInsertsNothingAndKeepsTheMode) {
    Core().SetInsertKind(31);
    // The band must exceed 10 pixels to count as a drag. Exactly 10 on both axes is still a click,
    // and the mode stays on for another try.
    Drag({200, 200}, {210, 190});  // 10 pixels each way
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Core().InsertKind(), 31);
    EXPECT_TRUE(Core().Interaction().InStandby());
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    // A small band shows nothing yet.
    Pointer(PointerEvent::Action::Down, 200, 200);
    Pointer(PointerEvent::Action::Move, 209, 205);
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
    // The kind left by the failed try is still in force, so no new SetInsertKind is needed. The
    // release point decides, not the last move, and one axis is enough: 11 across and 0 down
    // inserts.
    Pointer(PointerEvent::Action::Up, 211, 200, false);
    EXPECT_EQ(Count(), 1);  // 11 pixels: inserted
}

TEST_F(InsertModeTest, LinesKeepTheirDirectionAndTablesGoToTheTableEngine) {
    Core().SetInsertKind(12);
    Drag({300, 300}, {100, 200});
    ASSERT_EQ(Count(), 1);
    // Start and end follow press and release order, even though this drag runs up and to the left.
    EXPECT_EQ(Object(0).StartPoint, (Point{300, 300}));
    EXPECT_EQ(Object(0).EndPoint, (Point{100, 200}));
    EXPECT_EQ(Object(0).EndArcEnd.Kind, 1);

    int tableKind = 0;
    Rect tableRect;
    Core().InsertTable = [&](int kind, Rect r) {
        tableKind = kind;
        tableRect = r;
        return true;
    };
    Core().SetInsertKind(67);
    Drag({300, 300}, {100, 200});
    EXPECT_EQ(tableKind, 67);
    // The same backward drag reaches the table hook as an ordered rectangle, with left below right
    // and top below bottom.
    EXPECT_EQ(tableRect, (Rect{100, 200, 300, 300}));
    EXPECT_EQ(Core().InsertKind(), 0);
}

TEST_F(InsertModeTest, EscEndsTheBandAndTheMode) {
    Core().SetInsertKind(32);
    Pointer(PointerEvent::Action::Down, 100, 100);
    Pointer(PointerEvent::Action::Move, 300, 300);
    Core().CancelMode();
    EXPECT_EQ(Core().InsertKind(), 0);
    EXPECT_TRUE(Core().Interaction().InStandby());
    EXPECT_FALSE(window_.grabbed);
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
    // The button comes up after the cancel has already ended the drag; this late release must not
    // insert.
    Pointer(PointerEvent::Action::Up, 300, 300, false);
    EXPECT_EQ(Count(), 0);
}

TEST_F(InsertModeTest, ARibbonButtonDroppedOnTheCanvasInsertsAtTheDropPoint) {
    Core().Canvas().SetZoom(2.0f);
    Core().Canvas().ScrollTo({0, 50});
    ASSERT_EQ(Core().Canvas().ScrollPosition(), (Point{0, 50}));
    EXPECT_TRUE(DropInsertButton(Core(), 1641, {200, 100}));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Object(0).NodeKind, 2);
    // x is 200 / 2 = 100 and y is (100 + 50) / 2 = 75. The drop point becomes the centre, and with
    // no band to give a size the node gets a half size of 50 x 40 page units.
    EXPECT_EQ(Object(0).Centre, (Point{100, 75}));
    EXPECT_EQ(Object(0).HalfSize, (Point{50, 40}));
    EXPECT_EQ(Core().InsertKind(), 0);

    // A button whose command has no text does nothing.
    EXPECT_FALSE(DropInsertButton(Core(), 1616, {200, 100}));
    EXPECT_FALSE(DropInsertButton(Core(), 1610, {200, 100}));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Core().Undo().UndoCount(), 1);

    // The core plugs in the table engine and the person icons itself; without the table
    // engine a table button only sets the insert kind.
    Core().InsertTable = {};
    EXPECT_FALSE(DropInsertButton(Core(), 1677, {200, 100}));
    EXPECT_TRUE(static_cast<bool>(Core().InsertPersonIcon));
    int seen = 0;
    Point at;
    Core().InsertTable = [&](int kind, Rect r) {
        seen = kind;
        at = {r.left, r.top};
        // A drop has no extent, so only left and top carry the point and right is -1. A hook must
        // not take this for a real rectangle.
        EXPECT_EQ(r.right, -1);
        return true;
    };
    Core().InsertPersonIcon = [&](int kind, Point p) {
        // The kind is read inside the hook because it is still 2000 while the hook runs and is
        // back to 0 once the drop returns.
        seen = Core().InsertKind();
        at = p;
        return true;
    };
    EXPECT_TRUE(DropInsertButton(Core(), 1677, {200, 100}));
    EXPECT_EQ(seen, 67);
    EXPECT_EQ(at, (Point{100, 75}));
    EXPECT_TRUE(DropInsertButton(Core(), 642, {20, 10}));
    EXPECT_EQ(seen, 2000);
    EXPECT_EQ(at, (Point{10, 30}));
    EXPECT_EQ(Core().InsertKind(), 0);
}

TEST_F(InsertModeTest, TheCursorPaneShowsThePagePointOverThePage) {
    Core().Canvas().SetZoom(2.0f);
    Pointer(PointerEvent::Action::Move, 300, 200, false);
    EXPECT_EQ(status_.panes[kPaneCursor], "150, 100");
    // Client x 2000 is page x 1000 at zoom 2. The pane is emptied instead of keeping the last
    // point shown.
    Pointer(PointerEvent::Action::Move, 2000, 200, false);  // past the page's right edge
    EXPECT_EQ(status_.panes[kPaneCursor], "");
}

}  // namespace
}  // namespace tessaro
