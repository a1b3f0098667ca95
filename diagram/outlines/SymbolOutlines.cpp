/*
 * Places the points of the paper, scale and cross shapes in a node box and maps a plus object's
 * point grid into one. The three builders measure box edges, turn percentage parameters into
 * lengths and return fixed arrays; ScaleBody picks its vertices from the scale array by index, so
 * the two must agree on the order. BuildPlusObjectOutline instead writes into the caller's span
 * and walks its input block by block.
 */
#include "diagram/outlines/SymbolOutlines.h"

#include <algorithm>

namespace tessaro {

using namespace outline;

namespace {
using i64 = std::int64_t;
}

std::array<Point, 16> BuildPaperOutline(const BoxQuad& p, int p12) {
    const i64 a = static_cast<i64>(p12) * (Dist(p[1], p[2]) / 2) / 100;
    std::array<Point, 16> s{};
    // Repeated points keep both sides and the top straight: the control points of those segments
    // lie on the segments' own ends.
    s[5] = s[6] = s[7] = p[0];
    s[8] = s[9] = s[10] = p[1];
    s[2] = p[3];
    s[13] = Move(p[2], p[1], 2 * a);
    const Point ha = Move(p[3], p[0], a);
    const Point hb = Move(p[2], p[1], a);
    s[3] = s[4] = Mid(p[3], ha);
    s[11] = s[12] = Mid(s[13], hb);
    // The wave is higher on the right: with a = 20 its left end is 10 above the bottom edge, its
    // right end 30, and the two curve pieces meet midway at 20.
    s[0] = s[15] = Mid(s[3], s[11]);
    s[1] = Frac(p[3], p[2], 0.25f);
    const Point n = Move(s[1], Mid(p[0], p[1]), 2 * a);
    s[14] = Mid(n, s[13]);
    return s;
}

std::array<Point, 25> BuildScaleOutline(const BoxQuad& p, int p3) {
    const i64 h = Dist(p[1], p[2]);
    const i64 end = static_cast<i64>(p3) * h / 50;
    // Ticks differ in height: h = 30 and p3 = 50 give 30 at the ends, 10 at the quarters and, from
    // two thirds of `end`, 20 in the middle.
    const i64 quarter = static_cast<i64>(p3) * h / 150;
    std::array<Point, 25> s{};
    s[1] = p[0];
    s[11] = p[1];
    s[13] = p[2];
    s[23] = p[3];
    const Point d = Mid(p[3], p[2]);
    const Point f = Mid(p[3], d);
    const Point g = Mid(d, p[2]);
    // Repeating a division point lets S13 to S23 run along the bottom edge as one path that goes
    // up each division line and back.
    s[17] = s[19] = d;
    s[20] = s[22] = f;
    s[14] = s[16] = g;
    const Point o = Mid(p[0], p[1]);
    const Point u = Mid(p[0], o);
    const Point c = Mid(o, p[1]);
    s[5] = s[7] = s[18] = o;
    s[2] = s[4] = s[21] = u;
    s[8] = s[10] = s[15] = c;
    s[0] = s[24] = Move(p[3], p[0], h + end);
    s[3] = Move(f, u, h + quarter);
    s[6] = Move(d, o, h + (2 * end) / 3);
    s[9] = Move(g, c, h + quarter);
    s[12] = Move(p[2], p[1], h + end);
    return s;
}

std::array<Point, 15> ScaleBody(const std::array<Point, 25>& s) {
    return {s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[23]};
}

std::array<Point, 8> BuildCrossOutline(const BoxQuad& p, int p4, int p5, int p7, int p12) {
    const i64 w = Dist(p[3], p[2]);
    const i64 h = Dist(p[1], p[2]);
    // The positions and widths are used plus one, so 50 puts a bar at 51 percent.
    const i64 cx = w * (static_cast<i64>(p5) + 1) / 100;
    const i64 cy = (static_cast<i64>(p12) + 1) * h / 100;
    const i64 t = (w * (static_cast<i64>(p4) + 1) / 100) / 2;
    const i64 u = ((static_cast<i64>(p7) + 1) * h / 100) / 2;
    std::array<Point, 8> x{};
    x[0] = Move(p[0], p[1], cx);
    x[2] = Move(p[1], p[2], cy);
    x[4] = Move(p[3], p[2], cx);
    x[6] = Move(p[0], p[3], cy);
    const Point tl = Move(x[0], p[0], t);
    const Point bl = Move(x[4], p[3], t);
    const Point tr = Move(x[0], p[1], t);
    const Point br = Move(x[4], p[2], t);
    // With cy = 50 and u = 5 the inner corners lie 45 and 55 down the lines through the vertical
    // bar's sides.
    x[1] = Move(tr, br, cy - u);
    x[3] = Move(tr, br, cy + u);
    x[5] = Move(tl, bl, cy + u);
    x[7] = Move(tl, bl, cy - u);
    return x;
}

int BuildPlusObjectOutline(int count, const BoxQuad& p, std::span<const Point> definition,
                           std::span<Point> out) {
    const int n = std::clamp<int>(count, 0, static_cast<int>(std::min(definition.size(), out.size())));
    auto map = [&](Point d) {
        const float fx = static_cast<float>((d.x / 10) / 100.0);
        const float fy = static_cast<float>((d.y / 10) / 100.0);
        const Point top = Frac(p[0], p[1], fx);
        const Point bottom = Frac(p[3], p[2], fx);
        return Frac(top, bottom, fy);
    };
    int blockStart = 0;
    int mapped = 0;
    int i = 0;
    while (i < n - 2) {
        const std::size_t k = static_cast<std::size_t>(i);
        const Point first = definition[static_cast<std::size_t>(blockStart)];
        // At least three mapped points must precede a separator, since a block's first point
        // always equals itself. This also means out[0] is written before it is read here. The
        // bound n - 2 keeps k + 2 inside the definition.
        if (i % 3 == 0 && mapped >= 3 && definition[k] == first && definition[k + 1] == first &&
            definition[k + 2] == first) {
            // Written relative to the outline's first point: what the drawing recognises as
            // the end of a block.
            const Point o = out[0];
            out[k] = o;
            out[k + 1] = Offset(o, 1, 1);
            out[k + 2] = Offset(o, 2, 2);
            blockStart = i + 3;
            mapped = 0;
            i += 3;
        } else {
            out[k] = map(definition[k]);
            ++mapped;
            ++i;
        }
    }
    return n;
}

}  // namespace tessaro
