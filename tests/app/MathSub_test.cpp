/*
 * Checks the integer geometry helpers of CMathSub, together with the saturating conversions
 * TruncToInt, SatAdd and SatSub. Most tests run a local table of cases through one helper and
 * compare exact integer results, so they pin down the rounding direction as well as the geometry.
 * The same themes recur throughout: fractions are cut rather than rounded, results too large for
 * an int stop at its limits, and input without a length or direction has a defined answer. Nothing
 * is shared between tests except constants, so their order does not matter.
 */
#include "app/MathSub.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace tessaro {
// gtest finds PrintTo by argument-dependent lookup in the namespace of the printed type. These
// overloads therefore stand in tessaro itself; lookup would not find them in the unnamed namespace
// below, and failures would fall back to gtest's default printing.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const Size& s, std::ostream* os) { *os << "[" << s.cx << " x " << s.cy << "]"; }
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace tessaro

namespace tessaro {
namespace {

constexpr double kPi = 3.141592653589793;
// The two extreme corners of the coordinate range. Their difference on one axis is 2^32 - 1, which
// does not fit an int, so a helper that subtracts them in 32 bits overflows.
constexpr Point kFar{INT_MAX, INT_MAX};
constexpr Point kNear{INT_MIN, INT_MIN};

// Converting an out-of-range or NaN double to int with a plain cast is undefined, so these inputs
// need results of their own. 2147483647.9 is still in range once its fraction is cut, while 1e10
// has to be clamped and NaN becomes 0.
TEST(TruncToInt, TruncatesTowardZeroAndSaturates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double in; int out; };
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {-0.5, 0}, {2147483647.9, INT_MAX}, {-2147483648.9, INT_MIN},
        {1e10, INT_MAX}, {-1e10, INT_MIN}, {inf, INT_MAX}, {-inf, INT_MIN}, {nan, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
    // The exact sum would be 2147483648, one more than an int holds, so the result stays at the
    // limit instead of wrapping to a negative number.
    EXPECT_EQ(SatAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SatSub(INT_MIN, 1), INT_MIN);
}

TEST(MathSub, DistanceTruncatesTheRealLength) {
    struct Case { Point a, b; int d; };
    const Case cases[] = {
        {{0, 0}, {3, 3}, 4},     // 4.24
        {{0, 0}, {3, 4}, 5},
        {{-3, 0}, {4, 0}, 7},
        {{7, 7}, {7, 7}, 0},
        {kNear, kFar, INT_MAX},  // about 6.07e9: saturates
    };
    // Both orders are checked because the length must not depend on which point comes first, even
    // where it saturates.
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::Distance(c.a, c.b), c.d);
        EXPECT_EQ(CMathSub::Distance(c.b, c.a), c.d);
    }
}

// The result is the floor of the half sum, not a truncation: -2 and -5 give -3.5 and so -4, where
// cutting toward zero would give -3. The widest pair sums to -1, half of which floors to -1.
TEST(MathSub, MidPointRoundsTowardTheSmallerEndInEitherOrder) {
    struct Case { int a, b, mid; };
    const Case cases[] = {
        {-3, 4, 0}, {4, -3, 0}, {-2, -5, -4}, {-5, -2, -4}, {0, 7, 3}, {INT_MIN, INT_MAX, -1},
    };
    for (const Case& c : cases) {
        // Passing a, b, b, a gives one axis the pair in one order and the other axis the reverse,
        // so a single call checks that swapping the ends changes nothing.
        EXPECT_EQ(CMathSub::MidPoint(c.a, c.b, c.b, c.a), (Point{c.mid, c.mid}));
    }
}

