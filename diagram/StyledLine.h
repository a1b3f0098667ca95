#pragma once
// Every outline of the program (node frames, arcs, arc ends, table rules, text frames,
// connectors) is painted by DrawStyledLine: one geometric primitive in one of the 40 line
// styles, drawn as one or several concentric strokes. The double, triple ... seven-fold
// lines, the lines with a light or dark rim, the rainbow lines and the striped lines are all
// stacks of strokes, widest first, each narrower one painted over the previous.
//
// The work is split in two: PlanStyledLine decides the strokes (pure: style, width, zoom and
// colours in, widths, colours, dash styles and fills out), DrawStyledLine paints them. The
// dashes themselves are the painter's geometric pen patterns, in units of the stroke width
// (dash 3, gap 1; dot 1, gap 1), so a thick dashed frame looks like a thin one enlarged.
#include <array>
#include <cstdint>
#include <span>

#include "app/Geometry.h"
#include "platform/MsvcRandom.h"
#include "platform/Painter.h"

namespace tessaro {

// Shape codes of DrawStyledLine. Codes n >= 3 are closed polygons of n points and codes
// n <= -4 cubic Beziers of -n points; the named ones below take a fixed number of points.
inline constexpr int kShapeArc = 0;             // centre, end, start; radius = inflate
inline constexpr int kShapeSegment = 1;         // 2 points
inline constexpr int kShapeEllipse = 2;         // bounding corners: 2 points
inline constexpr int kShapeClosedBezier25 = -1; // closed cubic Bezier of 25 points
inline constexpr int kShapeQuad = -2;           // polygon of 4 points
inline constexpr int kShapeBezier13 = -3;       // cubic Bezier of 13 points

// Number of points the shape code reads (0 for a code that reads none it can use).
int ShapePointCount(int shape);

// One pen stroke of a styled line.
struct PlannedStroke {
    int width = 1;                    // device pixels, at least 1
    ColorRef color = 0;               // kColorRefNone: an invisible pen (fill only)
    PenStyle penStyle = PenStyle::Solid;
    bool withFill = false;            // this stroke also fills the shape
};

// The strokes of one styled line, widest first. Seven is the most any style needs.
struct StrokePlan {
    std::array<PlannedStroke, 7> strokes{};
    int count = 0;

    std::span<const PlannedStroke> Strokes() const { return {strokes.data(), static_cast<std::size_t>(count)}; }
};

// Page units -> pixels for a stroke width: truncated toward zero and saturated to 16 bits.
int ZoomedStrokeWidth(int pageUnits, double zoom);

// Plans the strokes of a line. `inner` is the colour of the gaps of the multiple styles
// (white, or what lies under the line when the line itself is white). `random` feeds the
// random-colour styles 38 and 39; each of their strokes takes the next colour from it.
StrokePlan PlanStyledLine(int shape, int style, int width, double zoom, ColorRef line,
                          ColorRef inner, MsvcRandom& random);

// The generator behind the random-colour line styles when the caller brings none: one per
// program (per thread), as the C runtime's was, so a caller that wants stable colours seeds it
// first.
MsvcRandom& SharedLineRandom();

// Paints one primitive in a line style. `points` holds the shape's points in device pixels;
// `width` is in page units and is multiplied by `zoom` here. Fill and line colours may be
// kColorRefNone. `inflate` (the radius) and `direction` (non-zero draws the complementary
// arc) matter for kShapeArc only. Returns false, drawing nothing, when `points` is shorter
// than the shape needs.
bool DrawStyledLine(Painter& painter, int shape, std::span<const Point> points, ColorRef fill,
                    ColorRef line, std::uint16_t style, std::uint16_t width, int inflate,
                    int direction, double zoom, MsvcRandom* random = nullptr);

// One stroke: fills the shape with `fill` (unless kColorRefNone) and strokes it with a
// geometric round-capped pen. `arcRect` is the circle's box for kShapeArc.
void DrawPenPrimitive(Painter& painter, ColorRef pen, int penWidth, PenStyle penStyle,
                      std::span<const Point> points, int shape, ColorRef fill,
                      const PaintRect& arcRect);

}  // namespace tessaro
