/*
 * Turns a box and a set of percentage parameters into the outline points of arrow kinds 7 to 18.
 * The dispatcher picks one builder per kind, and the builder makes a frame from the box corners,
 * derives head and shaft sizes from its length and height, and places points in frame coordinates.
 * Kinds 7, 8 and 10 list their points directly. The others fill a vertex cycle that expands into
 * Bezier points, the dashed arrow for its head only. Point counts and head number indices are
 * fixed tables, so they have to change together with the builders.
 */
#include "diagram/outlines/ArrowOutlines.h"

#include <algorithm>
#include <initializer_list>

namespace tessaro {

using namespace outline;

namespace {

using i64 = std::int64_t;

// Widens a parameter to 64 bits, so the percentage products below are computed in that width and
// divided by 100 only afterwards.
i64 P(const KindParams& params, int k) { return params[static_cast<std::size_t>(k)]; }

// Where the entry or exit point of a rounded vertex lies: toward a neighbour, or toward the
// box edge at the vertex's own x or y. The two agree in the ordinary layout; when parameters
// make arms overlap the edge keeps the corner turning the way it was drawn.
enum class Aim : std::uint8_t { Prev, Next, Top, Bottom, Left, Right };

// `entry` and `exit` matter only for a rounded vertex. A fixed vertex takes its position from
// `point` and ignores `x` and `y`.
struct Vertex {
    i64 x = 0;
    i64 y = 0;
    bool rounded = false;
    Aim entry = Aim::Prev;
    Aim exit = Aim::Next;
    bool fixed = false;  // `point` is given directly (a tip in the middle of a side)
    Point point;
};

// The closed outline of an arrow as a cycle of vertices. Sharp vertices become straight
// pieces; rounded ones a corner rounded at the vertex, entered and left r away from it.
class VertexCycle {
public:
    // Vertices join the cycle in call order, which sets both the drawing direction and the indices
    // of the emitted points. Inserting or rounding a vertex shifts the points after it, and with
    // them the entries of ArrowHeadNumberPoints.
    void Sharp(i64 x, i64 y) { Add({x, y, false, Aim::Prev, Aim::Next, false, {}}); }
    void Round(i64 x, i64 y, Aim entry = Aim::Prev, Aim exit = Aim::Next) {
        Add({x, y, true, entry, exit, false, {}});
    }
    void Fixed(Point p) { Add({0, 0, false, Aim::Prev, Aim::Next, true, p}); }

    // One starting point, three points for the straight piece between each vertex and the next,
    // and three more for each rounded corner. Seven vertices with two of them rounded give 1 + 21
    // + 6 = 28.
    int PointCount() const {
        int rounded = 0;
        for (int k = 0; k < n_; ++k) rounded += v_[static_cast<std::size_t>(k)].rounded ? 1 : 0;
        return 1 + 3 * n_ + 3 * rounded;
    }

