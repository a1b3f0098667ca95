#pragma once
// Outlines of the flat node kinds: rectangle (and the rounded rectangle that also frames
// separated texts), ellipse, polygon, star, memo paper, button, process and parallelogram.
// Pure functions of the box corners (or, for polygon and star, of centre, half size, angle
// and zoom) and the kind parameters.
#include <array>
#include <cstdint>
#include <span>

#include "diagram/outlines/OutlineGeometry.h"

namespace tessaro {

// Most corners a polygon can have (its outline holds one point per corner) and a star
// (two points per corner).
inline constexpr int kMaxPolygonCorners = 240;
inline constexpr int kMaxStarCorners = 120;

// Closed poly-Bezier of 25 points: the box with each corner rounded by `roundness` percent
// of the half side, straight sides with their control points at the side midpoints.
std::array<Point, 25> BuildRoundedRectOutline(const BoxQuad& p, int roundness);
// The 12 connection points of a rectangle: around each corner the points halfway to its
// tangent points, and the side midpoints, clockwise from the top-left.
std::array<Point, 12> RectangleConnectionPoints(const std::array<Point, 25>& b);

// Closed poly-Bezier of 13 points through the side midpoints; p0 / 20 is how far the control
// points lie from the corners toward the midpoints (20 a diamond, 46 a four-leaf clover).
std::array<Point, 13> BuildEllipsePoints(const BoxQuad& p, int p0);
// Side midpoints alternating with points on the diagonals at the larger half side.
std::array<Point, 8> EllipseConnectionPoints(const BoxQuad& p);

// What the polygon and the star are built from (they ignore the box corners, so flips have
// no effect on them).
struct RegularShapeInput {
    Point centre;             // page units
    Point halfSize;           // page units
    double angle = 0.0;       // the node's rotation
    double zoom = 1.0;
    int corners = 5;          // p7
    int innerPercent = 50;    // p8, star only
    int irregular = 0;        // p9, star only: random draws per corner
    std::int32_t objectId = 0;
};
// Writes the corner points (count clamped to 0..kMaxPolygonCorners) and returns their number;
// 0 when `out` cannot hold them.
int BuildPolygonOutline(const RegularShapeInput& in, std::span<Point> out);
// Writes outer and inner points alternately (corners clamped to 0..kMaxStarCorners) and
// returns their number; 0 when `out` cannot hold them.
int BuildStarOutline(const RegularShapeInput& in, std::span<Point> out);

// The state of the C runtime's generator after `steps` draws, without drawing them one by one
// (a document may ask for any number of draws per star corner).
std::uint32_t AdvanceRandomState(std::uint32_t state, std::uint64_t steps);

// M0..M5: the sheet with its bottom-right corner folded (M2, M3 on the right and bottom
// edges, M5 the curl tip).
std::array<Point, 6> BuildMemoPaperOutline(const BoxQuad& p, int p0);
std::array<Point, 7> MemoPaperConnectionPoints(const std::array<Point, 6>& m);

// D0..D3 the box, D4..D7 the inner rectangle of the bevel.
std::array<Point, 8> BuildButtonOutline(const BoxQuad& p, int p10, int p11);
// D0..D3 the box, D4..D7 the inner ends of the two side bands.
std::array<Point, 8> BuildProcessOutline(const BoxQuad& p, int p4);
// The corners and side midpoints, clockwise from the top-left (button and process).
std::array<Point, 8> BoxConnectionPoints(const BoxQuad& p);

std::array<Point, 4> BuildParallelogramOutline(const BoxQuad& p, int p0);

}  // namespace tessaro
