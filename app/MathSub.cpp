#include "app/MathSub.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessaro {

namespace {

// Differences and squares are taken in double: a coordinate difference always fits exactly,
// and nothing overflows however far apart hostile coordinates lie.
double Diff(int a, int b) { return static_cast<double>(a) - static_cast<double>(b); }

double SquaredDistance(Point a, Point b) {
    const double dx = Diff(b.x, a.x);
    const double dy = Diff(b.y, a.y);
    return dx * dx + dy * dy;
}

double RealDistance(Point a, Point b) { return std::sqrt(SquaredDistance(a, b)); }

// base + trunc(v): the offset is truncated first, as integer code adds a truncated step.
// A NaN step (from a NaN angle in a damaged record) leaves the base where it is.
int AddTrunc(int base, double v) {
    if (std::isnan(v)) return base;
    return TruncToInt(static_cast<double>(base) + std::trunc(v));
}

// smaller + (larger - smaller) / 2, the same whichever argument is the smaller.
int Mid(int a, int b) {
    const std::int64_t lo = std::min(a, b);
    const std::int64_t hi = std::max(a, b);
    return static_cast<int>(lo + (hi - lo) / 2);
}

// Distance from P to the infinite line through `from` and `to` (which must differ), from
// the three squared distances: e is how far the foot lies from `to`.
double DistanceToLine(Point p, Point from, Point to) {
    const double len2 = SquaredDistance(from, to);
    const double len = std::sqrt(len2);
    const double pFrom2 = SquaredDistance(p, from);
    const double pTo2 = SquaredDistance(p, to);
    const double e = len - (len2 + pFrom2 - pTo2) / (2.0 * len);
    // Rounding can push a point that lies on the line a hair below zero; it is on the line.
    return std::sqrt(std::max(0.0, pTo2 - e * e));
}

}  // namespace

int CMathSub::Distance(int x1, int y1, int x2, int y2) {
    const double dx = Diff(x2, x1);
    const double dy = Diff(y2, y1);
    return TruncToInt(std::sqrt(dx * dx + dy * dy));
}

Point CMathSub::MidPoint(int x1, int y1, int x2, int y2) {
    return {Mid(x1, x2), Mid(y1, y2)};
}

Point CMathSub::PointAtDistance(int d, int x1, int y1, int x2, int y2) {
    if (d == 0) return {x1, y1};
    const int length = Distance(x2, y2, x1, y1);
    if (length == 0) return {x1, y1};
    const float r = static_cast<float>(d) / static_cast<float>(length);
    return {AddTrunc(x1, Diff(x2, x1) * r), AddTrunc(y1, Diff(y2, y1) * r)};
}

Point CMathSub::PointAtPercent(int x1, int y1, int x2, int y2, float percent) {
    const float f = percent / 100.0f;
    return {AddTrunc(x1, Diff(x2, x1) * f), AddTrunc(y1, Diff(y2, y1) * f)};
}

Point CMathSub::Lerp(Point a, Point b, float t) {
    return {AddTrunc(b.x, Diff(a.x, b.x) * t), AddTrunc(b.y, Diff(a.y, b.y) * t)};
}

float CMathSub::DistanceRatio(Point a, Point b, Point c) {
    const double ab = RealDistance(a, b);
    // A ratio to nothing would be NaN or infinite and poison every point derived from it.
    if (ab == 0.0) return 0.0f;
    return static_cast<float>(RealDistance(a, c) / ab);
}

int CMathSub::PercentAlongSegment(Point a, Point b, Point p) {
    const float ap = static_cast<float>(RealDistance(a, p));
    const float ab = static_cast<float>(RealDistance(a, b));
    const float bp = static_cast<float>(RealDistance(b, p));
    if (ab == 0.0f) return 0;
    if (ap + bp - ab > 20.0f) return 0;
    return std::clamp(TruncToInt(ap / ab * 100.0f), 0, 65535);
}

Point CMathSub::PerpendicularFoot(Point p, Point a, Point b) {
    if (a == b) return a;
    const double ab2 = SquaredDistance(a, b);
    const double ab = std::sqrt(ab2);
    const int d = TruncToInt((SquaredDistance(p, a) + ab2 - SquaredDistance(p, b)) / (2.0 * ab));
    return PointAtDistance(d, a, b);
}