    // Places the vertices, works out where each corner is entered and left, then writes the
    // pieces. An empty cycle or a short `out` gives 0 before anything is written.
    int Emit(const BoxFrame& f, i64 r, std::span<Point> out) const {
        const int count = PointCount();
        if (n_ == 0 || out.size() < static_cast<std::size_t>(count)) return 0;
        std::array<Point, kCapacity> at{}, entry{}, exit{};
        // All positions have to be known before the entry and exit pass, because Aim::Next looks
        // at a vertex further on and vertex 0 may look back at the last one.
        for (int k = 0; k < n_; ++k) {
            const Vertex& v = v_[static_cast<std::size_t>(k)];
            at[static_cast<std::size_t>(k)] = v.fixed ? v.point : f.At(v.x, v.y);
        }
        auto aim = [&](int k, Aim a) -> Point {
            const Vertex& v = v_[static_cast<std::size_t>(k)];
            switch (a) {
                // Adding n_ first keeps the index from going negative at vertex 0: with 7
                // vertices, (0 + 7 - 1) % 7 is 6, the last one.
                case Aim::Prev: return at[static_cast<std::size_t>((k + n_ - 1) % n_)];
                case Aim::Next: return at[static_cast<std::size_t>((k + 1) % n_)];
                case Aim::Top: return f.Top(v.x);
                case Aim::Bottom: return f.Bottom(v.x);
                case Aim::Left: return f.Left(v.y);
                case Aim::Right: return f.Right(v.y);
            }
            return at[static_cast<std::size_t>(k)];
        };
        for (int k = 0; k < n_; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            const Vertex& v = v_[i];
            // A sharp vertex is entered and left at its own position, so the straight pieces below
            // need no separate case for it.
            entry[i] = v.rounded ? Move(at[i], aim(k, v.entry), r) : at[i];
            exit[i] = v.rounded ? Move(at[i], aim(k, v.exit), r) : at[i];
        }
        std::size_t pos = 0;
        auto put = [&](Point p) { out[pos++] = p; };
        // The outline starts at the entry of vertex 0 and not at its corner, so the closing piece
        // can end on the same point. A rounded vertex 0 fills points 0 to 3, a sharp one only
        // point 0.
        put(entry[0]);
        if (v_[0].rounded) {
            put(at[0]);
            put(at[0]);
            put(exit[0]);
        }
        for (int k = 1; k < n_; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            // A straight piece is a Bezier with its control points on its two ends; its start was
            // already written as the end of the piece before. A rounded corner uses the vertex
            // twice as control point, so the curve bends toward the corner without touching it.
            put(exit[i - 1]);
            put(entry[i]);
            put(entry[i]);
            if (v_[i].rounded) {
                put(at[i]);
                put(at[i]);
                put(exit[i]);
            }
        }
        put(exit[static_cast<std::size_t>(n_ - 1)]);
        put(entry[0]);
        put(entry[0]);
        return count;
    }

private:
    // Kind 17 fills all 24 places. Add ignores a vertex beyond them, so the capacity has to grow
    // with the longest cycle.
    static constexpr int kCapacity = 24;
    void Add(const Vertex& v) {
        if (n_ < kCapacity) v_[static_cast<std::size_t>(n_++)] = v;
    }
    std::array<Vertex, kCapacity> v_{};
    int n_ = 0;
};

// Sizes shared by the arrow kinds: L along the arrow, H across, and four fifths of each, the
// room the heads are measured in.
struct ArrowBox {
    i64 l = 0;
    i64 h = 0;
    i64 lq = 0;
    i64 hq = 0;
};

// Multiplying before dividing loses less to truncation: a length of 7 gives 28 / 5 = 5, while 7 /
// 5 * 4 would give 4. A box of 200 by 100 has lq 160 and hq 80.
ArrowBox ArrowBoxOf(i64 length, i64 height) { return {length, height, (4 * length) / 5, (4 * height) / 5}; }

struct Head {
    i64 length = 0;
    i64 width = 0;
};

// A head pointing left or right, and one pointing up or down. A width parameter of 0 still
// gives one percent.
Head SideHead(const ArrowBox& b, i64 lengthParam, i64 widthParam) {
    // In a box of 200 by 100, parameters 50 and 49 give a head 50 * 160 / 100 = 80 long and 50 *
    // 80 / 100 = 40 wide.
    return {Sat(lengthParam * b.lq / 100), Sat((widthParam + 1) * b.hq / 100)};
}
Head EndHead(const ArrowBox& b, i64 lengthParam, i64 widthParam) {
    // This head runs across the box, so the two measures change places: the same box and
    // parameters give a length of 40 and a width of 80.
    return {Sat(lengthParam * b.hq / 100), Sat((widthParam + 1) * b.lq / 100)};
}

// The shaft width from the widest head, or from the box when no head has a width.
i64 ShaftWidth(const ArrowBox& b, std::initializer_list<Head> heads,
               std::initializer_list<i64> widthParams, i64 p2) {
    i64 widest = 0;
    for (const Head& h : heads) widest = std::max(widest, h.width);
    // The parameters are tested and not the widths, since a parameter of 0 can still produce a
    // positive width. Heads 40 and 24 wide with p2 at 49 give a shaft of 40 * 50 / 100 = 20; with
    // all width parameters 0 and hq at 80, the same p2 gives 40.
    const bool anyWidth = std::any_of(widthParams.begin(), widthParams.end(), [](i64 w) { return w != 0; });
    if (!anyWidth) widest = b.hq;
    return Sat(widest * (p2 + 1) / 100);
}

// Kinds 7 and 8 measure along the top edge, every other arrow along the bottom edge.
BoxFrame TopFrame(const BoxQuad& p) { return BoxFrame(p, Dist(p[0], p[1]), Dist(p[1], p[2])); }
// Both frames take their height from the right edge, so only the length depends on which frame a
// builder asks for.
BoxFrame BottomFrame(const BoxQuad& p) { return BoxFrame(p, Dist(p[3], p[2]), Dist(p[1], p[2])); }

// Writes all points or none: a short span stays untouched and the 0 travels back through
// BuildArrowKindOutline.
int Write(std::span<Point> out, std::initializer_list<Point> points) {
    if (out.size() < points.size()) return 0;
    std::copy(points.begin(), points.end(), out.begin());
    return static_cast<int>(points.size());
}

// Kind 7: a polygon with the head at the right; the shaft keeps its width back to the turn
// position and then changes linearly to the back-end width at the left edge.
int BuildArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = TopFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const i64 backWidth = Sat(b.h * (P(k, 4) + 1) / 100);
    const i64 sw = Sat(b.h * (P(k, 2) + 1) / 100);
    // The head length c and the turn position t are distances back from the right edge. With a
    // length of 200 and parameter 5 at 60, t is 120 and the turn lies at x = 80.
    const i64 c = P(k, 3) * b.lq / 100;
    // The lower edges are placed at H - o and H - e, mirroring the upper ones, so an odd remainder
    // widens the shaft by one instead of shifting it off the centre line.
    const i64 o = (b.h - sw) / 2;
    const i64 e = (b.h - backWidth) / 2;
    const i64 t = P(k, 5) * b.l / 100;
    const i64 L = b.l, H = b.h;
    return Write(out, {f.At(0, e), f.At(L - t, o), f.At(L - c, o), f.At(L - c, 0), Mid(p[1], p[2]),
                       f.At(L - c, H), f.At(L - c, H - o), f.At(L - t, H - o), f.At(0, H - e)});
}

// Kind 8: a polygon with a head at each end.
int BuildDoubleArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = TopFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    // Both heads span the full height here, so the shaft is a percentage of the box height and not
    // of a head width.
    const i64 sw = Sat(b.h * (P(k, 2) + 1) / 100);
    const i64 a = P(k, 3) * b.lq / 100;
    const i64 c = P(k, 6) * b.lq / 100;
    const i64 u = (b.h - sw) / 2;
    const i64 L = b.l, H = b.h;
    return Write(out, {f.At(a, 0), f.At(a, u), f.At(L - c, u), f.At(L - c, 0), Mid(p[1], p[2]),
                       f.At(L - c, H), f.At(L - c, H - u), f.At(a, H - u), f.At(a, H), Mid(p[3], p[0])});
}

