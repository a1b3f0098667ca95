#include "diagram/ArcRouting.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/MathSub.h"
#include "diagram/ArcKinds.h"
#include "diagram/CArcSub.h"
#include "diagram/CNodeSub.h"
#include "platform/MsvcRandom.h"

namespace tessaro {
namespace {

std::vector<Point> Pts(const ArcRoute& r) { return {r.Points().begin(), r.Points().end()}; }

ArcRouteInput Input(int kind, Point s, Point e) {
    ArcRouteInput in;
    in.kind = kind;
    in.start = s;
    in.end = e;
    in.pageWidth = 1000;
    in.pageHeight = 800;
    ObjectRecord r;
    r.ArcKind = kind;
    r.StartPoint = s;
    r.EndPoint = e;
    SetArcKindDefaults(r);
    in.params = r.KindParams;
    in.angle = r.Angle;
    return in;
}

// ---- pure route geometry -------------------------------------------------------------------

TEST(ArcRoute, RelationLinesFollowTheirLegs) {
    const Point s{100, 100}, e{300, 400};
    struct Case {
        int kind;
        std::vector<Point> polyline;
        std::vector<Point> handles;
    };
    const std::vector<Case> cases = {
        {1, {s, {200, 250}, e}, {}},
        {3, {s, {100, 400}, e}, {}},
        {4, {s, {100, 150}, {300, 150}, e}, {{200, 150}}},
        {5, {s, {100, 150}, {121, 150}, {121, 400}, e}, {{110, 150}, {121, 275}}},
        {6, {s, {100, 150}, {300, 150}, e}, {{200, 150}}},
        {7, {s, {300, 100}, e}, {}},
        {8, {s, {150, 100}, {150, 400}, e}, {{150, 250}}},
        {9, {s, {121, 100}, {121, 150}, {300, 150}, e}, {{121, 125}, {210, 150}}},
        {2, {s, {150, 100}, {150, 400}, e}, {{150, 250}}},
    };
    for (const Case& c : cases) {
        const ArcRoute r = BuildArcRoute(Input(c.kind, s, e));
        EXPECT_EQ(Pts(r), c.polyline) << "kind " << c.kind;
        for (std::size_t h = 0; h < 6; ++h) {
            const Point want = h < c.handles.size() ? c.handles[h] : kNoPoint;
            EXPECT_EQ(r.handles[h], want) << "kind " << c.kind << " handle " << h + 1;
        }
        EXPECT_EQ(r.polyline[static_cast<std::size_t>(r.count)], kNoPoint);
        // Without end shapes the line is drawn to the route's own ends.
        EXPECT_EQ(r.endPoints[0], s) << c.kind;
        EXPECT_EQ(r.endPoints[1], e) << c.kind;
    }
}

TEST(ArcRoute, ParallelTrunksStayOnThePage) {
    // Start 30 units from the right edge, trunk offset 50: the trunk lies on the edge.
    ArcRouteInput in = Input(arc_kind::kVerticalParallel, {970, 100}, {500, 400});
    EXPECT_EQ(Pts(BuildArcRoute(in)), (std::vector<Point>{{970, 100}, {1000, 100}, {1000, 400}, {500, 400}}));
    // Only the parallel kinds are held on the page; the bent ones go past its edge.
    in.kind = arc_kind::kHorizontal2;
    EXPECT_EQ(BuildArcRoute(in).polyline[1], (Point{1020, 100}));
    ArcRouteInput up = Input(arc_kind::kHorizontalParallel, {100, 20}, {300, 300});
    up.params[0] = -50;
    EXPECT_EQ(BuildArcRoute(up).polyline[1], (Point{100, 0}));
    // The trunk offset follows the zoom.
    in = Input(arc_kind::kVerticalParallel, {100, 100}, {500, 400});
    in.zoom = 0.5;
    EXPECT_EQ(BuildArcRoute(in).polyline[1], (Point{125, 100}));
}

TEST(ArcRoute, LightningTurnsItsMiddleStrokeByTheStartSide) {
    // Start left of the centre: the middle stroke runs from the end side back to the start
    // side; start right: from the start side to the end side. Either way A lies right of C.
    struct Case {
        Point s, e;
    };
    for (const Case c : {Case{{0, 0}, {200, 0}}, Case{{200, 0}, {0, 0}}}) {
        const ArcRoute r = BuildArcRoute(Input(arc_kind::kLightning, c.s, c.e));
        ASSERT_EQ(r.count, 4);
        const Point a = r.polyline[1], rr = r.polyline[2];
        EXPECT_EQ(r.handles[0], (Point{100, 0}));
        EXPECT_GT(a.x, 100);
        EXPECT_LT(rr.x, 100);
        EXPECT_EQ(a.x + rr.x, 200);  // A = 2C - R
        EXPECT_EQ(a.y + rr.y, 0);
        EXPECT_EQ(r.handles[1], a);
        EXPECT_EQ(r.handles[2], rr);
        // Bends 15 units from the centre, the stroke 20 degrees off the chord.
        EXPECT_NEAR(CMathSub::Distance(rr, {100, 0}), 15, 1);
    }
}

TEST(ArcRoute, StraddleBridgeSideFollowsTheParity) {
    const Point s{0, 100}, e{200, 100};
    ArcRouteInput in = Input(arc_kind::kStraddle, s, e);
    in.params[2] = 70;
    const ArcRoute even = BuildArcRoute(in);
    in.params[2] = 71;
    const ArcRoute odd = BuildArcRoute(in);
    EXPECT_EQ(Pts(even), (std::vector<Point>{s, {80, 100}, {120, 100}, e}));
    const Point qEven = even.handles[3], qOdd = odd.handles[3];
    EXPECT_LT((qEven.y - 100) * (qOdd.y - 100), 0);
    EXPECT_EQ(qEven.x, 100);
    EXPECT_EQ(std::abs(qEven.y - 100), 20);
    // The bridge's two sides: from the far gap end to the top, and from the top to the near.
    EXPECT_EQ(odd.endSegments, (std::array<Point, 4>{Point{120, 100}, qOdd, qOdd, Point{80, 100}}));
}

TEST(ArcRoute, OmissionGapLongerThanTheArcUsesTheMarkMidpoints) {
    ArcRouteInput in = Input(arc_kind::kOmission, {0, 0}, {20, 0});
    in.params[1] = 50;  // gap 100
    const ArcRoute r = BuildArcRoute(in);
    EXPECT_EQ(r.endSegments, (std::array<Point, 4>{Point{-40, -70}, Point{-40, 69}, Point{59, 69}, Point{59, -70}}));
    EXPECT_EQ(r.polyline[1], (Point{-40, -1}));
    EXPECT_EQ(r.polyline[2], (Point{59, -1}));

    // A gap inside the arc: the marks cross the chord where the line breaks.
    const ArcRoute normal = BuildArcRoute(Input(arc_kind::kOmission, {0, 0}, {200, 0}));
    EXPECT_EQ(normal.polyline[1], (Point{95, 0}));
    EXPECT_EQ(normal.polyline[2], (Point{104, 0}));
    EXPECT_EQ(normal.handles[0], (Point{100, 0}));
}

TEST(ArcRoute, CurvesPullTowardTheirStoredPoints) {
    ArcRouteInput in = Input(arc_kind::kCurve1, {0, 0}, {200, 0});
    in.params[0] = 100;
    in.params[1] = 100;
    const ArcRoute r = BuildArcRoute(in);
    EXPECT_EQ(Pts(r), (std::vector<Point>{{0, 0}, {80, 80}, {120, 80}, {200, 0}}));
    EXPECT_EQ(r.handles[0], (Point{100, 100}));
    EXPECT_EQ(r.handles[1], kNoPoint);
    // A curve's drawn ends always step back along the first and last pull.
    EXPECT_EQ(r.endPoints[0], GetEndShapeOffset(0, 1.0, {80, 80}, {0, 0}));

    EXPECT_EQ(BuildArcRoute(Input(arc_kind::kCurve2, {0, 0}, {400, 0})).count, 7);
    for (int kind : {15, 20, 21, 22, 23}) {
        const ArcRoute five = BuildArcRoute(Input(kind, {0, 0}, {600, 0}));
        EXPECT_EQ(five.count, 10) << kind;
        EXPECT_EQ(five.polyline[3], five.handles[1]) << kind;  // Q2 and Q4 lie on the curve
        EXPECT_EQ(five.polyline[6], five.handles[3]) << kind;
        EXPECT_NE(five.handles[4], kNoPoint) << kind;
    }
}

TEST(ArcRoute, ArrowEndsShortenTheDrawnLine) {
    ArcRouteInput in = Input(arc_kind::kStraight, {0, 0}, {100, 0});
    in.startEnd.Kind = arc_end::kArrow;
    in.startEnd.Length = 3;
    in.endEnd.Kind = arc_end::kArrow;
    in.endEnd.Length = 3;
    const ArcRoute r = BuildArcRoute(in);
    EXPECT_EQ(r.endPoints[0], (Point{14, 0}));
    EXPECT_EQ(r.endPoints[1], (Point{86, 0}));
    EXPECT_EQ(r.polyline[0], (Point{0, 0}));  // the route keeps its ends for the tips

    // Kinds 10..12 get drawn ends only under arrows.
    ArcRouteInput z = Input(arc_kind::kLightning, {0, 0}, {200, 0});
    z.endEnd = in.endEnd;
    const ArcRoute lz = BuildArcRoute(z);
    EXPECT_EQ(lz.endPoints[0], (Point{0, 0}));
    EXPECT_EQ(lz.endPoints[1], GetEndShapeOffset(3, 1.0, lz.polyline[2], {200, 0}));
}

TEST(ArcRoute, EndOffsetOfCoincidentPointsKeepsTheEnd) {
    EXPECT_EQ(GetEndShapeOffset(3, 1.0, {50, 50}, {50, 50}), (Point{50, 50}));
    EXPECT_EQ(GetEndShapeOffset(3, 2.0, {0, 0}, {0, 100}), (Point{0, 72}));
    // A degenerate relation line still stores its points.
    ArcRouteInput in = Input(arc_kind::kVertical1, {10, 10}, {10, 10});
    in.startEnd.Kind = arc_end::kArrow;
    const ArcRoute r = BuildArcRoute(in);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.endPoints[0], (Point{10, 10}));
}

TEST(ArcRoute, KindWithoutRouteBuildsNothing) {
    for (int kind : {0, 24, -1, 1000}) {
        const ArcRoute r = BuildArcRoute(Input(kind, {0, 0}, {100, 100}));
        EXPECT_EQ(r.count, 0) << kind;
        EXPECT_EQ(r.polyline[0], kNoPoint) << kind;
        EXPECT_EQ(r.endPoints[0], (Point{0, 0})) << kind;
    }
}

// ---- automatic ends -----------------------------------------------------------------------

const std::vector<Point> kSquare = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};

