#pragma once
// Outlines of the solid kinds: cube, loop, database (a drum), upper hemisphere (a dome),
// lower hemisphere (a bowl) and bridge, with the points their side faces and inner lines
// are drawn from.
#include <array>
#include <optional>

#include "diagram/outlines/OutlineGeometry.h"

namespace tessaro {

// C0..C5 the hexagonal silhouette, C6 the front face's top-right corner.
std::array<Point, 7> BuildCubeOutline(const BoxQuad& p, int p4, int p2);

std::array<Point, 6> BuildLoopOutline(const BoxQuad& p, int p4, int p2);

// D0..D9: the top ellipse's points and control points, the body's sides and bottom corners.
std::array<Point, 10> BuildDatabaseOutline(const BoxQuad& p, int p4, int p2);
std::array<Point, 6> DatabaseConnectionPoints(const std::array<Point, 10>& d);
// The body (13 points) and the whole top ellipse (7 points), both closed poly-Beziers.
std::array<Point, 13> DatabaseBody(const std::array<Point, 10>& d);
std::array<Point, 7> DatabaseTop(const std::array<Point, 10>& d);

// U0..U6: a closed poly-Bezier of the dome and its base curve.
std::array<Point, 7> BuildUpperHemisphereOutline(const BoxQuad& p, int p12);

// The sample (index 0..99) of the cubic Bezier b0..b3 nearest to the segment s-e among those
// whose foot falls within the segment, with the sample point; nothing when none does.
struct HemisphereArcHit {
    int index = 0;
    Point point;
};
std::optional<HemisphereArcHit> BuildHemisphereArc(Point b0, Point b1, Point b2, Point b3, Point s,
                                                   Point e);

// The shaded part of a dome (10-point poly-Bezier) for shade area p5.
std::array<Point, 10> UpperHemisphereShade(const std::array<Point, 7>& u, int p5);

// H0..H7: the rim ellipse and the bowl.
std::array<Point, 8> BuildLowerHemisphereOutline(const BoxQuad& p, int p2);
std::array<Point, 4> LowerHemisphereConnectionPoints(const std::array<Point, 8>& h);
std::array<Point, 7> LowerHemisphereBody(const std::array<Point, 8>& h);
std::array<Point, 7> LowerHemisphereRim(const std::array<Point, 8>& h);

// B0..B7 the upper line, B8..B15 the lower line.
std::array<Point, 16> BuildBridgeOutline(const BoxQuad& p, int p4, int p2, int p5);
std::array<Point, 16> BridgeConnectionPoints(const std::array<Point, 16>& b);

}  // namespace tessaro
