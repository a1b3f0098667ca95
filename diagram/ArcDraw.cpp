/*
 * Turns arc records into points and paints them: zigzag and wave lines, rails and bead chains, a
 * band of varying width, end marks, a coordinate label and an angle dial. Geometry is computed
 * first by functions that touch no painter, and the Draw functions then hand the points to
 * DrawStyledLine or straight to the Painter. Points are in device units, so record sizes pass
 * through ZoomUnits before they are combined with them. Coordinates are truncated to integers at
 * each stage of the curve arithmetic, so reordering it can move pixels. No state outlives a call,
 * and the functions that change the painter's pen, brush or font save and restore it.
 */
#include "diagram/ArcDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/MathSub.h"
#include "app/Utility.h"
#include "diagram/ArcKinds.h"
#include "diagram/ArcRouting.h"
#include "diagram/FaceFill.h"
#include "diagram/NodePaint.h"
#include "diagram/StyledLine.h"

namespace tessaro {

namespace {

// The quarter turns of the wave lines, as the waves have always been drawn.
constexpr double kWaveUp = 1.5707963;
constexpr double kWaveDown = 4.7123889;

constexpr ColorRef kLabelColour = 0x448E4B;

Point Mid(Point a, Point b) { return CMathSub::MidPoint(a, b); }

ArcPiece Segment(Point a, Point b) { return ArcPiece{{a, b, Point{}, Point{}}, 2}; }
ArcPiece Curve(Point a, Point b, Point c, Point d) { return ArcPiece{{a, b, c, d}, 4}; }

// P + trunc((Q - P) x f) per coordinate, the product in single precision like the ratio.
Point FloatLerp(Point p, Point q, float f) {
    // Truncation pulls the result toward p whichever way q lies: from 10 to 15 at 0.5 the step 2.5
    // becomes 2 and gives 12, from 10 to 5 it gives 8. The difference is taken in double so that
    // far apart coordinates cannot overflow an int.
    auto one = [f](int a, int b) {
        const float step = static_cast<float>(static_cast<double>(b) - a) * f;
        return TruncToInt(static_cast<double>(a) + std::trunc(static_cast<double>(step)));
    };
    return {one(p.x, q.x), one(p.y, q.y)};
}

// The chord walk shared by the mountain and wave lines: the chord point of step k lies
// k x f percent along P0 -> P1.
struct ChordWalk {
    Point p0, p1;
    int length = 1;   // chord length, 1 for a chord of none
    int step = 1;     // device units per step, at least 1
    float percent = 0.0f;
    int height = 0;
    int flatRun = 0;
    long long limit = 0;

    ChordWalk(int kind, const std::array<std::int32_t, kKindParamCount>& params, double zoom, Point a,
              Point b, bool atLeastOnePercent)
        : p0(a), p1(b) {
        length = CMathSub::Distance(a, b);
        // A chord of no length would divide by zero in percent below. With length 1 the walk stays
        // on P0, Beyond never holds, and only limit ends the callers' loops.
        if (length == 0) length = 1;
        const bool jagged = kind == arc_kind::kJaggedMountain || kind == arc_kind::kJaggedWave;
        // Integer division drops the remainder: 20 gives 6 for the jagged kinds and 10 for the
        // others. The floor of 1 on the next line keeps a tiny size or zoom from producing a step
        // that never advances.
        const int units = jagged ? params[0] / 3 : params[0] / 2;
        step = std::max(ZoomUnits(units, zoom), 1);
        // A step of 10 on a chord of 200 gives 5 percent, so At(3) lies 15 percent along the
        // chord.
        percent = static_cast<float>(step) * 100.0f / static_cast<float>(length);
        // The wave lines ask for this floor, which spreads their steps to about a hundred along
        // the chord at most; the mountain lines keep the true percentage.
        if (atLeastOnePercent) percent = std::max(percent, 1.0f);
        height = ZoomUnits(params[1], zoom);
        // The flat run moves the step counter; a damaged value must not overflow it.
        flatRun = std::clamp(params[2], -1000000, 1000000);
        // Bounds the number of rounds, not of steps: length 200 with step 10 allows 63. The bound
        // is needed because a negative flatRun moves the counter backwards, and then the walk
        // might never get past the end of the chord.
        limit = std::min<long long>(static_cast<long long>(length / step) * 3 + 3, kMaxWaveSteps);
    }