// Kind 9: the head with a solid shaft up to the turn position (points 0..27), then five
// dashes over the band that narrows from the right edge to the end of the shaft; the dashes
// grow toward the head and the one at the tail end comes last.
int BuildDashedArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    constexpr int kTotal = kDashedArrowHeadPoints + kDashedArrowDashes * kDashedArrowDashPoints;
    // Checked for the whole outline up front, because the head alone would fit into a shorter span
    // and be left there without its dashes.
    if (out.size() < static_cast<std::size_t>(kTotal)) return 0;
    const BoxFrame f = TopFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const i64 backWidth = Sat(b.h * (P(k, 4) + 1) / 100);
    const i64 sw = Sat(b.h * (P(k, 2) + 1) / 100);
    // The head lies at the left in this kind, so c and t count from the left edge, the other way
    // round from kind 7.
    const i64 c = P(k, 3) * b.lq / 100;
    const i64 t = b.l * P(k, 5) / 100;
    const i64 r = P(k, 0) * sw / 100;
    const i64 h = (b.h - sw) / 2;
    const i64 H = b.h;

    VertexCycle head;
    head.Fixed(Mid(p[3], p[0]));
    head.Sharp(c, 0);
    head.Sharp(c, h);
    head.Round(t, h);
    head.Round(t, H - h);
    head.Sharp(c, H - h);
    head.Sharp(c, H);
    if (head.Emit(f, r, out) != kDashedArrowHeadPoints) return 0;

    // Vertices 3 and 4 of the head are the rounded shaft corners. They fill points 9 to 12 and 15
    // to 18, each as entry, corner twice, exit, so 10 and 16 are the corners before rounding. The
    // dash band therefore does not depend on the radius. A vertex added before them would move
    // these indices.
    const Point shaftTop = out[10];
    const Point shaftBottom = out[16];
    const Point tailTop = f.At(b.l, (H - backWidth) / 2);
    const Point tailBottom = f.At(b.l, H - (H - backWidth) / 2);

    // Percentages of the band from tail to head, in the ratio 1 to 5 and adding up to 100. Each
    // step covers a dash and the gap after it.
    static constexpr float kSteps[kDashedArrowDashes] = {6.6666665f, 13.333333f, 20.0f, 26.666666f, 33.333332f};
    // Parameter 10 is the share of each step left empty. At 25 the fill is 0.75: the first dash
    // covers 0 to 5 percent of the band, and the second starts at 6.67 and ends at 16.67.
    const float fill = static_cast<float>((100 - P(k, 10)) / 100.0);
    float acc = 0.0f;
    for (int d = 0; d < kDashedArrowDashes; ++d) {
        const float f0 = acc / 100.0f;
        const float f1 = (acc + fill * kSteps[d]) / 100.0f;
        // A and B are the dash ends on the tail side, C and D those on the head side. Taking the
        // same fraction along the upper and lower edge makes each dash follow the narrowing band.
        const Point A = Frac(tailTop, shaftTop, f0);
        const Point B = Frac(tailBottom, shaftBottom, f0);
        const Point C = Frac(tailTop, shaftTop, f1);
        const Point D = Frac(tailBottom, shaftBottom, f1);
        acc += kSteps[d];

        // The radius is a percentage of the dash length along its upper edge, so the short dashes
        // near the tail get smaller corners.
        const i64 rr = P(k, 0) * Dist(C, A) / 100;
        // The loop runs from the tail but fills the slots from the back: dash 0 starts at point 28
        // + 4 * 25 = 128, dash 4 at point 28.
        const std::size_t base = static_cast<std::size_t>(kDashedArrowHeadPoints + (kDashedArrowDashes - 1 - d) * kDashedArrowDashPoints);
        // Each dash is a closed Bezier of its own: a start point, then a rounded corner and a
        // straight side four times, 1 + 8 * 3 = 25 points.
        const std::array<Point, 25> dash = {
            Move(C, D, rr), C, C, Move(C, A, rr), Move(C, A, rr), Move(A, C, rr), Move(A, C, rr),
            A, A, Move(A, B, rr), Move(A, B, rr), Move(B, A, rr), Move(B, A, rr),
            B, B, Move(B, D, rr), Move(B, D, rr), Move(D, B, rr), Move(D, B, rr),
            D, D, Move(D, C, rr), Move(D, C, rr), Move(C, D, rr), Move(C, D, rr)};
        std::copy(dash.begin(), dash.end(), out.begin() + static_cast<std::ptrdiff_t>(base));
    }
    return kTotal;
}