AutoEndInput Auto(Point centre) { return {true, centre, kSquare}; }
AutoEndInput Fixed(Point p) { return {false, p, {}}; }

TEST(ArcAutoEnds, ByCentresCrossesTheOutlineOrFallsBackToTheCentres) {
    EXPECT_EQ(AutoAttachByCentres(Auto({100, 100}), Fixed({300, 100})), (ResolvedEnds{{150, 100}, {300, 100}}));
    // The partner lies inside the node: no crossing, both ends on their references.
    EXPECT_EQ(AutoAttachByCentres(Auto({100, 100}), Fixed({120, 110})), (ResolvedEnds{{100, 100}, {120, 110}}));
    // An end that finds nothing undoes the other's crossing too.
    const std::vector<Point> far = {{400, 0}, {500, 0}, {500, 10}, {400, 10}};
    EXPECT_EQ(AutoAttachByCentres(Auto({100, 100}), AutoEndInput{true, {300, 100}, far}),
              (ResolvedEnds{{100, 100}, {300, 100}}));
}

TEST(ArcAutoEnds, OrthogonalSearchesAlongTheFullPageLine) {
    // Vertical first leg: the crossing nearest in y to the other end.
    EXPECT_EQ(AutoAttachOrthogonal(true, false, 1000, 800, Auto({100, 100}), Fixed({300, 400})),
              (ResolvedEnds{{100, 150}, {300, 400}}));
    EXPECT_EQ(AutoAttachOrthogonal(true, false, 1000, 800, Auto({100, 100}), Fixed({300, 10})),
              (ResolvedEnds{{100, 50}, {300, 10}}));
    // Horizontal last leg of the end, measured to the start's reference.
    EXPECT_EQ(AutoAttachOrthogonal(true, false, 1000, 800, Fixed({400, 120}), Auto({100, 100})),
              (ResolvedEnds{{400, 120}, {150, 100}}));
    // A line that misses the outline puts both on their references.
    EXPECT_EQ(AutoAttachOrthogonal(true, false, 1000, 800, AutoEndInput{true, {300, 300}, kSquare}, Fixed({0, 0})),
              (ResolvedEnds{{300, 300}, {0, 0}}));
}

