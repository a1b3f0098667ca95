/*
 * Checks how a node's shape parameters, outline point count and default colours follow from its
 * kind and insert button, and how a balloon's tail is hit, previewed during a drag and dropped.
 * The parameter tests build a record with Node(), run the initialiser and look at the fields it
 * wrote; Specific() reduces the parameter array to its departures from the common values, so a
 * table row stays short. The tail tests share BalloonFixture, whose box and outline are written by
 * hand, not computed, so each expected coordinate can be worked out from its round numbers.
 */
#include "diagram/NodeShapeParams.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace tessaro {
namespace {

// Both colours are set to real values, so the initialiser leaves them alone; a test that wants the
// profile colours has to put -1 in both first.
ObjectRecord Node(int kind) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.NodeKind = kind;
    r.FillColor = 0x123456;
    r.LineColor = 0x654321;
    return r;
}

// The parameters that differ from the common values (p15 = p16 = p25 = 1, the rest 0).
std::map<int, int> Specific(const KindParams& p) {
    // Keyed by parameter index. A parameter whose common value is 1 appears here when it is 0, so
    // an empty map means that the whole array matches.
    std::map<int, int> out;
    for (int i = 0; i < kKindParamCount; ++i) {
        const int common = (i == kParamCountH || i == kParamCountV || i == kParamSideShading) ? 1 : 0;
        if (p[static_cast<std::size_t>(i)] != common) out[i] = p[static_cast<std::size_t>(i)];
    }
    return out;
}

