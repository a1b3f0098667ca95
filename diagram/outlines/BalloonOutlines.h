#pragma once
// Outlines of the three speech balloons (node kinds 28 rounded, 29 cloud, 30 face): closed
// poly-Beziers whose tail leaves through a mouth on the bottom edge and ends in a tip that
// the user drags. Every Bezier point is a connection point, so the mouth ends and the tip
// keep fixed outline indices (see BalloonTailOf).
#include <array>
#include <span>

#include "diagram/NodeShapeParams.h"
#include "diagram/outlines/OutlineGeometry.h"

namespace tessaro {

// Outline points of a balloon kind (0 for any other kind).
int BalloonOutlinePointCount(int kind);

// The tail between the two mouth ends: the mouth centre M on the bottom edge, the tip, and
// the control point C that both tail segments bend around.
struct BalloonTailGeometry {
    Point mouthCentre;
    Point tip;
    Point control;
};
// `mouth` is the mouth centre's distance from P3 along the bottom edge; `along` and `away`
// the tip offsets in pixels (along the bottom edge from M, and square to it).
BalloonTailGeometry BuildBalloonTail(const BoxQuad& p, bool flipH, bool flipV, std::int64_t mouth,
                                     int curvature, int along, int away);

std::array<Point, 34> BuildBalloonOutline(int p0, const BoxQuad& p, bool flipH, bool flipV, int p4,
                                          int p5, int p12, int e, int f);
std::array<Point, 37> BuildCloudBalloonOutline(const BoxQuad& p, bool flipH, bool flipV, int p0, int p4,
                                               int p5, int p12, int e, int f);
std::array<Point, 19> BuildFaceBalloonOutline(const BoxQuad& p, bool flipH, bool flipV, int p0, int p2,
                                              int p4, int p5, int p12, int e, int f);

// The outline of balloon `kind` with its parameters, the tip offsets p13 and p14 taken at the
// zoom; returns the number of points, 0 for another kind or an `out` too small.
int BuildBalloonKindOutline(int kind, const BoxQuad& p, const KindParams& params, bool flipH,
                            bool flipV, double zoom, std::span<Point> out);

}  // namespace tessaro
