// Moving the selection: a node drag with its feedback and its one undo step, the keyboard's
// steps at every zoom, the page edge, arcs that keep or lose their attachments, the link
// offered by a drop on another node, text rectangles, and drags that are cancelled.
#include <gtest/gtest.h>

#include <algorithm>

#include "view/CommandIds.h"
#include "view/Cursors.h"
#include "view/MouseFixture.h"
#include "view/ViewCommands.h"
#include "view/interaction/MoveObjects.h"
#include "app/WindowInterfaces.h"

namespace tessaro {
namespace {

class MoveObjectsTest : public test::MouseFixture {};

// A page list lying 1,000 pixels below the canvas's top: one 100 x 100 thumbnail per page,
// 200 pixels apart.
struct PageListBelow : PageListWindow {
    explicit PageListBelow(DocumentHeader& h) : header(h) {}
    std::optional<Point> ListPointFromCanvas(Point p) override {
        if (p.y < 1000) return std::nullopt;
        return Point{p.x, p.y - 1000};
    }
    ThumbnailHit HitTestThumbnail(Point p) override {
        const int page = p.x / 200;
        if (p.x < 0 || p.x % 200 >= 100 || p.y < 0 || p.y >= 100 || page >= header.PageCount) return {};
        return {page, static_cast<float>(p.x % 200) / 100.0f, static_cast<float>(p.y) / 100.0f};
    }
    bool TrackPageUnderCursor(Point p) override {
        const ThumbnailHit hit = HitTestThumbnail(p);
        if (hit.page < 0) return false;
        header.CurrentPage = hit.page;
        return true;
    }
    void RefreshThumbnail(int page) override { refreshed.push_back(page); }
    DocumentHeader& header;
    std::vector<int> refreshed;
};

TEST_F(MoveObjectsTest, DroppingOnAThumbnailCarriesTheSelectionToThatPage) {
    Header().PageCount = 3;
    const int a = AddNode({300, 300});
    const int b = AddNode({500, 300});
    const int c = AddNode({300, 600});
    const int arc = AddArc({300, 600}, {300, 300}, c, a);
    PageListBelow list(Header());
    WindowSlot<PageListWindow> slot(App().ThePageList, &list);
    Click({500, 300});
    Click({300, 300}, {true, false, false});  // a and b selected, a focused

    Press({300, 300});
    MoveTo({320, 330});
    EXPECT_NE(Core().Canvas().DirtyRect(), (Rect{}));
    // Over the second page's thumbnail: that page is shown and the outline goes away.
    MoveTo({450, 1040});
    EXPECT_EQ(Header().CurrentPage, 2);
    MoveTo({250, 1025});
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
    list.refreshed.clear();
    Release({250, 1025});

    // The same relative place of that page: a quarter down, half across.
    const Point landed{Header().PageWidth / 2, Header().PageHeight / 4};
    EXPECT_EQ(Rec(a).Centre, landed);
    EXPECT_EQ(Rec(b).Centre, (Point{landed.x + 200, landed.y}));
    EXPECT_EQ(Rec(a).Page, 1);
    EXPECT_EQ(Rec(b).Page, 1);
    EXPECT_EQ(Rec(c).Page, 0);
    // The line from the node left behind no longer holds the carried node.
    EXPECT_EQ(Rec(arc).Page, 0);
    EXPECT_EQ(Rec(arc).StartObjectId, Rec(c).ObjectId);
    EXPECT_NE(Rec(arc).EndObjectId, Rec(a).ObjectId);
    // Both pages' thumbnails are drawn again.
    EXPECT_NE(std::find(list.refreshed.begin(), list.refreshed.end(), 0), list.refreshed.end());
    EXPECT_NE(std::find(list.refreshed.begin(), list.refreshed.end(), 1), list.refreshed.end());
    EXPECT_EQ(Core().Undo().UndoCount(), 1);

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Rec(a).Page, 0);
    EXPECT_EQ(Rec(a).Centre, (Point{300, 300}));
    EXPECT_EQ(Rec(arc).EndObjectId, Rec(a).ObjectId);

