#pragma once
// Outlines of the twelve block arrows (node kinds 7..18): wide arrows with one to four heads
// on arms of a common shaft width. Kinds 7 and 8 are polygons, the dashed arrow (9) is a
// head followed by five dashes, every other kind one closed poly-Bezier whose rounded
// corners sit at chosen vertices.
#include <array>
#include <span>

#include "diagram/NodeShapeParams.h"
#include "diagram/outlines/OutlineGeometry.h"

namespace tessaro {

inline constexpr int kFirstArrowKind = 7;
inline constexpr int kLastArrowKind = 18;

constexpr bool IsArrowKind(int kind) { return kind >= kFirstArrowKind && kind <= kLastArrowKind; }

// Outline points of an arrow kind (0 for any other kind).
int ArrowOutlinePointCount(int kind);

// Builds the outline of an arrow kind from the box corners and the kind parameters into
// `out`; returns the number of points, 0 for a kind that is no arrow or an `out` too small.
int BuildArrowKindOutline(int kind, const BoxQuad& p, const KindParams& params, std::span<Point> out);

// The dashed arrow's pieces inside its 153 points: the head (points 0..27) and five dashes of
// 25 points, the one at the tail end last.
inline constexpr int kDashedArrowHeadPoints = 28;
inline constexpr int kDashedArrowDashPoints = 25;
inline constexpr int kDashedArrowDashes = 5;

// Outline points at which the numbers 1..4 of an arrow's heads are written; -1 where the
// kind has no such head (kinds 7 and 9 have none).
std::array<int, 4> ArrowHeadNumberPoints(int kind);

}  // namespace tessaro
