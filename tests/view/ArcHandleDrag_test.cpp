// Reshaping arcs by their handles: the handle's box, the wave's height and flat run, the
// trunk of an elbow line whose ends change places, and the dead zone.
#include <gtest/gtest.h>

#include <vector>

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

TEST_F(ArcHandleDragTest, ElbowTrunkDragKeepsEachEndsObjectAndConnectionTogether) {
    const int a = AddNode({200, 300});
    const int b = AddNode({600, 300});
    const int arc = AddArc({250, 300}, {550, 300}, a, b, 2, 1, 3);
    const auto ends = [&] {
        const ObjectRecord& r = Rec(arc);
        return std::array<std::pair<int, int>, 2>{std::pair{r.StartObjectId, r.StartConnection},
                                                  std::pair{r.EndObjectId, r.EndConnection}};
    };
    const std::pair<int, int> atA{Rec(a).ObjectId, Rec(arc).StartConnection};
    const std::pair<int, int> atB{Rec(b).ObjectId, Rec(arc).EndConnection};
    Select(arc);
    for (int x : {150, 500, 350}) {
        const Point t = Handle(arc, 0);
        ASSERT_NE(t, kNoPoint);
        Press(t);
        Release({x, t.y + 20});
        const auto e = ends();
        EXPECT_TRUE((e[0] == atA && e[1] == atB) || (e[0] == atB && e[1] == atA)) << x;
        // Each stored point lies on its own node.
        const ObjectRecord& r = Rec(arc);
        const Point onStart = r.StartObjectId == Rec(a).ObjectId ? Rec(a).Centre : Rec(b).Centre;
        EXPECT_LT(std::abs(r.StartPoint.x - onStart.x), 60) << x;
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