TEST(ArcAutoEnds, ParallelTakesTheOutermostCrossingOnTheTrunkSide) {
    EXPECT_EQ(AutoAttachParallel(false, 50, 1000, 800, Auto({100, 100}), Fixed({400, 300})).start, (Point{150, 100}));
    EXPECT_EQ(AutoAttachParallel(false, -50, 1000, 800, Auto({100, 100}), Fixed({400, 300})).start, (Point{50, 100}));
    EXPECT_EQ(AutoAttachParallel(true, 50, 1000, 800, Fixed({400, 300}), Auto({100, 100})).end, (Point{100, 150}));
}

TEST(ArcAutoEnds, CurveSearchesTowardTheControlPointThenAlongTheLine) {
    EXPECT_EQ(AutoAttachCurve({300, 100}, {300, 100}, Auto({100, 100}), Fixed({500, 100})).start, (Point{150, 100}));
    // The control point inside the node: the unbounded line still finds the nearer edge.
    EXPECT_EQ(AutoAttachCurve({110, 100}, {110, 100}, Auto({100, 100}), Fixed({500, 100})).start, (Point{150, 100}));
    // No crossing even unbounded: only that end keeps its reference.
    const std::vector<Point> flat = {{0, 100}, {200, 100}};
    const ResolvedEnds r = AutoAttachCurve({300, 100}, {300, 100}, AutoEndInput{true, {100, 100}, flat},
                                           Auto({300, 300}));
    EXPECT_EQ(r.start, (Point{100, 100}));
    EXPECT_EQ(r.end, (Point{300, 50}));  // a tie: the first edge found wins
}