// Kind 10: two heads pointing left, joined by a U-turn at the right; no rounding.
int BuildCurveArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = SideHead(b, P(k, 6), P(k, 7));
    const i64 sw = ShaftWidth(b, {h1, h2}, {P(k, 4), P(k, 7)}, P(k, 2));
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length;
    // C and F are how far each head stands out beyond the shaft on either side.
    const i64 C = (w1 - sw) / 2;
    const i64 F = (w2 - sw) / 2;
    const i64 L = b.l, H = b.h;
    const Point tip1 = f.At(0, w1 / 2);
    const Point a = f.At(l1, 0);
    const Point bb = f.At(l1, C);
    const Point c = f.At(l2, H - F);
    const Point d = f.At(l2, H);
    const Point tip2 = f.At(0, H - w2 / 2);
    const Point e = f.At(l2, H - w2);
    const Point g = f.At(l2, H - (w2 - F));
    const Point j = f.At(l1, w1 - C);
    const Point m = f.At(l1, w1);
    // Points written two or three times make straight pieces. The four written once are the
    // control points of the outer and inner turn. The outer turn therefore stays short of the
    // right edge: with L at 200 and both heads 80 long it reaches x = 170.
    return Write(out, {tip1, tip1, a, a, a, bb, bb, f.At(L, C), f.At(L, H - F), c, c, d, d, d,
                       tip2, tip2, tip2, e, e, e, g, g, f.At(L - sw, H - (w2 - F)),
                       f.At(L - sw, w1 - C), j, j, m, m, m, tip1, tip1});
}

