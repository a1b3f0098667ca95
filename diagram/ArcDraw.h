#pragma once
// Painting of arcs: the line of each kind (segments, curves, mountain and wave lines, the
// train, rail and bead chains along a curve, the curve with width), the arrow, circle and
// square end shapes, and the canvas decorations (coordinate label, angle dial).
//
// Every stroke and fill goes through DrawStyledLine in the arc's line colour, style and width.
// The geometry of the decorated lines is computed first as a list of pieces (pure, so it can
// be checked without pixels) and then painted.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "platform/Painter.h"

namespace tessaro {

// Bounds that keep a damaged document from turning a drawing loop into a hang: the steps of a
// mountain or wave line, the samples per curve section of the chains, the dial's radius.
inline constexpr int kMaxWaveSteps = 30000;
inline constexpr int kMaxRailSamples = 1000;
inline constexpr int kMaxDialRadius = 2000;

// One piece of a decorated line: a segment (2 points) or a cubic Bezier (4 points).
struct ArcPiece {
    std::array<Point, 4> points{};
    int count = 2;
    friend bool operator==(const ArcPiece&, const ArcPiece&) = default;
};

// The pieces of a mountain or wave line and the handle points it defines (the first peak and
// the first flat run), which the handle editing reads back.
struct WavePieces {
    std::vector<ArcPiece> pieces;
    std::optional<Point> firstPeak;
    std::optional<Point> firstFlat;
};

// Kinds 16 and 18 (segments) and 17 and 19 (Beziers) along the chord p0 -> p1.
WavePieces MountainLinePieces(int kind, const std::array<std::int32_t, kKindParamCount>& params,
                              double zoom, Point p0, Point p1);
WavePieces WaveLinePieces(int kind, const std::array<std::int32_t, kKindParamCount>& params,
                          double zoom, Point p0, Point p1);

// The closed 25-point Bezier outline of the curve with width (kind 23) around the 10-point
// centre curve; q1, q3, q5 are the stored pull points of its three sections.
std::array<Point, 25> WideCurveOutline(const std::array<std::int32_t, kKindParamCount>& params,
                                       double zoom, std::span<const Point, 10> curve, Point q1,
                                       Point q3, Point q5);

// The arrow head's triangle (four points, the last repeating the first) with its tip at `tip`
// and its base centred on `base`; nothing when the two coincide, which gives no direction.
std::optional<std::array<Point, 4>> ArrowHeadPoints(int endWidth, double zoom, Point tip, Point base);

// The axis-aligned box of a circle or square end centred on `centre`.
Rect EndBoxRect(const ArcEnd& end, double zoom, Point centre);

// "x, y" of a device point in page units.
std::string CoordinateLabelText(double zoom, int x, int y);
// The angle dial's label: 360 minus the angle in whole degrees, and 0 for an angle of 0.
std::string DialAngleText(double angle);

// ---- painting --------------------------------------------------------------------------

// One primitive in the arc's line colour, style and width (fill none unless given).
void DrawArcStroke(Painter& painter, const ObjectRecord& arc, double zoom, int shape,
                   std::span<const Point> points, ColorRef fill = kColorRefNone,
                   int inflate = 0, int direction = 1);

void DrawArrowHead(Painter& painter, const ArcEnd& end, double zoom, Point tip, Point base);
void DrawEndBox(Painter& painter, const ArcEnd& end, double zoom, Point centre);
void DrawPieces(Painter& painter, const ObjectRecord& arc, double zoom, std::span<const ArcPiece> pieces);
// Kinds 16 and 18, and 17 and 19, along p0 -> p1; the result carries the handle points.
WavePieces DrawMountainLine(Painter& painter, const ObjectRecord& arc, double zoom, Point p0, Point p1);
WavePieces DrawWaveLine(Painter& painter, const ObjectRecord& arc, double zoom, Point p0, Point p1);
// Kinds 20..22 over the 10 points of the centre curve.
void DrawRailArc(Painter& painter, const ObjectRecord& arc, double zoom, std::span<const Point, 10> curve);
// Kind 23; q1, q3, q5 as for WideCurveOutline.
void DrawWideCurve(Painter& painter, const ObjectRecord& arc, double zoom,
                   std::span<const Point, 10> curve, Point q1, Point q3, Point q5);

void DrawCoordinateLabel(Painter& painter, double zoom, int x, int y);
// The ring of dots around `centre` with the angle label to its right.
void DrawAngleDial(Painter& painter, Point centre, int radius, double angle, bool focused);

}  // namespace tessaro