// ---- the engine on a document ---------------------------------------------------------------

// A node engine whose nodes are plain boxes: their outline is the four box corners, clockwise
// from the top left, so the figures below do not depend on any shape's own outline.
struct BoxNodes : CNodeSub {
    BoxNodes() {
        for (int kind = 1; kind <= 33; ++kind) SetKindRoutines(kind, BoxRoutines());
        SetKindRoutines(kPlusObjectKindBase, BoxRoutines());
    }
};

struct TestDoc {
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    double zoom = 1.0;
    int currentPage = 0;

    int AddNode(std::int32_t id, Point centre, Point half, int page = 0) {
        ObjectRecord r;
        r.ObjectType = kObjectTypeNode;
        r.ObjectId = id;
        r.NodeKind = 2;
        r.Page = page;
        r.Centre = centre;
        r.HalfSize = half;
        r.PointCount = 4;
        r.KindParams[15] = 1;  // drawn once
        r.KindParams[16] = 1;
        return Push(r);
    }
    int AddArc(std::int32_t id, int kind, Point s, Point e, std::int32_t startId = -1, int startConn = -2,
               std::int32_t endId = -1, int endConn = -2, int page = 0) {
        ObjectRecord r;
        r.ObjectType = kObjectTypeArc;
        r.ObjectId = id;
        r.ArcKind = kind;
        r.Page = page;
        r.StartPoint = s;
        r.EndPoint = e;
        r.StartObjectId = startId;
        r.StartConnection = startConn;
        r.EndObjectId = endId;
        r.EndConnection = endConn;
        SetArcKindDefaults(r);
        return Push(r);
    }
    int Push(const ObjectRecord& r) {
        records.push_back(r);
        work.emplace_back();
        return static_cast<int>(records.size()) - 1;
    }
    ArcDocument View() {
        ArcDocument d;
        d.records = records;
        d.work = work;
        d.zoom = zoom;
        d.pageWidth = 2000;
        d.pageHeight = 2000;
        d.currentPage = currentPage;
        return d;
    }
    std::vector<Point> Route(int i, int target = kTargetCanvas) const {
        const ObjectWork& w = work[static_cast<std::size_t>(i)];
        return {w.Outline[static_cast<std::size_t>(target)].begin(),
                w.Outline[static_cast<std::size_t>(target)].begin() + w.OutlineCount(target)};
    }
};

