/*
 * Paints node shapes from point lists: solid fills, clips, displaced shadows and styled frames.
 * DrawShapeStandard ties them together, painting the shadow, faces, side faces and frame in that
 * order, so later layers cover earlier ones. Shadow points pass through OffsetShadowPoints, which
 * moves them by the record's light and zoomed offset, and are then filled or stroked like the
 * shape itself. FillFace puts the painter's pen, brush and fill mode back, whereas ClipToFace
 * leaves a saved state that the caller must restore.
 */
#include "diagram/NodePaint.h"

#include <algorithm>

#include "diagram/FaceFill.h"
#include "diagram/StyledLine.h"

namespace tessaro {

namespace {

std::vector<PaintPoint> ToPaint(std::span<const Point> points) {
    return ToPaintPoints(points.data(), static_cast<int>(points.size()));
}

// A cubic path has one start point and three more for each segment, so 4, 7, 13 and 25 pass, while
// 12 fails because 11 is not a multiple of 3.
bool IsBezierCount(std::size_t n) { return n >= 4 && (n - 1) % 3 == 0; }

}  // namespace

void FillFace(Painter& painter, std::span<const Point> points, bool bezier, ColorRef colour) {
    // The check for no colour must precede the mask below, which would turn kColorRefNone into
    // white.
    if (colour == kColorRefNone || points.size() < 3) return;
    if (bezier && !IsBezierCount(points.size())) return;
    const Pen oldPen = painter.GetPen();
    const Brush oldBrush = painter.GetBrush();
    const FillMode oldMode = painter.GetFillMode();
    painter.SetPen(Pen::None());
    painter.SetBrush(Brush::Solid(colour & 0xFFFFFFu));
    // Winding mode keeps areas filled where an outline overlaps itself in the same direction;
    // alternate filling would leave holes there.
    painter.SetFillMode(FillMode::Winding);
    const auto pts = ToPaint(points);
    if (bezier)
        painter.FillPolyBezier(pts.data(), static_cast<int>(pts.size()));
    else
        painter.FillPolygon(pts.data(), static_cast<int>(pts.size()));
    painter.SetFillMode(oldMode);
    painter.SetBrush(oldBrush);
    painter.SetPen(oldPen);
}

// Each call adds one level to the painter's state, on the empty path too, so the caller owes
// exactly one Restore. A curve with an unsuitable point count is clipped as the polygon through
// its points, where FillFace would paint nothing.
void ClipToFace(Painter& painter, std::span<const Point> points, bool bezier) {
    if (points.empty()) {
        painter.Save();  // nothing to clip to; the caller's Restore still pairs
        return;
    }
    const auto pts = ToPaint(points);
    const int n = static_cast<int>(pts.size());
    if (bezier && IsBezierCount(points.size()))
        painter.PushClipPolyBezier(pts.data(), n, FillMode::Winding);
    else
        painter.PushClipPolygon(pts.data(), n, FillMode::Winding);
}

// Moves one point away from the light, whose positions are numbered row by row from the top left.
// Light 2, at the top right, moves (100,100) with offset (6,4) to (94,104). OffsetShadowPoints and
// ImageShadowQuad handle light 4 before coming here.
Point OffsetShadowCorner(int light, int x, int y, int dx, int dy) {
    switch (light) {
        case 0: return {SatAdd(x, dx), SatAdd(y, dy)};
        case 1: return {x, SatAdd(y, dy)};
        case 2: return {SatSub(x, dx), SatAdd(y, dy)};
        case 3: return {SatAdd(x, dx), y};
        case 4: return {SatSub(x, dx), SatSub(y, dy)};
        case 5: return {SatSub(x, dx), y};
        case 6: return {SatAdd(x, dx), SatSub(y, dy)};
        case 7: return {x, SatSub(y, dy)};
        default: return {SatSub(x, dx), SatSub(y, dy)};
    }
}

void OffsetShadowPoints(const ObjectRecord& record, bool nodeShadow, double zoom,
                        std::span<const Point> in, std::span<Point> out) {
    const Point offset = nodeShadow ? record.ShadowOffset : record.TextRectShadowOffset;
    const int light = nodeShadow ? record.ShadowLight : record.TextRectLight;
    // The offset is scaled first and then cut to whole pixels: 3 at zoom 1.5 gives 4.
    const int sx = TruncToInt(offset.x * zoom);
    const int sy = TruncToInt(offset.y * zoom);
    // The all-round shadow spreads from the middle of the text rectangle, the node's own
    // shadow as well as the text rectangle's.
    const Rect& r = record.TextRect;
    // The middle is halved in whole units before zooming, so edges 10 and 21 at zoom 2 give 30,
    // not 31. The result is in the same zoomed coordinates as the points.
    const Point centre = {TruncToInt(((static_cast<long long>(r.left) + r.right) / 2) * zoom),
                          TruncToInt(((static_cast<long long>(r.top) + r.bottom) / 2) * zoom)};
    const std::size_t n = std::min(in.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The point is copied before its slot is written, so `in` and `out` may be the same
        // buffer.
        const Point p = in[i];
        if (light == 4) {
            // Each axis is pushed outward on its own. With the centre at 50 and an offset of 6, 80
            // becomes 86 and 20 becomes 14; a point exactly on the centre goes to the lower side,
            // 44.
            out[i] = {p.x > centre.x ? SatAdd(p.x, sx) : SatSub(p.x, sx),
                      p.y > centre.y ? SatAdd(p.y, sy) : SatSub(p.y, sy)};
        } else {
            // Lights past the table shift as the bottom-right one does.
            out[i] = OffsetShadowCorner(std::clamp(light, 0, 8) == light ? light : 8, p.x, p.y, sx, sy);
        }
    }
}

std::vector<Point> OffsetShadowPoints(const ObjectRecord& record, bool nodeShadow, double zoom,
                                      std::span<const Point> in) {
    std::vector<Point> out(in.size());
    OffsetShadowPoints(record, nodeShadow, zoom, in, out);
    return out;
}

// Polygons are coded by their point count and other curves by its negative, so 7 points give 7 as
// a polygon but -7 as a curve. Two points count as a segment only when the face is not a curve.
int ShapeCodeOf(const ShapeFace& face) {
    const int n = static_cast<int>(face.points.size());
    if (face.bezier) {
        if (n == 25) return kShapeClosedBezier25;
        if (n == 13) return kShapeBezier13;
        return -n;
    }
    return n == 2 ? kShapeSegment : n;
}

// Clamping keeps a width of 70000 at 65535 instead of wrapping to 4464, and turns negative widths
// into 0.
std::uint16_t RecordLineWidth(std::int32_t width) {
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(width, 0, 65535));
}

