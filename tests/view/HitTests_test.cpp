// What lies under the mouse: node centres, connection points and bodies, arc joints, lines and
// ends, the focused object first, separated text rectangles, resize handles - all read from the
// geometry the canvas lays out without painting.
#include <gtest/gtest.h>

#include "view/Cursors.h"
#include "view/MouseFixture.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

class HitTestsTest : public test::MouseFixture {
protected:
    ObjectHit At(Point z, bool arcDrag = false) {
        HitScene s = MakeHitScene(Core());
        s.arcDrag = arcDrag;
        return HitTestObject(s, false, false, z);
    }
    Point OutlinePoint(int object, int k) { return Core().Work()[static_cast<std::size_t>(object)].Outline[kTargetCanvas][static_cast<std::size_t>(k)]; }
};

TEST_F(HitTestsTest, NodeCentreConnectionPointsAndBody) {
    const int n = AddNode({400, 300});  // box 350..450 x 260..340, not yet laid out
    // Laid out for the hit test without a paint.
    const long renders = Core().Canvas().FrameRenderCount();
    const Point corner = OutlinePoint(n, 0);
    ASSERT_EQ(corner, (Point{350, 260}));
    EXPECT_EQ(Core().Canvas().FrameRenderCount(), renders);
    const Point nearCorner{corner.x + 4, corner.y + 4};
    struct Case {
        Point z;
        int result, connection;
    } cases[] = {
        {{400, 300}, 1, -1},  // the centre
        {{409, 300}, 1, -1},  // 9 pixels away: still the centre
        {{410, 300}, 1, -2},  // 10: the body
        {nearCorner, 1, 0},   // a free connection point
        {{460, 300}, -1, -2},
    };
    for (const Case& c : cases) {
        const ObjectHit hit = At(c.z);
        EXPECT_EQ(hit.result, c.result) << c.z.x << "," << c.z.y;
        EXPECT_EQ(hit.connection, c.connection) << c.z.x << "," << c.z.y;
        if (hit.Hit()) EXPECT_EQ(hit.index, n);
    }
    // A point that holds an arc is no place to press: the search goes on past it (to the next
    // point there, or the body); while an arc is dragged it counts.
    AddArc({100, 500}, corner, -1, n, 1, -2, 0);
    HitScene s = MakeHitScene(Core());
    EXPECT_NE(HitTestObjectPart(s, n, false, nearCorner).connection, 0);
    s.arcDrag = true;
    EXPECT_EQ(HitTestObjectPart(s, n, false, nearCorner).connection, 0);
    // Block arrows have no centre to attach to.
    Rec(n).NodeKind = 12;
    Core().Canvas().InvalidateFrame();
    EXPECT_NE(At({400, 300}).connection, -1);
}

TEST_F(HitTestsTest, ArcJointsLinesAndEnds) {
    const int a = AddArc({300, 400}, {500, 400}, -1, -1, 1);  // straight, joint 1 in the middle
    const int b = AddArc({500, 400}, {500, 600}, a, -1, 1, 2, -2);  // starts on a's end joint
    struct Case {
        int focused;
        Point z;
        int index, arcPart, connection;
    } cases[] = {
        {a, {302, 401}, a, 0, 0},    // focused: its start
        {a, {498, 400}, a, 9, 2},    // its end (b also ends there, the focused one wins)
        {a, {400, 400}, a, 99, 1},   // its middle joint
        {a, {350, 402}, a, 99, -2},  // its line
        {-1, {498, 400}, b, 0, 0},   // unfocused: the arc ending on the joint takes it
        {-1, {300, 400}, a, 0, 0},   // a free start is a joint
    };
    for (const Case& c : cases) {
        Header().FocusedObject = c.focused;
        const ObjectHit hit = At(c.z);
        EXPECT_EQ(hit.result, 2) << c.z.x;
        EXPECT_EQ(hit.index, c.index) << c.z.x;
        EXPECT_EQ(hit.arcPart, c.arcPart) << c.z.x;
        EXPECT_EQ(hit.connection, c.connection) << c.z.x;
    }
    // An end attached automatically is part of the line, not a joint to grab.
    const int n = AddNode({700, 400});
    const int c = AddArc({600, 600}, {700, 400}, -1, n, 1, -2, -1);
    Header().FocusedObject = -1;
    const Point routeEnd = OutlinePoint(c, Core().Work()[static_cast<std::size_t>(c)].OutlineCount(kTargetCanvas) - 1);
    const ObjectHit hit = At(routeEnd);
    EXPECT_EQ(hit.index, c);
    EXPECT_EQ(hit.connection, -2);  // not joint 2
    EXPECT_EQ(hit.arcPart, 9);      // the polyline's last point
}

TEST_F(HitTestsTest, FocusedFirstUnlessLockedAndTextRectangles) {
    const int below = AddNode({400, 300});
    const int above = AddNode({420, 300});
    EXPECT_EQ(At({430, 310}).index, above);
    Header().FocusedObject = below;
    EXPECT_EQ(At({430, 310}).index, below);
    Rec(below).Locked = 1;
    EXPECT_EQ(At({430, 310}).index, above);
    EXPECT_EQ(At({360, 310}).index, below);  // not preferred, but still there
    // Outside the focused object the others are tried as usual.
    Rec(below).Locked = 0;
    EXPECT_EQ(At({465, 300}).index, above);

    Rec(above).Text = "T";
    Rec(above).TextSeparated = 1;
    Rec(above).TextRect = {600, 500, 700, 540};
    Core().Canvas().InvalidateFrame();
    const ObjectHit text = At({650, 520});
    EXPECT_TRUE(text.textHit);
    EXPECT_EQ(text.index, above);
    EXPECT_EQ(text.result, kObjectTypeNode);
    HitScene s = MakeHitScene(Core());
    EXPECT_FALSE(HitTestObject(s, false, true, {650, 520}).Hit());  // text rectangles off
    EXPECT_EQ(HitTestNodeAt(s, false, {430, 300}), above);
    Header().FocusedObject = above;
    s = MakeHitScene(Core());
    EXPECT_EQ(HitTestNodeAt(s, true, {430, 300}), below);
}

TEST_F(HitTestsTest, ResizeHandlesOfSelectedUnlockedNodes) {
    const int n = AddNode({400, 300});
    HitScene s = MakeHitScene(Core());
    EXPECT_EQ(HitTestResizeHandle(s, {350, 260}).index, -1);  // not selected
    Core().Work()[static_cast<std::size_t>(n)].Selected = 1;
    const ResizeHandleHit corner = HitTestResizeHandle(s, {345, 260});  // 5 pixels left of corner 0
    EXPECT_EQ(corner.index, n);
    EXPECT_EQ(corner.handle, 0);
    EXPECT_TRUE(corner.isNode);
    EXPECT_EQ(corner.cursorSlot, GetResizeCursorIndex(315));
    EXPECT_EQ(HitTestResizeHandle(s, {344, 260}).index, -1);
    EXPECT_EQ(HitTestResizeHandle(s, {450, 300}).handle, 5);  // the right side's midpoint
    Rec(n).Locked = 1;
    EXPECT_EQ(HitTestResizeHandle(s, {345, 260}).index, -1);
}

}  // namespace
}  // namespace tessaro