TEST(ArcEngine, FreeEndsScaleWithTheZoomTruncated) {
    TestDoc d;
    d.zoom = 0.5;
    const int a = d.AddArc(1, arc_kind::kStraight, {3, 3}, {101, 51});
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, a, kTargetOutput);
    EXPECT_EQ(d.Route(a, kTargetOutput), (std::vector<Point>{{1, 1}, {25, 13}, {50, 25}}));
    // Only the target's slots are written.
    EXPECT_EQ(d.work[0].Outline[kTargetCanvas][0], (Point{0, 0}));
}

TEST(ArcEngine, AutomaticEndOnANodeWithThePartnerInsideFallsBackToTheCentres) {
    TestDoc d;
    const int node = d.AddNode(1, {100, 100}, {50, 50});
    const int inside = d.AddArc(2, arc_kind::kStraight, {0, 0}, {120, 110}, 1, kAutoConnection);
    const int outside = d.AddArc(3, arc_kind::kStraight, {0, 0}, {300, 100}, 1, kAutoConnection);
    BoxNodes nodes;
    CArcSub engine(&nodes);
    ArcDocument doc = d.View();
    engine.LayoutObjects(doc, kTargetCanvas);
    EXPECT_EQ(d.Route(node).size(), 4u);
    EXPECT_EQ(d.Route(inside).front(), (Point{100, 100}));
    EXPECT_EQ(d.Route(inside).back(), (Point{120, 110}));
    EXPECT_EQ(d.Route(outside).front(), (Point{150, 100}));
}

TEST(ArcEngine, AttachedEndsReadTheirTargetsPoints) {
    TestDoc d;
    d.zoom = 2.0;
    const int node = d.AddNode(1, {100, 100}, {50, 50});
    // Joint 1 of a relation line is an inner route vertex.
    const int later = d.AddArc(10, arc_kind::kStraight, {0, 0}, {100, 50});
    const int onCorner = d.AddArc(11, arc_kind::kStraight, {7, 7}, {400, 400}, 1, 2);
    const int onCentre = d.AddArc(12, arc_kind::kStraight, {7, 7}, {400, 400}, 1, kAutoConnection);
    const int onJoint = d.AddArc(13, arc_kind::kStraight, {7, 7}, {400, 400}, 10, 1);
    BoxNodes nodes;
    CArcSub engine(&nodes);
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, onCorner, kTargetCanvas);
    engine.ComputeArcRoute(doc, onJoint, kTargetCanvas);
    EXPECT_EQ(d.Route(onCorner).front(), (Point{300, 300}));  // the box's bottom-right corner
    // The arc it hangs on had not been routed: routing it came first.
    EXPECT_EQ(d.Route(later).size(), 3u);
    EXPECT_EQ(d.Route(onJoint).front(), (Point{100, 50}));

    // In page units, as the stored ends keep them.
    engine.RecalcAllArcs(doc);
    engine.UpdateAttachedArcEnds(doc, node);
    EXPECT_EQ(d.records[static_cast<std::size_t>(onCorner)].StartPoint, (Point{150, 150}));
    EXPECT_EQ(d.records[static_cast<std::size_t>(onCentre)].StartPoint, (Point{100, 100}));
    engine.UpdateAttachedArcEnds(doc, later);
    EXPECT_EQ(d.records[static_cast<std::size_t>(onJoint)].StartPoint, (Point{50, 25}));
}