    // Released beside the thumbnails, over the list: an ordinary drop on the canvas page.
    Header().CurrentPage = 0;
    Click({300, 300});
    Press({300, 300});
    MoveTo({350, 1150});
    EXPECT_EQ(Header().CurrentPage, 0);
    Release({350, 1150});
    EXPECT_EQ(Rec(a).Page, 0);
}

TEST_F(MoveObjectsTest, NodeDragMovesTheSelectionAsOneUndoStepWithoutRenderingWhileMoving) {
    const int a = AddNode({300, 300});
    const int b = AddNode({600, 300});
    const int arc = AddArc({300, 300}, {600, 300}, a, b, 1, -1, -1);
    Click({600, 300});
    Click({300, 300}, {true, false, false});  // a and b selected, a focused
    Core().Canvas().ComposedFrame();
    const long renders = Core().Canvas().FrameRenderCount();

    Press({300, 300});
    EXPECT_EQ(window_.cursor, kCursorMove);
    EXPECT_TRUE(window_.grabbed);
    MoveTo({330, 315});
    MoveTo({361, 331});
    // The outline follows over the frame; the page is not rendered for it.
    const Rect dirty = Core().Canvas().DirtyRect();
    EXPECT_LT(dirty.left, 311);
    EXPECT_GT(dirty.right, 411);
    Core().Canvas().ComposedFrame();
    EXPECT_EQ(Core().Canvas().FrameRenderCount(), renders);
    EXPECT_EQ(Rec(a).Centre, (Point{300, 300}));  // nothing moves before the release
    Release({361, 331});

    EXPECT_EQ(Rec(a).Centre, (Point{361, 331}));
    EXPECT_EQ(Rec(b).Centre, (Point{661, 331}));
    // The arc's ends follow the nodes they are attached to.
    EXPECT_EQ(Rec(arc).StartPoint, (Point{361, 331}));
    EXPECT_EQ(Rec(arc).EndPoint, (Point{661, 331}));
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
    EXPECT_FALSE(window_.grabbed);
    EXPECT_TRUE(IsSelected(a) && IsSelected(b));
    EXPECT_EQ(status_.panes[kPanePos], "311, 291");  // the box's top left

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Rec(a).Centre, (Point{300, 300}));
    EXPECT_EQ(Rec(b).Centre, (Point{600, 300}));

    // Within the dead zone nothing moves and no undo step is taken.
    Click({300, 300});
    Drag({300, 300}, {301, 301});
    EXPECT_EQ(Rec(a).Centre, (Point{300, 300}));
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
}

TEST_F(MoveObjectsTest, PointerAndKeyDeltasAtEveryZoom) {
    const int n = AddNode({300, 300});
    Click({300, 300});
    struct Case {
        float zoom;
        CanvasKeyCode key;
        bool ctrl;
        Point moved;  // page units
    } cases[] = {
        {4.0f, CanvasKeyCode::Right, true, {1, 0}},   // a quarter unit counts as one
        {4.0f, CanvasKeyCode::Up, false, {0, -2}},    // 10 pixels: 2.5 units, truncated
        {1.0f, CanvasKeyCode::Left, false, {-10, 0}},
        {0.5f, CanvasKeyCode::Down, true, {0, 2}},
    };
    for (const Case& c : cases) {
        Core().Canvas().SetZoom(c.zoom);
        const Point before = Rec(n).Centre;
        EXPECT_TRUE(Key(c.key, c.ctrl));
        EXPECT_EQ(Rec(n).Centre.x - before.x, c.moved.x) << c.zoom;
        EXPECT_EQ(Rec(n).Centre.y - before.y, c.moved.y) << c.zoom;
    }
    EXPECT_EQ(Core().Undo().UndoCount(), 4);

    // A pointer drag at 200 %: 31 pixels are 15 units.
    Core().Canvas().SetZoom(2.0f);
    const Point c = Rec(n).Centre;
    const Point client{c.x * 2 - Core().Canvas().ScrollPosition().x, c.y * 2 - Core().Canvas().ScrollPosition().y};
    Drag(client, {client.x + 31, client.y});
    EXPECT_EQ(Rec(n).Centre, (Point{c.x + 15, c.y}));

    // Nothing focused: the arrows scroll instead.
    Core().DeselectAll();
    const Point scroll = Core().Canvas().ScrollPosition();
    Key(CanvasKeyCode::Down);
    EXPECT_GT(Core().Canvas().ScrollPosition().y, scroll.y);
}