std::optional<Point> CMathSub::ProjectPointOntoSegment(Point p, Point a, Point b) {
    if (a == b) return std::nullopt;
    const double ab2 = SquaredDistance(a, b);
    const double ab = std::sqrt(ab2);
    const int d = TruncToInt((ab2 + SquaredDistance(p, a) - SquaredDistance(p, b)) / (2.0 * ab));
    if (d < 0 || d > ab) return std::nullopt;
    return PointAtDistance(d, a, b);
}

Point CMathSub::PerpendicularOffsetPoint(int d, int side, Point a, Point b) {
    // The point d past B on the ray A -> B is d "backward" from B toward A.
    const Point past = PointAtDistance(ClampToInt(-static_cast<std::int64_t>(d)), b, a);
    return RotatePoint(false, b, past, side != 0 ? kQuarterTurn : kThreeQuarterTurn);
}

double CMathSub::AngleBetween(Point a, Point b, Point c) {
    return std::atan2(Diff(c.y, a.y), Diff(c.x, a.x)) - std::atan2(Diff(b.y, a.y), Diff(b.x, a.x));
}

double CMathSub::RadiansToDegrees(double radians) {
    return radians * 180.0 / (4.0 * std::atan(1.0));
}

Point CMathSub::RotatePoint(bool halfTurnRule, int cx, int cy, int x, int y, double angle) {
    if (angle == 0.0 || angle == kFullTurn) return {x, y};
    const double dx = Diff(x, cx);
    const double dy = Diff(y, cy);
    const double r = std::sqrt(dx * dx + dy * dy);
    double a = std::atan2(dy, dx);
    if (halfTurnRule && dx < 0.0) a = a + kHalfTurn;
    a = a + angle;
    return {AddTrunc(cx, std::cos(a) * r), AddTrunc(cy, r * std::sin(a))};
}

Size CMathSub::RotatedBoxSize(int w, int h, double angle) {
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double dw = w;
    const double dh = h;
    return {TruncToInt(std::abs(s * dh) + std::abs(dw * c) + 0.5),
            TruncToInt(std::abs(s * dw) + std::abs(dh * c) + 0.5)};
}

CornersBounds CMathSub::RotateCornersBounds(std::span<Point, 4> points, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The origin belongs to the box whatever the turn.
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    for (std::size_t i = 1; i < 4; ++i) {
        const double x = points[i].x;
        const double y = points[i].y;
        const double fx = x * c + y * s;
        const double fy = y * c - x * s;
        minX = std::min(minX, fx);
        maxX = std::max(maxX, fx);
        minY = std::min(minY, fy);
        maxY = std::max(maxY, fy);
        points[i] = {TruncToInt(fx), TruncToInt(fy)};
    }
    CornersBounds out;
    out.offset = {TruncToInt(-minX), TruncToInt(-minY)};
    out.width = TruncToInt(maxX - minX + 1.5);
    out.height = TruncToInt(maxY - minY + 1.5);
    return out;
}

Rect CMathSub::BoundingRect(std::span<const Point> points) {
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

std::optional<Point> CMathSub::SegmentIntersection(bool infinite, Point a, Point b, Point c,
                                                   Point d) {
    const double abx = Diff(b.x, a.x);
    const double aby = Diff(b.y, a.y);
    const double cdx = Diff(d.x, c.x);
    const double cdy = Diff(d.y, c.y);
    const double acx = Diff(c.x, a.x);
    const double acy = Diff(c.y, a.y);
    const double den = aby * cdx - abx * cdy;
    if (den == 0.0) return std::nullopt;
    const double t = (cdx * acy - cdy * acx) / den;
    const double u = (abx * acy - aby * acx) / den;
    if (!infinite && (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)) return std::nullopt;
    return Point{TruncToInt(a.x + abx * t), TruncToInt(a.y + aby * t)};
}

bool CMathSub::PointInPolygon(std::span<const Point> points, int x, int y) {
    const std::size_t n = points.size();
    long long winding = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point p0 = points[i];
        const Point p1 = points[(i + 1) % n];
        const bool crosses = (p0.y < y && p1.y >= y) || (p1.y < y && p0.y >= y);
        if (!crosses) continue;
        bool counted;
        if ((p0.x >= x && p1.x >= x) || (p0.x < x && p1.x < x)) {
            counted = p0.x >= x;
        } else {
            // |y - y0| <= |y1 - y0| here, yet the product of two 33-bit differences can still
            // exceed 64 bits; 128-bit keeps the truncating division exact.
            const __int128 num = static_cast<__int128>(static_cast<std::int64_t>(y) - p0.y) *
                                 (static_cast<std::int64_t>(p1.x) - p0.x);
            const std::int64_t den = static_cast<std::int64_t>(p1.y) - p0.y;
            const std::int64_t crossX = p0.x + static_cast<std::int64_t>(num / den);
            counted = crossX >= x;
        }
        if (counted) winding += (p0.y < y) ? 1 : -1;
    }
    return winding != 0;
}