// The step is the vector from P1 to P2 scaled by d over the integer length. For d = 3 toward (-3,
// -3) that is -3 * 3 / 4 = -2.25, cut to -2. In the last case the length itself saturates at
// INT_MAX, so the ratio is exactly 1 and P2 comes out; the real length of about 6.07e9 would stop
// well short of it.
TEST(MathSub, PointAtDistance) {
    struct Case { int d; Point p1, p2, out; };
    const Case cases[] = {
        {0, {4, 5}, {100, 50}, {4, 5}},        // no step
        {9, {4, 5}, {4, 5}, {4, 5}},           // coinciding points
        {5, {0, 0}, {10, 0}, {5, 0}},
        {-5, {0, 0}, {10, 0}, {-5, 0}},        // behind P1
        {15, {0, 0}, {10, 0}, {15, 0}},        // past P2
        {2, {0, 0}, {3, 3}, {1, 1}},           // ratio over the truncated length 4
        {3, {0, 0}, {-3, -3}, {-2, -2}},       // -2.25 truncates toward zero
        {INT_MAX, {0, 0}, {1, 0}, {INT_MAX, 0}},  // saturates instead of overflowing
        {INT_MIN, {0, 0}, {1, 0}, {INT_MIN, 0}},
        {INT_MAX, kNear, kFar, kFar},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::PointAtDistance(c.d, c.p1, c.p2), c.out) << "d=" << c.d;
    }
}

// 55 percent of -10 is -5.5 and becomes -5, so negative results move toward zero, unlike in
// MidPoint. Percentages above 100 run past the second point and then saturate.
TEST(MathSub, PointAtPercentAndLerpTruncateTowardZero) {
    EXPECT_EQ(CMathSub::PointAtPercent(0, 0, 200, 100, 25.0f), (Point{50, 25}));
    EXPECT_EQ(CMathSub::PointAtPercent(0, 0, -10, -10, 55.0f), (Point{-5, -5}));
    EXPECT_EQ(CMathSub::PointAtPercent(10, 10, 20, 20, 0.0f), (Point{10, 10}));
    EXPECT_EQ(CMathSub::PointAtPercent(INT_MIN, 0, INT_MAX, 0, 1000.0f), (Point{INT_MAX, 0}));

    // The weight belongs to the first point: 0 gives the second argument and 1 gives the first.
    // Swapping the arguments would run an interpolation backwards.
    EXPECT_EQ(CMathSub::Lerp({10, -7}, {0, 0}, 0.0f), (Point{0, 0}));
    EXPECT_EQ(CMathSub::Lerp({10, -7}, {0, 0}, 1.0f), (Point{10, -7}));
    EXPECT_EQ(CMathSub::Lerp({10, -7}, {0, 0}, 0.5f), (Point{5, -3}));
}

// The distance from the first point to the third is divided by the distance from the first to the
// second. Only lengths count, so (0, 20) gives 2.0 although it lies in another direction than (10,
// 0).
TEST(MathSub, DistanceRatio) {
    EXPECT_FLOAT_EQ(CMathSub::DistanceRatio({0, 0}, {10, 0}, {5, 0}), 0.5f);
    EXPECT_FLOAT_EQ(CMathSub::DistanceRatio({0, 0}, {10, 0}, {0, 20}), 2.0f);
    // No length to compare with: a plain 0, not NaN or infinity.
    EXPECT_EQ(CMathSub::DistanceRatio({3, 3}, {3, 3}, {9, 9}), 0.0f);
}

// A point counts as on the segment when the detour |AP| + |PB| - |AB| is small. (1005, 0) makes a
// detour of 1005 + 5 - 1000 = 10 and passes, while (1030, 0) makes 60 and fails. A refused point
// gives 0, the same value as a point at A, so callers cannot tell the two apart.
TEST(MathSub, PercentAlongSegment) {
    struct Case { Point a, b, p; int percent; };
    const Case cases[] = {
        {{0, 0}, {100, 0}, {50, 0}, 50},
        {{0, 0}, {1000, 0}, {500, 30}, 50},   // off the middle of a long line: detour 1.8
        {{0, 0}, {1000, 0}, {0, 30}, 0},      // 30 off beside an end: detour 30
        {{0, 0}, {1000, 0}, {1030, 0}, 0},    // 30 past the end
        {{0, 0}, {1000, 0}, {1005, 0}, 100},  // within the tolerance past the end
        {{5, 5}, {5, 5}, {5, 5}, 0},          // no length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::PercentAlongSegment(c.a, c.b, c.p), c.percent)
            << c.p.x << "," << c.p.y;
    }
}