// Kind 11: three heads to the right on a spine at the left.
int BuildEArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = SideHead(b, P(k, 6), P(k, 7));
    const Head h3 = SideHead(b, P(k, 8), P(k, 9));
    const i64 sw = ShaftWidth(b, {h1, h2, h3}, {P(k, 4), P(k, 7), P(k, 9)}, P(k, 2));
    // The radius is a percentage of the shaft width, so the corners scale with the arms. The
    // middle arm reaches s above and below its centre line c.
    const i64 s = sw / 2, r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length, w3 = h3.width, l3 = h3.length;
    // The far side of the shaft is written as w1 - t rather than t + sw, so both sides of the head
    // stand out equally. With w1 at 41 and sw at 20, t is 10 and the shaft runs from 10 to 31.
    const i64 t = (w1 - sw) / 2;
    const i64 B = (w3 - sw) / 2;
    const i64 c = P(k, 5) * b.h / 100;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    v.Round(0, t);
    v.Sharp(L - l1, t);
    v.Sharp(L - l1, 0);
    v.Sharp(L, w1 / 2);
    v.Sharp(L - l1, w1);
    v.Sharp(L - l1, w1 - t);
    // The next vertex normally lies below, but a small c can lift it above this corner. With w1 -
    // t at 60 and c - s at 50, aiming at the bottom edge still leaves the corner downward.
    v.Round(sw, w1 - t, Aim::Prev, Aim::Bottom);
    v.Round(sw, c - s, Aim::Top, Aim::Right);
    v.Sharp(L - l2, c - s);
    v.Sharp(L - l2, c - w2 / 2);
    v.Sharp(L, c);
    v.Sharp(L - l2, c + w2 / 2);
    v.Sharp(L - l2, c + s);
    v.Round(sw, c + s, Aim::Prev, Aim::Bottom);
    v.Round(sw, H - (w3 - B), Aim::Top, Aim::Next);
    v.Sharp(L - l3, H - (w3 - B));
    v.Sharp(L - l3, H - w3);
    v.Sharp(L, H - w3 / 2);
    v.Sharp(L - l3, H);
    v.Sharp(L - l3, H - B);
    v.Round(0, H - B);
    return v.Emit(f, r, out);
}

// Kind 12: two heads to the right and the spine ending in a head pointing down.
int BuildFArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = SideHead(b, P(k, 6), P(k, 7));
    const Head h3 = EndHead(b, P(k, 8), P(k, 9));
    const i64 sw = ShaftWidth(b, {h1, h2, h3}, {P(k, 4), P(k, 7), P(k, 9)}, P(k, 2));
    const i64 s = sw / 2, r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length, w3 = h3.width, l3 = h3.length;
    // The third head points down, so C is a distance along x, and the spine runs from x = C to x =
    // w3 - C.
    const i64 C = (w3 - sw) / 2;
    const i64 D = (w1 - sw) / 2;
    const i64 x = w3 - C;
    const i64 c = P(k, 5) * b.h / 100;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    // The vertex before this one in the cycle is the last one added, straight below at (C, H -
    // l3). Aiming at the bottom edge keeps the entry on that side however long the third head is.
    v.Round(C, D, Aim::Bottom, Aim::Next);
    v.Sharp(L - l1, D);
    v.Sharp(L - l1, 0);
    v.Sharp(L, w1 / 2);
    v.Sharp(L - l1, w1);
    v.Sharp(L - l1, w1 - D);
    v.Round(x, w1 - D, Aim::Prev, Aim::Bottom);
    v.Round(x, c - s, Aim::Top, Aim::Right);
    v.Sharp(L - l2, c - s);
    v.Sharp(L - l2, c - w2 / 2);
    v.Sharp(L, c);
    v.Sharp(L - l2, c + w2 / 2);
    v.Sharp(L - l2, c + s);
    v.Round(x, c + s, Aim::Prev, Aim::Bottom);
    v.Sharp(x, H - l3);
    v.Sharp(w3, H - l3);
    v.Sharp(w3 / 2, H);
    v.Sharp(0, H - l3);
    v.Sharp(C, H - l3);
    return v.Emit(f, r, out);
}