TEST(ArcEngine, ArcsHangingOnEachOthersJointsLayOutAndTerminate) {
    TestDoc d;
    // A ring: each arc's start hangs on the next arc's midpoint joint.
    const int n = 5;
    for (int k = 0; k < n; ++k)
        d.AddArc(100 + k, arc_kind::kStraight, {k * 100, 0}, {k * 100 + 60, 80}, 100 + (k + 1) % n, 1);
    // And two arcs holding each other's midpoints with both their ends.
    const int x = d.AddArc(200, arc_kind::kVertical1, {0, 500}, {100, 600}, 201, 1, 201, 1);
    const int y = d.AddArc(201, arc_kind::kHorizontal1, {300, 500}, {400, 600}, 200, 1, 200, 1);
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, 0, kTargetCanvas);
    engine.ComputeAllArcRoutes(doc, kTargetCanvas);
    engine.RecalcAllArcs(doc);
    for (int k = 0; k < n; ++k) EXPECT_EQ(d.Route(k).size(), 3u) << k;
    EXPECT_EQ(d.Route(x).size(), 3u);
    EXPECT_EQ(d.Route(y).size(), 3u);
    // Where the cycle is cut the end stays where it was stored; the arcs routed after their
    // partner sit on its current joint.
    engine.ComputeAllArcRoutes(doc, kTargetCanvas);
    EXPECT_EQ(d.Route(n - 1).front(), d.Route(0)[1]);
    EXPECT_EQ(d.Route(y).front(), d.Route(x)[1]);
    EXPECT_EQ(d.Route(y).back(), d.Route(x)[1]);
}

TEST(ArcEngine, PointsAtTheOriginAreNotTakenForMissingGeometry) {
    TestDoc d;
    // Two arcs that start at the page origin, each attached by its start to the other's start.
    const int a = d.AddArc(1, arc_kind::kStraight, {0, 0}, {100, 0}, 2, 0);
    const int b = d.AddArc(2, arc_kind::kStraight, {0, 0}, {0, 100}, 1, 0);
    // A node at the origin whose corner 0 is (0, 0).
    const int node = d.AddNode(3, {20, 20}, {20, 20});
    const int c = d.AddArc(4, arc_kind::kStraight, {9, 9}, {100, 100}, 3, 0);
    BoxNodes nodes;
    CArcSub engine(&nodes);
    ArcDocument doc = d.View();
    engine.LayoutObjects(doc, kTargetCanvas);
    EXPECT_EQ(d.Route(a).front(), (Point{0, 0}));
    EXPECT_EQ(d.Route(b).front(), (Point{0, 0}));
    EXPECT_EQ(d.Route(node).front(), (Point{0, 0}));
    EXPECT_EQ(d.Route(c).front(), (Point{0, 0}));
}

TEST(ArcEngine, UnresolvableEndsStayWhereTheyWereStored) {
    TestDoc d;
    // A plus-object node whose definition is missing has no outline.
    const int broken = d.AddNode(1, {100, 100}, {50, 50});
    d.records[static_cast<std::size_t>(broken)].NodeKind = kPlusObjectKindBase + 5;
    d.AddNode(2, {500, 500}, {50, 50});
    const int onBroken = d.AddArc(10, arc_kind::kStraight, {30, 40}, {300, 300}, 1, 0);
    const int farIndex = d.AddArc(11, arc_kind::kStraight, {31, 41}, {300, 300}, 2, 150);
    const int gone = d.AddArc(12, arc_kind::kStraight, {32, 42}, {300, 300}, 99, 0);
    const int arcAuto = d.AddArc(13, arc_kind::kStraight, {33, 43}, {300, 300}, 10, kAutoConnection);
    const int badJoint = d.AddArc(14, arc_kind::kStraight, {34, 44}, {300, 300}, 10, 7);
    BoxNodes nodes;
    CArcSub engine(&nodes);
    ArcDocument doc = d.View();
    engine.LayoutObjects(doc, kTargetCanvas);
    EXPECT_EQ(d.Route(onBroken).front(), (Point{30, 40}));
    EXPECT_EQ(d.Route(farIndex).front(), (Point{31, 41}));
    EXPECT_EQ(d.Route(gone).front(), (Point{32, 42}));
    EXPECT_EQ(d.Route(arcAuto).front(), (Point{33, 43}));
    EXPECT_EQ(d.Route(badJoint).front(), (Point{34, 44}));
    // The stored ends are left alone too.
    engine.RecalcAllArcs(doc);
    engine.UpdateAttachedArcEnds(doc, broken);
    engine.UpdateAttachedArcEnds(doc, 1);
    EXPECT_EQ(d.records[static_cast<std::size_t>(onBroken)].StartPoint, (Point{30, 40}));
    EXPECT_EQ(d.records[static_cast<std::size_t>(farIndex)].StartPoint, (Point{31, 41}));
}