// PerpendicularFoot works on the endless line and may return a point outside A to B, as with (-4,
// 0). ProjectPointOntoSegment gives the same foot but only when it falls on the segment, ends
// included.
TEST(MathSub, PerpendicularFootAndProjection) {
    struct Case { Point p, a, b, foot; bool onSegment; };
    const Case cases[] = {
        {{5, 7}, {0, 0}, {10, 0}, {5, 0}, true},
        {{10, 3}, {0, 0}, {10, 0}, {10, 0}, true},    // the end itself counts
        {{-4, 3}, {0, 0}, {10, 0}, {-4, 0}, false},   // before A
        {{14, 3}, {0, 0}, {10, 0}, {13, 0}, false},   // past B; 1.4f is a hair short of 1.4
        {{0, 10}, {0, 0}, {10, 10}, {5, 5}, true},    // diagonal
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::PerpendicularFoot(c.p, c.a, c.b), c.foot);
        const std::optional<Point> projected = CMathSub::ProjectPointOntoSegment(c.p, c.a, c.b);
        EXPECT_EQ(projected.has_value(), c.onSegment);
        // EXPECT_EQ does not stop the test on a mismatch, so the optional is tested again before
        // it is dereferenced.
        if (projected && c.onSegment) {
            EXPECT_EQ(*projected, c.foot);
        }
    }
    // With A equal to B there is no line to drop onto: the foot falls back to A, whereas the
    // projection reports no result.
    EXPECT_EQ(CMathSub::PerpendicularFoot({8, 9}, {3, 3}, {3, 3}), (Point{3, 3}));
    EXPECT_FALSE(CMathSub::ProjectPointOntoSegment({8, 9}, {3, 3}, {3, 3}).has_value());
    // Extreme coordinates stay defined (the lengths saturate, the line is kept).
    EXPECT_EQ(CMathSub::PerpendicularFoot({0, 1000}, {INT_MIN, 0}, {INT_MAX, 0}).y, 0);
}

// The offset starts at B and is perpendicular to A -> B. With y growing downward, turning the
// direction (1, 0) clockwise gives (0, 1), hence (10, 5) for d = 5. Side is a flag and not a sign
// or a factor: 7 acts like 1.
TEST(MathSub, PerpendicularOffsetPointTurnsClockwiseForNonZeroSide) {
    struct Case { int d, side; Point a, b, out; };
    const Case cases[] = {
        {5, 1, {0, 0}, {10, 0}, {10, 5}},     // heading right, clockwise is down
        {5, 0, {0, 0}, {10, 0}, {10, -5}},
        {5, 7, {0, 0}, {0, 10}, {-5, 10}},    // heading down, clockwise is left
        {5, 0, {0, 0}, {0, 10}, {5, 10}},
        {5, 1, {3, 3}, {3, 3}, {3, 3}},       // no direction: B itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::PerpendicularOffsetPoint(c.d, c.side, c.a, c.b), c.out);
    }
}

// The angle is the direction of the third point minus that of the second, both seen from the
// first. For (-10, 1) and (-10, -1) the directions are about 3.04 and -3.04, so the result is
// about -6.08 and not the short way round of 0.2. Callers that need a range must reduce it
// themselves.
TEST(MathSub, AnglesArePositiveClockwiseAndNotNormalised) {
    EXPECT_NEAR(CMathSub::AngleBetween({0, 0}, {10, 0}, {0, 10}), kPi / 2, 1e-12);
    EXPECT_NEAR(CMathSub::AngleBetween({0, 0}, {0, 10}, {10, 0}), -kPi / 2, 1e-12);
    // Across the negative x axis the difference is not brought back into -pi..pi.
    EXPECT_LT(CMathSub::AngleBetween({0, 0}, {-10, 1}, {-10, -1}), -6.0);
    EXPECT_DOUBLE_EQ(CMathSub::RadiansToDegrees(kPi), 180.0);
    EXPECT_NEAR(CMathSub::RadiansToDegrees(kQuarterTurn), 90.0, 1e-8);
}