// Kind 13: a bar across the middle joining a left head at the top with a right and a left
// head at the bottom.
int BuildHArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = SideHead(b, P(k, 6), P(k, 7));
    const Head h3 = SideHead(b, P(k, 8), P(k, 9));
    const i64 sw = ShaftWidth(b, {h1, h2, h3}, {P(k, 4), P(k, 7), P(k, 9)}, P(k, 2));
    const i64 s = sw / 2, r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length, w3 = h3.width, l3 = h3.length;
    const i64 a = (w1 - sw) / 2;
    const i64 C = (w2 - sw) / 2;
    // m is the centre line of the upright part, at a percentage of the length, and x0 and x1 are
    // its left and right sides.
    const i64 m = P(k, 5) * b.l / 100;
    const i64 x1 = m + s, x0 = m - s;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    v.Sharp(0, w1 / 2);
    v.Sharp(l1, 0);
    v.Sharp(l1, a);
    v.Round(x1, a);
    v.Round(x1, H - (w2 - C), Aim::Prev, Aim::Right);
    v.Sharp(L - l2, H - (w2 - C));
    v.Sharp(L - l2, H - w2);
    v.Sharp(L, H - w2 / 2);
    v.Sharp(L - l2, H);
    v.Sharp(L - l2, H - C);
    // The lower shaft edge runs in one piece from the right head to the left one. The third head
    // is centred on the second head's line at H - w2 / 2, so both share one shaft and the third
    // needs no offset of its own.
    v.Sharp(l3, H - C);
    v.Sharp(l3, H - w2 / 2 + w3 / 2);
    v.Sharp(0, H - w2 / 2);
    v.Sharp(l3, H - w2 / 2 - w3 / 2);
    v.Sharp(l3, H - (w2 - C));
    v.Round(x0, H - (w2 - C), Aim::Left, Aim::Top);
    v.Round(x0, w1 - a, Aim::Bottom, Aim::Left);
    v.Sharp(l1, w1 - a);
    v.Sharp(l1, w1);
    return v.Emit(f, r, out);
}

// Kind 14: a head to the right at the top and one pointing down at the left.
int BuildLArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = EndHead(b, P(k, 6), P(k, 7));
    const i64 sw = ShaftWidth(b, {h1, h2}, {P(k, 4), P(k, 7)}, P(k, 2));
    const i64 r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length;
    // A is the overhang of the right head along y, w that of the lower head along x. Together they
    // give the outer corner (w, A) and the inner one (w2 - w, w1 - A).
    const i64 A = (w1 - sw) / 2;
    const i64 w = (w2 - sw) / 2;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    v.Round(w, A, Aim::Bottom, Aim::Next);
    v.Sharp(L - l1, A);
    v.Sharp(L - l1, 0);
    v.Sharp(L, w1 / 2);
    v.Sharp(L - l1, w1);
    v.Sharp(L - l1, w1 - A);
    v.Round(w2 - w, w1 - A, Aim::Prev, Aim::Bottom);
    v.Sharp(w2 - w, H - l2);
    v.Sharp(w2, H - l2);
    v.Sharp(w2 / 2, H);
    v.Sharp(0, H - l2);
    v.Sharp(w, H - l2);
    return v.Emit(f, r, out);
}

// Kind 15: a bar at the top with heads at both ends and a stem down to a third head.
int BuildTArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = SideHead(b, P(k, 6), P(k, 7));
    const Head h3 = EndHead(b, P(k, 8), P(k, 9));
    const i64 sw = ShaftWidth(b, {h1, h2, h3}, {P(k, 4), P(k, 7), P(k, 9)}, P(k, 2));
    const i64 s = sw / 2, r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length, w3 = h3.width, l3 = h3.length;
    const i64 F = (w1 - sw) / 2;
    const i64 c = P(k, 5) * b.l / 100;
    // The lower edge of the bar, where the stem corners sit, counted from the centre line of the
    // first head.
    const i64 y = w1 / 2 + s;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    v.Sharp(0, w1 / 2);
    v.Sharp(l1, 0);
    v.Sharp(l1, F);
    v.Sharp(L - l2, F);
    // The second head is centred on the first head's line, which keeps the two tips level when
    // their widths differ: with w1 at 40 and w2 at 24 it spans y = 8 to 32 around 20.
    v.Sharp(L - l2, w1 / 2 - w2 / 2);
    v.Sharp(L, w1 / 2);
    v.Sharp(L - l2, w1 / 2 + w2 / 2);
    v.Sharp(L - l2, w1 - F);
    v.Round(c + s, y, Aim::Right, Aim::Bottom);
    v.Sharp(c + s, H - l3);
    v.Sharp(c + w3 / 2, H - l3);
    v.Sharp(c, H);
    v.Sharp(c - w3 / 2, H - l3);
    v.Sharp(c - s, H - l3);
    v.Round(c - s, y, Aim::Bottom, Aim::Left);
    v.Sharp(l1, w1 - F);
    v.Sharp(l1, w1);
    return v.Emit(f, r, out);
}