    Point At(long long k) const { return FloatLerp(p0, p1, static_cast<float>(k) * percent / 100.0f); }
    // Measured as distance from P0, so a point exactly at the chord's length already counts as
    // beyond, and P1 is left to the closing piece of the caller.
    bool Beyond(Point p) const { return CMathSub::Distance(p0, p) >= length; }

    // The peak over chord point b, on the side of the turn.
    Point Peak(Point b, double turn, bool first) const {
        // The base lies height units from b back toward P0, and turning it about b lifts it off
        // the chord.
        Point base = CMathSub::PointAtDistance(height, b, p0);
        // Only for the first peak: when the base falls at a negative coordinate, P0 replaces it,
        // so the peak stands as far from b as P0 does instead of height units.
        if (first && (base.x < 0 || base.y < 0)) base = p0;
        return CMathSub::RotatePoint(false, b, base, turn);
    }
};

Point DeCasteljauLerp(Point p, Point q, float t) { return FloatLerp(p, q, t); }

struct CurveSample {
    Point at;       // B(t)
    Point from;     // F: the point the forward direction comes from
};

// B(t) of one cubic section with every level truncated, and the point F 500 units from the
// second second-level point toward and past the first (for short sections F -> B follows the
// curve).
CurveSample SampleSection(std::span<const Point> s, float t) {
    // Three interpolations, then two, then one. Folding them into a single polynomial would round
    // differently and shift the samples.
    const Point a = DeCasteljauLerp(s[0], s[1], t);
    const Point b = DeCasteljauLerp(s[1], s[2], t);
    const Point c = DeCasteljauLerp(s[2], s[3], t);
    const Point d = DeCasteljauLerp(a, b, t);
    const Point e = DeCasteljauLerp(b, c, t);
    return {DeCasteljauLerp(d, e, t), CMathSub::PointAtDistance(500, e, d)};
}

// The points w to the left and right of `centre`, across the direction from -> centre.
struct Pair {
    Point left, right;
};
Pair PairAcross(Point centre, Point from, int w) {
    // The negative distance steps from centre away from `from`, that is, onward in the direction
    // of travel. PairToward reaches the same forward point from the other description, so left and
    // right mean the same side in both and can be joined in one link. The negation runs in 64 bits
    // because the lowest int has no positive counterpart.
    const Point ahead = CMathSub::PointAtDistance(ClampToInt(-static_cast<long long>(w)), centre, from);
    return {CMathSub::RotatePoint(false, centre, ahead, kThreeQuarterTurn),
            CMathSub::RotatePoint(false, centre, ahead, kQuarterTurn)};
}

// The same pair at `centre` across the direction centre -> toward.
Pair PairToward(Point centre, Point toward, int w) {
    const Point ahead = CMathSub::PointAtDistance(w, centre, toward);
    return {CMathSub::RotatePoint(false, centre, ahead, kThreeQuarterTurn),
            CMathSub::RotatePoint(false, centre, ahead, kQuarterTurn)};
}

// The remainder is taken before the conversion, so 450 degrees gives the same turn as 90; a
// negative angle stays negative.
double Radians(int degrees) { return static_cast<double>(degrees % 360) * kHalfTurn / 180.0; }

std::uint16_t ZoomedLineWidth(const ObjectRecord& arc, double zoom) {
    // Clamped before the narrowing cast, since a width of 65536 would otherwise wrap to 0.
    return static_cast<std::uint16_t>(std::clamp(ZoomUnits(arc.LineWidth, zoom), 0, 65535));
}

// The chains and the band pass a width already multiplied by the zoom.
void DrawChainStroke(Painter& painter, const ObjectRecord& arc, double zoom, int shape,
                     std::span<const Point> points, ColorRef fill, int inflate = 0, int direction = 1) {
    DrawStyledLine(painter, shape, points, fill, ToColorRef(arc.LineColor), RecordLineStyle(arc.LineStyle),
                   ZoomedLineWidth(arc, zoom), inflate, direction, zoom);
}

}  // namespace

// ---- pieces ------------------------------------------------------------------------------

WavePieces MountainLinePieces(int kind, const std::array<std::int32_t, kKindParamCount>& params,
                              double zoom, Point p0, Point p1) {
    WavePieces out;
    const ChordWalk walk(kind, params, zoom, p0, p1, false);
    const bool jagged = kind == arc_kind::kJaggedMountain;
    // Step 0 is P0 itself, so the first peak stands over step 1. Chord 100 with step 10 gives
    // peaks over steps 1, 3, 5, 7 and 9 and returns to the chord at 2, 4, 6 and 8; step 10 is
    // beyond, and the last segment runs from the fifth peak to P1, ten segments in all.
    long long k = 1;
    int i = 0;
    Point c = p0;
    for (long long n = 0; n < walk.limit; ++n) {
        const Point b = walk.At(k++);
        if (walk.Beyond(b)) break;
        // Even rounds rise on one side and odd rounds on the other, so the line crosses the chord.
        // firstPeak must still be unset here, because Peak treats the first one specially.
        const Point peak = walk.Peak(b, i % 2 == 0 ? kWaveUp : kWaveDown, !out.firstPeak);
        out.pieces.push_back(Segment(c, peak));
        c = peak;
        if (!out.firstPeak) out.firstPeak = peak;

        const Point v = walk.At(k++);
        if (walk.Beyond(v)) break;
        out.pieces.push_back(Segment(c, v));
        c = v;

        if (jagged && i % 2 == 0) {
            // The flat run follows even rounds only. With flatRun 3 and the line back on the chord
            // at step 2, the counter goes from 3 to 6, so the flat part ends at step 6 and the
            // next peak stands over step 7.
            k += walk.flatRun;
            const Point w = walk.At(k++);
            if (walk.Beyond(w)) break;
            out.pieces.push_back(Segment(c, w));
            c = w;
            if (!out.firstFlat) out.firstFlat = w;
        }
        ++i;
    }
    // Each break leaves c at the end of the last piece, so this segment joins the line to P1
    // wherever the walk stopped, and draws a plain chord if it stopped at once.
    out.pieces.push_back(Segment(c, p1));
    return out;
}

WavePieces WaveLinePieces(int kind, const std::array<std::int32_t, kKindParamCount>& params,
                          double zoom, Point p0, Point p1) {
    WavePieces out;
    const ChordWalk walk(kind, params, zoom, p0, p1, true);
    const bool jagged = kind == arc_kind::kJaggedWave;
    long long k = 1;
    int i = 0;
    Point c = p0;
    // Holds the side of the last peak drawn and is read again after the loop. The starting value
    // serves a chord too short for a peak.
    double turn = kWaveUp;
    bool afterFlat = false;
    for (long long n = 0; n < walk.limit; ++n) {
        const Point b = walk.At(k++);
        if (walk.Beyond(b)) break;
        // Set only after the test above, so a point beyond the end does not switch the side used
        // by the closing curve.
        turn = i % 2 == 0 ? kWaveUp : kWaveDown;
        const double opposite = i % 2 == 0 ? kWaveDown : kWaveUp;
        const Point peak = walk.Peak(b, turn, !out.firstPeak);
        // The rise leaves c square to the chord, on the peak's side.
        const Point q = CMathSub::RotatePoint(false, c, CMathSub::PointAtDistance(walk.height, c, b), opposite);
        // Controls halfway to q make the curve leave c across the chord and reach the peak along
        // it. The fall below mirrors this with r, so the two halves meet smoothly at the peak.
        out.pieces.push_back(Curve(c, Mid(c, q), Mid(q, peak), peak));
        c = peak;
        afterFlat = false;
        if (!out.firstPeak) out.firstPeak = peak;

        const Point v = walk.At(k++);
        if (walk.Beyond(v)) break;
        const Point r = CMathSub::RotatePoint(false, v, CMathSub::PointAtDistance(walk.height, v, p0), turn);
        out.pieces.push_back(Curve(peak, Mid(peak, r), Mid(r, v), v));
        c = v;

        if (jagged && i % 2 == 0) {
            k += walk.flatRun;
            const Point w = walk.At(k++);
            // The flat run passed the end: the line closes straight along the chord and skips the
            // closing curve below.
            if (walk.Beyond(w)) {
                out.pieces.push_back(Segment(c, p1));
                return out;
            }
            out.pieces.push_back(Segment(c, w));
            c = w;
            afterFlat = true;
            if (!out.firstFlat) out.firstFlat = w;
        }
        ++i;
    }
    // True only if the last piece was a flat run, as each new peak clears it. After a flat run the
    // rest of the chord is drawn straight too; otherwise the line ends in a curve on the side of
    // the last peak.
    if (afterFlat) {
        out.pieces.push_back(Segment(c, p1));
    } else {
        const Point t = CMathSub::RotatePoint(false, p1, CMathSub::PointAtDistance(walk.height, p1, p0), turn);
        out.pieces.push_back(Curve(c, Mid(c, t), Mid(t, p1), p1));
    }
    return out;
}

std::array<Point, 25> WideCurveOutline(const std::array<std::int32_t, kKindParamCount>& params,
                                       double zoom, std::span<const Point, 10> curve, Point q1,
                                       Point q3, Point q5) {
    const int w0 = ZoomUnits(params[10], zoom);
    const int w3 = ZoomUnits(params[11], zoom);
    // Widths at the two inner junctions are spaced evenly between the end widths: 10 and 40 give
    // 10, 20, 30, 40. The 64-bit span keeps the difference and its doubling from overflowing.
    const long long span = static_cast<long long>(w3) - w0;
    const std::array<int, 4> width = {w0, ClampToInt(w0 + span / 3), ClampToInt(w0 + 2 * span / 3), w3};

    // Junctions S, Q2, Q4, E and the control point whose direction each one's edge points are
    // square to. Every edge point is the junction moved its width along the direction from F
    // (500 units from that control point toward the junction and beyond) and then turned, so
    // side A lies on the right of the curve at every junction by default.
    const std::array<Point, 4> junction = {curve[0], curve[3], curve[6], curve[9]};
    const std::array<Point, 4> neighbour = {curve[1], curve[2], curve[5], curve[8]};
    const std::array<std::array<double, 2>, 4> turns = {{
        {Radians(params[15]), Radians(params[15] % 360 + 180)},
        {Radians(270), Radians(90)},
        {Radians(270), Radians(90)},
        {Radians(params[16]), Radians(params[16] % 360 + 180)},
    }};
    std::array<std::array<Point, 2>, 4> edge{};  // [junction][side A, side B]
    for (std::size_t j = 0; j < 4; ++j) {
        const Point f = CMathSub::PointAtDistance(500, neighbour[j], junction[j]);
        const Point base = CMathSub::PointAtDistance(ClampToInt(-static_cast<long long>(width[j])), junction[j], f);
        edge[j][0] = CMathSub::RotatePoint(false, junction[j], base, turns[j][0]);
        edge[j][1] = CMathSub::RotatePoint(false, junction[j], base, turns[j][1]);
    }

    // Control points of each section and side: the edge points pulled toward the corner where
    // the two offset lines of the control polygon meet.
    const std::array<Point, 3> pull = {q1, q3, q5};
    std::array<std::array<std::array<Point, 2>, 2>, 3> control{};  // [section][side][first, second]
    for (std::size_t k = 0; k < 3; ++k) {
        const Point ja = junction[k], jb = junction[k + 1];
        const int wa = width[k], wb = width[k + 1];
        for (std::size_t side = 0; side < 2; ++side) {
            // Seen from the pull point the two junctions lie in roughly opposite directions along
            // the curve, so the turns are swapped between them to put both offsets on the same
            // side.
            const double turnA = side == 0 ? Radians(270) : Radians(90);
            const double turnB = side == 0 ? Radians(90) : Radians(270);
            const Point ga = CMathSub::RotatePoint(false, pull[k], CMathSub::PointAtDistance(wa, pull[k], ja), turnA);
            const Point gb = CMathSub::RotatePoint(false, pull[k], CMathSub::PointAtDistance(wb, pull[k], jb), turnB);
            const Point ea = edge[k][side], eb = edge[k + 1][side];
            // Where the offset lines give no intersection, as when they are parallel, the pull
            // point itself serves as the corner.
            const Point x = CMathSub::SegmentIntersection(true, ea, ga, eb, gb).value_or(pull[k]);
            // Side A always uses 0.8; side B takes a percentage per section from parameters 12 to
            // 14, so 80 there matches side A.
            const float factor = side == 0 ? 0.8f : static_cast<float>(params[12 + k]) / 100.0f;
            control[k][side] = {CMathSub::Lerp(x, ea, factor), CMathSub::Lerp(x, eb, factor)};
        }
    }

    const auto a = [&](std::size_t j) { return edge[j][0]; };
    const auto b = [&](std::size_t j) { return edge[j][1]; };
    // One start point and eight cubics, 1 + 8 x 3 = 25 points: side A forward, a straight cap at
    // the end, side B backward with its control points swapped, and a straight cap home. The
    // doubled points are the caps' control points, which make those cubics straight.
    return {a(0), control[0][0][0], control[0][0][1],
            a(1), control[1][0][0], control[1][0][1],
            a(2), control[2][0][0], control[2][0][1],
            a(3), a(3), b(3), b(3),
            control[2][1][1], control[2][1][0], b(2),
            control[1][1][1], control[1][1][0], b(1),
            control[0][1][1], control[0][1][0], b(0),
            b(0), a(0), a(0)};
}

std::optional<std::array<Point, 4>> ArrowHeadPoints(int endWidth, double zoom, Point tip, Point base) {
    const double dx = static_cast<double>(tip.x) - base.x;
    const double dy = static_cast<double>(tip.y) - base.y;
    const double m = std::sqrt(dx * dx + dy * dy);
    // A head without length has no direction to point in.
    if (m == 0.0) return std::nullopt;
    // Vector v below is half of w laid across the direction from base to tip. With w 8, base (0,
    // 0) and tip (10, 0), v is (0, -4) and the head is (0, 4), (10, 0), (0, -4), (0, 4). The first
    // point is repeated to close the outline.
    const int w = ZoomUnits(static_cast<double>(endWidth) + 5.0, zoom);
    const double half = w / 2.0;
    const int vx = TruncToInt(std::floor(half * dy / m));
    const int vy = TruncToInt(std::floor(half * -dx / m));
    const Point first{SatSub(base.x, vx), SatSub(base.y, vy)};
    return std::array<Point, 4>{first, tip, Point{SatAdd(base.x, vx), SatAdd(base.y, vy)}, first};
}

Rect EndBoxRect(const ArcEnd& end, double zoom, Point centre) {
    // These are half extents: a scaled value of 8 makes a box 16 units across, centred on the end
    // point.
    const int hx = ZoomUnits(static_cast<double>(end.Width) + 3.0, zoom);
    const int hy = ZoomUnits(static_cast<double>(end.Length) + 3.0, zoom);
    return {SatSub(centre.x, hx), SatSub(centre.y, hy), SatAdd(centre.x, hx), SatAdd(centre.y, hy)};
}

std::string CoordinateLabelText(double zoom, int x, int y) {
    char buf[48];
    // Dividing by the zoom turns device units back into document units: 150 at zoom 2 reads 75.
    // Two ints with their separator need at most 25 bytes, so the buffer cannot cut the text.
    std::snprintf(buf, sizeof buf, "%d, %d", TruncToInt(x / zoom), TruncToInt(y / zoom));
    return buf;
}

std::string DialAngleText(double angle) {
    long long d = TruncToInt(angle * 180.0 / (4.0 * std::atan(1.0)));
    // The label counts the opposite way round: one radian truncates to 57 degrees and reads 303.
    // Turning 0 into 360 makes the start read 0 rather than 360.
    if (d == 0) d = 360;
    return std::to_string(360 - d);
}

// ---- painting ----------------------------------------------------------------------------

void DrawArcStroke(Painter& painter, const ObjectRecord& arc, double zoom, int shape,
                   std::span<const Point> points, ColorRef fill, int inflate, int direction) {
    // Passes the record's width beside the zoom, whereas DrawChainStroke passes a width already
    // scaled, so the two helpers are not interchangeable at a zoom other than 1.
    DrawStyledLine(painter, shape, points, fill, ToColorRef(arc.LineColor), RecordLineStyle(arc.LineStyle),
                   RecordLineWidth(arc.LineWidth), inflate, direction, zoom);
}

void DrawArrowHead(Painter& painter, const ArcEnd& end, double zoom, Point tip, Point base) {
    const auto head = ArrowHeadPoints(end.Width, zoom, tip, base);
    if (!head) return;
    // A colour of -1 leaves the part out. The fill goes first so that the frame stays visible on
    // top of it.
    if (end.FillColor != -1) {
        const ColorRef fill = ToColorRef(end.FillColor) & 0xFFFFFFu;
        painter.Save();
        painter.SetPen(Pen::Solid(fill, 1));
        painter.SetBrush(Brush::Solid(fill));
        const auto pts = ToPaintPoints(head->data(), 4);
        painter.Polygon(pts.data(), 4);
        painter.Restore();
    }
    if (end.FrameColor != -1)
        DrawStyledLine(painter, 3, std::span<const Point>(head->data(), 3), kColorRefNone,
                       ToColorRef(end.FrameColor), RecordLineStyle(end.FrameStyle),
                       RecordLineWidth(end.FrameWidth), 0, 1, zoom);
}

void DrawEndBox(Painter& painter, const ArcEnd& end, double zoom, Point centre) {
    if (end.FillColor == -1 && end.FrameColor == -1) return;
    const Rect r = EndBoxRect(end, zoom, centre);
    ColorRef line = ToColorRef(end.FrameColor);
    std::uint16_t style = RecordLineStyle(end.FrameStyle);
    // A filled box without a frame is still outlined, in its fill colour and with style 0, so the
    // frame's width continues to affect its size.
    if (end.FillColor != -1 && end.FrameColor == -1) {
        line = ToColorRef(end.FillColor);
        style = 0;
    }
    const ColorRef fill = ToColorRef(end.FillColor);
    if (end.Kind == arc_end::kCircle) {
        const std::array<Point, 2> box = {Point{r.left, r.top}, Point{r.right, r.bottom}};
        DrawStyledLine(painter, kShapeEllipse, box, fill, line, style, RecordLineWidth(end.FrameWidth), 0, 1, zoom);
    } else {
        const std::array<Point, 4> box = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom},
                                          Point{r.left, r.bottom}};
        DrawStyledLine(painter, kShapeQuad, box, fill, line, style, RecordLineWidth(end.FrameWidth), 0, 1, zoom);
    }
}