// With the flag set, a point left of the centre gets an extra half turn: (-10, 0) would go to (0,
// -10) after a quarter turn and ends at (0, 10) instead. A turn of zero or kFullTurn is exempt,
// otherwise an unrotated point would jump to the other side.
TEST(MathSub, RotatePoint) {
    struct Case { bool halfTurn; Point c, p; double angle; Point out; };
    const Case cases[] = {
        {false, {0, 0}, {10, 0}, kQuarterTurn, {0, 10}},     // clockwise on the screen
        {false, {5, 5}, {15, 5}, kHalfTurn, {-5, 5}},
        {false, {0, 0}, {-10, 0}, kQuarterTurn, {0, -10}},
        {true, {0, 0}, {-10, 0}, kQuarterTurn, {0, 10}},     // left of centre: extra half turn
        {true, {0, 0}, {10, 0}, kQuarterTurn, {0, 10}},      // right of centre: no change
        // The exact turn constants leave the point alone, rule or not.
        {false, {0, 0}, {3, 4}, 0.0, {3, 4}},
        {true, {0, 0}, {-3, 4}, 0.0, {-3, 4}},
        {true, {0, 0}, {-3, 4}, kFullTurn, {-3, 4}},
        // Extreme values saturate; a NaN angle leaves the point on the centre.
        {false, kFar, kNear, kHalfTurn, kFar},
        {false, {7, 8}, {100, 100}, std::numeric_limits<double>::quiet_NaN(), {7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::RotatePoint(c.halfTurn, c.c, c.p, c.angle), c.out)
            << "angle " << c.angle << " half-turn " << c.halfTurn;
    }
}

// The result is the box that encloses the turned rectangle: at 45 degrees a 100 x 100 square needs
// 200 * 0.7071 = 141.42, cut to 141.
TEST(MathSub, RotatedSizes) {
    EXPECT_EQ(CMathSub::RotatedBoxSize(100, 50, 0.0), (Size{100, 50}));
    EXPECT_EQ(CMathSub::RotatedBoxSize(100, 50, kQuarterTurn), (Size{50, 100}));
    EXPECT_EQ(CMathSub::RotatedBoxSize(100, 100, kPi / 4), (Size{141, 141}));  // 141.42
    EXPECT_EQ(CMathSub::RotatedBoxSize(INT_MAX, INT_MAX, kPi / 4), (Size{INT_MAX, INT_MAX}));
}

// The corners are rewritten in place about the origin, and the offset is the negated minimum,
// which is what moves the turned box to start at 0. Width and height count both end coordinates,
// so a span of 100 gives 101.
TEST(MathSub, RotateCornersBounds) {
    std::array<Point, 4> box{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}};
    CornersBounds b = CMathSub::RotateCornersBounds(box, 0.0);
    EXPECT_EQ(box, (std::array<Point, 4>{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}}));
    EXPECT_EQ(b.offset, (Point{0, 0}));
    EXPECT_EQ(b.width, 101);
    EXPECT_EQ(b.height, 51);

    // A quarter turn: the corner (100, 50) lands a hair short of y = -100 and truncates
    // to -99, while the bounds are taken from the unrounded values.
    b = CMathSub::RotateCornersBounds(box, kQuarterTurn);
    // The turn runs against that of RotatePoint: here (100, 0) goes to (0, -100), while
    // RotatePoint takes (10, 0) to (0, 10) for the same angle.
    EXPECT_EQ(box, (std::array<Point, 4>{{{0, 0}, {0, -100}, {50, -99}, {50, 0}}}));
    EXPECT_EQ(b.offset, (Point{0, 100}));
    EXPECT_EQ(b.width, 51);
    EXPECT_EQ(b.height, 101);

    // Point 0 stands for the origin whatever it holds.
    std::array<Point, 4> shifted{{{500, 500}, {10, 0}, {10, 10}, {0, 10}}};
    b = CMathSub::RotateCornersBounds(shifted, 0.0);
    // The stored (500, 500) is neither moved nor measured. Counting it would have made the width
    // far larger than 10 - 0 + 1 = 11.
    EXPECT_EQ(shifted[0], (Point{500, 500}));
    EXPECT_EQ(b.width, 11);

    std::array<Point, 4> huge{{{0, 0}, kFar, kNear, {INT_MAX, INT_MIN}}};
    b = CMathSub::RotateCornersBounds(huge, kPi / 4);
    EXPECT_EQ(b.width, INT_MAX);
}

