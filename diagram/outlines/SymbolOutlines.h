#pragma once
// Outlines of the symbol kinds - paper (a sheet with a wavy bottom edge), scale (a map scale
// bar with ticks above it) and cross (a four-pointed compass rose) - and the mapping of a
// plus object's 0..999 point grid into its node box.
#include <array>
#include <span>

#include "diagram/outlines/OutlineGeometry.h"

namespace tessaro {

// A closed poly-Bezier of 16 points; p12 sets how deep the bottom edge waves.
std::array<Point, 16> BuildPaperOutline(const BoxQuad& p, int p12);

// S0..S24: the bar's corners, division points and tick tops; p3 sets the tick length.
std::array<Point, 25> BuildScaleOutline(const BoxQuad& p, int p3);
// The drawn bar: the 15-vertex body, the three division lines and the two shaded cells.
std::array<Point, 15> ScaleBody(const std::array<Point, 25>& s);

// X0..X7: the tips (even indices) and the inner corners (odd indices), clockwise from the top.
std::array<Point, 8> BuildCrossOutline(const BoxQuad& p, int p4, int p5, int p7, int p12);

// Maps the first `count` points of a plus-object definition into the box (the grid used in
// steps of ten, so 999 reaches 0.99 of the box). A block separator (three points equal to the
// block's first, starting at a multiple of three) is written as out[0] and two points one and
// two pixels below-right of it. Points the loop does not reach (the last two) are left as they
// are. `count` is clamped to the definition and to `out`; returns the clamped count.
int BuildPlusObjectOutline(int count, const BoxQuad& p, std::span<const Point> definition,
                           std::span<Point> out);

}  // namespace tessaro