void DrawPieces(Painter& painter, const ObjectRecord& arc, double zoom, std::span<const ArcPiece> pieces) {
    for (const ArcPiece& p : pieces) {
        const std::span<const Point> pts(p.points.data(), static_cast<std::size_t>(p.count));
        // The negative shape codes used in these functions equal the number of Bezier points
        // passed, here 4, and 10 and 25 further down.
        DrawArcStroke(painter, arc, zoom, p.count == 2 ? kShapeSegment : -4, pts);
    }
}

WavePieces DrawMountainLine(Painter& painter, const ObjectRecord& arc, double zoom, Point p0, Point p1) {
    // The pieces are returned after drawing so that the caller can read firstPeak and firstFlat
    // without repeating the walk.
    WavePieces wave = MountainLinePieces(arc.ArcKind, arc.KindParams, zoom, p0, p1);
    DrawPieces(painter, arc, zoom, wave.pieces);
    return wave;
}

WavePieces DrawWaveLine(Painter& painter, const ObjectRecord& arc, double zoom, Point p0, Point p1) {
    WavePieces wave = WaveLinePieces(arc.ArcKind, arc.KindParams, zoom, p0, p1);
    DrawPieces(painter, arc, zoom, wave.pieces);
    return wave;
}

void DrawRailArc(Painter& painter, const ObjectRecord& arc, double zoom, std::span<const Point, 10> curve) {
    const int kind = arc.ArcKind;
    const int w = ZoomUnits(arc.KindParams[10], zoom);
    // Samples per section, so the whole curve gets three times as many. At 0 the sampling loop
    // does not run, which also avoids the division by n.
    const int n = std::clamp(arc.KindParams[11], 0, kMaxRailSamples);
    const int direction = arc.KindParams[12];
    const ColorRef fill = ToColorRef(arc.FillColor);
    const ColorRef lineFill = ToColorRef(arc.LineColor);

    // The curve goes under the ticks and the full beads, but for half beads it is drawn after
    // them, at the end.
    if (kind == arc_kind::kTrain || (kind == arc_kind::kBeads && direction == 0))
        DrawChainStroke(painter, arc, zoom, -10, curve, kColorRefNone);

    auto fullBead = [&](Point b) {
        // Start and end of the arc are the same point, which stands for the full circle.
        const Point top{b.x, SatSub(b.y, w / 2)};
        const std::array<Point, 3> pts = {b, top, top};
        DrawChainStroke(painter, arc, zoom, kShapeArc, pts, fill, w, 1);
    };

    long long sample = 0;
    Point previous = curve[0];
    Pair previousPair{};
    bool fillWithLine = true;
    auto link = [&](const Pair& next) {
        // The corners run round the link, down one pair and back up the other, so the quad does
        // not cross itself. Links alternate between line and fill colour, starting with the line
        // colour, and each one leaves its far edge as the near edge of the next.
        const std::array<Point, 4> quad = {previousPair.left, previousPair.right, next.right, next.left};
        DrawChainStroke(painter, arc, zoom, kShapeQuad, quad, fillWithLine ? lineFill : fill);
        fillWithLine = !fillWithLine;
        previousPair = next;
    };

    for (std::size_t section = 0; section < 3; ++section) {
        const std::span<const Point> s = curve.subspan(section * 3, 4);
        for (int i = 0; i < n; ++i, ++sample) {
            // Never reaches 1: with n = 4 the values are 0, 0.25, 0.5 and 0.75. The end of a
            // section is the next one's first sample, so junctions are not drawn twice, and the
            // end of the curve is handled after the loops.
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const CurveSample cs = SampleSection(s, t);
            const Point b = cs.at;
            if (kind == arc_kind::kTrain) {
                const Pair side = PairAcross(b, cs.from, w);
                // Direction 1 draws the left half tick, 2 the right, 3 alternates beginning with
                // the left, and other values draw the full tick. The sample number runs on across
                // sections, so the alternation does not restart at a junction.
                const bool leftTick = direction == 1 || (direction == 3 && sample % 2 == 0);
                const bool rightTick = direction == 2 || (direction == 3 && sample % 2 != 0);
                if (leftTick) {
                    const std::array<Point, 2> seg = {side.left, b};
                    DrawChainStroke(painter, arc, zoom, kShapeSegment, seg, kColorRefNone);
                } else if (rightTick) {
                    const std::array<Point, 2> seg = {b, side.right};
                    DrawChainStroke(painter, arc, zoom, kShapeSegment, seg, kColorRefNone);
                } else {
                    const std::array<Point, 2> seg = {side.left, side.right};
                    DrawChainStroke(painter, arc, zoom, kShapeSegment, seg, kColorRefNone);
                }
            } else if (kind == arc_kind::kRail) {
                // The first link starts square to the way from the start point.
                if (sample == 1) previousPair = PairToward(curve[0], b, w);
                if (sample >= 1) link(PairAcross(b, previous, w));
            } else if (kind == arc_kind::kBeads) {
                if (direction == 0) {
                    fullBead(b);
                } else if (sample > 0) {
                    const Point back = CMathSub::PointAtDistance(w, b, previous);
                    const Point ahead = CMathSub::PointAtDistance(ClampToInt(-static_cast<long long>(w)), b, previous);
                    const std::array<Point, 3> pts = {b, back, ahead};
                    const int flag = direction == 1 ? 0 : direction == 2 ? 1 : static_cast<int>(sample % 2);
                    DrawChainStroke(painter, arc, zoom, kShapeArc, pts, fill, w, flag);
                }
            }
            // Must come last in the round, since links and half beads above take their direction
            // from the sample before.
            previous = b;
        }
    }

    const Point end = curve[9];
    // Any n above 0 gives at least three samples, so the previous pair is set by now. Twelve
    // samples make eleven links in the loop and this twelfth one to the end point.
    if (kind == arc_kind::kRail && sample >= 1) {
        link(PairAcross(end, previous, w));
    } else if (kind == arc_kind::kBeads) {
        if (direction == 0)
            fullBead(end);
        else
            DrawChainStroke(painter, arc, zoom, -10, curve, kColorRefNone);
    }
}