TEST(ArcEngine, ObjectsWithoutAWorkEntryAreNeverTouched) {
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kStraight, {5, 6}, {100, 100}, 3, 1, 2, kAutoConnection);
    d.AddArc(3, arc_kind::kStraight, {0, 0}, {50, 50});
    d.AddNode(2, {300, 300}, {20, 20});
    BoxNodes nodes;
    CArcSub engine(&nodes);
    ArcDocument doc = d.View();
    std::vector<ObjectWork> shortWork(1);  // a caller whose work array is shorter than its records
    doc.work = shortWork;
    engine.LayoutObjects(doc, kTargetCanvas);
    engine.RecalcAllArcs(doc);
    engine.ComputeArcRoute(doc, a, kTargetCanvas);
    engine.UpdateAttachedArcEnds(doc, 2);
    EXPECT_EQ(shortWork[0].Outline[kTargetCanvas][0], (Point{5, 6}));
    EXPECT_EQ(shortWork[0].Outline[kTargetCanvas][2], (Point{100, 100}));
}

TEST(ArcEngine, AttachmentQueries) {
    TestDoc d;
    const int node = d.AddNode(1, {100, 100}, {50, 50});
    const int host = d.AddArc(2, arc_kind::kVertical2, {0, 0}, {300, 300});         // 4 joints
    const int twice = d.AddArc(3, arc_kind::kStraight, {0, 0}, {9, 9}, 1, 2, 1, 2);
    const int onInner = d.AddArc(4, arc_kind::kStraight, {0, 0}, {9, 9}, 2, 1);
    const int onLast = d.AddArc(5, arc_kind::kStraight, {0, 0}, {9, 9}, -1, -2, 2, 3);
    const int lonely = d.AddArc(6, arc_kind::kStraight, {0, 0}, {9, 9});
    const int halfFree = d.AddArc(7, arc_kind::kStraight, {0, 0}, {9, 9}, 1, -1);
    const int otherPage = d.AddArc(8, arc_kind::kStraight, {0, 0}, {9, 9}, 2, 0, -1, -2, 1);
    const int dangling = d.AddArc(9, arc_kind::kStraight, {0, 0}, {9, 9}, 77, 0);
    CArcSub engine;
    ArcDocument doc = d.View();

    EXPECT_EQ(engine.FindArcsAttachedTo(doc, 1, 2),
              (std::vector<ArcAttachment>{{twice, 0}, {twice, 1}}));
    EXPECT_TRUE(engine.FindArcsAttachedTo(doc, 2, 0).empty());  // only on another page

    EXPECT_EQ(engine.IsArcFree(doc, lonely), 1);
    EXPECT_EQ(engine.IsArcFree(doc, halfFree), 0);
    EXPECT_EQ(engine.IsArcFree(doc, host), 0);      // free ends, but arcs hang on it
    EXPECT_EQ(engine.IsArcFree(doc, node), 0);      // not an arc
    EXPECT_EQ(engine.IsArcFree(doc, dangling), 1);  // an id that no longer exists is free
    d.records[static_cast<std::size_t>(halfFree)].PointCount = 0;
    EXPECT_EQ(engine.IsArcFree(doc, halfFree), 1);

    EXPECT_EQ(engine.IsArcEndOnNodeOrInnerJoint(doc, twice, 1, 0), 1);
    EXPECT_EQ(engine.IsArcEndOnNodeOrInnerJoint(doc, onInner, 2, 0), 1);
    EXPECT_EQ(engine.IsArcEndOnNodeOrInnerJoint(doc, onLast, 2, 1), 0);
    EXPECT_EQ(engine.IsArcEndOnNodeOrInnerJoint(doc, otherPage, 2, 0), 0);
    EXPECT_EQ(engine.IsArcEndOnNodeOrInnerJoint(doc, twice, 55, 0), 0);

    EXPECT_EQ(engine.IsArcJointConnected(doc, 1, host), 1);
    EXPECT_EQ(engine.IsArcJointConnected(doc, 2, host), 0);
    EXPECT_EQ(engine.IsArcJointConnected(doc, 3, host), 1);
    EXPECT_EQ(engine.IsArcJointConnected(doc, 0, host), 0);
    EXPECT_EQ(engine.IsArcJointConnected(doc, 0, twice), 1);
    (void)otherPage;
}

