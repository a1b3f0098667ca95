#pragma once
// Route geometry of one arc, as pure integer geometry: from the two resolved end points and the
// record's kind, parameters and end shapes to the route polyline, the handle points, the mark
// segments of the omission and straddle lines and the line ends drawn under arrow heads; and
// the four searches that place an automatic end on a node's outline.
//
// Everything is in device units of one zoom: page units times the zoom, truncated toward zero.
// The engine (CArcSub) resolves the ends from the document and stores the result into the
// arc's work entry; these functions know nothing of the document.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "diagram/ObjectWork.h"

namespace tessaro {

// trunc(v x zoom), saturating.
int ZoomUnits(double v, double zoom);
Point ZoomPoint(Point p, double zoom);

// Everything the route of one arc depends on.
struct ArcRouteInput {
    int kind = 0;
    std::array<std::int32_t, kKindParamCount> params{};
    double angle = 0.0;       // lightning zig-zag angle, turn of the omission marks
    double zoom = 1.0;
    Point start;              // resolved start and end, device units
    Point end;
    int pageWidth = 0;        // page size in device units (the trunks of kinds 2 and 6 stay on it)
    int pageHeight = 0;
    ArcEnd startEnd;          // end shapes: arrows shorten the drawn line
    ArcEnd endEnd;
};

// The longest route of any kind: the five-point curves.
inline constexpr int kMaxRoutePoints = 10;

// What a route is made of; the engine copies it into the arc's work entry.
struct ArcRoute {
    std::array<Point, kMaxRoutePoints + 1> polyline{};  // kNoPoint after the last point
    int count = 0;
    std::array<Point, 6> handles{};                  // handles 1..5; kNoPoint when unused
    std::array<Point, 4> endSegments{};              // two mark segments (kinds 11, 12)
    std::array<Point, 2> endPoints{};                // start and end as drawn

    std::span<const Point> Points() const { return {polyline.data(), static_cast<std::size_t>(count)}; }
};

// Builds the route of the kind. Kind 0 and values outside 1..23 give an empty route.
ArcRoute BuildArcRoute(const ArcRouteInput& in);

// The point (2 x length + 8) x zoom back from `to` toward `from`: where the line stops under an
// arrow head of that length. `to` itself when the two points coincide.
Point GetEndShapeOffset(int endLength, double zoom, Point from, Point to);

// The point p% of the way from S to E (each coordinate truncated).
Point PercentPosition(Point s, Point e, int percent);

// Y + trunc((X - Y) x 0.8): the Bezier control point pulled from Y toward X.
Point PullPoint(Point x, Point y);

// ---- automatic ends ----------------------------------------------------------------------

// One end as the searches see it. `reference` is the node's centre for an automatic end, the
// resolved point otherwise; `outline` the attached node's outline in the target (automatic
// ends only).
struct AutoEndInput {
    bool automatic = false;
    Point reference;
    std::span<const Point> outline;
};

struct ResolvedEnds {
    Point start;
    Point end;
    friend bool operator==(const ResolvedEnds&, const ResolvedEnds&) = default;
};

// Relation lines with bends: each automatic end is searched along the full-page line through
// its reference point (vertical or horizontal); the crossing nearest in that coordinate to the
// other end's reference wins. A search without a crossing puts both ends on their references.
ResolvedEnds AutoAttachOrthogonal(bool firstVertical, bool lastVertical, int pageWidth,
                                  int pageHeight, const AutoEndInput& start, const AutoEndInput& end);
// Parallel relation lines: the outermost crossing on the trunk's side (p0 >= 0: greater
// coordinate) wins; no crossing puts both ends on their references.
ResolvedEnds AutoAttachParallel(bool legsVertical, int trunkOffset, int pageWidth, int pageHeight,
                                const AutoEndInput& start, const AutoEndInput& end);
// Straight kinds: the crossing of the centre-to-centre segment nearest to the other end's
// reference; no crossing at either end puts both ends on their references.
ResolvedEnds AutoAttachByCentres(const AutoEndInput& start, const AutoEndInput& end);
// Curves: the crossing of the segment from the reference toward the nearest control point,
// then of the unbounded lines; an end that finds nothing keeps its own reference.
ResolvedEnds AutoAttachCurve(Point firstControl, Point lastControl, const AutoEndInput& start,
                             const AutoEndInput& end);

// Chooses the search of the kind and runs it (only when at least one end is automatic).
ResolvedEnds ResolveAutomaticEnds(const ArcRouteInput& in, const AutoEndInput& start,
                                  const AutoEndInput& end);

}  // namespace tessaro