std::uint16_t RecordLineStyle(std::int32_t style) {
    // Out-of-table styles draw as a solid line either way; keep them out of the 16-bit wrap.
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(style, 0, 65535));
}

void DrawNodeFrame(Painter& painter, const ObjectRecord& record, const ShapeFace& face,
                   double zoom, ColorRef colour) {
    if (colour == kColorRefNone || face.points.empty()) return;
    // No fill colour is passed, so only the line is drawn. The colour comes from the caller, which
    // lets a shadow reuse the record's line style and width.
    DrawStyledLine(painter, ShapeCodeOf(face), face.points, kColorRefNone, colour,
                   RecordLineStyle(record.LineStyle), RecordLineWidth(record.LineWidth), 0, 0, zoom);
}

void DrawNodeFrame(Painter& painter, const ObjectRecord& record, const ShapeFace& face,
                   double zoom) {
    // A LineColor of -1 converts to kColorRefNone, so the call draws nothing.
    DrawNodeFrame(painter, record, face, zoom, ToColorRef(record.LineColor));
}

// The record is not const because filling a gradation of type -1 stores type 0 in it.
int DrawShapeStandard(Painter& painter, ObjectRecord& record, const ShapeDrawing& shape,
                      double zoom) {
    const ShapeFace& outline = shape.outline;
    // Shadow.
    if (record.ShadowColor != -1 && !outline.points.empty()) {
        const ColorRef shadow = ToColorRef(record.ShadowColor);
        const std::vector<Point> moved = OffsetShadowPoints(record, true, zoom, outline.points);
        // A filled node casts a solid shadow. An unfilled one casts only its lines, since a solid
        // shadow would show through the empty shape.
        if (record.FillKind != kFillNone) {
            if (outline.bezier) {
                // Here the shadow colour is the fill and the line colour is none, the reverse of
                // DrawNodeFrame.
                DrawStyledLine(painter, ShapeCodeOf({moved, true}), moved, shadow, kColorRefNone,
                               RecordLineStyle(record.LineStyle), RecordLineWidth(record.LineWidth),
                               0, 0, zoom);
            } else {
                FillFace(painter, moved, false, shadow);
            }
        } else if (record.LineColor != -1 &&
                   !(shape.skipUnfilledShadowAtCentreLight && record.ShadowLight == 4)) {
            // The frame and inner lines in the node's line style, in the shadow's colour.
            DrawNodeFrame(painter, record, {moved, outline.bezier}, zoom, shadow);
            for (const ShapeFace& line : shape.innerLines) {
                // Inner lines are moved by the same rule as the outline, so points they share with
                // it still meet in the shadow.
                const std::vector<Point> m = OffsetShadowPoints(record, true, zoom, line.points);
                DrawNodeFrame(painter, record, {m, line.bezier}, zoom, shadow);
            }
        }
    }
    // This one switch decides both whether side faces are painted and whether main faces marked
    // for side mode take the shading colour.
    const bool sideShading = record.KindParams[25] > 0;
    // Faces.
    if (record.FillKind > 0) {
        for (const ShapeFace& face : shape.faces)
            FillShapeFace(shape.mainFaceInSideMode && sideShading, record, painter, face.points,
                          face.bezier);
    }
    // Side faces, whatever the fill kind.
    if (sideShading) {
        for (const ShapeFace& face : shape.sideFaces)
            FillShapeFace(true, record, painter, face.points, face.bezier);
    }
    // Frame, then the inner lines.
    if (record.LineColor != -1) {
        // Framed after all fills, which would otherwise cover the inner half of a wide line.
        DrawNodeFrame(painter, record, outline, zoom);
        for (const ShapeFace& line : shape.innerLines) DrawNodeFrame(painter, record, line, zoom);
    }
    return 1;
}

}  // namespace tessaro
