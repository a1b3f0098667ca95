// Reshaping arcs by their handles: the handle's box, the wave's height and flat run, the
// trunk of an elbow line whose ends change places, and the dead zone.
#include <gtest/gtest.h>

#include <vector>

#include "view/Cursors.h"
#include "view/MouseFixture.h"
#include "view/interaction/ArcHandleState.h"

namespace tessaro {
namespace {

class ArcHandleDragTest : public test::MouseFixture {
protected:
    void Select(int i) {
        Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        Header().FocusedObject = i;
        Core().Canvas().InvalidateFrame();
        Core().Canvas().ComposedFrame();
        Core().Canvas().EnsureHitGeometry();
    }
    // The handles of the waves come from their drawing: the frame is painted first.
    Point Handle(int arc, int h) {
        Core().Canvas().ComposedFrame();
        Core().Canvas().EnsureHitGeometry();
        return Core().Work()[static_cast<std::size_t>(arc)].ArcHandles[kTargetCanvas][static_cast<std::size_t>(h)];
    }
};

TEST_F(ArcHandleDragTest, HandleBoxReachesFiveLeftAndFourRight) {
    const int wave = AddArc({100, 400}, {500, 400}, -1, -1, 16);
    Select(wave);
    const Point p = Handle(wave, 0);
    ASSERT_NE(p, kNoPoint);
    const HitScene scene = MakeHitScene(Core());
    EXPECT_EQ(HitTestArcHandle(scene, {p.x - 5, p.y}).index, wave);
    EXPECT_EQ(HitTestArcHandle(scene, {p.x + 4, p.y - 5}).index, wave);
    EXPECT_EQ(HitTestArcHandle(scene, {p.x + 5, p.y}).index, -1);
    EXPECT_EQ(HitTestArcHandle(scene, {p.x, p.y + 5}).index, -1);
}

TEST_F(ArcHandleDragTest, BridgeTopCursorIsAQuarterTurnFromTheLinesNormal) {
    // The normal of a line is its direction plus a quarter turn: 90 degrees for a line to the
    // right, 284 for one from (500, 400) to (100, 300). The bridge top's cursor turns a further
    // quarter, which passes 360 for the second: 14 degrees.
    struct Case {
        Point start, end;
        int normal, top;
    } cases[] = {{{100, 400}, {500, 400}, 90, 180}, {{500, 400}, {100, 300}, 284, 14}};
    for (const Case& c : cases) {
        const int arc = AddArc(c.start, c.end, -1, -1, 12);
        Select(arc);
        const HitScene scene = MakeHitScene(Core());
        const Point centre = Handle(arc, 0), top = Handle(arc, 3);
        ASSERT_NE(top, kNoPoint);
        EXPECT_EQ(HitTestArcHandle(scene, centre).cursorSlot, GetResizeCursorIndex(c.normal)) << c.normal;
        EXPECT_EQ(HitTestArcHandle(scene, top).cursorSlot, GetResizeCursorIndex(c.top)) << c.normal;
        Core().Work()[static_cast<std::size_t>(arc)].Selected = 0;
    }
    EXPECT_NE(GetResizeCursorIndex(14), GetResizeCursorIndex(104));
}

TEST_F(ArcHandleDragTest, WaveHeightIsHeldBetweenFiveAndAHundred) {
    const int wave = AddArc({100, 400}, {500, 400}, -1, -1, 16);
    Select(wave);
    struct Case {
        int above;
        int height;
    } cases[] = {{40, 40}, {200, 100}, {3, 5}};
    int steps = 0;
    for (const Case& c : cases) {
        const Point p = Handle(wave, 0);
        Press(p);
        EXPECT_EQ(Core().Interaction().Current().Name(), std::string("arc handle"));
        MoveTo({p.x + 10, 400 - c.above});
        Release({p.x + 10, 400 - c.above});
        EXPECT_EQ(Rec(wave).KindParams[1], c.height) << c.above;
        EXPECT_EQ(Core().Undo().UndoCount(), ++steps);
    }
    // Released 2 pixels from the press: nothing changes and no undo step is taken.
    const Point p = Handle(wave, 0);
    const auto before = Rec(wave).KindParams;
    Press(p);
    Release({p.x + 2, p.y - 2});
    EXPECT_EQ(Rec(wave).KindParams, before);
    EXPECT_EQ(Core().Undo().UndoCount(), steps);
}

TEST_F(ArcHandleDragTest, FlatRunWithoutLengthKeepsItsValue) {
    const int wave = AddArc({100, 400}, {500, 400}, -1, -1, 18);
    Select(wave);
    Header().FocusedPart = 2;
    ObjectWork& w = Core().Work()[static_cast<std::size_t>(wave)];
    // The flat run's handle on the line's start: its length measures nothing.
    w.ArcHandles[kTargetCanvas][1] = w.ArcEndPoints[kTargetCanvas][0];
    const std::int32_t before = Rec(wave).KindParams[2];
    ASSERT_TRUE(CommitArcHandleDrag(Core(), 1, {0, 0}, {300, 300}));
    EXPECT_EQ(Rec(wave).KindParams[2], before);
}

TEST_F(ArcHandleDragTest, ElbowTrunkLandsWhereItIsDroppedAndEachEndKeepsItsConnection) {
    // Kinds 2 (vertical trunk) and 6 (horizontal trunk), free and attached. Dropping the trunk
    // between the ends, or past the start, hands the line's ends over to each other; the trunk
    // is then measured from the other end and must still land where it was dropped.
    struct Case {
        const char* what;
        int kind;
        bool attached;  // to two nodes, automatically (-1) or at connection points 1 and 3
        int connection;
        int apart;  // between the nodes' centres
        std::vector<int> drops;  // x of the trunk (kind 2) or y (kind 6), within 300 of the start
    };
    const Case cases[] = {
        {"free vertical", 2, false, -1, 0, {350, 50, 600, 250}},
        {"free horizontal", 6, false, -1, 0, {200, 80, 350, 150}},
        {"attached vertical", 2, true, -1, 400, {450, 700, 100, 400}},
        {"attached at points", 2, true, 1, 200, {150, 400, 700}},
    };
    for (const Case& c : cases) {
        int a = -1, b = -1;
        if (c.attached) {
            a = AddNode({400 - c.apart / 2, 300});
            b = AddNode({400 + c.apart / 2, 300});
        }
        const Point s = c.attached ? Point{450 - c.apart / 2, 300} : Point{100, 100};
        const Point e = c.attached ? Point{350 + c.apart / 2, 300} : Point{500, 300};
        const int arc = AddArc(s, e, a, b, c.kind, c.connection, c.connection == 1 ? 3 : -1);
        // The trunk starts 50 units from the start.
        Rec(arc).KindParams[0] = 50;
        Settle();
        const auto ends = [&] {
            const ObjectRecord& r = Rec(arc);
            return std::pair{std::pair{r.StartObjectId, r.StartConnection}, std::pair{r.EndObjectId, r.EndConnection}};
        };
        const auto before = ends();
        Select(arc);
        for (int drop : c.drops) {
            const Point t = Handle(arc, 0);
            ASSERT_NE(t, kNoPoint) << c.what;
            const Point to = c.kind == 2 ? Point{drop, t.y + 20} : Point{t.x + 20, drop};
            Press(t);
            MoveTo(to);
            Release(to);
            const Point landed = Handle(arc, 0);
            EXPECT_NEAR(c.kind == 2 ? landed.x : landed.y, drop, 1) << c.what << " dropped at " << drop;
            // Whichever end is the start now, each keeps its own object and connection.
            const auto now = ends();
            EXPECT_TRUE(now == before || (now.first == before.second && now.second == before.first))
                << c.what << " dropped at " << drop;
            if (c.attached) {
                const ObjectRecord& r = Rec(arc);
                const Point onStart = r.StartObjectId == Rec(a).ObjectId ? Rec(a).Centre : Rec(b).Centre;
                EXPECT_LT(std::abs(r.StartPoint.x - onStart.x), 60) << c.what << " dropped at " << drop;
            }
        }
        Doc().DocumentHeader.ObjectCount = 0;
        Settle();
    }
}

TEST_F(ArcHandleDragTest, StraightenLaysTheCurvePointsOnTheChord) {
    struct Case {
        int kind;
        std::vector<Point> points;
    };
    // Ends (100, 400) and (500, 200): middle (300, 300).
    const Case cases[] = {
        {13, {{300, 300}}},
        {14, {{200, 350}, {300, 300}, {400, 250}}},
        {15, {{168, 366}, {232, 334}, {300, 300}, {368, 266}, {432, 234}}},
        {22, {{168, 366}, {232, 334}, {300, 300}, {368, 266}, {432, 234}}},
    };
    for (const Case& c : cases) {
        const int arc = AddArc({100, 400}, {500, 200}, -1, -1, c.kind);
        Select(arc);
        ASSERT_TRUE(MakeArcStraight(Core())) << c.kind;
        const ObjectRecord& r = Doc().ObjectArray[static_cast<std::size_t>(arc)];
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(r.KindParams[2 * k], c.points[k].x) << c.kind << " point " << k;
            EXPECT_EQ(r.KindParams[2 * k + 1], c.points[k].y) << c.kind << " point " << k;
        }
        EXPECT_EQ(r.StartPoint, (Point{100, 400}));
        EXPECT_EQ(r.EndPoint, (Point{500, 200}));
        Core().Work()[static_cast<std::size_t>(arc)].Selected = 0;
    }
    Header().FocusedObject = -1;
    EXPECT_FALSE(MakeArcStraight(Core()));
}

}  // namespace
}  // namespace tessaro
