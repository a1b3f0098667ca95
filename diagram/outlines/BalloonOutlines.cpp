/*
 * Builds the closed Bezier outlines of three balloon kinds, each with a curved tail that leaves
 * through a mouth in the bottom edge. The dispatcher scales the tail offsets by the zoom and calls
 * the builder for the kind. Each builder turns percentages into the mouth position, gets the tip
 * and a shared control point from the tail routine, and goes round the box from the left side over
 * the top, breaking the bottom edge for the tail. The arrays have fixed sizes, which the point
 * count function repeats.
 */
#include "diagram/outlines/BalloonOutlines.h"

#include <algorithm>

namespace tessaro {

using namespace outline;

namespace {

using i64 = std::int64_t;

struct Mouth {
    i64 centre = 0;  // distance of the mouth centre from P3 along the bottom edge
    i64 half = 0;    // half the mouth width
};

Mouth MouthOf(const BoxQuad& p, int p4, int p5) {
    const i64 w = Dist(p[3], p[2]);
    // With a bottom edge of 400, p4 at 49 and p5 at 25, the mouth is 50 * 200 / 100 = 100 wide, so
    // half is 50, and its centre lies 100 from P3. The added one keeps p4 = 0 from closing the
    // mouth on a wide enough box.
    const i64 width = (static_cast<i64>(p4) + 1) * (w / 2) / 100;
    return {static_cast<i64>(p5) * w / 100, width / 2};
}

template <std::size_t N>
int CopyOut(const std::array<Point, N>& points, std::span<Point> out) {
    // The size is checked before copying, so a short span is left unchanged and 0 is returned.
    if (out.size() < N) return 0;
    std::copy(points.begin(), points.end(), out.begin());
    return static_cast<int>(N);
}

}  // namespace

int BalloonOutlinePointCount(int kind) {
    // One start point and three per Bezier piece: 11, 12 and 6 pieces.
    switch (kind) {
        case node_kind::kBalloon: return 34;
        case node_kind::kCloudBalloon: return 37;
        case node_kind::kFaceBalloon: return 19;
        default: return 0;
    }
}

BalloonTailGeometry BuildBalloonTail(const BoxQuad& p, bool flipH, bool flipV, i64 mouth,
                                     int curvature, int along, int away) {
    BalloonTailGeometry g;
    const Point m = Move(p[3], p[2], mouth);
    const Point t = Move(m, p[2], along);
    // The tip is found by turning a point on the edge line, so a negative offset along the edge,
    // which puts that point on the other side, needs the opposite turn. Each flip reverses the
    // turn as well, and two flips cancel out.
    const bool side = ((along >= 0) != flipH) != flipV;
    const double angle = side ? kQuarterTurn : kThreeQuarterTurn;
    Point q;
    if (t == m) {
        // No offset along the edge: the tip still stands |away| from the mouth centre, square
        // to the bottom edge, where the drag of the tip showed it.
        const Point toward = along >= 0 ? Point{SatAdd(t.x, SatSub(p[2].x, p[3].x)), SatAdd(t.y, SatSub(p[2].y, p[3].y))}
                                        : Point{SatAdd(t.x, SatSub(p[3].x, p[2].x)), SatAdd(t.y, SatSub(p[3].y, p[2].y))};
        q = Move(t, toward, away);
    } else {
        // Goes on along the edge line until `away` beyond t. With t 30 from the mouth centre and
        // `away` at 40, q lies 70 from the centre, and the turn about t sets the tip 40 off the
        // edge.
        q = Move(m, t, static_cast<i64>(Dist(m, t)) + away);
    }
    g.mouthCentre = m;
    g.tip = CMathSub::RotatePoint(false, t, q, angle);

    // The reference the tail bends around lies |away| from the mouth centre, outside the
    // balloon whenever the offset away from the edge is positive.
    const Point from = flipH ? p[2] : p[3];
    const bool side2 = (away >= 0) != flipV;
    const Point q2 = Move(from, m, static_cast<i64>(Dist(from, m)) + away);
    const Point k = CMathSub::RotatePoint(false, m, q2, side2 ? kQuarterTurn : kThreeQuarterTurn);
    // Curvature 0 gives 0.01, which leaves the control point almost halfway between mouth and tip
    // and the tail nearly straight; 99 gives 1 and puts it on the reference point k.
    const float bend = static_cast<float>((static_cast<i64>(curvature) + 1) / 100.0);
    const Point x1 = Frac(m, k, bend);
    const Point x2 = Frac(g.tip, k, bend);
    g.control = Mid(x1, x2);
    return g;
}

std::array<Point, 34> BuildBalloonOutline(int p0, const BoxQuad& p, bool flipH, bool flipV, int p4,
                                          int p5, int p12, int e, int f) {
    // The radii are percentages of half a side, so at 100 neighbouring corners meet in the middle
    // of the side.
    const i64 rh = static_cast<i64>(p0) * (Dist(p[3], p[2]) / 2) / 100;
    const i64 rv = static_cast<i64>(p0) * (Dist(p[1], p[2]) / 2) / 100;
    const Mouth mouth = MouthOf(p, p4, p5);
    const BalloonTailGeometry tail = BuildBalloonTail(p, flipH, flipV, mouth.centre, p12, e, f);
    const Point c = tail.control;
    std::array<Point, 34> b{};
    b[0] = b[33] = Move(p[0], p[3], rv);
    b[1] = b[2] = p[0];
    b[3] = b[4] = b[5] = Move(p[0], p[1], rh);
    b[6] = Move(p[1], p[0], rh);
    b[7] = b[8] = p[1];
    b[9] = b[10] = b[11] = Move(p[1], p[2], rv);
    b[12] = Move(p[2], p[1], rv);
    b[13] = b[14] = p[2];
    b[15] = b[16] = b[17] = Move(p[2], p[3], rh);
    // The bottom edge is drawn from P2 to P3, so the mouth end farther from P3 comes first. Both
    // sides of the tail use c for both control points and so bend the same way.
    b[18] = Move(p[3], p[2], mouth.centre + mouth.half);
    b[19] = b[20] = c;
    b[21] = tail.tip;
    b[22] = b[23] = c;
    b[24] = b[25] = b[26] = Move(p[3], p[2], mouth.centre - mouth.half);
    b[27] = Move(p[3], p[2], rh);
    b[28] = b[29] = p[3];
    b[30] = b[31] = b[32] = Move(p[3], p[0], rv);
    return b;
}

std::array<Point, 37> BuildCloudBalloonOutline(const BoxQuad& p, bool flipH, bool flipV, int p0, int p4,
                                               int p5, int p12, int e, int f) {
    // The sides are divided into sixths. The outline dips inward by bh or bv at the second and
    // fourth marks and touches the box at the third, except along the bottom, where the tail sits.
    const i64 h = Dist(p[3], p[2]) / 6;
    const i64 v = Dist(p[1], p[2]) / 6;
    const i64 bh = static_cast<i64>(p0) * h / 100;
    const i64 bv = static_cast<i64>(p0) * v / 100;
    auto top = [&](int j) { return Move(p[0], p[1], j * h); };
    auto bottom = [&](int j) { return Move(p[3], p[2], j * h); };
    auto left = [&](int j) { return Move(p[0], p[3], j * v); };
    auto right = [&](int j) { return Move(p[1], p[2], j * v); };
    // Eight tenths of the way from x toward y: the bumps' control points.
    auto g = [](Point x, Point y) { return Frac(x, y, 0.8f); };
    // The mouth ends lie on a line raised by bv, while the tail is still computed from the bottom
    // edge itself, so p0 moves the mouth but not the tip.
    const Point bl = Move(p[3], p[0], bv);
    const Point br = Move(p[2], p[1], bv);
    const Mouth mouth = MouthOf(p, p4, p5);
    const BalloonTailGeometry tail = BuildBalloonTail(p, flipH, flipV, mouth.centre, p12, e, f);
    const Point c = tail.control;

    std::array<Point, 37> b{};
    b[0] = b[36] = Move(left(2), right(2), bh);
    b[1] = left(1);
    b[2] = top(1);
    b[3] = Move(top(2), bottom(2), bv);
    b[4] = g(b[3], top(2));
    b[5] = g(top(3), top(2));
    b[6] = top(3);
    b[7] = g(top(3), top(4));
    // Set before b[8], whose value is derived from it; b[18] and b[17] depend on each other in the
    // same way.
    b[9] = Move(top(4), bottom(4), bv);
    b[8] = g(b[9], top(4));
    b[10] = top(5);
    b[11] = right(1);
    b[12] = Move(right(2), left(2), bh);
    b[13] = g(b[12], right(2));
    b[14] = g(right(3), right(2));
    b[15] = right(3);
    b[16] = g(right(3), right(4));
    b[18] = Move(right(4), left(4), bh);
    b[17] = g(b[18], right(4));
    b[19] = right(5);
    b[20] = bottom(5);
    b[21] = Move(bl, br, mouth.centre + mouth.half);
    b[22] = b[23] = c;
    b[24] = tail.tip;
    b[25] = b[26] = c;
    b[27] = Move(bl, br, mouth.centre - mouth.half);
    b[28] = bottom(1);
    b[29] = left(5);
    b[30] = Move(left(4), right(4), bh);
    b[31] = g(b[30], left(4));
    b[32] = g(left(3), left(4));
    b[33] = left(3);
    b[34] = g(left(3), left(2));
    b[35] = g(b[0], left(2));
    return b;
}

std::array<Point, 19> BuildFaceBalloonOutline(const BoxQuad& p, bool flipH, bool flipV, int p0, int p2,
                                              int p4, int p5, int p12, int e, int f) {
    const i64 w = Dist(p[3], p[2]);
    const i64 h = Dist(p[1], p[2]);
    const i64 waistHeight = static_cast<i64>(p2) * h / 100;
    const Point vl = Move(p[0], p[3], waistHeight);
    const Point vr = Move(p[1], p[2], waistHeight);
    const i64 a = static_cast<i64>(p0) * (w / 2) / 100;
    // A quarter of the width past the opposite corner. With a width of 400 this is 500, so the
    // control points built from it are drawn outward and the lobes swell above and below the
    // waist.
    const i64 beyond = w + w / 4;
    const Mouth mouth = MouthOf(p, p4, p5);
    const BalloonTailGeometry tail = BuildBalloonTail(p, flipH, flipV, mouth.centre, p12, e, f);
    const Point c = tail.control;

    std::array<Point, 19> b{};
    b[0] = b[18] = Move(vl, vr, a);
    b[6] = Move(vr, vl, a);
    b[3] = Mid(p[0], p[1]);
    b[1] = Mid(b[0], Move(p[1], p[0], beyond));
    b[5] = Mid(b[6], Move(p[0], p[1], beyond));
    b[2] = Mid(p[0], b[3]);
    b[4] = Mid(p[1], b[3]);
    b[7] = Mid(b[6], Move(p[3], p[2], beyond));
    b[8] = p[2];
    b[9] = Move(p[3], p[2], mouth.centre + mouth.half);
    b[10] = b[11] = c;
    b[12] = tail.tip;
    b[13] = b[14] = c;
    b[15] = Move(p[3], p[2], mouth.centre - mouth.half);
    b[16] = p[3];
    b[17] = Mid(b[0], Move(p[2], p[3], beyond));
    return b;
}

int BuildBalloonKindOutline(int kind, const BoxQuad& p, const KindParams& k, bool flipH, bool flipV,
                            double zoom, std::span<Point> out) {
    // Only the tail offsets are lengths and need the zoom; the other parameters are percentages of
    // a box that is passed in at its final size.
    const int e = TruncToInt(k[kParamTailAlong] * zoom);
    const int f = TruncToInt(k[kParamTailAway] * zoom);
    switch (kind) {
        case node_kind::kBalloon:
            return CopyOut(BuildBalloonOutline(k[0], p, flipH, flipV, k[4], k[5], k[12], e, f), out);
        case node_kind::kCloudBalloon:
            return CopyOut(BuildCloudBalloonOutline(p, flipH, flipV, k[0], k[4], k[5], k[12], e, f), out);
        case node_kind::kFaceBalloon:
            return CopyOut(BuildFaceBalloonOutline(p, flipH, flipV, k[0], k[2], k[4], k[5], k[12], e, f), out);
        default:
            return 0;
    }
}

}  // namespace tessaro