TEST_F(MoveObjectsTest, ANodeStopsWithItsCentreOnThePageEdge) {
    const int n = AddNode({300, 300});
    Rec(n).Text = "T";
    Rec(n).TextSeparated = 1;
    Rec(n).TextRect = {250, 360, 350, 400};
    Core().Canvas().InvalidateFrame();
    Core().Canvas().SetClientSize(1200, 1200);
    Click({300, 300});
    Drag({300, 300}, {1150, 300});  // the page is 1000 wide
    EXPECT_EQ(Rec(n).Centre, (Point{1000, 300}));
    EXPECT_LE(Rec(n).TextRect.right, 1000);
    EXPECT_EQ(Rec(n).TextRect.right - Rec(n).TextRect.left, 100);
}

TEST_F(MoveObjectsTest, AnArcHeldAtBothEndsComesFreeOnlyBeyondOneHundredPixels) {
    const int a = AddNode({300, 300});
    const int b = AddNode({700, 300});
    const int arc = AddArc({300, 300}, {700, 300}, a, b, 1, -1, -1);
    const int far = AddNode({300, 600});
    const std::int32_t aId = Rec(a).ObjectId, bId = Rec(b).ObjectId;

    // Alone, 100 pixels: both ends stay where they are attached.
    Click({500, 300});
    ASSERT_EQ(Header().FocusedObject, arc);
    Drag({500, 300}, {500, 400});
    EXPECT_EQ(Rec(arc).StartObjectId, aId);
    EXPECT_EQ(Rec(arc).EndObjectId, bId);
    EXPECT_EQ(Rec(arc).StartPoint, (Point{300, 300}));

    // With its nodes, farther: the nodes move and the arc stays attached to them.
    Click({300, 330}, {true, false, false});
    Click({700, 330}, {true, false, false});
    Click({500, 300}, {true, false, false});
    ASSERT_EQ(Header().FocusedObject, arc);
    Drag({500, 300}, {500, 450});
    EXPECT_EQ(Rec(a).Centre, (Point{300, 450}));
    EXPECT_EQ(Rec(arc).StartObjectId, aId);
    EXPECT_EQ(Rec(arc).EndObjectId, bId);
    EXPECT_EQ(Rec(arc).EndPoint, (Point{700, 450}));

    // Alone, 150 pixels up: it comes free, moves, and its start attaches to what it lands on.
    Rec(far).Centre = {300, 300};
    Settle();
    Click({500, 450});
    ASSERT_EQ(Header().FocusedObject, arc);
    Drag({500, 450}, {500, 300});
    EXPECT_EQ(Rec(arc).StartObjectId, Rec(far).ObjectId);
    EXPECT_EQ(Rec(arc).StartConnection, -1);
    EXPECT_EQ(Rec(arc).EndObjectId, -1);
    EXPECT_EQ(Rec(arc).EndConnection, -2);
    EXPECT_EQ(Rec(arc).EndPoint, (Point{700, 300}));
    EXPECT_EQ(Rec(a).Centre, (Point{300, 450}));
}

