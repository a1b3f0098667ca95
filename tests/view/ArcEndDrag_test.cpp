// Dragging an arc's end: attaching it to a node, leaving it free on the empty canvas, the
// dead zone, ends that travel together while locked, and the rubber line's colours.
#include <gtest/gtest.h>

#include "view/MouseFixture.h"
#include "view/interaction/ArcEndState.h"

namespace tessaro {
namespace {

class ArcEndDragTest : public test::MouseFixture {};

TEST_F(ArcEndDragTest, DroppedOnANodeCentreTheEndAttachesAsOneUndoStep) {
    const int node = AddNode({500, 300});
    const int arc = AddArc({200, 150}, {300, 100});
    Press({300, 100});
    EXPECT_EQ(Core().Interaction().Current().Name(), std::string("arc end"));
    MoveTo({400, 200});
    MoveTo({500, 300});
    EXPECT_EQ(Core().Canvas().AttachCandidates[1].object, node);
    EXPECT_EQ(Rec(arc).EndPoint, (Point{300, 100}));  // nothing moves before the release
    Release({500, 300});
    EXPECT_EQ(Rec(arc).EndObjectId, Rec(node).ObjectId);
    EXPECT_EQ(Rec(arc).EndConnection, -1);
    EXPECT_EQ(Rec(arc).StartPoint, (Point{200, 150}));
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_EQ(Core().Canvas().AttachCandidates[1].object, -1);
    EXPECT_FALSE(window_.grabbed);

    // The free start dragged onto the empty canvas stays free where it is dropped.
    Settle();
    Press({200, 150});  // the free start, away from the zoom console
    EXPECT_EQ(Core().Interaction().Current().Name(), std::string("arc end"));
    MoveTo({150, 450});
    Release({150, 450});
    EXPECT_EQ(Rec(arc).StartPoint, (Point{150, 450}));
    EXPECT_EQ(Rec(arc).StartObjectId, -1);
    EXPECT_EQ(Rec(arc).StartConnection, -2);
}

TEST_F(ArcEndDragTest, ReleaseWithinThreePixelsChangesNothing) {
    const int arc = AddArc({100, 100}, {300, 100});
    Press({300, 100});
    MoveTo({330, 160});
    Release({303, 97});
    EXPECT_EQ(Rec(arc).EndPoint, (Point{300, 100}));
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
}

TEST_F(ArcEndDragTest, DroppedOnItselfItNeverAttaches) {
    const int arc = AddArc({100, 100}, {300, 100});
    Press({300, 100});
    MoveTo({200, 100});
    EXPECT_EQ(Core().Canvas().AttachCandidates[1].object, -1);
    Release({200, 100});
    EXPECT_EQ(Rec(arc).EndObjectId, -1);
    EXPECT_EQ(Rec(arc).EndPoint, (Point{200, 100}));
}

TEST_F(ArcEndDragTest, LockedEndsTravelTogetherUnlessCtrlIsHeld) {
    const int second = AddArc({300, 100}, {300, 400});
    // The first arc ends on the second one's start joint.
    const int first = AddArc({100, 100}, {300, 100}, -1, second, 0, -1, 0);
    ASSERT_EQ(Rec(first).EndObjectId, Rec(second).ObjectId);
    App().Lock = 1;
    Header().FocusedObject = first;
    Core().Work()[static_cast<std::size_t>(first)].Selected = 1;
    Header().FocusedPart = 9;
    ASSERT_TRUE(CommitArcEndDrag(Core(), 1, {40, 20}, false));
    EXPECT_EQ(Rec(first).EndPoint, (Point{340, 120}));
    EXPECT_EQ(Rec(second).StartPoint, (Point{340, 120}));
    EXPECT_EQ(Rec(first).EndObjectId, Rec(second).ObjectId);

    ASSERT_TRUE(CommitArcEndDrag(Core(), 1, {-40, -20}, true));
    EXPECT_EQ(Rec(first).EndPoint, (Point{300, 100}));
    EXPECT_EQ(Rec(second).StartPoint, (Point{340, 120}));
    EXPECT_EQ(Rec(first).EndObjectId, -1);
}

TEST(RubberLine, OuterStrokeIsDarkerWhenAxisAligned) {
    EXPECT_EQ(RubberLineColor(true, false, 0), MakeColorRef(64, 68, 71));
    EXPECT_EQ(RubberLineColor(false, false, 0), MakeColorRef(243, 247, 250));
    EXPECT_EQ(RubberLineColor(false, false, 2), MakeColorRef(215, 223, 234));
    EXPECT_EQ(RubberLineColor(false, true, 1), MakeColorRef(229, 96, 48));
}

}  // namespace
}  // namespace tessaro