// Kind 16: two heads to the right joined at the left.
int BuildUArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = SideHead(b, P(k, 6), P(k, 7));
    const i64 sw = ShaftWidth(b, {h1, h2}, {P(k, 4), P(k, 7)}, P(k, 2));
    const i64 r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length;
    // The upper arm is measured down from the top with o, the lower one up from the bottom with
    // bb, so each head keeps its own width while the shaft stays common.
    const i64 o = (w1 - sw) / 2;
    const i64 bb = (w2 - sw) / 2;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    v.Round(0, o);
    v.Sharp(L - l1, o);
    v.Sharp(L - l1, 0);
    v.Sharp(L, w1 / 2);
    v.Sharp(L - l1, w1);
    v.Sharp(L - l1, w1 - o);
    v.Round(sw, w1 - o, Aim::Prev, Aim::Bottom);
    v.Round(sw, H - (w2 - bb), Aim::Top, Aim::Right);
    v.Sharp(L - l2, H - (w2 - bb));
    v.Sharp(L - l2, H - w2);
    v.Sharp(L, H - w2 / 2);
    v.Sharp(L - l2, H);
    v.Sharp(L - l2, H - bb);
    v.Round(0, H - bb);
    return v.Emit(f, r, out);
}

// Kind 17: a cross with a head on each arm.
int BuildXArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = EndHead(b, P(k, 6), P(k, 7));
    const Head h3 = SideHead(b, P(k, 8), P(k, 9));
    const Head h4 = EndHead(b, P(k, 13), P(k, 14));
    const i64 sw = ShaftWidth(b, {h1, h2, h3, h4}, {P(k, 4), P(k, 7), P(k, 9), P(k, 14)}, P(k, 2));
    const i64 s = sw / 2, r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length;
    const i64 w3 = h3.width, l3 = h3.length, w4 = h4.width, l4 = h4.length;
    // c and d are the crossing point, and the four arms share the edges c - s, c + s, d - s and d
    // + s. The heads run left, top, right, bottom, the order their numbers follow.
    const i64 c = P(k, 5) * b.l / 100;
    const i64 d = P(k, 12) * b.h / 100;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    v.Sharp(0, d);
    v.Sharp(l1, d - w1 / 2);
    v.Sharp(l1, d - s);
    v.Round(c - s, d - s, Aim::Left, Aim::Top);
    v.Sharp(c - s, l2);
    v.Sharp(c - w2 / 2, l2);
    v.Sharp(c, 0);
    v.Sharp(c + w2 / 2, l2);
    v.Sharp(c + s, l2);
    v.Round(c + s, d - s, Aim::Top, Aim::Right);
    v.Sharp(L - l3, d - s);
    v.Sharp(L - l3, d - w3 / 2);
    v.Sharp(L, d);
    v.Sharp(L - l3, d + w3 / 2);
    v.Sharp(L - l3, d + s);
    v.Round(c + s, d + s, Aim::Right, Aim::Bottom);
    v.Sharp(c + s, H - l4);
    v.Sharp(c + w4 / 2, H - l4);
    v.Sharp(c, H);
    v.Sharp(c - w4 / 2, H - l4);
    v.Sharp(c - s, H - l4);
    v.Round(c - s, d + s, Aim::Bottom, Aim::Left);
    v.Sharp(l1, d + s);
    v.Sharp(l1, d + w1 / 2);
    return v.Emit(f, r, out);
}

