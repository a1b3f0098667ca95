/*
 * Checks what follows from an arc's kind alone: joint count, default parameters, lightning angle,
 * predicates and display name. Most tests build a bare record with Arc, run SetArcKindDefaults on
 * it and read the fields it wrote. Positions of curve points are mostly judged by the sign of a
 * cross product, so it matters on which side of the chord they fall and not exactly where.
 */
#include "diagram/ArcKinds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/MathSub.h"
#include "app/NameTables.h"

namespace tessaro {
namespace {

// Sets just the fields that the defaults are derived from; a test that needs a joint count gets it
// from SetArcKindDefaults.
ObjectRecord Arc(int kind, Point s, Point e) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeArc;
    r.ArcKind = kind;
    r.StartPoint = s;
    r.EndPoint = e;
    return r;
}

// Points are stored as x, y pairs, so first is the index of the x: 8 reads parameters 8 and 9, the
// fifth point.
Point ParamPoint(const ObjectRecord& r, int first) {
    return {r.KindParams[static_cast<std::size_t>(first)], r.KindParams[static_cast<std::size_t>(first) + 1]};
}

// Signed side of P relative to the chord S -> E (cross product).
long long Side(Point s, Point e, Point p) {
    // For the chord (100, 200) to (500, 200) a point at (300, 300) gives 400 * 100 = 40000, one at
    // (300, 100) gives -40000, and one on the chord gives 0. The products are formed in 64 bits.
    return static_cast<long long>(e.x - s.x) * (p.y - s.y) - static_cast<long long>(e.y - s.y) * (p.x - s.x);
}

TEST(ArcKinds, JointCountsAndParameterDefaultsByKind) {
    struct Case {
        int kind;
        int joints;
        std::array<int, 3> p012;
    };
    // Kinds 15 and 20 to 23 are left out, since their first parameters hold curve points, which
    // are tested further down. The values 24 and -3 lie outside the known kinds and get two joints
    // and the base values.
    const Case cases[] = {
        {0, 2, {50, 21, 50}},  {1, 3, {50, 21, 50}},  {2, 4, {50, 21, 50}},  {3, 3, {50, 21, 50}},
        {4, 4, {50, 21, 50}},  {5, 5, {50, 21, 50}},  {6, 4, {50, 21, 50}},  {7, 3, {50, 21, 50}},
        {8, 4, {50, 21, 50}},  {9, 5, {50, 21, 50}},  {10, 2, {50, 15, 50}}, {11, 2, {50, 5, 70}},
        {12, 2, {50, 20, 70}}, {16, 2, {30, 30, 3}},  {17, 2, {30, 30, 3}},  {18, 2, {30, 30, 3}},
        {19, 2, {30, 30, 3}},  {24, 2, {50, 21, 50}}, {-3, 2, {50, 21, 50}},
    };
    for (const Case& c : cases) {
        ObjectRecord r = Arc(c.kind, {0, 0}, {300, 0});
        // No expected value is -7, so a parameter that was never written shows up as a failure.
        r.KindParams.fill(-7);
        SetArcKindDefaults(r);
        EXPECT_EQ(r.PointCount, c.joints) << "kind " << c.kind;
        EXPECT_EQ(r.KindParams[0], c.p012[0]) << "kind " << c.kind;
        EXPECT_EQ(r.KindParams[1], c.p012[1]) << "kind " << c.kind;
        EXPECT_EQ(r.KindParams[2], c.p012[2]) << "kind " << c.kind;
        // The rest of the base vector is written for every kind.
        EXPECT_EQ(r.KindParams[5], 91) << "kind " << c.kind;
        EXPECT_EQ(r.KindParams[26], 0) << "kind " << c.kind;
    }
}

TEST(ArcKinds, LightningAngleIsSetOnlyWhenTheKindBecomesLightning) {
    ObjectRecord r = Arc(arc_kind::kLightning, {0, 0}, {100, 0});
    r.Angle = 1.0;
    SetArcKindDefaults(r);
    // atan(1) * 4 is pi, so this is 160 degrees in radians; the 1.0 set before is overwritten.
    EXPECT_DOUBLE_EQ(r.Angle, std::atan(1.0) * 160.0 * 4.0 / 180.0);
    EXPECT_NEAR(r.Angle, 2.792526803190927, 1e-15);

    // For a kind other than lightning the angle has to stay as it was.
    r.Angle = 0.5;
    r.ArcKind = arc_kind::kStraight;
    SetArcKindDefaults(r);
    EXPECT_EQ(r.Angle, 0.5);
}

TEST(ArcKinds, CurveControlPointsLieOffTheChordOnAlternatingSides) {
    const Point s{100, 200}, e{500, 200};
    ObjectRecord c1 = Arc(arc_kind::kCurve1, s, e);
    SetArcKindDefaults(c1);
    // 100 units off the chord's midpoint, square to it.
    EXPECT_EQ(CMathSub::Distance(ParamPoint(c1, 0), CMathSub::MidPoint(s, e)), 100);
    EXPECT_EQ(ParamPoint(c1, 0).x, 300);

    ObjectRecord c2 = Arc(arc_kind::kCurve2, s, e);
    SetArcKindDefaults(c2);
    EXPECT_EQ(ParamPoint(c2, 2), (Point{300, 200}));
    // A negative product means that the two points lie on opposite sides.
    EXPECT_LT(Side(s, e, ParamPoint(c2, 0)) * Side(s, e, ParamPoint(c2, 4)), 0);

    for (int kind : {15, 20, 21, 22, 23}) {
        ObjectRecord r = Arc(kind, s, e);
        SetArcKindDefaults(r);
        // Which side comes first is left open; the other points are compared with it, in the
        // pattern side, chord, other side, chord, side.
        const long long first = Side(s, e, ParamPoint(r, 0));
        EXPECT_NE(first, 0) << kind;
        EXPECT_GT(first * Side(s, e, ParamPoint(r, 8)), 0) << kind;   // first and fifth together
        EXPECT_LT(first * Side(s, e, ParamPoint(r, 4)), 0) << kind;   // third opposite
        EXPECT_EQ(Side(s, e, ParamPoint(r, 2)), 0) << kind;           // second and fourth on it
        EXPECT_EQ(Side(s, e, ParamPoint(r, 6)), 0) << kind;
        EXPECT_EQ(r.KindParams[10], 5) << kind;
        EXPECT_EQ(r.KindParams[11], 20) << kind;
        EXPECT_EQ(r.KindParams[12], kind == 23 ? 80 : 0) << kind;
        EXPECT_EQ(r.KindParams[16], kind == 23 ? 270 : 0) << kind;
    }
}

// With both ends in one place there is no direction to stand square to, so the control point falls
// back to the start.
TEST(ArcKinds, CoincidentEndsGiveTheStartAsControlPoint) {
    ObjectRecord r = Arc(arc_kind::kCurve1, {40, 60}, {40, 60});
    SetArcKindDefaults(r);
    EXPECT_EQ(ParamPoint(r, 0), (Point{40, 60}));
}

TEST(ArcKinds, KindPredicatesAndNames) {
    // Runs one past the known kinds at both ends, so that values out of range are seen to be
    // refused.
    for (int k = -1; k <= 24; ++k) {
        EXPECT_EQ(IsFreeHandleArcKind(k), k >= 14 && k <= 23) << k;
        EXPECT_EQ(IsMultiPointCurveKind(k), k == 14 || k == 15 || (k >= 20 && k <= 23)) << k;
        EXPECT_EQ(ArcKindHasInnerJoints(k), k >= 1 && k <= 9) << k;
    }
    EXPECT_EQ(ArcKindDisplayName(0), ArcKindNames[0]);
    EXPECT_TRUE(ArcKindDisplayName(24).empty());

    ObjectRecord r;
    r.PointCount = 1 << 30;
    // The count is held between 0 and 241, so a damaged record cannot send a loop over the joints
    // far out of range: 1 << 30 becomes 241 and -5 becomes 0.
    EXPECT_EQ(ArcJointCount(r), 241);
    r.PointCount = -5;
    EXPECT_EQ(ArcJointCount(r), 0);
}

}  // namespace
}  // namespace tessaro