void DrawWideCurve(Painter& painter, const ObjectRecord& arc, double zoom,
                   std::span<const Point, 10> curve, Point q1, Point q3, Point q5) {
    const std::array<Point, 25> outline = WideCurveOutline(arc.KindParams, zoom, curve, q1, q3, q5);
    DrawChainStroke(painter, arc, zoom, -25, outline, ToColorRef(arc.FillColor));
}

void DrawCoordinateLabel(Painter& painter, double zoom, int x, int y) {
    painter.Save();
    painter.SetFont(MakeFontSpec(kDefaultFontName, 8, false, false, false, 0, false));
    painter.SetBackgroundMode(BackgroundMode::Transparent);
    painter.SetTextColor(kLabelColour);
    // The text starts 5 units right of the point, and the saturating sums keep the rectangle from
    // wrapping for points near the int limits.
    painter.DrawTextInRect(PaintRect{SatAdd(x, 5), y, SatAdd(x, 100), SatAdd(y, 50)},
                           CoordinateLabelText(zoom, x, y), kDtSingleLine);
    painter.Restore();
}

void DrawAngleDial(Painter& painter, Point centre, int radius, double angle, bool focused) {
    const int r = std::clamp(radius, 0, kMaxDialRadius);
    painter.Save();
    painter.SetPen(Pen::None());
    Point previous = centre;
    // A radius of 0 or 1 skips the loop, so the division by r is never reached with 0. Each round
    // draws the point found in the one before, so radius 60 gives 58 dots, at 1/60 to 58/60 of the
    // turn; the gap is left around angle 0, where the label goes.
    for (int h = 0; h <= r - 2; ++h) {
        const double a = static_cast<double>(h + 1) / r * kFullTurn;
        const Point p{SatAdd(centre.x, TruncToInt(std::cos(a) * r)), SatAdd(centre.y, TruncToInt(std::sin(a) * r))};
        if (h > 0) {
            // The ring brightens as it goes round.
            const int l = TruncToInt(h * 1.5);
            ColorRef colour;
            if (focused) {
                colour = static_cast<ColorRef>(std::min(l + 50, 255)) |
                         static_cast<ColorRef>(std::min(l + 94, 255)) << 8 |
                         static_cast<ColorRef>(std::min(l + 45, 255)) << 16;
            } else {
                // Step 40 gives l = 60 and a grey of 154, or channels 110, 154 and 105 when
                // focused. The caps keep a channel from spilling into the next byte on large
                // dials.
                const ColorRef g = static_cast<ColorRef>(std::min(l + 94, 255));
                colour = g | g << 8 | g << 16;
            }
            painter.SetBrush(Brush::Solid(colour));
            painter.Ellipse(previous.x - 2, previous.y - 2, previous.x + 3, previous.y + 3);
        }
        previous = p;
    }
    painter.SetFont(MakeFontSpec(kDefaultFontName, 8, false, false, false, 0, false));
    painter.SetBackgroundMode(BackgroundMode::Transparent);
    painter.SetTextColor(kLabelColour);
    // Centres the label on the ring at angle 0, 4 units higher, inside the gap between the last
    // dot and the first.
    const int cx = SatAdd(centre.x, r);
    const int cy = SatSub(centre.y, 4);
    painter.DrawTextInRect(PaintRect{SatSub(cx, 20), SatSub(cy, 20), SatAdd(cx, 20), SatAdd(cy, 20)},
                           DialAngleText(angle), kDtCenter | kDtVCenter | kDtSingleLine);
    painter.Restore();
}

}  // namespace tessaro
