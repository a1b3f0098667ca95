#pragma once
// Small plane-geometry routines shared by the node, arc and table engines, the canvas and
// the panes: distances, points along segments, rotations, projections, intersections, hit
// tests and bounding boxes, plus the multibyte text routines the layouts use.
//
// The class keeps no state; every routine is static, so callers may write either
// CMathSub::Distance(...) or use the application's instance. Angles are radians as atan2
// measures them with y downward: a positive angle turns clockwise on the screen. Reals go back
// to integers by truncation toward zero (saturating, see TruncToInt in app/Geometry.h).
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Geometry.h"
#include "app/MultibyteText.h"

namespace tessaro {

// The turn constants every engine uses, so that rotations agree across outputs.
inline constexpr double kFullTurn = 6.283185307;
inline constexpr double kHalfTurn = 3.1415926535;
inline constexpr double kQuarterTurn = 1.57079632675;
inline constexpr double kThreeQuarterTurn = 4.71238898025;

// Result of RotateCornersBounds: the shift that moves the turned box to non-negative
// coordinates, and the size of the turned box.
struct CornersBounds {
    Point offset;
    int width = 0;
    int height = 0;
};

class CMathSub {
public:
    // trunc(sqrt(dx^2 + dy^2)), the squares in double precision.
    static int Distance(int x1, int y1, int x2, int y2);
    static int Distance(Point a, Point b) { return Distance(a.x, a.y, b.x, b.y); }

    // Integer midpoint: smaller + (larger - smaller) / 2 per coordinate, so MidPoint of -3 and
    // 4 is 0 whichever comes first.
    static Point MidPoint(int x1, int y1, int x2, int y2);
    static Point MidPoint(Point a, Point b) { return MidPoint(a.x, a.y, b.x, b.y); }

    // The point d from P1 toward P2, with the ratio d / Distance(P1, P2) in single precision.
    // P1 when d is 0 or the points coincide; negative d goes backward, d beyond the distance
    // goes past P2.
    static Point PointAtDistance(int d, int x1, int y1, int x2, int y2);
    static Point PointAtDistance(int d, Point p1, Point p2) {
        return PointAtDistance(d, p1.x, p1.y, p2.x, p2.y);
    }

    // P1 + trunc((P2 - P1) x percent / 100), the fraction in single precision.
    static Point PointAtPercent(int x1, int y1, int x2, int y2, float percent);

    // B + trunc((A - B) x t): t = 0 gives B, t = 1 gives A.
    static Point Lerp(Point a, Point b, float t);

    // |AC| / |AB| in single precision; 0 when A and B coincide.
    static float DistanceRatio(Point a, Point b, Point c);

    // How far along AB the point P lies, in percent of |AB| (truncated); 0 when AB has no
    // length or P lies more than 20 units off the way from A to B.
    static int PercentAlongSegment(Point a, Point b, Point p);

    // Foot of the perpendicular from P on the line AB (also outside the segment); A when
    // A = B.
    static Point PerpendicularFoot(Point p, Point a, Point b);

    // Foot of the perpendicular from P on the segment AB, or nothing when it falls outside
    // the segment (or the segment has no length).
    static std::optional<Point> ProjectPointOntoSegment(Point p, Point a, Point b);

    // The point d from B at right angles to the direction A -> B: a quarter turn clockwise
    // on the screen when side is non-zero, three quarters when side is 0.
    static Point PerpendicularOffsetPoint(int d, int side, Point a, Point b);

    // Angle of AC minus angle of AB, not normalised.
    static double AngleBetween(Point a, Point b, Point c);

    static double RadiansToDegrees(double radians);

    // Turns (x, y) about (cx, cy) by the angle. An angle of exactly 0 or kFullTurn returns the
    // point unchanged. With the half-turn rule on, every point left of the centre also gets a
    // half turn (the lightning line depends on it).
    static Point RotatePoint(bool halfTurnRule, int cx, int cy, int x, int y, double angle);
    static Point RotatePoint(bool halfTurnRule, Point centre, Point p, double angle) {
        return RotatePoint(halfTurnRule, centre.x, centre.y, p.x, p.y, angle);
    }

    // Size of the box w x h turned by the angle, rounded half up.
    static Size RotatedBoxSize(int w, int h, double angle);

    // Turns points[1..3] about the origin (point 0 stands for the origin and is left as it is)
    // and returns the offset and size of the turned box.
    static CornersBounds RotateCornersBounds(std::span<Point, 4> points, double angle);

    // Smallest rectangle holding the points; for no points the inverted extreme rectangle
    // (INT_MAX, INT_MAX, INT_MIN, INT_MIN), which any later point shrinks correctly.
    static Rect BoundingRect(std::span<const Point> points);

    // Crossing of AB and CD, ends inclusive; with `infinite` both lines are unbounded.
    // Nothing when the lines are parallel or degenerate, or (bounded) do not meet.
    static std::optional<Point> SegmentIntersection(bool infinite, Point a, Point b, Point c,
                                                    Point d);

    // Non-zero winding test of the closed polygon (the last point joins the first). Points on
    // the right or bottom edge of an axis-aligned rectangle are inside, on the left or top
    // edge outside.
    static bool PointInPolygon(std::span<const Point> points, int x, int y);

    // True when P lies within tol + 3 units of the segment AB.
    static bool PointNearSegment(int tol, Point p, Point a, Point b);

    // True when P lies in the band between the lines AB and CD, which are |BC| apart (within
    // 5 units). False when either line has no length.
    static bool PointBetweenLines(Point p, Point a, Point b, Point c, Point d);

    // True when A lies on the way from B to P, within 10 units.
    static bool PointBetween(Point a, Point b, Point p);

    // Corners (x1, y1), (x2, y1), (x2, y2), (x1, y2); type 4 stops there, type 5 repeats the
    // first corner to close the outline, any other type adds the edge midpoints top, right,
    // bottom, left. Returns the number of points written (4, 5 or 8), or 0 without writing
    // anything when `out` is too small.
    static int RectOutlinePoints(int type, std::span<Point> out, int x1, int y1, int x2, int y2);

    // The 17 positions of a gradation's colours: corners, edge midpoints, centre, then the
    // quarter points clockwise from the top.
    static std::array<Point, 17> GradationVertexPoints(int x1, int y1, int x2, int y2);

    // Multibyte text routines (CP932 bytes); see app/MultibyteText.h.
    static std::string GetNthMbcsChar(std::string_view text, int n) {
        return tessaro::GetNthMbcsChar(text, n);
    }
    static int CountWrappedLines(const TextExtentFn& extent, std::string_view text, int width) {
        return tessaro::CountWrappedLines(extent, text, width);
    }
    static int FitTextToWidth(const TextExtentFn& extent, std::string_view text, int width) {
        return tessaro::FitTextToWidth(extent, text, width);
    }
    static std::string WrapTextByLength(std::string_view text, int maxBytes) {
        return tessaro::WrapTextByLength(text, maxBytes);
    }
    static std::string GetField(std::string_view text, int n, std::string_view separator) {
        return tessaro::GetField(text, n, separator);
    }
};

}  // namespace tessaro
