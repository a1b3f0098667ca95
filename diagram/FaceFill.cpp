#include "diagram/FaceFill.h"

#include <algorithm>
#include <cmath>

#include "app/MathSub.h"
#include "app/Utility.h"
#include "diagram/NodePaint.h"
#include "platform/MsvcRandom.h"

namespace tessaro {

namespace {

using R = GradientRectIndex;
using T = GradientTriangleIndex;

constexpr R kRect0[] = {{0, 2}};
constexpr R kRect2[] = {{0, 6}, {4, 2}};
constexpr R kRect3[] = {{0, 5}, {7, 2}};
constexpr R kRect4[] = {{0, 8}, {4, 5}, {7, 6}, {8, 2}};
constexpr R kRect5[] = {{0, 14}, {9, 6}, {4, 13}, {10, 2}};
constexpr R kRect6[] = {{0, 11}, {16, 5}, {7, 12}, {15, 2}};

constexpr T kTri10[] = {{0, 1, 3}, {2, 1, 3}};
constexpr T kTri11[] = {{0, 1, 2}, {0, 2, 3}};
constexpr T kTri12[] = {{0, 8, 1}, {0, 8, 3}, {2, 8, 3}, {2, 8, 1}};
constexpr T kTri13[] = {{0, 8, 4}, {4, 8, 1}, {1, 8, 5}, {5, 8, 2},
                        {2, 8, 6}, {6, 8, 3}, {3, 8, 7}, {7, 8, 0}};
constexpr T kTri14[] = {{0, 14, 3}, {14, 0, 9}, {9, 14, 6}, {6, 9, 4},
                        {4, 6, 13}, {13, 4, 10}, {10, 13, 2}, {2, 10, 1}};
constexpr T kTri15[] = {{0, 1, 11}, {0, 11, 16}, {16, 11, 5}, {16, 5, 7},
                        {7, 5, 12}, {7, 12, 15}, {15, 12, 2}, {15, 2, 3}};
constexpr T kTri16[] = {{0, 8, 9},   {9, 8, 4},   {4, 8, 10},  {10, 8, 1},
                        {1, 8, 11},  {11, 8, 5},  {5, 8, 12},  {12, 8, 2},
                        {2, 8, 13},  {13, 8, 6},  {6, 8, 14},  {14, 8, 3},
                        {3, 8, 15},  {15, 8, 7},  {7, 8, 16},  {16, 8, 0}};

GradientMesh Rects(std::span<const R> r, GradientDirection d) { return GradientMesh{r, d, {}}; }
GradientMesh Tris(std::span<const T> t) { return GradientMesh{{}, GradientDirection::Horizontal, t}; }

}  // namespace

GradientMesh GradientMeshOf(int type) {
    constexpr auto H = GradientDirection::Horizontal;
    constexpr auto V = GradientDirection::Vertical;
    switch (type) {
        case 0: return Rects(kRect0, H);
        case 1: return Rects(kRect0, V);
        case 2: return Rects(kRect2, H);
        case 3: return Rects(kRect3, V);
        case 4: return Rects(kRect4, H);
        case 5: return Rects(kRect5, H);
        case 6: return Rects(kRect6, V);
        case 10: return Tris(kTri10);
        case 11: return Tris(kTri11);
        case 12: return Tris(kTri12);
        case 13: return Tris(kTri13);
        case 14: return Tris(kTri14);
        case 15: return Tris(kTri15);
        case 16: return Tris(kTri16);
        default: return GradientMesh{};
    }
}

std::array<GradientVertex, kGradationColorCount> GradientVertices(
    const std::array<std::int32_t, kGradationColorCount>& colors, int x1, int y1, int x2, int y2) {
    const std::array<Point, 17> pos = CMathSub::GradationVertexPoints(x1, y1, x2, y2);
    std::array<GradientVertex, kGradationColorCount> v{};
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = GradientVertex{pos[k].x, pos[k].y, ToColorRef(colors[k]) & 0xFFFFFFu};
    return v;
}

int RenderGradient(Painter& painter, const std::array<std::int32_t, kGradationColorCount>& colors,
                   int type, int x1, int y1, int x2, int y2) {
    const GradientMesh mesh = GradientMeshOf(type);
    if (mesh.Empty()) return 1;
    const auto v = GradientVertices(colors, x1, y1, x2, y2);
    if (!mesh.rects.empty())
        painter.GradientFillRects(v.data(), static_cast<int>(v.size()), mesh.rects.data(),
                                  static_cast<int>(mesh.rects.size()), mesh.direction);
    else
        painter.GradientFillTriangles(v.data(), static_cast<int>(v.size()), mesh.triangles.data(),
                                      static_cast<int>(mesh.triangles.size()));
    return 1;
}

ColorRef SideShadeColor(std::int32_t sideShadeColor, ColorRef base) {
    if (sideShadeColor != -1) return ToColorRef(sideShadeColor);
    if (base == kColorRefNone || base == 0) return kNeutralShade;
    const int r = std::max(ColorRefRed(base) - 64, 0);
    const int g = std::max(ColorRefGreen(base) - 64, 0);
    const int b = std::max(ColorRefBlue(base) - 64, 0);
    return MakeColorRef(r, g, b);
}

ColorRef NodeRandomColor(std::int32_t objectId, bool bright) {
    MsvcRandom random(static_cast<std::uint32_t>(objectId));
    return MakeRandomColor(bright ? 255 : 0, random);
}

namespace {

// The face as a closed path: the gradation is painted through it as a clip.
void PaintGradientInFace(Painter& painter, const ObjectRecord& record,
                         std::span<const Point> points, bool bezier, const Rect& bounds) {
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    painter.Save();
    ClipToFace(painter, points, bezier);
    const int type = record.Gradation.Type;
    if (record.Angle == 0.0) {
        // The gradation spans the face's bounding rectangle.
        RenderGradient(painter, record.Gradation.Colors, type, bounds.left, bounds.top,
                       bounds.left + w, bounds.top + h);
    } else {
        // A square of one and a half times the larger side, centred on the face, covers the
        // face at every angle, turned with the node or kept upright.
        const int s = TruncToInt(std::max(w, h) * 1.5);
        const int cx = bounds.left + w / 2;
        const int cy = bounds.top + h / 2;
        painter.Translate(cx, cy);
        if (record.Gradation.RotateWithObject != 0) painter.Rotate(record.Angle);
        RenderGradient(painter, record.Gradation.Colors, type, -s / 2, -s / 2, s - s / 2, s - s / 2);
    }
    painter.Restore();
}

}  // namespace

int FillShapeFace(bool sideFace, ObjectRecord& record, Painter& painter,
                  std::span<const Point> points, bool bezier) {
    const int count = static_cast<int>(points.size());
    if (count < 2 || (bezier && (count - 1) % 3 != 0)) return 0;

    ColorRef colour = kColorRefNone;
    if (record.FillKind == kFillGradation) {
        if (sideFace) {
            colour = SideShadeColor(record.SideShadeColor, ToColorRef(record.FillColor));
        } else {
            const Rect bounds = CMathSub::BoundingRect(points);
            if (record.Gradation.Type == -1) record.Gradation.Type = 0;
            if (bounds.right - bounds.left <= 0 || bounds.bottom - bounds.top <= 0) return 0;
            PaintGradientInFace(painter, record, points, bezier, bounds);
            return 1;
        }
    } else if (record.FillKind == kFillBrightRandom || record.FillKind == kFillDarkRandom) {
        const ColorRef random = NodeRandomColor(record.ObjectId, record.FillKind == kFillBrightRandom);
        colour = sideFace ? SideShadeColor(record.SideShadeColor, random) : random;
    } else {
        const ColorRef fill = ToColorRef(record.FillColor);
        colour = sideFace ? SideShadeColor(record.SideShadeColor, fill) : fill;
    }
    FillFace(painter, points, bezier, colour);
    return 1;
}

}  // namespace tessaro