// Kind 18: a head to the left at the top and one to the right at the bottom, joined by a
// vertical bar.
int BuildZArrow(const BoxQuad& p, const KindParams& k, std::span<Point> out) {
    const BoxFrame f = BottomFrame(p);
    const ArrowBox b = ArrowBoxOf(f.Length(), f.Height());
    const Head h1 = SideHead(b, P(k, 3), P(k, 4));
    const Head h2 = SideHead(b, P(k, 6), P(k, 7));
    const i64 sw = ShaftWidth(b, {h1, h2}, {P(k, 4), P(k, 7)}, P(k, 2));
    const i64 s = sw / 2, r = P(k, 0) * sw / 100;
    const i64 w1 = h1.width, l1 = h1.length, w2 = h2.width, l2 = h2.length;
    const i64 C = (w1 - sw) / 2;
    const i64 B = (w2 - sw) / 2;
    const i64 m = P(k, 5) * b.l / 100;
    // The sides of the vertical bar. The upper arm meets it at the outer corner (x1, C), the lower
    // arm at (x0, H - B); the other two rounded corners are the inner ones.
    const i64 x1 = m + s, x0 = m - s;
    const i64 L = b.l, H = b.h;
    VertexCycle v;
    v.Sharp(0, w1 / 2);
    v.Sharp(l1, 0);
    v.Sharp(l1, C);
    v.Round(x1, C);
    v.Round(x1, H - (w2 - B), Aim::Prev, Aim::Right);
    v.Sharp(L - l2, H - (w2 - B));
    v.Sharp(L - l2, H - w2);
    v.Sharp(L, H - w2 / 2);
    v.Sharp(L - l2, H);
    v.Sharp(L - l2, H - B);
    v.Round(x0, H - B, Aim::Right, Aim::Next);
    v.Round(x0, w1 - C, Aim::Prev, Aim::Left);
    v.Sharp(l1, w1 - C);
    v.Sharp(l1, w1);
    return v.Emit(f, r, out);
}

}  // namespace

int ArrowOutlinePointCount(int kind) {
    // Indexed from kFirstArrowKind, and each entry has to equal what the kind's builder returns.
    // Kind 11 has 21 vertices, 6 of them rounded: 1 + 63 + 18 = 82. Kind 9 adds 5 * 25 dash points
    // to its 28.
    static constexpr int kCounts[] = {9, 10, 153, 31, 82, 70, 70, 43, 58, 55, 85, 55};
    return IsArrowKind(kind) ? kCounts[kind - kFirstArrowKind] : 0;
}

int BuildArrowKindOutline(int kind, const BoxQuad& p, const KindParams& params, std::span<Point> out) {
    switch (kind) {
        case 7: return BuildArrow(p, params, out);
        case 8: return BuildDoubleArrow(p, params, out);
        case 9: return BuildDashedArrow(p, params, out);
        case 10: return BuildCurveArrow(p, params, out);
        case 11: return BuildEArrow(p, params, out);
        case 12: return BuildFArrow(p, params, out);
        case 13: return BuildHArrow(p, params, out);
        case 14: return BuildLArrow(p, params, out);
        case 15: return BuildTArrow(p, params, out);
        case 16: return BuildUArrow(p, params, out);
        case 17: return BuildXArrow(p, params, out);
        case 18: return BuildZArrow(p, params, out);
        default: return 0;
    }
}

std::array<int, 4> ArrowHeadNumberPoints(int kind) {
    // In the vertex cycles a sharp vertex moves the index on by 3 and a rounded one by 6. In kind
    // 11 the rounded vertex 0 ends at point 3 and three sharp ones follow, so the first tip is
    // point 12.
    switch (kind) {
        case 8: return {4, 9, -1, -1};
        case 10: return {0, 15, -1, -1};
        case 11: return {12, 39, 66, -1};
        case 12: return {12, 39, 60, -1};
        case 13: return {0, 27, 42, -1};
        case 14: return {12, 33, -1, -1};
        case 15: return {0, 15, 36, -1};
        case 16: return {12, 39, -1, -1};
        case 17: return {0, 21, 42, 63};
        case 18: return {0, 27, -1, -1};
        default: return {-1, -1, -1, -1};
    }
}

}  // namespace tessaro
