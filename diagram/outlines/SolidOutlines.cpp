/*
 * Computes the points of the solid shapes from the four box corners and percentage parameters. The
 * outline builders measure box edges, turn the parameters into 64-bit lengths and place points by
 * moves along or between edges, so a rotated or mirrored box needs no special case. The
 * connection, body, rim, top and shade functions pick points out of a finished array by fixed
 * index, so a change to a builder's point order must be carried into them.
 */
#include "diagram/outlines/SolidOutlines.h"

#include <climits>

namespace tessaro {

using namespace outline;

namespace {
using i64 = std::int64_t;
}

std::array<Point, 7> BuildCubeOutline(const BoxQuad& p, int p4, int p2) {
    const i64 w = Dist(p[0], p[1]);
    const i64 h = Dist(p[0], p[3]);
    // The plus one and the divisor 200 make a parameter of 99 reach half the edge: w = 400 and p4
    // = 49 give 400 * 50 / 200 = 100.
    const i64 cw = w * (static_cast<i64>(p4) + 1) / 200;
    const i64 ch = h * (static_cast<i64>(p2) + 1) / 200;
    std::array<Point, 7> c{};
    c[0] = Move(p[3], p[0], ch);
    c[1] = Move(p[1], p[0], cw);
    c[2] = p[1];
    c[3] = Move(p[1], p[2], ch);
    c[4] = Move(p[3], p[2], cw);
    c[5] = p[3];
    // Heading for the foot on the right edge keeps this move parallel to the top edge, so C6 lands
    // above C4 and the front face is cw wide.
    c[6] = Move(c[0], CMathSub::PerpendicularFoot(c[0], p[1], p[2]), cw);
    return c;
}

std::array<Point, 6> BuildLoopOutline(const BoxQuad& p, int p4, int p2) {
    const i64 wb = Dist(p[3], p[2]);
    const i64 h = Dist(p[0], p[3]);
    const i64 d = h * (static_cast<i64>(p2) + 1) / 100;
    const i64 e = (wb - wb * (static_cast<i64>(p4) + 1) / 100) / 2;
    return {p[0], p[1], Move(p[1], p[2], d), Move(p[2], p[3], e), Move(p[3], p[2], e), Move(p[0], p[3], d)};
}

std::array<Point, 10> BuildDatabaseOutline(const BoxQuad& p, int p4, int p2) {
    const i64 w = Dist(p[0], p[1]);
    const i64 h = Dist(p[0], p[3]);
    const i64 a = (static_cast<i64>(p4) + 1) * w / 100;
    // How tall the top ellipse is follows how wide it is.
    const float ratio = w != 0 ? static_cast<float>(a) / static_cast<float>(w) : 0.0f;
    // With w = 200, h = 100, p4 = 49 and p2 = 59, a is 100 and the ratio 0.5, so f = (100 - 60) /
    // 2 * 0.5 = 10; the lower control points then lie 20 below the top edge.
    const i64 f = TruncToInt(static_cast<double>((h - h * (static_cast<i64>(p2) + 1) / 100) / 2) *
                             static_cast<double>(ratio));
    const i64 inset = (w - a) / 2;
    const Point lf = Move(p[0], p[3], f);
    const Point l2f = Move(p[0], p[3], 2 * f);
    const Point rf = Move(p[1], p[2], f);
    const Point r2f = Move(p[1], p[2], 2 * f);
    return {Move(lf, rf, inset),   Move(p[0], p[1], inset), Move(p[1], p[0], inset),
            Move(rf, lf, inset),   Move(r2f, l2f, inset),   Move(l2f, r2f, inset),
            Move(p[2], p[1], f),   p[2],                    p[3],
            Move(p[3], p[0], f)};
}

std::array<Point, 6> DatabaseConnectionPoints(const std::array<Point, 10>& d) {
    return {Mid(d[1], d[2]), d[3], d[6], Mid(d[8], d[7]), d[9], d[0]};
}

// Repeating D3 and D9 puts both control points of a side on its starting point, which makes that
// Bezier segment a straight line.
std::array<Point, 13> DatabaseBody(const std::array<Point, 10>& d) {
    return {d[0], d[1], d[2], d[3], d[3], d[3], d[6], d[7], d[8], d[9], d[9], d[9], d[0]};
}

std::array<Point, 7> DatabaseTop(const std::array<Point, 10>& d) {
    return {d[0], d[1], d[2], d[3], d[4], d[5], d[0]};
}

std::array<Point, 7> BuildUpperHemisphereOutline(const BoxQuad& p, int p12) {
    const i64 a = static_cast<i64>(p12) * (Dist(p[1], p[2]) / 2) / 100;
    const Point u0 = Move(p[3], p[0], a);
    return {u0, p[0], p[1], Move(p[2], p[1], a), p[2], p[3], u0};
}

std::optional<HemisphereArcHit> BuildHemisphereArc(Point b0, Point b1, Point b2, Point b3, Point s,
                                                   Point e) {
    std::optional<HemisphereArcHit> best;
    int bestDistance = INT_MAX;
    // Evaluates the curve by repeated interpolation at t = 0.00 to 0.99; the strict comparison
    // below keeps the lowest index on a tie.
    for (int i = 0; i < 100; ++i) {
        const float t = static_cast<float>((i * 0.01 * 100) / 100);
        const Point q0 = Frac(b0, b1, t);
        const Point q1 = Frac(b1, b2, t);
        const Point q2 = Frac(b2, b3, t);
        const Point r0 = Frac(q0, q1, t);
        const Point r1 = Frac(q1, q2, t);
        const Point sample = Frac(r0, r1, t);
        const auto foot = CMathSub::ProjectPointOntoSegment(sample, s, e);
        if (!foot) continue;
        const int d = Dist(sample, *foot);
        if (d < bestDistance) {
            bestDistance = d;
            best = HemisphereArcHit{i, sample};
        }
    }
    return best;
}

std::array<Point, 10> UpperHemisphereShade(const std::array<Point, 7>& u, int p5) {
    const Point m = Mid(u[0], u[2]);
    const auto hit = BuildHemisphereArc(u[0], u[1], u[2], u[3], m, u[2]);
    // Without a hit the split falls at t = 0, so the whole dome curve from U0 to U3 bounds the
    // shade.
    const Point x = hit ? hit->point : u[0];
    const float t = static_cast<float>((hit ? hit->index : 0) / 100.0);
    // The dome split at t: the part from the split point on keeps the curve's shape.
    const Point q1 = Frac(u[1], u[2], t);
    const Point q2 = Frac(u[2], u[3], t);
    const Point r1 = Frac(q1, q2, t);
    // A larger p5 pulls the shade's inner edge toward U3; at 0 its control points sit on its own
    // ends and it is straight.
    const float k = static_cast<float>(p5 / 100.0);
    const Point a = Frac(u[0], u[3], k);
    const Point b = Frac(x, u[3], k);
    return {u[0], a, b, x, r1, q2, u[3], u[4], u[5], u[0]};
}

std::array<Point, 8> BuildLowerHemisphereOutline(const BoxQuad& p, int p2) {
    const i64 h = Dist(p[0], p[3]);
    // The rim's control points lie b apart and its ends at b / 2: h = 200 and p2 = 74 give 50 and
    // 25. At p2 = 99 the rim collapses onto the top edge.
    const i64 b = h - h * (static_cast<i64>(p2) + 1) / 100;
    return {Move(p[0], p[3], b / 2), p[0], p[1], Move(p[1], p[2], b / 2),
            Move(p[1], p[2], b),     Move(p[0], p[3], b), p[2], p[3]};
}

std::array<Point, 4> LowerHemisphereConnectionPoints(const std::array<Point, 8>& h) {
    return {Mid(h[1], h[2]), h[3], Mid(h[7], h[6]), h[0]};
}

std::array<Point, 7> LowerHemisphereBody(const std::array<Point, 8>& h) {
    return {h[0], h[1], h[2], h[3], h[6], h[7], h[0]};
}

std::array<Point, 7> LowerHemisphereRim(const std::array<Point, 8>& h) {
    return {h[0], h[1], h[2], h[3], h[4], h[5], h[0]};
}

std::array<Point, 16> BuildBridgeOutline(const BoxQuad& p, int p4, int p2, int p5) {
    const i64 h = Dist(p[1], p[2]);
    const i64 w = Dist(p[0], p[1]);
    const i64 m = (static_cast<i64>(p4) + 1) * (h / 2) / 100;
    const i64 c = static_cast<i64>(p5) * (w / 2) / 100;
    const i64 b = (static_cast<i64>(p2) + 1) * (h / 4) / 100;
    // With h = 400 and p4 = p2 = 49, m = 100 and b = 50, so l = 100 and u = 150: both bands stay
    // 50 thick and are 100 apart in the middle.
    const i64 l = (h - 2 * b - m) / 2;
    const i64 u = (h - m) / 2;
    const BoxFrame f(p, w, h);
    return {f.At(0, 0),     f.At(c, l),     f.At(w - c, l),     f.At(w, 0),
            f.At(w, b),     f.At(w - c, u), f.At(c, u),         f.At(0, b),
            f.At(0, h - b), f.At(c, h - u), f.At(w - c, h - u), f.At(w, h - b),
            f.At(w, h),     f.At(w - c, h - l), f.At(c, h - l), f.At(0, h)};
}

std::array<Point, 16> BridgeConnectionPoints(const std::array<Point, 16>& b) {
    return {b[0],  b[1],  Mid(b[1], b[2]),   b[2],  b[3], b[4],  Mid(b[5], b[10]), b[11],
            b[12], b[13], Mid(b[14], b[13]), b[14], b[15], b[8], Mid(b[6], b[9]),  b[7]};
}

}  // namespace tessaro
