#pragma once
// Small painting steps shared by the node drawing routines: a face filled in one colour, a
// clip to a face, the node's shadow offsets and the standard drawing sequence of a shape
// (shadow, faces, side faces, frame and inner lines).
#include <span>
#include <vector>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "platform/Painter.h"

namespace tessaro {

// Fills the closed polygon or closed cubic Bezier path in one colour, without outline, with
// the winding rule. Nothing for kColorRefNone.
void FillFace(Painter& painter, std::span<const Point> points, bool bezier, ColorRef colour);

// Saves the painter's state and clips to the face (Painter::PushClipPolyBezier or
// PushClipPolygon); the caller ends with painter.Restore().
void ClipToFace(Painter& painter, std::span<const Point> points, bool bezier);

// Shadow offset of a point by the light direction (image nodes and the bridge): moved away
// from the light by (dx, dy). Light 4 (centre) and anything from 8 on behave as listed for
// callers that do not treat the all-round shadow themselves.
Point OffsetShadowCorner(int light, int x, int y, int dx, int dy);

// Shadow points of a node (nodeShadow true: ShadowOffset and ShadowLight) or of its text
// rectangle (false: TextRectShadowOffset and TextRectLight), offsets multiplied by the zoom.
// Light 4 pushes every point away from the centre of the record's text rectangle (zoomed),
// which gives a shadow all round.
void OffsetShadowPoints(const ObjectRecord& record, bool nodeShadow, double zoom,
                        std::span<const Point> in, std::span<Point> out);
std::vector<Point> OffsetShadowPoints(const ObjectRecord& record, bool nodeShadow, double zoom,
                                      std::span<const Point> in);

// One face of a shape for the standard drawing sequence.
struct ShapeFace {
    std::span<const Point> points;
    bool bezier = false;
};

// A shape as the standard drawing sequence sees it. The outline is what the shadow and the
// frame follow; faces are filled when the node has a fill; side faces take the shading colour
// when side shading (p25) is on; inner lines are framed after the outline.
struct ShapeDrawing {
    ShapeFace outline;
    std::span<const ShapeFace> faces;
    std::span<const ShapeFace> sideFaces;
    std::span<const ShapeFace> innerLines;   // segments, closed polygons or curves
    bool skipUnfilledShadowAtCentreLight = true;
    bool mainFaceInSideMode = false;         // main faces painted as side faces when p25 is on
};

// Shape code of DrawStyledLine for a face: -n for a Bezier of n points (the named codes for
// 25 and 13 points), n for a polygon.
int ShapeCodeOf(const ShapeFace& face);

// The standard drawing sequence: shadow, faces, side faces, frame. Returns 1.
int DrawShapeStandard(Painter& painter, ObjectRecord& record, const ShapeDrawing& shape,
                      double zoom);

// Frame of a shape in the node's line style and colour: nothing when LineColor is -1. A face
// of two points is a segment, of three or more a closed polygon, a Bezier face a curve.
void DrawNodeFrame(Painter& painter, const ObjectRecord& record, const ShapeFace& face,
                   double zoom);
// The same in another colour (the shadow of an unfilled shape).
void DrawNodeFrame(Painter& painter, const ObjectRecord& record, const ShapeFace& face,
                   double zoom, ColorRef colour);

// Line width and style of a record in the form DrawStyledLine takes, clamped to 16 bits.
std::uint16_t RecordLineWidth(std::int32_t width);
std::uint16_t RecordLineStyle(std::int32_t style);

}  // namespace tessaro
