/*
 * Computes the points of the flat shapes. Most are found by stepping along the edges of the box
 * with Move, Frac and Mid, so a rotated box gives a rotated shape without an angle being passed.
 * Polygon and star work differently: their vertices are turned around the zoomed centre on a
 * circle, stretched along one axis and only then rotated by the node's angle. Nothing is kept
 * between calls. Where a connection point function takes an outline array, it relies on the index
 * layout of the matching builder, so the two must change together.
 */
#include "diagram/outlines/FlatOutlines.h"

#include <algorithm>
#include <cmath>

#include "platform/MsvcRandom.h"

namespace tessaro {

using namespace outline;

namespace {

// base + trunc(v), saturating; a NaN step leaves the base.
int AddTrunc(int base, double v) {
    if (std::isnan(v)) return base;
    // The step is cut before it is added, so rounding goes toward the base on both sides: 10 and
    // -2.7 give 8, where cutting the sum 7.3 would give 7. Adding as doubles avoids integer
    // overflow.
    return TruncToInt(static_cast<double>(base) + std::trunc(v));
}

// Polygons and stars are built on a circle of the smaller half size and then stretched along
// the longer axis, so they fill their box.
struct Stretch {
    int rmin = 0;
    float ratio = 1.0f;
    bool alongX = false;
};

// A half size of 100 by 40 gives rmin 40, ratio 2.5 and alongX true. If the smaller half is 0 the
// ratio stays 1, which avoids the division; the radius is then 0 as well.
Stretch StretchOf(Point half) {
    Stretch s;
    if (half.y < half.x) {
        s.rmin = half.y;
        s.alongX = true;
        if (half.y != 0) s.ratio = static_cast<float>(half.x) / static_cast<float>(half.y);
    } else {
        s.rmin = half.x;
        if (half.x != 0) s.ratio = static_cast<float>(half.y) / static_cast<float>(half.x);
    }
    return s;
}

// Scales the distance from the centre on one axis only: with centre 200, x 240 and ratio 2.5 the
// result is 300. It works along the page axes, so it has to run before the node's own rotation.
Point ApplyStretch(Point v, Point c, const Stretch& s) {
    if (s.alongX)
        v.x = AddTrunc(c.x, static_cast<double>(s.ratio) * (static_cast<double>(v.x) - c.x));
    else
        v.y = AddTrunc(c.y, static_cast<double>(s.ratio) * (static_cast<double>(v.y) - c.y));
    return v;
}

Point ZoomedCentre(const RegularShapeInput& in) {
    return {TruncToInt(in.zoom * in.centre.x), TruncToInt(in.zoom * in.centre.y)};
}

// Removes the one-pixel steps that rounding leaves between the vertices of a triangle, so
// its base stays level.
void SnapTriangle(std::span<Point> v) {
    auto snap = [](Point& a, const Point& b) {
        if (std::abs(static_cast<long long>(a.x) - b.x) == 1) a.x = b.x;
        if (std::abs(static_cast<long long>(a.y) - b.y) == 1) a.y = b.y;
    };
    // Each step sees the result of the one before. The closing copy of the first vertex is not
    // adjusted, which is harmless because the caller does not copy it out.
    snap(v[0], v[1]);
    snap(v[1], v[2]);
    snap(v[2], v[0]);
}

}  // namespace

std::array<Point, 25> BuildRoundedRectOutline(const BoxQuad& p, int roundness) {
    // r1 serves the top and bottom edges, r2 the left and right ones. A top edge of 200 with
    // roundness 20 gives 20 * 100 / 100 = 20; at 100 the tangent points meet at the side midpoint.
    const std::int64_t r1 = static_cast<std::int64_t>(roundness) * (Dist(p[0], p[1]) / 2) / 100;
    const std::int64_t r2 = static_cast<std::int64_t>(roundness) * (Dist(p[0], p[3]) / 2) / 100;
    std::array<Point, 25> b{};
    // Both control points of a corner curve sit on the corner itself, which makes the curve leave
    // each side tangentially. With roundness 0 all four points of the curve coincide and a plain
    // rectangle remains.
    b[1] = b[2] = p[0];
    b[7] = b[8] = p[1];
    b[13] = b[14] = p[2];
    b[19] = b[20] = p[3];
    b[4] = b[5] = Mid(p[0], p[1]);
    b[10] = b[11] = Mid(p[1], p[2]);
    b[16] = b[17] = Mid(p[2], p[3]);
    b[22] = b[23] = Mid(p[3], p[0]);
    b[3] = Move(p[0], p[1], r1);
    b[6] = Move(p[1], p[0], r1);
    b[9] = Move(p[1], p[2], r2);
    b[12] = Move(p[2], p[1], r2);
    b[15] = Move(p[2], p[3], r1);
    b[18] = Move(p[3], p[2], r1);
    b[21] = Move(p[3], p[0], r2);
    b[0] = b[24] = Move(p[0], p[3], r2);
    return b;
}

// With roundness 0 the two points beside a corner both fall on that corner.
std::array<Point, 12> RectangleConnectionPoints(const std::array<Point, 25>& b) {
    return {Mid(b[0], b[1]),   Mid(b[3], b[1]),   b[4],
            Mid(b[6], b[7]),   Mid(b[9], b[7]),   b[10],
            Mid(b[12], b[14]), Mid(b[15], b[14]), b[16],
            Mid(b[18], b[19]), Mid(b[21], b[19]), b[22]};
}

std::array<Point, 13> BuildEllipsePoints(const BoxQuad& p, int p0) {
    std::array<Point, 13> e{};
    e[0] = Mid(p[0], p[1]);
    e[3] = Mid(p[1], p[2]);
    e[6] = Mid(p[2], p[3]);
    e[9] = Mid(p[3], p[0]);
    // A p0 of 9 gives 0.45, close to the 0.448 at which a cubic Bezier approximates a quarter
    // ellipse. Smaller values push the curve out toward the corners.
    const float k = static_cast<float>(static_cast<float>(p0 * 5.0) / 100.0);
    e[1] = Frac(p[1], e[0], k);
    e[2] = Frac(p[1], e[3], k);
    e[4] = Frac(p[2], e[3], k);
    e[5] = Frac(p[2], e[6], k);
    e[7] = Frac(p[3], e[6], k);
    e[8] = Frac(p[3], e[9], k);
    e[10] = Frac(p[0], e[9], k);
    e[11] = Frac(p[0], e[0], k);
    e[12] = e[0];
    return e;
}

std::array<Point, 8> EllipseConnectionPoints(const BoxQuad& p) {
    const Point c = Mid(p[0], p[2]);
    // On a square box this is the radius of the inscribed circle, so the diagonal points lie where
    // that circle crosses the diagonals.
    const int r = std::max(Dist(p[0], p[1]) / 2, Dist(p[0], p[3]) / 2);
    return {Mid(p[0], p[1]), Move(c, p[1], r), Mid(p[1], p[2]), Move(c, p[2], r),
            Mid(p[2], p[3]), Move(c, p[3], r), Mid(p[3], p[0]), Move(c, p[0], r)};
}

int BuildPolygonOutline(const RegularShapeInput& in, std::span<Point> out) {
    // Clamped before the size check, since a negative count would turn into a huge unsigned number
    // there.
    const int n = std::clamp(in.corners, 0, kMaxPolygonCorners);
    if (out.size() < static_cast<std::size_t>(n)) return 0;
    if (n == 0) return 0;
    const Stretch st = StretchOf(in.halfSize);
    const Point c = ZoomedCentre(in);
    const int top = SatSub(c.y, TruncToInt(in.zoom * st.rmin));

    std::array<Point, kMaxPolygonCorners + 1> v{};
    const double step = kFullTurn / n;
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = CMathSub::RotatePoint(false, c, {c.x, top}, i * step);
    v[static_cast<std::size_t>(n)] = v[0];
    // Equals a turn by minus the angle, in the sense in which the vertices are numbered.
    const double turn = kFullTurn - in.angle;
    for (int i = 0; i <= n; ++i) {
        Point& p = v[static_cast<std::size_t>(i)];
        p = CMathSub::RotatePoint(false, c, ApplyStretch(p, c, st), turn);
    }
    if (n == 3) SnapTriangle(v);
    std::copy_n(v.begin(), n, out.begin());
    return n;
}

// `mul` and `add` hold the map for the draws taken so far, `stepMul` and `stepAdd` the map for 1,
// 2, 4... draws. For 3 steps both low bits are set, so the one-draw and two-draw maps are
// combined. Zero steps return the state unchanged.
std::uint32_t AdvanceRandomState(std::uint32_t state, std::uint64_t steps) {
    // The generator is the affine map x -> 214013 x + 2531011 (mod 2^32); its powers compose
    // by squaring.
    std::uint32_t mul = 1, add = 0;
    std::uint32_t stepMul = 214013u, stepAdd = 2531011u;
    while (steps != 0) {
        if ((steps & 1u) != 0) {
            mul = mul * stepMul;
            add = add * stepMul + stepAdd;
        }
        // Needs the old `stepMul`, so it must come before the squaring.
        stepAdd = stepAdd * stepMul + stepAdd;
        stepMul = stepMul * stepMul;
        steps >>= 1;
    }
    return state * mul + add;
}

int BuildStarOutline(const RegularShapeInput& in, std::span<Point> out) {
    const int n = std::clamp(in.corners, 0, kMaxStarCorners);
    if (out.size() < static_cast<std::size_t>(2 * n)) return 0;
    if (n == 0) return 0;
    const Stretch st = StretchOf(in.halfSize);
    const Point c = ZoomedCentre(in);
    const float e = static_cast<float>(in.innerPercent / 100.0);
    const int outer = TruncToInt(static_cast<double>(st.rmin) * in.zoom);
    // The regular inner radius is cut in page units before zooming: rmin 15 at 50 percent and zoom
    // 2 gives 7 and then 14, not 15.
    const int innerUnzoomed = TruncToInt(static_cast<double>(st.rmin) * e);
    int outerTop = SatSub(c.y, outer);
    int innerTop = SatSub(c.y, TruncToInt(in.zoom * innerUnzoomed));

    // Seeded with the object id, so an irregular star keeps its shape from paint to paint.
    std::uint32_t state = static_cast<std::uint32_t>(in.objectId);
    MsvcRandom rng;

    std::array<Point, 2 * kMaxStarCorners + 1> v{};
    const double step = kFullTurn / n;
    const double half = kFullTurn / (2 * n);
    for (int i = 0; i < n; ++i) {
        if (in.irregular >= 1) {
            int r = outer;
            // Below an outer radius of 20 pixels nothing is drawn at random. From 20 on the
            // divisor below is at least 10, so it cannot be zero.
            if (outer / 4 >= 5) {
                // Every corner consumes `irregular` numbers; only the last one counts.
                state = AdvanceRandomState(state, static_cast<std::uint64_t>(in.irregular) - 1);
                rng.Seed(state);
                const int draw = rng.Next();
                // The generator was seeded with a copy of the state, so its one draw has to be
                // counted here too.
                state = AdvanceRandomState(state, 1);
                // With outer 40 and a draw of 47 the radius is 40 - 47 % 20 = 33.
                r = outer - draw % TruncToInt(outer * 0.5);
            }
            outerTop = SatSub(c.y, r);
            innerTop = SatSub(c.y, TruncToInt(static_cast<double>(r) * e));
        }
        v[static_cast<std::size_t>(2 * i)] = CMathSub::RotatePoint(false, c, {c.x, outerTop}, i * step);
        v[static_cast<std::size_t>(2 * i + 1)] =
            CMathSub::RotatePoint(false, c, {c.x, innerTop}, i * step + half);
    }
    v[static_cast<std::size_t>(2 * n)] = v[0];
    for (int i = 0; i <= 2 * n; ++i) v[static_cast<std::size_t>(i)] = ApplyStretch(v[static_cast<std::size_t>(i)], c, st);
    const double turn = kFullTurn - in.angle;
    for (int i = 0; i < 2 * n; ++i)
        v[static_cast<std::size_t>(i)] = CMathSub::RotatePoint(false, c, v[static_cast<std::size_t>(i)], turn);
    std::copy_n(v.begin(), 2 * n, out.begin());
    return 2 * n;
}

std::array<Point, 6> BuildMemoPaperOutline(const BoxQuad& p, int p0) {
    // p0 of 20 gives 0.1. On an upright 200 by 100 box M2 is then (200, 90), M3 (180, 100) and M5
    // (180, 90), straight above M3.
    const float x = static_cast<float>(static_cast<float>(p0 * 0.5) / 100.0);
    std::array<Point, 6> m{};
    m[0] = p[0];
    m[1] = p[1];
    m[4] = p[3];
    m[2] = Frac(p[2], p[1], x);
    m[3] = Frac(p[2], p[3], x);
    const Point curl = Frac(p[3], p[0], x);
    m[5] = Frac(m[2], curl, x);
    return m;
}

// M5 lies inside the sheet and is left out.
std::array<Point, 7> MemoPaperConnectionPoints(const std::array<Point, 6>& m) {
    return {m[0], Mid(m[0], m[1]), m[1], m[2], m[3], m[4], Mid(m[4], m[0])};
}

std::array<Point, 8> BuildButtonOutline(const BoxQuad& p, int p10, int p11) {
    const std::int64_t w = Dist(p[0], p[1]);
    const std::int64_t h = Dist(p[1], p[2]);
    // The added 1 makes p10 = 0 mean one percent of the half width; 19 on a width of 200 gives 20.
    const std::int64_t a = (static_cast<std::int64_t>(p10) + 1) * (w / 2) / 100;
    const std::int64_t b = (static_cast<std::int64_t>(p11) + 1) * (h / 2) / 100;
    const Point a0 = Move(p[0], p[1], a);
    const Point a1 = Move(p[1], p[0], a);
    const Point a2 = Move(p[2], p[3], a);
    const Point a3 = Move(p[3], p[2], a);
    return {p[0], p[1], p[2], p[3], Move(a0, a3, b), Move(a1, a2, b), Move(a2, a1, b), Move(a3, a0, b)};
}

std::array<Point, 8> BuildProcessOutline(const BoxQuad& p, int p4) {
    // Dividing by 200 relates the percentage to half the width, so p4 = 99 makes the two bands
    // meet in the middle.
    const std::int64_t b = Dist(p[0], p[1]) * (static_cast<std::int64_t>(p4) + 1) / 200;
    return {p[0], p[1], p[2], p[3], Move(p[0], p[1], b), Move(p[1], p[0], b), Move(p[2], p[3], b),
            Move(p[3], p[2], b)};
}

std::array<Point, 8> BoxConnectionPoints(const BoxQuad& p) {
    return {p[0], Mid(p[0], p[1]), p[1], Mid(p[1], p[2]), p[2], Mid(p[2], p[3]), p[3], Mid(p[3], p[0])};
}

std::array<Point, 4> BuildParallelogramOutline(const BoxQuad& p, int p0) {
    // p0 = 24 on a width of 200 shifts the top-left corner right and the bottom-right corner left
    // by 50 each.
    const std::int64_t s = Dist(p[0], p[1]) * (static_cast<std::int64_t>(p0) + 1) / 100;
    return {Move(p[0], p[1], s), p[1], Move(p[2], p[3], s), p[3]};
}

}  // namespace tessaro