TEST_F(MoveObjectsTest, MovingArcsMovesTheCurvesControlPointsButNoWaveLengths) {
    const int curve = AddArc({300, 300}, {400, 300}, -1, -1, 13);
    const int wave = AddArc({300, 500}, {400, 500}, -1, -1, 17);
    const auto waveParams = Rec(wave).KindParams;
    const Point control{Rec(curve).KindParams[0], Rec(curve).KindParams[1]};
    Core().Work()[static_cast<std::size_t>(curve)].Selected = 1;
    Core().Work()[static_cast<std::size_t>(wave)].Selected = 1;
    Header().FocusedObject = curve;
    ASSERT_TRUE(MoveSelectedArcs(Core(), MoveInput::Key(10, 0)));
    EXPECT_EQ(Rec(curve).KindParams[0], control.x + 10);
    EXPECT_EQ(Rec(curve).KindParams[1], control.y);
    EXPECT_EQ(Rec(wave).StartPoint, (Point{310, 500}));
    EXPECT_EQ(Rec(wave).KindParams, waveParams);
}

TEST_F(MoveObjectsTest, DroppingANodeOnAnotherOffersALink) {
    const int a = AddNode({300, 300});
    const int b = AddNode({600, 300});
    Click({300, 300});
    struct Case {
        int answer;
        bool linked, moved;
    } cases[] = {{IDCANCEL, false, false}, {IDYES, true, false}, {IDNO, false, true}};
    for (const Case& c : cases) {
        Rec(b).Link.clear();
        Rec(a).Centre = {300, 300};
        Settle();
        Click({300, 300});
        sink_.shown.clear();
        sink_.Answer(c.answer);
        Drag({300, 300}, {600, 320});
        EXPECT_TRUE(sink_.ShowedId(30016)) << c.answer;
        EXPECT_EQ(Rec(b).Link, c.linked ? "link:" + std::to_string(Rec(a).ObjectId) : "") << c.answer;
        EXPECT_EQ(Rec(a).Centre == (Point{600, 320}), c.moved) << c.answer;
    }
    // A target with a link asks whether to change it.
    Rec(a).Centre = {300, 300};
    Rec(b).Link = "http://example.com/";
    Settle();
    Click({300, 300});
    sink_.shown.clear();
    sink_.Answer(IDCANCEL);
    Drag({300, 300}, {600, 320});
    EXPECT_TRUE(sink_.ShowedId(30024));
}

TEST_F(MoveObjectsTest, TextRectangleDragMovesOnlyTheText) {
    const int n = AddNode({300, 300});
    Rec(n).Text = "T";
    Rec(n).TextSeparated = 1;
    Rec(n).TextRect = {500, 300, 600, 340};
    Core().Canvas().InvalidateFrame();
    Click({550, 320});
    EXPECT_TRUE(Core().Canvas().TextMode);
    Drag({550, 320}, {600, 360});
    EXPECT_EQ(Rec(n).TextRect, (Rect{550, 340, 650, 380}));
    EXPECT_EQ(Rec(n).Centre, (Point{300, 300}));
    Key(CanvasKeyCode::Left);
    EXPECT_EQ(Rec(n).TextRect.left, 540);
    EXPECT_EQ(Rec(n).Centre, (Point{300, 300}));
}

TEST_F(MoveObjectsTest, EscOrALostCaptureEndsADragWithoutAChange) {
    CommandTable commands;
    RegisterViewCommands(commands, Core());
    const int n = AddNode({300, 300});
    for (int way = 0; way < 2; ++way) {
        Click({300, 300});
        Press({300, 300});
        MoveTo({400, 400});
        ASSERT_NE(Core().Canvas().DirtyRect(), (Rect{}));
        if (way == 0) commands.Execute(kCmdCancelMode);
        else Core().Interaction().Cancel();  // what the window does when the capture is lost
        EXPECT_TRUE(Core().Interaction().InStandby());
        EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
        EXPECT_FALSE(window_.grabbed);
        Release({400, 400});
        EXPECT_EQ(Rec(n).Centre, (Point{300, 300}));
        EXPECT_EQ(Core().Undo().UndoCount(), 0);
    }
}

}  // namespace
}  // namespace tessaro
