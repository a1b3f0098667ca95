/*
 * Classifies arc kinds by number and fills in the starting parameters of a record's kind. The
 * predicates and the joint count are pure functions of the kind. SetArcKindDefaults works on a
 * whole record: it reads the kind and both end points, so these must be set first, then replaces
 * the parameter array and the joint count together.
 */
#include "diagram/ArcKinds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/MathSub.h"
#include "app/NameTables.h"
#include "diagram/ObjectWork.h"

namespace tessaro {

namespace {

// The point 100 units off the chord at Q: 100 past Q on the ray P -> Q, turned about Q by a
// quarter turn (or three quarters for the far side).
Point PerpendicularPoint(Point p, Point q, bool farSide) {
    // Saturating addition keeps the distance from overflowing when the two points are extremely
    // far apart.
    const int d = SatAdd(CMathSub::Distance(p, q), 100);
    const Point past = CMathSub::PointAtDistance(d, p, q);
    return CMathSub::RotatePoint(false, q, past, farSide ? kThreeQuarterTurn : kQuarterTurn);
}

// S + trunc(d x f) per coordinate, the products in double.
Point Along(Point s, double dx, double dy, double f) {
    // The offset is cut toward zero before it is added, so steps from either end of a chord mirror
    // each other: on 0 to 100 with 0.333, the start gives 33 and the end, with negated deltas,
    // gives 67.
    return {TruncToInt(static_cast<double>(s.x) + std::trunc(dx * f)),
            TruncToInt(static_cast<double>(s.y) + std::trunc(dy * f))};
}

void SetPoint(std::array<std::int32_t, kKindParamCount>& p, int first, Point v) {
    p[static_cast<std::size_t>(first)] = v.x;
    p[static_cast<std::size_t>(first) + 1] = v.y;
}

}  // namespace

double LightningDefaultAngle() { return std::atan(1.0) * 160.0 * 4.0 / 180.0; }

bool IsValidArcKind(int kind) { return kind >= 0 && kind <= arc_kind::kLast; }

// For kinds 1 to 9 the count must equal the number of points BuildPolyline adds. Kinds 10 and up
// have more route points than joints, so a route's count cannot replace this one.
int ArcJointCountOfKind(int kind) {
    switch (kind) {
        case 1: case 3: case 7: return 3;
        case 2: case 4: case 6: case 8: return 4;
        case 5: case 9: return 5;
        default: return 2;
    }
}

bool ArcKindHasInnerJoints(int kind) { return kind >= 1 && kind <= 9; }

bool IsFreeHandleArcKind(int kind) { return kind >= 14 && kind <= 23; }

bool IsMultiPointCurveKind(int kind) { return kind == 14 || kind == 15 || (kind >= 20 && kind <= 23); }

bool IsCurveArcKind(int kind) { return (kind >= 13 && kind <= 15) || (kind >= 20 && kind <= 23); }

std::string_view ArcKindDisplayName(int kind) { return ArcKindName(kind); }

void SetArcKindDefaults(ObjectRecord& arc) {
    // Starting from zeros and assigning the whole array at the end leaves no parameter of a
    // previous kind behind. Kinds without a case keep the general values below.
    std::array<std::int32_t, kKindParamCount> p{};
    p[0] = 50;
    p[1] = 21;
    p[2] = 50;
    p[3] = 50;
    p[4] = 80;
    p[5] = 91;
    p[6] = 10;
    p[11] = 20;

    const Point s = arc.StartPoint;
    const Point e = arc.EndPoint;
    const Point m = CMathSub::MidPoint(s, e);
    const int kind = arc.ArcKind;

    switch (kind) {
        case arc_kind::kLightning:
            p[0] = 50;
            p[1] = 15;
            arc.Angle = LightningDefaultAngle();
            break;
        case arc_kind::kOmission:
            p[0] = 50;
            p[1] = 5;
            p[2] = 70;
            break;
        case arc_kind::kStraddle:
            p[0] = 50;
            p[1] = 20;
            p[2] = 70;
            break;
        case arc_kind::kCurve1:
            SetPoint(p, 0, PerpendicularPoint(s, m, false));
            break;
        case arc_kind::kCurve2:
            SetPoint(p, 2, m);
            // The second call measures from the end, so its ray is reversed and the same quarter
            // turn lands on the other side of the chord, giving an S shape.
            SetPoint(p, 0, PerpendicularPoint(s, CMathSub::MidPoint(s, m), false));
            SetPoint(p, 4, PerpendicularPoint(e, CMathSub::MidPoint(e, m), false));
            break;
        case arc_kind::kCurve3:
        case arc_kind::kTrain:
        case arc_kind::kRail:
        case arc_kind::kBeads:
        case arc_kind::kWideCurve: {
            const double dx = static_cast<double>(e.x) - s.x;
            const double dy = static_cast<double>(e.y) - s.y;
            const Point a = Along(s, dx, dy, 0.167);
            const Point b = Along(s, dx, dy, 0.333);
            const Point c = Along(e, -dx, -dy, 0.333);
            const Point d = Along(s, dx, dy, 0.833);
            SetPoint(p, 0, PerpendicularPoint(s, a, false));
            SetPoint(p, 2, b);
            // Only the middle pull point takes the far side, so the three sections bulge
            // alternately.
            SetPoint(p, 4, PerpendicularPoint(s, m, true));
            SetPoint(p, 6, c);
            SetPoint(p, 8, PerpendicularPoint(s, d, false));
            p[10] = 5;
            p[11] = 20;
            if (kind == arc_kind::kWideCurve) {
                p[12] = p[13] = p[14] = 80;
                p[15] = 90;
                p[16] = 270;
            }
            break;
        }
        case arc_kind::kMountain:
        case arc_kind::kWave:
        case arc_kind::kJaggedMountain:
        case arc_kind::kJaggedWave:
            p[0] = 30;
            p[1] = 30;
            p[2] = 3;
            break;
        default:
            break;
    }
    arc.KindParams = p;
    arc.PointCount = ArcJointCountOfKind(kind);
}

int ArcJointCount(const ObjectRecord& arc) { return std::clamp(arc.PointCount, 0, kOutlineCapacity); }

}  // namespace tessaro