TEST(ArcEngine, BothEndsOnOnePointReceiveTheSamePosition) {
    TestDoc d;
    const int node = d.AddNode(1, {100, 100}, {50, 50});
    const int twice = d.AddArc(3, arc_kind::kStraight, {0, 0}, {9, 9}, 1, 1, 1, 1);
    BoxNodes nodes;
    CArcSub engine(&nodes);
    ArcDocument doc = d.View();
    engine.RecalcAllArcs(doc);
    engine.UpdateAttachedArcEnds(doc, node);
    EXPECT_EQ(d.records[1].StartPoint, (Point{150, 50}));
    EXPECT_EQ(d.records[1].EndPoint, (Point{150, 50}));
    (void)twice;
}

TEST(ArcEngine, RecalcRoutesTargetsLaterInTheArrayFirstAndRefreshesStoredEnds) {
    TestDoc d;
    d.zoom = 1.5;
    const int early = d.AddArc(1, arc_kind::kStraight, {0, 0}, {50, 50}, 2, 1);
    const int late = d.AddArc(2, arc_kind::kStraight, {100, 100}, {300, 100});
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.RecalcAllArcs(doc);
    EXPECT_EQ(d.Route(early).front(), (Point{300, 150}));
    EXPECT_EQ(d.records[static_cast<std::size_t>(early)].StartPoint, (Point{200, 100}));
    (void)late;
}

TEST(ArcEngine, IdMapFindsWhatALinearScanFinds) {
    // Ids close together (looked up in a table) and spread wide (looked up in a sorted list).
    for (const std::int32_t spread : {1, 6000000}) {
        SCOPED_TRACE(spread);
        // A tangled document: duplicate ids, dangling ids, arcs on arcs in both directions.
        TestDoc d;
        MsvcRandom rng(7);
        const int count = 300;
        auto anId = [&](int range) { return spread * (1 + static_cast<std::int32_t>(rng.Next() % range)); };
        for (int i = 0; i < count; ++i) {
            const std::int32_t id = anId(320);
            if (rng.Next() % 3 == 0) {
                d.AddNode(id, {static_cast<int>(rng.Next() % 900), static_cast<int>(rng.Next() % 900)}, {30, 20});
            } else {
                const int kind = static_cast<int>(rng.Next() % 24);
                const std::int32_t sid = rng.Next() % 4 == 0 ? -1 : anId(330);
                const std::int32_t eid = rng.Next() % 4 == 0 ? -1 : anId(330);
                d.AddArc(id, kind, {static_cast<int>(rng.Next() % 900), static_cast<int>(rng.Next() % 900)},
                         {static_cast<int>(rng.Next() % 900), static_cast<int>(rng.Next() % 900)}, sid,
                         static_cast<int>(rng.Next() % 6) - 1, eid, static_cast<int>(rng.Next() % 6) - 1);
            }
        }
        TestDoc linear = d;
        BoxNodes nodes;
        CArcSub mapped(&nodes);
        CArcSub scanned(&nodes);
        scanned.SetLinearLookup(true);
        ArcDocument a = d.View();
        ArcDocument b = linear.View();
        mapped.LayoutObjects(a, kTargetOutput);
        scanned.LayoutObjects(b, kTargetOutput);
        mapped.RecalcAllArcs(a);
        scanned.RecalcAllArcs(b);
        EXPECT_TRUE(d.records == linear.records);
        EXPECT_TRUE(d.work == linear.work);
    }
}

}  // namespace
}  // namespace tessaro
