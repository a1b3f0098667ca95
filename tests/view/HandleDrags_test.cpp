// Resizing by handles, rotating by circles and dials, and setting a circle's radius by its
// knob: the drags through the canvas's neutral events, their undo steps, and the box geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "app/MathSub.h"
#include "view/Cursors.h"
#include "view/MouseFixture.h"
#include "view/interaction/HandleDrags.h"

namespace tessaro {
namespace {

class HandleDragsTest : public test::MouseFixture {
protected:
    void Select(int i) {
        Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        Header().FocusedObject = i;
        Core().Canvas().InvalidateFrame();
    }
    // Drags along the circle around `c` with radius `r` from angle `from` by `sweep` radians
    // (positive: clockwise on the screen) in small steps.
    void DragAround(Point c, int r, double from, double sweep) {
        auto at = [&](double a) {
            return Point{c.x + static_cast<int>(std::lround(r * std::cos(a))), c.y + static_cast<int>(std::lround(r * std::sin(a)))};
        };
        Press(at(from));
        const int steps = 36;
        for (int k = 1; k <= steps; ++k) MoveTo(at(from + sweep * k / steps));
        Release(at(from + sweep));
    }
    static double Turn(double a) { return std::fmod(a + 4 * kFullTurn, kFullTurn); }
};

TEST_F(HandleDragsTest, CornerResizeIsOneUndoStepAndScalesTheRestOfTheSelection) {
    const int a = AddNode({300, 300});              // box (250,260)-(350,340)
    const int b = AddNode({600, 300}, {20, 10});
    Click({600, 300});
    Click({300, 300}, {true, false, false});  // both selected, a focused

    Press({350, 340});  // bottom-right corner
    EXPECT_EQ(Core().Interaction().Current().Name(), std::string("resize"));
    EXPECT_TRUE(window_.grabbed);
    MoveTo({380, 360});
    EXPECT_EQ(Rec(a).HalfSize, (Point{50, 40}));  // only the outline follows
    EXPECT_NE(Core().Canvas().DirtyRect(), (Rect{}));
    Release({400, 380});

    // The top-left corner stayed; 150 x 120 now.
    EXPECT_EQ(Rec(a).Centre, (Point{325, 320}));
    EXPECT_EQ(Rec(a).HalfSize, (Point{75, 60}));
    // The other node scaled by the same ratios (1.5, 1.5) about its own centre.
    EXPECT_EQ(Rec(b).Centre, (Point{600, 300}));
    EXPECT_EQ(Rec(b).HalfSize, (Point{30, 15}));
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_FALSE(window_.grabbed);
    EXPECT_TRUE(Core().Interaction().InStandby());

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Rec(a).HalfSize, (Point{50, 40}));
    EXPECT_EQ(Rec(b).HalfSize, (Point{20, 10}));
}

TEST_F(HandleDragsTest, ReleaseNearTheHandleOrCancelChangesNothing) {
    const int a = AddNode({300, 300});
    Click({300, 300});
    Press({350, 340});
    MoveTo({390, 390});
    Release({353, 337});  // within 3 pixels of the handle
    EXPECT_EQ(Rec(a).HalfSize, (Point{50, 40}));
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    Press({350, 340});
    MoveTo({390, 390});
    Core().Interaction().Cancel();
    EXPECT_EQ(Rec(a).HalfSize, (Point{50, 40}));
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
    EXPECT_FALSE(window_.grabbed);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
}

TEST_F(HandleDragsTest, MinimumSizes) {
    const int a = AddNode({300, 300});
    const int b = AddNode({600, 300}, {8, 6});
    Click({600, 300});
    Click({300, 300}, {true, false, false});
    // The bottom-right corner dragged onto the fixed top-left one: 10 pixels a side remain.
    Drag({350, 340}, {252, 262});
    EXPECT_EQ(Rec(a).HalfSize, (Point{5, 5}));
    EXPECT_EQ(Rec(a).Centre, (Point{255, 265}));
    // The other node scaled by 0.1 and 0.125 keeps 5 units of half size.
    EXPECT_EQ(Rec(b).HalfSize, (Point{5, 5}));
}

TEST_F(HandleDragsTest, RotatedNodeResizesAlongItsOwnAxesAndKeepsItsAngle) {
    // Long enough that its side handles lie off the rotation circle.
    const int a = AddNode({300, 300}, {80, 40});
    Rec(a).Angle = kHalfTurn / 2;  // a quarter turn: the 160 x 80 box stands 80 wide, 160 high
    Settle();
    Select(a);
    Core().Canvas().EnsureHitGeometry();
    const auto box = Core().Work()[static_cast<std::size_t>(a)].BoxCorners[kTargetCanvas];
    // The side handle 5 (the right side of the unturned box) pulled 30 pixels outwards along
    // the box's width axis.
    const Point side = box[5];
    const Point fixed = box[7];
    const double ux = (side.x - fixed.x) / 160.0, uy = (side.y - fixed.y) / 160.0;
    const Point to{side.x + static_cast<int>(std::lround(30 * ux)), side.y + static_cast<int>(std::lround(30 * uy))};
    Drag(side, to);
    EXPECT_DOUBLE_EQ(Rec(a).Angle, kHalfTurn / 2);
    EXPECT_EQ(Rec(a).HalfSize, (Point{95, 40}));
    // The opposite side stayed: the centre moved 15 pixels along the width axis.
    EXPECT_NEAR(Rec(a).Centre.x, 300 + 15 * ux, 1.0);
    EXPECT_NEAR(Rec(a).Centre.y, 300 + 15 * uy, 1.0);
}

TEST_F(HandleDragsTest, BoxGeometryByHandle) {
    // An unturned 100 x 80 box at (250, 260).
    const std::array<Point, 8> box = {Point{250, 260}, Point{350, 260}, Point{350, 340}, Point{250, 340},
                                      Point{300, 260}, Point{350, 300}, Point{300, 340}, Point{250, 300}};
    struct Case {
        int handle;
        Point pointer;
        Size picture;
        double cx, cy, w, h;
    } cases[] = {
        {0, {200, 200}, {}, 275, 270, 150, 140},      // top-left out, bottom-right fixed
        {4, {123, 220}, {}, 300, 280, 100, 120},      // top side: only the height, x ignored
        {5, {330, 999}, {}, 290, 300, 80, 80},        // right side: only the width
        {7, {349, 300}, {}, 345, 300, 10, 80},        // left side past the right one: 10 wide
        {2, {450, 340}, {100, 100}, 290, 300, 80, 80},   // picture: the smaller factor wins
        {2, {350, 540}, {50, 100}, 300, 360, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        const ResizedBox b = ResizeBoxByHandle(box, c.handle, c.pointer, c.picture);
        EXPECT_DOUBLE_EQ(b.centreX, c.cx);
        EXPECT_DOUBLE_EQ(b.centreY, c.cy);
        EXPECT_DOUBLE_EQ(b.width, c.w);
        EXPECT_DOUBLE_EQ(b.height, c.h);
    }
    // A box with no extent still gets axes.
    const std::array<Point, 8> dot{};
    const ResizedBox b = ResizeBoxByHandle(dot, 2, {0, 0});
    EXPECT_EQ(b.width, kMinResizePixels);
    EXPECT_EQ(b.height, kMinResizePixels);
}

TEST_F(HandleDragsTest, FullTurnOfTheRotationCircleGivesZeroAsOneUndoStep) {
    const int a = AddNode({300, 300});
    Click({300, 300});
    const int r = Rec(a).DialRadius;
    ASSERT_GT(r, 20);
    // A click on the circle turns nothing and leaves no undo step.
    Click({300, 300 - r});
    EXPECT_EQ(Rec(a).Angle, 0.0);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    // A quarter turn clockwise on the screen.
    DragAround({300, 300}, r, -kHalfTurn / 2, kHalfTurn / 2);
    EXPECT_NEAR(Rec(a).Angle, 3 * kHalfTurn / 2, 0.02);
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    DragAround({300, 300}, r, kHalfTurn / 2, 3 * kHalfTurn / 2);  // the rest of the full turn
    EXPECT_EQ(Rec(a).Angle, 0.0);
    EXPECT_EQ(Core().Undo().UndoCount(), 2);
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_NEAR(Rec(a).Angle, 3 * kHalfTurn / 2, 0.02);
}

TEST_F(HandleDragsTest, ACancelledRotationLeavesTheUndoHistoryAsItWas) {
    const int a = AddNode({300, 300});
    Click({300, 300});
    const int r = Rec(a).DialRadius;
    // One turn done and undone: a redo step to keep.
    DragAround({300, 300}, r, -kHalfTurn / 2, kHalfTurn / 2);
    ASSERT_TRUE(Core().UndoRedo(true));
    Click({300, 300});
    App().Doc().SetModifiedFlag(false);
    ASSERT_EQ(Core().Undo().UndoCount(), 0);
    ASSERT_EQ(Core().Undo().RedoCount(), 1);

    // Esc in the middle of a turn.
    Press({300, 300 - r});
    MoveTo({300 + r, 300});
    ASSERT_NE(Rec(a).Angle, 0.0);
    Core().CancelMode();
    EXPECT_EQ(Rec(a).Angle, 0.0);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_EQ(Core().Undo().RedoCount(), 1);
    EXPECT_FALSE(App().Doc().IsModified());
    Release({300 + r, 300});
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    // Undo in the middle of a turn ends the turn first, then undoes the step before it.
    Click({300, 300});
    Rec(a).FillColor = 0x123456;
    Core().Undo().SaveSnapshot(Doc());  // the step before: a fill that is about to change
    Rec(a).FillColor = 0x654321;
    Press({300, 300 - r});
    MoveTo({300 + r, 300});
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Rec(a).Angle, 0.0);
    EXPECT_EQ(Rec(a).FillColor, 0x123456);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_EQ(Core().Undo().RedoCount(), 1);
}

TEST_F(HandleDragsTest, RotationDirectionsMirroredNodesLockedNodesAndDials) {
    const int plain = AddNode({200, 300});
    const int mirrored = AddNode({500, 300});
    Rec(mirrored).FlipH = 1;
    const int locked = AddNode({800, 300});
    Rec(locked).Locked = 1;
    Settle();
    for (int i : {plain, mirrored}) {
        Select(i);
        DragAround(Rec(i).Centre, Rec(i).DialRadius, kHalfTurn, kHalfTurn / 2);
        Core().Work()[static_cast<std::size_t>(i)].Selected = 0;
    }
    // Both turn clockwise on the screen: the mirrored one stores the opposite angle.
    EXPECT_NEAR(Rec(plain).Angle, 3 * kHalfTurn / 2, 0.02);
    EXPECT_NEAR(Rec(mirrored).Angle, kHalfTurn / 2, 0.02);

    // A locked node has no circle to drag.
    Select(locked);
    DragAround(Rec(locked).Centre, Rec(locked).DialRadius, kHalfTurn, kHalfTurn / 2);
    EXPECT_EQ(Rec(locked).Angle, 0.0);
    Core().Work()[static_cast<std::size_t>(locked)].Selected = 0;

    // The dials of a lightning and an omission line turn their angles opposite ways.
    const int lightning = AddArc({100, 450}, {400, 450}, -1, -1, 10);
    const int omission = AddArc({450, 450}, {750, 450}, -1, -1, 11);
    for (int i : {lightning, omission}) {
        Settle();
        Select(i);
        Core().Canvas().EnsureHitGeometry();
        const Point c = Core().Work()[static_cast<std::size_t>(i)].ArcHandles[kTargetCanvas][0];
        const double before = Rec(i).Angle;
        DragAround(c, Rec(i).DialRadius, -kHalfTurn / 2, kHalfTurn / 2);
        const double turned = Turn(Rec(i).Angle - before);
        EXPECT_NEAR(turned, i == lightning ? kHalfTurn / 2 : 3 * kHalfTurn / 2, 0.02) << i;
    }
}

TEST_F(HandleDragsTest, RadiusKnobSetsTheRadiusWithoutUndoStep) {
    const int a = AddNode({300, 300});
    Click({300, 300});
    struct Case {
        int releaseX;
        int radius;
    } cases[] = {{290, 140}, {310, 40}, {400, 100}, {600, 140}};
    for (const Case& c : cases) {
        const int r = Rec(a).DialRadius;
        Press({300 + r, 300});
        EXPECT_EQ(Core().Interaction().Current().Name(), std::string("radius"));
        MoveTo({c.releaseX, 320});
        Release({c.releaseX, 320});
        EXPECT_EQ(Rec(a).DialRadius, c.radius) << c.releaseX;
    }
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_EQ(DialRadiusForOffset(-1), kMaxDialRadius);
    EXPECT_EQ(DialRadiusForOffset(39), kMinDialRadius);
}

TEST_F(HandleDragsTest, HoverShowsTheCursorOfHandlesAndCircles) {
    const int a = AddNode({300, 300});
    Click({300, 300});
    const int r = Rec(a).DialRadius;
    MoveTo({300 + r, 300});
    EXPECT_EQ(window_.cursor, kCursorRadius);
    MoveTo({300, 300 - r});
    EXPECT_EQ(window_.cursor, kCursorRotate);
    MoveTo({350, 340});
    EXPECT_GE(window_.cursor, kCursorResize0);
    EXPECT_LE(window_.cursor, kCursorResize7);
}

}  // namespace
}  // namespace tessaro