bool CMathSub::PointNearSegment(int tol, Point p, Point a, Point b) {
    const std::int64_t t = static_cast<std::int64_t>(tol) + 3;
    if (a == b) return p == a;
    // The box test applies only along the axes the segment spans; across a vertical or
    // horizontal segment the distance to the line decides alone.
    if (a.x != b.x) {
        const std::int64_t lo = std::min(a.x, b.x) - t;
        const std::int64_t hi = std::max(a.x, b.x) + t;
        if (p.x < lo || p.x > hi) return false;
    }
    if (a.y != b.y) {
        const std::int64_t lo = std::min(a.y, b.y) - t;
        const std::int64_t hi = std::max(a.y, b.y) + t;
        if (p.y < lo || p.y > hi) return false;
    }
    return DistanceToLine(p, a, b) <= static_cast<double>(t);
}

bool CMathSub::PointBetweenLines(Point p, Point a, Point b, Point c, Point d) {
    // A line without length has no direction to measure a distance from.
    if (a == b || c == d) return false;
    const double toAB = DistanceToLine(p, a, b);
    const double toCD = DistanceToLine(p, c, d);
    return std::abs(toAB + toCD - RealDistance(b, c)) < 5.0;
}

bool CMathSub::PointBetween(Point a, Point b, Point p) {
    const std::int64_t g = Distance(a, p);
    const std::int64_t h = Distance(b, p);
    const std::int64_t k = Distance(a, b);
    if (g >= h) return false;
    const std::int64_t slack = h - g - k;
    return (slack < 0 ? -slack : slack) < 10;
}

int CMathSub::RectOutlinePoints(int type, std::span<Point> out, int x1, int y1, int x2, int y2) {
    const std::size_t count = type == 4 ? 4 : type == 5 ? 5 : 8;
    if (out.size() < count) return 0;
    out[0] = {x1, y1};
    out[1] = {x2, y1};
    out[2] = {x2, y2};
    out[3] = {x1, y2};
    if (type == 5) {
        out[4] = out[0];
    } else if (type != 4) {
        const int mx = Mid(x1, x2);
        const int my = Mid(y1, y2);
        out[4] = {mx, y1};
        out[5] = {x2, my};
        out[6] = {mx, y2};
        out[7] = {x1, my};
    }
    return static_cast<int>(count);
}

std::array<Point, 17> CMathSub::GradationVertexPoints(int x1, int y1, int x2, int y2) {
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
    const int halfX = ClampToInt(x1 + dx / 2);
    const int halfY = ClampToInt(y1 + dy / 2);
    const int quarterX = ClampToInt(x1 + dx / 4);
    const int quarterY = ClampToInt(y1 + dy / 4);
    const int threeQuarterX = ClampToInt(x1 + (3 * dx) / 4);
    const int threeQuarterY = ClampToInt(y1 + (3 * dy) / 4);
    return {{
        {x1, y1}, {x2, y1}, {x2, y2}, {x1, y2},
        {halfX, y1}, {x2, halfY}, {halfX, y2}, {x1, halfY},
        {halfX, halfY},
        {quarterX, y1}, {threeQuarterX, y1},
        {x2, quarterY}, {x2, threeQuarterY},
        {threeQuarterX, y2}, {quarterX, y2},
        {x1, threeQuarterY}, {x1, quarterY},
    }};
}

}  // namespace tessaro