TEST(MathSub, BoundingRect) {
    // Without points the rectangle is inside out, with left greater than right. Callers must check
    // for that before computing a size; for real points the edges are the extreme coordinates
    // themselves, with nothing added.
    EXPECT_EQ(CMathSub::BoundingRect({}), (Rect{2147483647, 2147483647, -2147483648, -2147483648}));
    const std::vector<Point> pts{{5, -2}, {-3, 7}, {4, 4}};
    EXPECT_EQ(CMathSub::BoundingRect(pts), (Rect{-3, -2, 5, 7}));
    const Point one[] = {{9, 9}};
    EXPECT_EQ(CMathSub::BoundingRect(one), (Rect{9, 9, 9, 9}));
}

// The flag lets the lines meet beyond their ends; parallel or zero-length input has no answer
// either way. Coordinates are cut toward zero, so (1.5, 0.5) gives (1, 0) and (-1.5, -0.5) gives
// (-1, 0). In the last case the products are near 2^64, more than a signed 64-bit integer holds.
TEST(MathSub, SegmentIntersection) {
    struct Case { bool infinite; Point a, b, c, d; std::optional<Point> out; };
    const Case cases[] = {
        {false, {0, 0}, {10, 10}, {0, 10}, {10, 0}, Point{5, 5}},
        {false, {0, 0}, {10, 0}, {10, 0}, {10, 10}, Point{10, 0}},   // touching ends count
        {false, {0, 0}, {10, 0}, {0, 5}, {10, 5}, std::nullopt},     // parallel
        {true, {0, 0}, {10, 0}, {0, 5}, {10, 5}, std::nullopt},
        {false, {0, 0}, {10, 0}, {20, -5}, {20, 5}, std::nullopt},   // would meet past B
        {true, {0, 0}, {10, 0}, {20, -5}, {20, 5}, Point{20, 0}},
        {false, {3, 3}, {3, 3}, {0, 0}, {9, 9}, std::nullopt},       // degenerate
        {false, {0, 0}, {3, 1}, {0, 1}, {3, 0}, Point{1, 0}},        // (1.5, 0.5)
        {false, {0, 0}, {-3, -1}, {0, -1}, {-3, 0}, Point{-1, 0}},   // (-1.5, -0.5)
        {false, kNear, kFar, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, Point{0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::SegmentIntersection(c.infinite, c.a, c.b, c.c, c.d), c.out)
            << "(" << c.c.x << "," << c.c.y << ")-(" << c.d.x << "," << c.d.y << ")";
    }
}

// For the upright square, points on the right and bottom edges are inside and those on the left
// and top edges are outside, so two squares side by side do not both claim a point on their common
// edge. Reversing the order of the corners must not change the answer.
TEST(MathSub, PointInPolygonEdgesAndWinding) {
    const std::vector<Point> rect{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Point> reversed{{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const std::vector<Point> triangle{{0, 0}, {10, 10}, {0, 10}};
    // The square traced twice: winding 2, inside by the non-zero rule.
    const std::vector<Point> twice{{0, 0}, {10, 0}, {10, 10}, {0, 10},
                                   {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The slanted edge is the line y = x across the whole range. (0, 0) lies on it and counts as
    // inside, (1, 0) lies one unit beyond, and telling them apart needs products more exact than
    // the 53 bits of a double.
    const std::vector<Point> huge{kNear, kFar, {INT_MIN, INT_MAX}};
    struct Case { const std::vector<Point>* poly; int x, y; bool inside; };
    const Case cases[] = {
        {&rect, 5, 5, true},   {&rect, 10, 5, true},  {&rect, 5, 10, true},
        {&rect, 0, 5, false},  {&rect, 5, 0, false},  {&rect, 10, 10, true},
        {&rect, 0, 0, false},  {&rect, 11, 5, false}, {&rect, 5, 11, false},
        {&reversed, 5, 5, true},
        {&triangle, 4, 5, true}, {&triangle, 5, 5, true}, {&triangle, 6, 5, false},
        {&twice, 5, 5, true},
        {&huge, 0, 0, true}, {&huge, 1, 0, false},
        {&huge, INT_MAX - 1, INT_MAX - 1, true}, {&huge, INT_MAX, INT_MAX - 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::PointInPolygon(*c.poly, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    EXPECT_FALSE(CMathSub::PointInPolygon({}, 0, 0));
}

// The reach is the tolerance plus 3, both across the line and past its ends: tolerance 5 accepts a
// distance of 8, and tolerance 0 accepts x = 103 but not 104. With INT_MAX as tolerance, adding
// the 3 must not overflow.
TEST(MathSub, PointNearSegment) {
    struct Case { int tol; Point p, a, b; bool near; };
    const Case cases[] = {
        {0, {50, 3}, {0, 0}, {100, 0}, true},     // tol 0 still reaches 3 units
        {0, {50, -3}, {0, 0}, {100, 0}, true},
        {0, {50, 4}, {0, 0}, {100, 0}, false},
        {0, {103, 0}, {0, 0}, {100, 0}, true},
        {0, {104, 0}, {0, 0}, {100, 0}, false},
        {0, {3, 50}, {0, 0}, {0, 100}, true},     // vertical: the distance decides across
        {0, {4, 50}, {0, 0}, {0, 100}, false},
        {5, {50, 8}, {0, 0}, {100, 0}, true},
        {0, {50, 54}, {0, 0}, {100, 100}, true},  // 2.83 from the diagonal
        {0, {50, 55}, {0, 0}, {100, 100}, false}, // 3.54
        {9, {5, 5}, {5, 5}, {5, 5}, true},        // a point segment matches only itself
        {9, {5, 6}, {5, 5}, {5, 5}, false},
        // On the line: rounding makes the squared distance slightly negative here.
        {0, {7, 7}, {0, 0}, {22, 22}, true},
        {0, {1000000000, 1000000000}, {0, 0}, {2000000000, 2000000000}, true},
        {INT_MAX, {0, 0}, kNear, kFar, true},
        {1000, kNear, {0, 0}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMathSub::PointNearSegment(c.tol, c.p, c.a, c.b), c.near)
            << c.p.x << "," << c.p.y << " tol " << c.tol;
    }
}

TEST(MathSub, PointBetweenLinesAndPointBetween) {
    // Lines y = 0 (A -> B) and y = 50 (C -> D), |BC| = 50 apart.
    const Point a{0, 0}, b{100, 0}, c{100, 50}, d{0, 50};
    struct Case { Point p; bool between; };
    const Case bands[] = {
        {{50, 20}, true}, {{50, -2}, true}, {{50, -3}, false}, {{50, 60}, false},
        {{500, 25}, true},  // beyond the ends the lines still count
    };
    // The distances to both lines are weighed against |BC|. At y = -2 they add up to 2 + 52 = 54
    // against 50 and pass; at y = -3 they reach 56 and fail.
    for (const Case& k : bands) {
        EXPECT_EQ(CMathSub::PointBetweenLines(k.p, a, b, c, d), k.between) << k.p.y;
    }
    EXPECT_FALSE(CMathSub::PointBetweenLines({50, 20}, a, a, c, d));
    EXPECT_FALSE(CMathSub::PointBetweenLines({50, 20}, a, b, c, c));

    // Is A on the way from B to P?
    const Case ways[] = {
        {{100, 0}, true}, {{100, 40}, true}, {{100, 60}, false}, {{20, 0}, false},
    };
    for (const Case& k : ways) {
        // The first argument is the point in question, the second the start and the third the
        // goal. Going to (100, 40) through (50, 0) is about 6 longer than going straight and
        // passes; (100, 60) costs about 11 and fails.
        EXPECT_EQ(CMathSub::PointBetween({50, 0}, {0, 0}, k.p), k.between) << k.p.x << "," << k.p.y;
    }
    // Each of the three distances here exceeds INT_MAX, so their sum has to stay defined as well.
    EXPECT_FALSE(CMathSub::PointBetween(kNear, kFar, {0, 0}));
}

// The count selects the layout: 4 corners, 5 to close the outline by repeating the first,
// otherwise corners followed by edge midpoints. The return value is the number of points written.
// The buffer is shared by the calls, so the untouched slot has to be checked before the second
// one.
TEST(MathSub, RectOutlinePoints) {
    std::array<Point, 8> out{};
    EXPECT_EQ(CMathSub::RectOutlinePoints(4, out, -3, 2, 4, 9), 4);
    EXPECT_EQ(out[3], (Point{-3, 9}));
    EXPECT_EQ(out[4], (Point{0, 0}));  // untouched

    EXPECT_EQ(CMathSub::RectOutlinePoints(5, out, -3, 2, 4, 9), 5);
    EXPECT_EQ(out[4], (Point{-3, 2}));

    EXPECT_EQ(CMathSub::RectOutlinePoints(0, out, -3, 2, 4, 9), 8);
    const std::array<Point, 8> expected{{
        {-3, 2}, {4, 2}, {4, 9}, {-3, 9}, {0, 2}, {4, 5}, {0, 9}, {-3, 5}}};
    EXPECT_EQ(out, expected);

    std::array<Point, 5> small{};
    // Eight points do not fit into five slots, so the call reports 0 and writes none of them
    // rather than a partial outline.
    EXPECT_EQ(CMathSub::RectOutlinePoints(8, small, 1, 1, 2, 2), 0);
    EXPECT_EQ(small[0], (Point{0, 0}));
}

// The order is fixed: corners, edge midpoints, centre, then the quarter points clockwise from the
// top edge. Code that pairs these points with other data by index depends on it.
TEST(MathSub, GradationVertexPoints) {
    const std::array<Point, 17> expected{{
        {0, 0}, {100, 0}, {100, 40}, {0, 40},
        {50, 0}, {100, 20}, {50, 40}, {0, 20},
        {50, 20},
        {25, 0}, {75, 0}, {100, 10}, {100, 30}, {75, 40}, {25, 40}, {0, 30}, {0, 10},
    }};
    EXPECT_EQ(CMathSub::GradationVertexPoints(0, 0, 100, 40), expected);

    // Reversed corners: the divisions truncate toward zero from x1/y1, (3 x -7) / 4 = -5.
    const std::array<Point, 17> g = CMathSub::GradationVertexPoints(10, 10, 3, 3);
    EXPECT_EQ(g[8], (Point{7, 7}));
    EXPECT_EQ(g[9], (Point{9, 10}));
    EXPECT_EQ(g[10], (Point{5, 10}));

    // Spans of 2^32 - 1 are multiplied by 3 before the division, which needs 64 bits: 3 *
    // 4294967295 / 4 = 3221225471, and adding INT_MIN gives 1073741823.
    const std::array<Point, 17> h = CMathSub::GradationVertexPoints(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(h[8], (Point{-1, -1}));
    EXPECT_EQ(h[10], (Point{1073741823, INT_MIN}));
}

}  // namespace
}  // namespace tessaro