// Insert kind 0 gives the plain defaults of a kind; a button can replace or drop some of them.
// Kind 3 has p0 = 7, but 46 with button 201; kind 7 has p4 = 40, but with button 102 p4 is back at
// 0 and so is missing from the row.
TEST(NodeShapeParams, DefaultsByKindAndInsertButton) {
    struct Case {
        int kind, insertKind;
        std::map<int, int> expected;
    };
    const std::vector<Case> cases = {
        {1, 0, {}},
        {2, 0, {}},
        {3, 0, {{0, 7}}},
        {3, 201, {{0, 46}}},
        {3, 202, {{0, 20}}},
        {6, 0, {{0, 30}}},
        {7, 0, {{2, 40}, {3, 60}, {4, 40}, {5, 50}}},
        {7, 102, {{2, 40}, {3, 60}, {5, 50}}},
        {10, 124, {{2, 40}, {3, 40}, {4, 50}, {6, 40}, {7, 50}}},
        {11, 130, {{0, 40}, {2, 40}, {3, 40}, {4, 50}, {5, 40}, {6, 40}, {7, 50}, {8, 40}, {9, 50}}},
        {13, 132, {{0, 40}, {2, 40}, {3, 40}, {4, 40}, {5, 50}, {6, 40}, {7, 40}, {8, 40}, {9, 40}}},
        {16, 122, {{0, 40}, {2, 50}, {3, 50}, {4, 70}, {6, 50}, {7, 50}}},
        {17, 0, {{2, 40}, {5, 50}, {12, 50}, {13, 40}, {14, 40}}},
        {17, 140, {{2, 40}, {3, 40}, {4, 40}, {5, 50}, {6, 40}, {7, 40}, {8, 40}, {9, 40}, {12, 50}, {13, 40}, {14, 40}}},
        {22, 40, {{4, 60}}},
        {22, 41, {{2, 60}}},
        {23, 0, {{2, 50}, {4, 100}}},
        {24, 0, {{0, 30}}},
        {28, 0, {{0, 40}, {4, 20}, {5, 50}, {12, 50}, {13, -100}, {14, 100}}},
        {29, 0, {{0, 80}, {4, 20}, {5, 50}, {12, 50}, {13, -100}, {14, 100}}},
        {30, 0, {{0, 30}, {2, 60}, {4, 20}, {5, 50}, {12, 50}, {13, -100}, {14, 100}}},
        {33, 0, {{4, 20}, {5, 50}, {7, 20}, {12, 50}}},
        {33, 206, {{4, 15}, {5, 50}, {7, 15}, {12, 60}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Specific(DefaultNodeShapeParams(c.kind, c.insertKind, 0, false)), c.expected)
            << "kind " << c.kind << " insert " << c.insertKind;
}

TEST(NodeShapeParams, PointCountsOfEveryKind) {
    // One entry per kind from 1 to 33, hence the index kind - 1. A new kind needs its count
    // appended here and the loop limit raised.
    const int expected[] = {4,  12, 8,  5,  10, 7,  9,  10, 153, 31, 82, 70, 70, 43, 58, 55, 85,
                            55, 8,  7,  8,  6,  6,  4,  7,   4,  16, 34, 37, 19, 16, 25, 8};
    for (int kind = 1; kind <= 33; ++kind) {
        ObjectRecord r = Node(kind);
        ASSERT_TRUE(InitNodeShapeParams(r, 0, 0, false, {}));
        EXPECT_EQ(r.PointCount, expected[kind - 1]) << "kind " << kind;
        EXPECT_EQ(r.KindParams[kParamSideShading], 1);
    }
}

TEST(NodeShapeParams, StarCornersAndIrregularity) {
    ObjectRecord star = Node(node_kind::kStar);
    // Zero corners asks for the default of 5, and a star has two outline points per corner, so 10.
    // The polygon below is given 7 corners and has one point for each; the irregularity flag is
    // passed for it too, but its p9 stays 0.
    InitNodeShapeParams(star, 31, 0, true, {});
    EXPECT_EQ(star.KindParams[kParamCornerCount], 5);
    EXPECT_EQ(star.PointCount, 10);
    EXPECT_EQ(star.KindParams[8], 50);
    EXPECT_EQ(star.KindParams[9], 1);
    ObjectRecord polygon = Node(node_kind::kPolygon);
    InitNodeShapeParams(polygon, 31, 7, true, {});
    EXPECT_EQ(polygon.PointCount, 7);
    EXPECT_EQ(polygon.KindParams[9], 0);
}

TEST(NodeShapeParams, ProfileColoursOnlyForANodeWithNeitherFillNorLine) {
    const NodeColorDefaults profile{111, 222};
    ObjectRecord bare = Node(3);
    // Both colours must be -1 for the profile to step in. The second record below still has its
    // line colour, so its missing fill is left missing.
    bare.FillColor = bare.LineColor = -1;
    InitNodeShapeParams(bare, 0, 0, false, {}, profile);
    EXPECT_EQ(bare.FillColor, 111);
    EXPECT_EQ(bare.LineColor, 222);

    ObjectRecord half = Node(3);
    half.FillColor = -1;
    InitNodeShapeParams(half, 0, 0, false, {}, profile);
    EXPECT_EQ(half.FillColor, -1);
    EXPECT_EQ(half.LineColor, 0x654321);

    ObjectRecord inserted = Node(3);
    inserted.FillColor = inserted.LineColor = -1;
    InitNodeShapeParams(inserted, 31, 0, false, {}, profile);  // a new node keeps its colours
    EXPECT_EQ(inserted.FillColor, -1);
}

// The kind minus kPlusObjectKindBase is an index into defs, which has two entries here: base + 1
// reads defs[1], while base + 2 is past the end.
TEST(NodeShapeParams, PlusObjects) {
    std::vector<PlusObjectDef> defs(2);
    defs[1].PointCount = 37;
    ObjectRecord plus = Node(kPlusObjectKindBase + 1);
    plus.FillColor = plus.LineColor = -1;
    ASSERT_TRUE(InitNodeShapeParams(plus, 0, 0, false, defs));
    EXPECT_EQ(plus.PointCount, 37);
    for (int i = 0; i <= 14; ++i) EXPECT_EQ(plus.KindParams[static_cast<std::size_t>(i)], -1);
    EXPECT_EQ(plus.KindParams[kParamCountH], 1);
    EXPECT_EQ(plus.FillColor, 15780518);

    ObjectRecord missing = Node(kPlusObjectKindBase + 2);
    missing.PointCount = 9;
    missing.FillColor = missing.LineColor = -1;
    // An unknown definition is refused before anything is written: the point count and the missing
    // colours stay as they were.
    EXPECT_FALSE(InitNodeShapeParams(missing, 0, 0, false, defs));
    EXPECT_EQ(missing.PointCount, 9);
    EXPECT_EQ(missing.FillColor, -1);

    defs[0].PointCount = 100000;  // a damaged definition
    ObjectRecord damaged = Node(kPlusObjectKindBase);
    InitNodeShapeParams(damaged, 0, 0, false, defs);
    // A point count above the limit is cut down to it instead of being taken over from the
    // definition.
    EXPECT_EQ(damaged.PointCount, kPlusObjectMaxPoints);
}

// ---- balloon tails ---------------------------------------------------------------------------

// A balloon whose canvas box is (0,0)-(200,100) with its mouth at (80,100)-(120,100).
struct BalloonFixture {
    ObjectRecord record = Node(node_kind::kBalloon);
    ObjectWork work;
    BalloonFixture() {
        record.Page = 0;
        work.Selected = 1;
        // Corners run clockwise from the top left, so the bottom edge, where the mouth lies, is y
        // = 100.
        work.BoxCorners[kTargetCanvas] = {Point{0, 0}, {200, 0}, {200, 100}, {0, 100}};
        auto& o = work.Outline[kTargetCanvas];
        o.fill(kNoPoint);
        // Points 0 to 33 get filler positions because the tail code wants a built outline; the
        // rest stay kNoPoint. The mouth ends (18 and 24) and the tip (21) are then overwritten, so
        // this loop has to come first.
        for (int i = 0; i < 34; ++i) o[static_cast<std::size_t>(i)] = {i, i};
        o[18] = {80, 100};
        o[24] = {120, 100};
        o[21] = {0, 200};  // the tip
    }
};

TEST(BalloonTail, HitTestNeedsASelectedBalloonWithinFourPixels) {
    BalloonFixture a, b;
    std::vector<ObjectRecord> records = {Node(2), a.record, b.record};
    std::vector<ObjectWork> work = {ObjectWork{}, a.work, b.work};
    // Both balloons have their tip at (0,200), so the lower index wins; once record 1 is
    // deselected below, record 2 is found instead.
    EXPECT_EQ(HitTestBalloonTail(records, work, 0, 4, 200), 1);
    // The distance is cut to a whole number before it is compared: the square root of 9 + 9 is
    // 4.24, which counts as 4 and still hits.
    EXPECT_EQ(HitTestBalloonTail(records, work, 0, 3, 203), 1);   // distance 4.2 -> 4
    EXPECT_EQ(HitTestBalloonTail(records, work, 0, 5, 200), -1);  // distance 5
    EXPECT_EQ(HitTestBalloonTail(records, work, 1, 0, 200), -1);  // another page
    work[1].Selected = 0;
    EXPECT_EQ(HitTestBalloonTail(records, work, 0, 0, 200), 2);
    // The tip itself, point 21, is still valid here; a gap just before it is enough to rule the
    // balloon out.
    work[2].Outline[kTargetCanvas][20] = kNoPoint;  // outline not built that far
    EXPECT_EQ(HitTestBalloonTail(records, work, 0, 0, 200), -1);
}

// Along is measured from the middle of the mouth, x = 100, and away from the bottom edge, y = 100,
// both divided by the zoom. At zoom 2 the drop at (0,200) gives (0 - 100) / 2 = -50 and (200 -
// 100) / 2 = 50. The point is clamped to the page first: (-40,900) becomes (0,300), hence -100 and
// 200.
TEST(BalloonTail, DropStoresTheTipRelativeToTheMouth) {
    struct Case {
        int x, y;
        double zoom;
        int flipH;
        std::int32_t along, away;
    };
    const Case cases[] = {
        {0, 200, 1.0, 0, -100, 100},   // the default place: left of the mouth, below the edge
        {0, 200, 1.0, 1, 100, 100},    // mirrored: the opposite sign
        {180, 160, 1.0, 0, 80, 60},    // right of the mouth
        {100, 50, 1.0, 0, 0, -50},     // inside the box: negative distance from the edge
        {0, 200, 2.0, 0, -50, 50},     // page units are half the pixels
        {-40, 900, 1.0, 0, -100, 200}, // clamped to the page (300 x 300)
    };
    for (const Case& c : cases) {
        // A drop writes into the record, so each case starts from a new balloon.
        BalloonFixture f;
        f.record.FlipH = c.flipH;
        ASSERT_TRUE(EndBalloonTailDrag(f.record, f.work, c.zoom, 300, 300, c.x, c.y));
        EXPECT_EQ(f.record.KindParams[kParamTailAlong], c.along) << c.x << "," << c.y;
        EXPECT_EQ(f.record.KindParams[kParamTailAway], c.away) << c.x << "," << c.y;
    }
}

TEST(BalloonTail, DragFeedbackBendsThroughTheTip) {
    BalloonFixture f;
    f.record.KindParams[12] = 50;
    auto curve = BalloonTailFeedback(f.record, f.work, 1.0, 300, 300, 100, 200);
    ASSERT_TRUE(curve);
    // With p12 at 50 the bend lies three quarters of the way from the middle of the mouth to the
    // tip: 100 + 0.75 * 100 = 175. For the tip at y = 50 below it is 100 - 37.5 = 62.5, cut to 62.
    // The seven points form two curves that meet at the tip, each with k as its doubled control
    // point.
    const Point k{100, 175};
    EXPECT_EQ(*curve, (std::array<Point, 7>{Point{80, 100}, k, k, Point{100, 200}, k, k, Point{120, 100}}));
    curve = BalloonTailFeedback(f.record, f.work, 1.0, 300, 300, 100, 50);  // inside the box
    ASSERT_TRUE(curve);
    EXPECT_EQ((*curve)[1], (Point{100, 62}));
    curve = BalloonTailFeedback(f.record, f.work, 1.0, 300, 300, -9, 999);  // clamped to the page
    ASSERT_TRUE(curve);
    EXPECT_EQ((*curve)[3], (Point{0, 300}));
    EXPECT_FALSE(BalloonTailFeedback(Node(2), f.work, 1.0, 300, 300, 0, 0));
}

TEST(BalloonTail, DropDoesNothingWithoutAUsableBalloon) {
    BalloonFixture f;
    // A marker value: it must survive the refused drops below, which are a zoom of 0, an outline
    // with a gap and a node that is no balloon.
    f.record.KindParams[kParamTailAlong] = 7;
    EXPECT_FALSE(EndBalloonTailDrag(f.record, f.work, 0.0, 300, 300, 0, 0));
    f.work.Outline[kTargetCanvas][10] = kNoPoint;
    EXPECT_FALSE(EndBalloonTailDrag(f.record, f.work, 1.0, 300, 300, 0, 0));
    ObjectRecord rect = Node(2);
    EXPECT_FALSE(EndBalloonTailDrag(rect, f.work, 1.0, 300, 300, 0, 0));
    EXPECT_EQ(f.record.KindParams[kParamTailAlong], 7);
}

}  // namespace
}  // namespace tessaro
