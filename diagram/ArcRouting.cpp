/*
 * Computes where an arc runs: its route points, its handle points, the ends its line is drawn to,
 * and where automatic ends meet a node's outline. BuildArcRoute dispatches on the kind to a
 * builder that appends points through RouteWriter, then SetDrawnEnds derives the drawn ends from
 * the finished route. ResolveAutomaticEnds is a separate step that returns end points without
 * changing its input, so they affect a route only when passed in as its start and end. Stored
 * parameters are multiplied by the zoom here, while start and end points are used as given.
 */
#include "diagram/ArcRouting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/MathSub.h"
#include "diagram/ArcKinds.h"

namespace tessaro {

namespace {

// Integer midpoint per coordinate: smaller + (larger - smaller) / 2.
int Mid(int a, int b) { return CMathSub::MidPoint(a, 0, b, 0).x; }

// Mirrors p through the centre: centre 10 and p 4 give 16. The sum is formed in 64 bits and then
// clamped, because doubling a coordinate can overflow an int.
Point Reflect(Point centre, Point p) {
    return {ClampToInt(2LL * centre.x - p.x), ClampToInt(2LL * centre.y - p.y)};
}

// Widened first, since the difference of two ints may not fit in an int.
std::int64_t AbsDiff(int a, int b) { return std::llabs(static_cast<std::int64_t>(a) - b); }

// Calls f(a, b) for every edge of the closed outline: point i-1 to point i, the last edge
// closing to point 0.
template <class F>
void ForEachEdge(std::span<const Point> outline, F&& f) {
    const std::size_t n = outline.size();
    // i runs up to n so that the last pass pairs the final point with point 0: four points give
    // 0-1, 1-2, 2-3 and 3-0. An empty outline gives no edges.
    for (std::size_t i = 1; i <= n; ++i) f(outline[i - 1], outline[i == n ? 0 : i]);
}

// The crossing of the line a-b with the outline that scores lowest; ties keep the first found.
template <class Score>
std::optional<Point> LowestCrossing(std::span<const Point> outline, Point a, Point b, bool infinite,
                                    Score&& score) {
    // Stays empty when no edge is crossed, which callers use as the signal to fall back. Edges are
    // visited in outline order, so the strict comparison below makes the result repeatable when a
    // corner is hit by two edges.
    std::optional<Point> best;
    std::int64_t bestScore = 0;
    ForEachEdge(outline, [&](Point c, Point d) {
        const auto x = CMathSub::SegmentIntersection(infinite, a, b, c, d);
        if (!x) return;
        const std::int64_t s = score(*x);
        if (!best || s < bestScore) {
            best = x;
            bestScore = s;
        }
    });
    return best;
}

// The full-page line through p: vertical from y 0 to H, or horizontal from x 0 to W.
void PageLine(bool vertical, Point p, int w, int h, Point& a, Point& b) {
    // The line stops at the page's borders, so a segment test against it finds no crossing on a
    // part of an outline that lies off the page.
    if (vertical) {
        a = {p.x, 0};
        b = {p.x, h};
    } else {
        a = {0, p.y};
        b = {w, p.y};
    }
}

// The plain reference points serve both as the result for ends that are not automatic and as the
// fallback when a search fails.
ResolvedEnds References(const AutoEndInput& start, const AutoEndInput& end) {
    return {start.reference, end.reference};
}

// Kind parameters hold a point as two consecutive values in unzoomed units. They are scaled on
// each use, so the stored values never depend on the current zoom.
Point StoredPoint(const std::array<std::int32_t, kKindParamCount>& p, int first, double zoom) {
    return {ZoomUnits(p[static_cast<std::size_t>(first)], zoom),
            ZoomUnits(p[static_cast<std::size_t>(first) + 1], zoom)};
}

// Writes points into the route, stopping at its capacity.
struct RouteWriter {
    // Held by reference, so the route must outlive the writer. Points beyond the capacity are
    // dropped, and count therefore stays a valid bound for the polyline. Handle numbers are
    // 1-based and stored one slot lower.
    ArcRoute& route;
    void Add(Point p) {
        if (route.count < kMaxRoutePoints) route.polyline[static_cast<std::size_t>(route.count++)] = p;
    }
    void Handle(int number, Point p) {
        if (number >= 1 && number <= 5) route.handles[static_cast<std::size_t>(number - 1)] = p;
    }
};

// Builds a zig-zag around c, the point at params[0] percent of the chord. An arm of length l is
// aimed at the start, turned by the arc's angle to give r, and mirrored through c to give a. The
// stroke from a to r thus passes through c and is about 2l long, 30 pixels for the default 15 at
// zoom 1.
void BuildLightning(const ArcRouteInput& in, RouteWriter& w) {
    const Point s = in.start, e = in.end;
    const Point c = PercentPosition(s, e, in.params[0]);
    const int l = ZoomUnits(in.params[1], in.zoom);
    // The angle from the upright arm to the direction of the start. With the start straight to the
    // left of c and l positive, it is pi minus -pi/2, or 3pi/2. Using -l in the second arctangent
    // keeps the difference right for a negative l too, where the arm begins below c.
    const double toStart = std::atan2(static_cast<double>(s.y) - c.y, static_cast<double>(s.x) - c.x) -
                           std::atan2(-static_cast<double>(l), 0.0);
    const Point u = CMathSub::RotatePoint(true, c, Point{c.x, SatSub(c.y, l)}, toStart);
    const Point r = CMathSub::RotatePoint(true, c, u, in.angle);
    const Point a = Reflect(c, r);
    w.Add(s);
    w.Add(a);
    w.Add(r);
    w.Add(e);
    w.Handle(1, c);
    w.Handle(2, a);
    w.Handle(3, r);
}

// Builds a break in the line: a box centred on c and turned by the arc's angle, with the route
// touching its two opposite sides p0-p3 and p1-p2.
void BuildOmission(const ArcRouteInput& in, RouteWriter& w) {
    const Point s = in.start, e = in.end;
    const Point c = PercentPosition(s, e, in.params[0]);
    const int g = ClampToInt(2LL * ZoomUnits(in.params[1], in.zoom));
    const int k = TruncToInt(2.0 * in.params[2] * in.zoom);
    // Corners are inclusive pixels, hence the minus 1: the defaults 5 and 70 at zoom 1 give g 10
    // and k 140, so the far corner is (9, 139).
    std::array<Point, 4> box = {Point{0, 0}, Point{SatSub(g, 1), 0}, Point{SatSub(g, 1), SatSub(k, 1)},
                                Point{0, SatSub(k, 1)}};
    const CornersBounds cb = CMathSub::RotateCornersBounds(std::span<Point, 4>(box), in.angle);
    // The box was turned near the origin, so it is shifted here to bring the middle of its rotated
    // bounds onto c. The sums are 64-bit and clamped to stay within int.
    const int dx = ClampToInt(static_cast<std::int64_t>(c.x) + cb.offset.x - cb.width / 2);
    const int dy = ClampToInt(static_cast<std::int64_t>(c.y) + cb.offset.y - cb.height / 2);
    for (Point& p : box) p = {SatAdd(p.x, dx), SatAdd(p.y, dy)};
    const Point p0 = box[0], p1 = box[1], p2 = box[2], p3 = box[3];

    // When the chord misses a side, for instance because the box is turned along it, the side's
    // midpoint stands in so that the route still has four points.
    const Point x1 = CMathSub::SegmentIntersection(false, s, e, p0, p3).value_or(CMathSub::MidPoint(p0, p3));
    const Point x2 = CMathSub::SegmentIntersection(false, e, s, p2, p1).value_or(CMathSub::MidPoint(p1, p2));
    // Rotation can put either side nearer the start, so the crossings are ordered by distance.
    // Without this the route could double back across the box.
    const Point a = CMathSub::Distance(x1, s) < CMathSub::Distance(x2, s) ? x1 : x2;
    const Point b = CMathSub::Distance(x1, e) < CMathSub::Distance(x2, e) ? x1 : x2;
    w.Add(s);
    w.Add(a);
    w.Add(b);
    w.Add(e);
    w.route.endSegments = {p0, p3, p2, p1};
    w.Handle(1, c);
    w.Handle(2, a);
    w.Handle(3, b);
    w.Handle(4, CMathSub::MidPoint(p0, p1));
    w.Handle(5, CMathSub::MidPoint(p2, p3));
}

// Lays p and far at distance l on either side of c along the chord, and q at the same distance off
// it. On a chord from 0 to 100 with the defaults 50 and 20 at zoom 1, c is 50 and p and far are 30
// and 70. The aiming angle is found as in BuildLightning.
void BuildStraddle(const ArcRouteInput& in, RouteWriter& w) {
    const Point s = in.start, e = in.end;
    const Point c = PercentPosition(s, e, in.params[0]);
    const int l = ZoomUnits(in.params[1], in.zoom);
    const double toStart = std::atan2(static_cast<double>(s.y) - c.y, static_cast<double>(s.x) - c.x) -
                           std::atan2(-static_cast<double>(l), 0.0);
    const Point p = CMathSub::RotatePoint(false, c, Point{c.x, SatSub(c.y, l)}, toStart);
    // Only the parity of params[2] matters here: it picks the side of the chord on which q lies.
    // The default 70 is even and takes the negative quarter turn.
    const Point q = CMathSub::RotatePoint(false, c, p, in.params[2] % 2 == 1 ? kQuarterTurn : -kQuarterTurn);
    const Point far = Reflect(c, p);
    w.Add(s);
    w.Add(p);
    w.Add(far);
    w.Add(e);
    // Two segments that meet at q, from far to q and from q back to p, forming the peak over the
    // gap.
    w.route.endSegments = {far, q, q, p};
    w.Handle(1, c);
    w.Handle(2, p);
    w.Handle(3, far);
    w.Handle(4, q);
}

// Writes cubic Bezier sections that share their joining points, so the count is 3 x sections + 1:
// 4, 7 or 10. Each section has one pull point, which PullPoint turns into two controls, one
// against each end of the section. The kinds past the first two share the three-section layout.
void BuildCurve(const ArcRouteInput& in, RouteWriter& w) {
    const Point s = in.start, e = in.end;
    // Read ahead of the other points because the one-section curve stores only this one. Its later
    // parameters hold plain numbers, not coordinates.
    const Point q1 = StoredPoint(in.params, 0, in.zoom);
    if (in.kind == arc_kind::kCurve1) {
        w.Add(s);
        w.Add(PullPoint(q1, s));
        w.Add(PullPoint(q1, e));
        w.Add(e);
        w.Handle(1, q1);
        return;
    }
    // In the longer curves q2 and q4 are points the curve passes through, while q1, q3 and q5 are
    // pull points it only bends toward.
    const Point q2 = StoredPoint(in.params, 2, in.zoom);
    const Point q3 = StoredPoint(in.params, 4, in.zoom);
    if (in.kind == arc_kind::kCurve2) {
        w.Add(s);
        w.Add(PullPoint(q1, s));
        w.Add(PullPoint(q1, q2));
        w.Add(q2);
        w.Add(PullPoint(q3, q2));
        w.Add(PullPoint(q3, e));
        w.Add(e);
        w.Handle(1, q1);
        w.Handle(2, q2);
        w.Handle(3, q3);
        return;
    }
    const Point q4 = StoredPoint(in.params, 6, in.zoom);
    const Point q5 = StoredPoint(in.params, 8, in.zoom);
    w.Add(s);
    w.Add(PullPoint(q1, s));
    w.Add(PullPoint(q1, q2));
    w.Add(q2);
    w.Add(PullPoint(q3, q2));
    w.Add(PullPoint(q3, q4));
    w.Add(q4);
    w.Add(PullPoint(q5, q4));
    w.Add(PullPoint(q5, e));
    w.Add(e);
    w.Handle(1, q1);
    w.Handle(2, q2);
    w.Handle(3, q3);
    w.Handle(4, q4);
    w.Handle(5, q5);
}

void BuildPolyline(const ArcRouteInput& in, RouteWriter& w) {
    const Point s = in.start, e = in.end;
    const auto& p = in.params;
    switch (in.kind) {
        case arc_kind::kStraight:
        case arc_kind::kMountain:
        case arc_kind::kWave:
        case arc_kind::kJaggedMountain:
        case arc_kind::kJaggedWave:
            // The midpoint does not change the line's shape. It gives the route a third point,
            // which the straight kind offers as its inner joint.
            w.Add(s);
            w.Add(CMathSub::MidPoint(s, e));
            w.Add(e);
            break;
        case arc_kind::kVerticalParallel: {
            // The trunk is measured from the start and kept on the page: start 40, offset 50 and
            // zoom 2 give 140, or 120 on a page 120 wide. The inner max is needed because
            // std::clamp requires its upper bound not to be below the lower one.
            const int t = std::clamp(SatAdd(s.x, ZoomUnits(p[0], in.zoom)), 0, std::max(in.pageWidth, 0));
            w.Add(s);
            w.Add({t, s.y});
            w.Add({t, e.y});
            w.Add(e);
            w.Handle(1, {t, Mid(s.y, e.y)});
            break;
        }
        case arc_kind::kVertical1:
            w.Add(s);
            w.Add({s.x, e.y});
            w.Add(e);
            break;
        case arc_kind::kVertical2: {
            // Measured from the start only, so moving the end leaves the crossbar where it is. The
            // handle sits at the middle of that bar.
            const int y = SatAdd(s.y, ZoomUnits(p[0], in.zoom));
            w.Add(s);
            w.Add({s.x, y});
            w.Add({e.x, y});
            w.Add(e);
            w.Handle(1, {Mid(s.x, e.x), y});
            break;
        }
        case arc_kind::kVertical3: {
            // Both bends are offsets from the start, params[0] down and params[1] across. Each
            // handle sits on the segment that its parameter moves: handle 1 on the horizontal one,
            // handle 2 on the vertical one.
            const int y = SatAdd(s.y, ZoomUnits(p[0], in.zoom));
            const int x = SatAdd(s.x, ZoomUnits(p[1], in.zoom));
            w.Add(s);
            w.Add({s.x, y});
            w.Add({x, y});
            w.Add({x, e.y});
            w.Add(e);
            w.Handle(1, {Mid(s.x, x), y});
            w.Handle(2, {x, Mid(y, e.y)});
            break;
        }
        case arc_kind::kHorizontalParallel: {
            const int t = std::clamp(SatAdd(s.y, ZoomUnits(p[0], in.zoom)), 0, std::max(in.pageHeight, 0));
            w.Add(s);
            w.Add({s.x, t});
            w.Add({e.x, t});
            w.Add(e);
            w.Handle(1, {Mid(s.x, e.x), t});
            break;
        }
        case arc_kind::kHorizontal1:
            w.Add(s);
            w.Add({e.x, s.y});
            w.Add(e);
            break;
        case arc_kind::kHorizontal2: {
            const int x = SatAdd(s.x, ZoomUnits(p[0], in.zoom));
            w.Add(s);
            w.Add({x, s.y});
            w.Add({x, e.y});
            w.Add(e);
            w.Handle(1, {x, Mid(s.y, e.y)});
            break;
        }
        case arc_kind::kHorizontal3: {
            // As in the vertical counterpart, params[0] is the vertical offset and params[1] the
            // horizontal one, although this route leaves sideways. With the defaults 50 and 21 at
            // zoom 1, (0, 0) to (100, 100) bends at (21, 0), (21, 50) and (100, 50).
            const int y = SatAdd(s.y, ZoomUnits(p[0], in.zoom));
            const int x = SatAdd(s.x, ZoomUnits(p[1], in.zoom));
            w.Add(s);
            w.Add({x, s.y});
            w.Add({x, y});
            w.Add({e.x, y});
            w.Add(e);
            w.Handle(1, {x, Mid(s.y, y)});
            w.Handle(2, {Mid(x, e.x), y});
            break;
        }
        case arc_kind::kLightning:
            BuildLightning(in, w);
            break;
        case arc_kind::kOmission:
            BuildOmission(in, w);
            break;
        case arc_kind::kStraddle:
            BuildStraddle(in, w);
            break;
        default:
            if (IsCurveArcKind(in.kind)) BuildCurve(in, w);
            break;
    }
}

// Must run after the route is complete, since the direction of each end comes from its
// neighbouring point. The polyline keeps its true ends, and only endPoints receives the shortened
// ones.
void SetDrawnEnds(const ArcRouteInput& in, ArcRoute& route) {
    const int n = route.count;
    // A route without two points has no direction, so endPoints keeps its initial value.
    if (n < 2) return;
    const auto& pts = route.polyline;
    const Point first = pts[0];
    const Point last = pts[static_cast<std::size_t>(n - 1)];
    const bool startArrow = in.startEnd.Kind == arc_end::kArrow;
    const bool endArrow = in.endEnd.Kind == arc_end::kArrow;
    const int kind = in.kind;

    // The start's neighbour is the second route point, the end's the second-to-last; the
    // straight and wave kinds look along the chord to the other end (the same direction).
    const bool alongChord = kind == arc_kind::kStraight || (kind >= arc_kind::kMountain && kind <= arc_kind::kJaggedWave);
    const Point startNeighbour = alongChord ? last : pts[1];
    const Point endNeighbour = alongChord ? first : pts[static_cast<std::size_t>(n - 2)];
    const Point shortStart = GetEndShapeOffset(in.startEnd.Length, in.zoom, startNeighbour, first);
    const Point shortEnd = GetEndShapeOffset(in.endEnd.Length, in.zoom, endNeighbour, last);

    // These kinds always get both ends, shortened just where an arrow sits. Kinds 10 to 12 write
    // an end only if it has an arrow, and curves store the shortened points whatever the end
    // shapes are, so a reader must also look at the end's kind.
    if ((kind >= 1 && kind <= 9) || alongChord) {
        route.endPoints = {startArrow ? shortStart : first, endArrow ? shortEnd : last};
    } else if (kind >= arc_kind::kLightning && kind <= arc_kind::kStraddle) {
        if (startArrow) route.endPoints[0] = shortStart;
        if (endArrow) route.endPoints[1] = shortEnd;
    } else if (IsCurveArcKind(kind)) {
        route.endPoints = {shortStart, shortEnd};
    }
}

}  // namespace

// Cuts toward zero: 15 at zoom 1.5 gives 22, and -15 gives -22.
int ZoomUnits(double v, double zoom) { return TruncToInt(v * zoom); }

Point ZoomPoint(Point p, double zoom) { return {ZoomUnits(p.x, zoom), ZoomUnits(p.y, zoom)}; }

// The offset is cut before it is added, so it shrinks toward s: from 10 to 45 at 50 percent gives
// 10 + 17 = 27, while from 45 to 10 gives 45 - 17 = 28. The percentage is not limited, and values
// outside 0 to 100 fall beyond the chord.
Point PercentPosition(Point s, Point e, int percent) {
    const double f = static_cast<double>(percent) / 100.0;
    return {TruncToInt(static_cast<double>(s.x) + std::trunc((static_cast<double>(e.x) - s.x) * f)),
            TruncToInt(static_cast<double>(s.y) + std::trunc((static_cast<double>(e.y) - s.y) * f))};
}

Point PullPoint(Point x, Point y) { return CMathSub::Lerp(x, y, 0.8f); }

// Steps back from `to` toward `from` by room for the end shape. Length 5 at zoom 2 gives d = (10 +
// 8) x 2 = 36, so a line from (0, 0) to (100, 0) is cut at (64, 0).
Point GetEndShapeOffset(int endLength, double zoom, Point from, Point to) {
    const int d = TruncToInt((2.0 * endLength + 8.0) * zoom);
    const int n = CMathSub::Distance(from, to);
    // Coincident points give no direction to step back along: the line keeps its end.
    if (n == 0) return to;
    // The ratio and its products are single precision, so that the default arrow (length 3)
    // shortens the line by exactly 14 pixels at zoom 1 whatever the line's length.
    const float r = static_cast<float>(d) / static_cast<float>(n);
    auto back = [r](int t, int f) {
        const float step = static_cast<float>(static_cast<double>(t) - f) * r;
        return TruncToInt(static_cast<double>(t) - std::trunc(static_cast<double>(step)));
    };
    return {back(to.x, from.x), back(to.y, from.y)};
}

ArcRoute BuildArcRoute(const ArcRouteInput& in) {
    ArcRoute route;
    // Unused slots hold kNoPoint, so a reader can tell them from real points, including the
    // handles a kind does not define. Kind 0 and values outside the range leave the count at 0.
    route.polyline.fill(kNoPoint);
    route.handles.fill(kNoPoint);
    RouteWriter w{route};
    if (in.kind >= 1 && in.kind <= arc_kind::kLast) BuildPolyline(in, w);
    SetDrawnEnds(in, route);
    return route;
}

// ---- automatic ends ----------------------------------------------------------------------

ResolvedEnds AutoAttachOrthogonal(bool firstVertical, bool lastVertical, int pageWidth,
                                  int pageHeight, const AutoEndInput& start, const AutoEndInput& end) {
    // Each automatic end moves along the page line through its reference, in the direction of its
    // own leg, to the crossing nearest the other end. For an outline spanning y 0 to 50 and
    // another end at y 300, the crossings score 300 and 250, and y 50 wins.
    ResolvedEnds out = References(start, end);
    if (start.automatic) {
        Point a, b;
        PageLine(firstVertical, start.reference, pageWidth, pageHeight, a, b);
        const Point other = end.reference;
        const auto best = LowestCrossing(start.outline, a, b, false, [&](Point x) {
            return firstVertical ? AbsDiff(x.y, other.y) : AbsDiff(x.x, other.x);
        });
        // A failed search gives up both ends, even one already found, so a route never mixes a
        // resolved end with a failed one.
        if (!best) return References(start, end);
        out.start = *best;
    }
    if (end.automatic) {
        Point a, b;
        PageLine(lastVertical, end.reference, pageWidth, pageHeight, a, b);
        // Uses the reference of the start, not its new position, so the result does not depend on
        // which end is handled first.
        const Point other = start.reference;
        const auto best = LowestCrossing(end.outline, a, b, false, [&](Point x) {
            return lastVertical ? AbsDiff(x.y, other.y) : AbsDiff(x.x, other.x);
        });
        if (!best) return References(start, end);
        out.end = *best;
    }
    return out;
}

ResolvedEnds AutoAttachParallel(bool legsVertical, int trunkOffset, int pageWidth, int pageHeight,
                                const AutoEndInput& start, const AutoEndInput& end) {
    // The outermost crossing on the trunk's side: the greatest coordinate for a trunk at or
    // after the start, the smallest for one before it.
    auto search = [&](const AutoEndInput& side) {
        Point a, b;
        PageLine(legsVertical, side.reference, pageWidth, pageHeight, a, b);
        // Starting from the reference means that only crossings strictly beyond it on the trunk's
        // side are taken. An unchanged point therefore tells the caller that nothing was found.
        Point current = side.reference;
        ForEachEdge(side.outline, [&](Point c, Point d) {
            const auto x = CMathSub::SegmentIntersection(false, a, b, c, d);
            if (!x) return;
            const int v = legsVertical ? x->y : x->x;
            const int cur = legsVertical ? current.y : current.x;
            if (trunkOffset >= 0 ? v > cur : v < cur) current = *x;
        });
        return current;
    };
    ResolvedEnds out = References(start, end);
    if (start.automatic) {
        out.start = search(start);
        if (out.start == start.reference) return References(start, end);
    }
    if (end.automatic) {
        out.end = search(end);
        if (out.end == end.reference) return References(start, end);
    }
    return out;
}

// Each automatic end goes to the crossing, on the segment between the two references, that lies
// nearest the opposite reference. As with the orthogonal search, one miss returns both references.
ResolvedEnds AutoAttachByCentres(const AutoEndInput& start, const AutoEndInput& end) {
    ResolvedEnds out = References(start, end);
    const Point a = start.reference, b = end.reference;
    if (start.automatic) {
        const auto best = LowestCrossing(start.outline, a, b, false,
                                         [&](Point x) { return std::int64_t{CMathSub::Distance(x, b)}; });
        if (!best) return References(start, end);
        out.start = *best;
    }
    if (end.automatic) {
        const auto best = LowestCrossing(end.outline, a, b, false,
                                         [&](Point x) { return std::int64_t{CMathSub::Distance(x, a)}; });
        if (!best) return References(start, end);
        out.end = *best;
    }
    return out;
}

ResolvedEnds AutoAttachCurve(Point firstControl, Point lastControl, const AutoEndInput& start,
                             const AutoEndInput& end) {
    // Tries three stages: a crossing between the reference and the control, then one on the
    // extended line, for a control that lies inside the outline, and finally the reference itself.
    // Each end falls back on its own here, without resetting the other.
    auto search = [](const AutoEndInput& side, Point a, Point b, Point toward) {
        auto score = [&](Point x) { return std::int64_t{CMathSub::Distance(x, toward)}; };
        if (auto best = LowestCrossing(side.outline, a, b, false, score)) return *best;
        if (auto best = LowestCrossing(side.outline, a, b, true, score)) return *best;
        return side.reference;
    };
    ResolvedEnds out = References(start, end);
    if (start.automatic) out.start = search(start, start.reference, firstControl, firstControl);
    if (end.automatic) out.end = search(end, lastControl, end.reference, lastControl);
    return out;
}

// Picks the search that fits the kind's route. The flags passed below state whether the first and
// last legs are vertical and must agree with the shapes in BuildPolyline: a leg attached along the
// wrong axis would no longer meet the outline at the point found.
ResolvedEnds ResolveAutomaticEnds(const ArcRouteInput& in, const AutoEndInput& start,
                                  const AutoEndInput& end) {
    if (!start.automatic && !end.automatic) return References(start, end);
    const int w = in.pageWidth, h = in.pageHeight;
    switch (in.kind) {
        case arc_kind::kVertical1:
        case arc_kind::kVertical3:
            return AutoAttachOrthogonal(true, false, w, h, start, end);
        case arc_kind::kVertical2:
            return AutoAttachOrthogonal(true, true, w, h, start, end);
        case arc_kind::kHorizontal1:
        case arc_kind::kHorizontal3:
            return AutoAttachOrthogonal(false, true, w, h, start, end);
        case arc_kind::kHorizontal2:
            return AutoAttachOrthogonal(false, false, w, h, start, end);
        case arc_kind::kVerticalParallel:
            // A vertical trunk has horizontal legs, hence false. Only the sign of params[0]
            // matters to the search, so it is passed without scaling.
            return AutoAttachParallel(false, in.params[0], w, h, start, end);
        case arc_kind::kHorizontalParallel:
            return AutoAttachParallel(true, in.params[0], w, h, start, end);
        default:
            break;
    }
    if (IsCurveArcKind(in.kind)) {
        const Point q1 = StoredPoint(in.params, 0, in.zoom);
        const int last = in.kind == arc_kind::kCurve1 ? 0 : in.kind == arc_kind::kCurve2 ? 2 : 4;
        return AutoAttachCurve(q1, StoredPoint(in.params, last, in.zoom), start, end);
    }
    // Kinds with no fixed leg direction, such as the straight, lightning and wave lines, attach
    // along the line between the references.
    return AutoAttachByCentres(start, end);
}

}  // namespace tessaro
