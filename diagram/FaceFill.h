#pragma once
// Face fills of nodes: solid colours, gradations and the random colours that stay the same
// for a node from paint to paint; the shading colour of 3-D side faces; and the gradation
// painter shared with the page background, the gradation editor's previews and the property
// pane's swatches.
//
// A gradation places its 17 control colours at 17 fixed points of a rectangle (corners, edge
// midpoints, centre, quarter points) and fills the rectangle with a mesh of gradient
// rectangles or triangles chosen by the gradation type.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro {

// ObjectRecord::FillKind
inline constexpr int kFillNone = 0;
inline constexpr int kFillSolid = 1;
inline constexpr int kFillGradation = 2;
inline constexpr int kFillBrightRandom = 3;
inline constexpr int kFillDarkRandom = 4;
inline constexpr int kFillPlusPalette = 5;

// The grey of side faces of black or colourless faces.
inline constexpr ColorRef kNeutralShade = 0x808080;

// Windows colour value of a record's int32 colour field (-1 becomes kColorRefNone).
constexpr ColorRef ToColorRef(std::int32_t c) { return static_cast<ColorRef>(c); }

// The mesh of one gradation type: vertex index pairs of gradient rectangles (with their
// direction) or vertex index triples of gradient triangles. Types without a mesh (7, 8, 9,
// anything past 16, negative values) give an empty mesh.
struct GradientMesh {
    std::span<const GradientRectIndex> rects;
    GradientDirection direction = GradientDirection::Horizontal;
    std::span<const GradientTriangleIndex> triangles;

    bool Empty() const { return rects.empty() && triangles.empty(); }
};
GradientMesh GradientMeshOf(int type);

// The 17 vertices of a gradation over the rectangle (x1, y1)-(x2, y2), vertex k with colour k.
std::array<GradientVertex, kGradationColorCount> GradientVertices(
    const std::array<std::int32_t, kGradationColorCount>& colors, int x1, int y1, int x2, int y2);

// Paints the gradation into the rectangle. Always succeeds (a type without a mesh paints
// nothing); returns 1 as the callers expect.
int RenderGradient(Painter& painter, const std::array<std::int32_t, kGradationColorCount>& colors,
                   int type, int x1, int y1, int x2, int y2);

// Tiles of a pattern brush showing a node's gradation over a face's bounding rectangle: the
// gradation spanning the rectangle (unrotated node), or a square of one and a half times its
// larger side centred on it, turned with the node when the gradation turns with it. The tile
// covers the rectangle (its top-left pixel is the rectangle's). Null for an empty rectangle,
// one too large to shade, or a type without mesh.
std::shared_ptr<const ImageSurface> BuildGradientBrush(
    const std::array<std::int32_t, kGradationColorCount>& colors, int type, const Rect& rect);
std::shared_ptr<const ImageSurface> BuildGradientBrushRotated(const ObjectRecord& record, const Rect& rect);

// The painter's gradient rectangles or triangles of the type's mesh over the vertices.
void GradientFillRectMesh(int type, Painter& painter,
                          const std::array<GradientVertex, kGradationColorCount>& vertices);
void GradientFillTriangleMesh(const std::array<GradientVertex, kGradationColorCount>& vertices,
                              Painter& painter, int type);

// Colour of a 3-D side face: the record's own shading colour unless it is -1, else the base
// colour with 64 taken from each channel (floored at 0), grey for a black or missing base.
ColorRef SideShadeColor(std::int32_t sideShadeColor, ColorRef base);

// The random face colour of a node: the generator reseeded with its object id, so every
// paint, thumbnail and printout of the node agrees. Bright pins a channel at 255, dark at 0.
ColorRef NodeRandomColor(std::int32_t objectId, bool bright);

// Fills a closed polygon (bezier false) or closed cubic Bezier path of the node with its fill,
// without outline; `sideFace` paints a 3-D side face in the shading colour. A gradation whose
// type is -1 is drawn as type 0 and the record keeps 0 from then on. Returns 1, or 0 when
// nothing could be filled (a gradation over a face without width or height, too few points).
int FillShapeFace(bool sideFace, ObjectRecord& record, Painter& painter,
                  std::span<const Point> points, bool bezier);

}  // namespace tessaro
