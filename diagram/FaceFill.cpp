#include "diagram/FaceFill.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <cairo.h>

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

namespace {

// Largest gradation shaded in a pixel buffer; bigger ones go to the painter's own gradients.
constexpr long long kMaxRasterPixels = 1LL << 22;
// Pixel centres lying on an edge count as inside.
constexpr double kEdgeSlack = 1e-9;

bool PaintsOnImageSurface(Painter& painter) {
    cairo_t* cr = painter.Cairo();
    return cr != nullptr && cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
}

// True when the painter draws on an image surface with no scaling or turning in force.
bool PlainTranslation(Painter& painter) {
    if (!PaintsOnImageSurface(painter)) return false;
    cairo_matrix_t m;
    cairo_get_matrix(painter.Cairo(), &m);
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0;
}

// A mesh vertex at a real position (a turned gradation's corners fall between pixels).
struct MeshVertex {
    double x = 0, y = 0;
    ColorRef color = 0;
};

MeshVertex Turned(const GradientVertex& v, double c, double sn, double dx, double dy) {
    // Counter-clockwise on the screen (y downward) for a positive angle.
    return MeshVertex{v.x * c + v.y * sn + dx, -v.x * sn + v.y * c + dy, v.color};
}

// Nearest integer of a value well inside the int32 range (halves away from zero).
inline std::int32_t RoundFixed(double v) {
    return v >= 0 ? static_cast<std::int32_t>(v + 0.5) : -static_cast<std::int32_t>(-v + 0.5);
}

// A buffer of gradation pixels covering the region (rx, ry, w, h) of user space. Pixels no
// triangle or rectangle covers stay transparent, as outside a mesh.
class GradientRaster {
public:
    GradientRaster(int rx, int ry, int w, int h)
        : rx_(rx), ry_(ry), w_(w), h_(h), img_(ImageSurface::Create(w, h, PixelFormat::Argb32)) {}
    bool IsValid() const { return img_.IsValid(); }
    ImageSurface Take() {
        img_.MarkDirty();
        return std::move(img_);
    }

    // Gouraud shading: each pixel takes the colour interpolated linearly between the corners
    // of the triangle that holds its centre (the usual triangle-gradient rule). Pixels on an
    // edge two triangles share are written by both with the same colour.
    void Triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
        const double ax = a.x - rx_, ay = a.y - ry_, bx = b.x - rx_, by = b.y - ry_;
        const double cx = c.x - rx_, cy = c.y - ry_;
        const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        if (area == 0.0 || !std::isfinite(area)) return;
        const int top = static_cast<int>(std::clamp(std::floor(std::min({ay, by, cy})), 0.0, double(h_)));
        const int bottom = static_cast<int>(std::clamp(std::ceil(std::max({ay, by, cy})) + 1, 0.0, double(h_)));
        // Barycentric weights, and so the colours, are affine in x: step them along each row
        // in 16.16 fixed point over the span the row's centre line cuts from the triangle.
        const double inv = 1.0 / area;
        const double dla = (by - cy) * inv, dlb = (cy - ay) * inv;
        const double col[3][3] = {
            {double(ColorRefBlue(a.color)), double(ColorRefGreen(a.color)), double(ColorRefRed(a.color))},
            {double(ColorRefBlue(b.color)), double(ColorRefGreen(b.color)), double(ColorRefRed(b.color))},
            {double(ColorRefBlue(c.color)), double(ColorRefGreen(c.color)), double(ColorRefRed(c.color))}};
        const double ex[3][2][2] = {{{ax, ay}, {bx, by}}, {{bx, by}, {cx, cy}}, {{cx, cy}, {ax, ay}}};
        for (int y = top; y < bottom; ++y) {
            const double py = y + 0.5;
            double xl = 1e300, xr = -1e300;
            for (const auto& e : ex) {
                const double y0 = e[0][1], y1 = e[1][1];
                if (py < std::min(y0, y1) - kEdgeSlack || py > std::max(y0, y1) + kEdgeSlack) continue;
                if (y0 == y1) {
                    xl = std::min({xl, e[0][0], e[1][0]});
                    xr = std::max({xr, e[0][0], e[1][0]});
                    continue;
                }
                const double t = std::clamp((py - y0) / (y1 - y0), 0.0, 1.0);
                const double x = e[0][0] + t * (e[1][0] - e[0][0]);
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
            if (!(xl <= xr)) continue;
            const int xFrom = static_cast<int>(std::clamp(std::ceil(xl - 0.5 - kEdgeSlack), 0.0, double(w_)));
            const int xTo = static_cast<int>(std::clamp(std::floor(xr - 0.5 + kEdgeSlack), -1.0, double(w_ - 1)));
            if (xFrom > xTo) continue;
            const double px = xFrom + 0.5;
            const double la = ((bx - px) * (cy - py) - (by - py) * (cx - px)) * inv;
            const double lb = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) * inv;
            const double lc = 1.0 - la - lb;
            double start[3], step[3];
            for (int k = 0; k < 3; ++k) {
                start[k] = la * col[0][k] + lb * col[1][k] + lc * col[2][k];
                step[k] = dla * (col[0][k] - col[2][k]) + dlb * (col[1][k] - col[2][k]);
            }
            Span(y, xFrom, xTo - xFrom + 1, start, step);
        }
    }

    // A gradient rectangle from vertex a to vertex b, the painter's rule: the colour runs
    // between the centres of the first and the last pixel, so both ends show their vertex
    // colour exactly.
    void Rect(GradientVertex a, GradientVertex b, GradientDirection direction) {
        const bool horizontal = direction == GradientDirection::Horizontal;
        if (horizontal ? a.x > b.x : a.y > b.y) std::swap(a, b);
        const int left = std::min(a.x, b.x) - rx_, right = std::max(a.x, b.x) - rx_;
        const int top = std::min(a.y, b.y) - ry_, bottom = std::max(a.y, b.y) - ry_;
        if (left == right || top == bottom) return;
        const int span = horizontal ? right - left : bottom - top;
        const double from[3] = {double(ColorRefBlue(a.color)), double(ColorRefGreen(a.color)), double(ColorRefRed(a.color))};
        const double to[3] = {double(ColorRefBlue(b.color)), double(ColorRefGreen(b.color)), double(ColorRefRed(b.color))};
        double per[3];
        for (int k = 0; k < 3; ++k) per[k] = span > 1 ? (to[k] - from[k]) / (span - 1) : 0.0;
        const int x0 = std::max(left, 0), x1 = std::min(right, w_);
        for (int y = std::max(top, 0); y < std::min(bottom, h_); ++y) {
            if (x0 >= x1) break;
            double start[3], step[3];
            for (int k = 0; k < 3; ++k) {
                start[k] = horizontal ? from[k] + per[k] * (x0 - left) : from[k] + per[k] * (y - top);
                step[k] = horizontal ? per[k] : 0.0;
            }
            Span(y, x0, x1 - x0, start, step);
        }
    }

private:
    // Writes n opaque pixels of row y from x on, channels (blue, green, red) starting at
    // `start` and changing by `step` per pixel, rounded to nearest.
    void Span(int y, int x, int n, const double start[3], const double step[3]) {
        std::int32_t value[3], inc[3];
        bool inRange = true;
        for (int k = 0; k < 3; ++k) {
            value[k] = RoundFixed((std::clamp(start[k], -1.0, 256.0) + 0.5) * 65536.0);
            inc[k] = RoundFixed(std::clamp(step[k], -256.0, 256.0) * 65536.0);
            const std::int64_t last = static_cast<std::int64_t>(value[k]) + static_cast<std::int64_t>(inc[k]) * (n - 1);
            inRange = inRange && value[k] >= 0 && value[k] < (256 << 16) && last >= 0 && last < (256 << 16);
        }
        auto* out = reinterpret_cast<std::uint32_t*>(img_.Row(y)) + x;
        std::int32_t vb = value[0], vg = value[1], vr = value[2];
        if (inRange) {
            // Linear between two in-range ends: no pixel needs clamping.
            for (int i = 0; i < n; ++i, vb += inc[0], vg += inc[1], vr += inc[2])
                out[i] = 0xFF000000u | (static_cast<std::uint32_t>(vr >> 16) << 16) |
                         (static_cast<std::uint32_t>(vg >> 16) << 8) | static_cast<std::uint32_t>(vb >> 16);
        } else {
            for (int i = 0; i < n; ++i, vb += inc[0], vg += inc[1], vr += inc[2])
                out[i] = 0xFF000000u | (static_cast<std::uint32_t>(std::clamp(vr >> 16, 0, 255)) << 16) |
                         (static_cast<std::uint32_t>(std::clamp(vg >> 16, 0, 255)) << 8) |
                         static_cast<std::uint32_t>(std::clamp(vb >> 16, 0, 255));
        }
    }

    int rx_, ry_, w_, h_;
    ImageSurface img_;
};

// Shades the mesh of the gradation whose 17 vertices are `v`, turned by `turn` about the
// origin and moved by (dx, dy), into the region. A turned rectangle of the mesh is shaded as
// two triangles: its colour runs linearly across it, which a triangle pair reproduces.
ImageSurface ShadeGradation(const GradientMesh& mesh,
                            const std::array<GradientVertex, kGradationColorCount>& v, double turn,
                            double dx, double dy, int rx, int ry, int w, int h) {
    GradientRaster raster(rx, ry, w, h);
    if (!raster.IsValid()) return {};
    const double c = std::cos(turn), sn = std::sin(turn);
    if (!mesh.rects.empty() && turn == 0.0) {
        for (const GradientRectIndex& r : mesh.rects) {
            GradientVertex a = v[static_cast<std::size_t>(r.upperLeft)], b = v[static_cast<std::size_t>(r.lowerRight)];
            a.x = TruncToInt(a.x + dx), a.y = TruncToInt(a.y + dy);
            b.x = TruncToInt(b.x + dx), b.y = TruncToInt(b.y + dy);
            raster.Rect(a, b, mesh.direction);
        }
    } else if (!mesh.rects.empty()) {
        const bool horizontal = mesh.direction == GradientDirection::Horizontal;
        for (const GradientRectIndex& r : mesh.rects) {
            const GradientVertex& a = v[static_cast<std::size_t>(r.upperLeft)];
            const GradientVertex& b = v[static_cast<std::size_t>(r.lowerRight)];
            const GradientVertex ur{b.x, a.y, horizontal ? b.color : a.color};
            const GradientVertex ll{a.x, b.y, horizontal ? a.color : b.color};
            const MeshVertex ta = Turned(a, c, sn, dx, dy), tb = Turned(b, c, sn, dx, dy);
            const MeshVertex tur = Turned(ur, c, sn, dx, dy), tll = Turned(ll, c, sn, dx, dy);
            raster.Triangle(ta, tur, tb);
            raster.Triangle(ta, tb, tll);
        }
    } else {
        for (const GradientTriangleIndex& t : mesh.triangles)
            raster.Triangle(Turned(v[static_cast<std::size_t>(t.a)], c, sn, dx, dy),
                            Turned(v[static_cast<std::size_t>(t.b)], c, sn, dx, dy),
                            Turned(v[static_cast<std::size_t>(t.c)], c, sn, dx, dy));
    }
    return raster.Take();
}

}  // namespace

int RenderGradient(Painter& painter, const std::array<std::int32_t, kGradationColorCount>& colors,
                   int type, int x1, int y1, int x2, int y2) {
    const GradientMesh mesh = GradientMeshOf(type);
    if (mesh.Empty()) return 1;
    const auto v = GradientVertices(colors, x1, y1, x2, y2);
    if (!mesh.rects.empty()) {
        GradientFillRectMesh(type, painter, v);
        return 1;
    }
    const long long w = static_cast<long long>(x2) - x1, h = static_cast<long long>(y2) - y1;
    if (w <= 0 || h <= 0) return 1;
    // Cairo's mesh patterns take milliseconds for a small face; on image surfaces the
    // triangles are shaded here. Vector targets (PDF, print) keep the mesh.
    if (w * h <= kMaxRasterPixels && w <= ImageSurface::kMaxSide && h <= ImageSurface::kMaxSide &&
        PaintsOnImageSurface(painter)) {
        const ImageSurface img = ShadeGradation(mesh, v, 0.0, 0.0, 0.0, x1, y1, static_cast<int>(w),
                                                static_cast<int>(h));
        if (img.IsValid() && painter.DrawImage(img, PaintRect{x1, y1, x2, y2}, ImageFilter::Nearest))
            return 1;
    }
    GradientFillTriangleMesh(v, painter, type);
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

std::shared_ptr<const ImageSurface> BuildGradientBrush(
    const std::array<std::int32_t, kGradationColorCount>& colors, int type, const Rect& rect) {
    const long long w = static_cast<long long>(rect.right) - rect.left;
    const long long h = static_cast<long long>(rect.bottom) - rect.top;
    const GradientMesh mesh = GradientMeshOf(type);
    if (w <= 0 || h <= 0 || w * h > kMaxRasterPixels || mesh.Empty()) return nullptr;
    const auto v = GradientVertices(colors, rect.left, rect.top, rect.right, rect.bottom);
    ImageSurface tile = ShadeGradation(mesh, v, 0.0, 0.0, 0.0, rect.left, rect.top, static_cast<int>(w),
                                       static_cast<int>(h));
    if (!tile.IsValid()) return nullptr;
    return std::make_shared<const ImageSurface>(std::move(tile));
}

std::shared_ptr<const ImageSurface> BuildGradientBrushRotated(const ObjectRecord& record, const Rect& rect) {
    const long long w = static_cast<long long>(rect.right) - rect.left;
    const long long h = static_cast<long long>(rect.bottom) - rect.top;
    const GradientMesh mesh = GradientMeshOf(record.Gradation.Type);
    if (w <= 0 || h <= 0 || w * h > kMaxRasterPixels || mesh.Empty()) return nullptr;
    // A square of one and a half times the larger side, centred on the face, covers the face
    // at every angle.
    const int s = TruncToInt(static_cast<double>(std::max(w, h)) * 1.5);
    const int cx = rect.left + static_cast<int>(w / 2);
    const int cy = rect.top + static_cast<int>(h / 2);
    const double turn = record.Gradation.RotateWithObject != 0 && std::isfinite(record.Angle) ? record.Angle : 0.0;
    const auto v = GradientVertices(record.Gradation.Colors, -s / 2, -s / 2, s - s / 2, s - s / 2);
    ImageSurface tile = ShadeGradation(mesh, v, turn, cx, cy, rect.left, rect.top, static_cast<int>(w),
                                       static_cast<int>(h));
    if (!tile.IsValid()) return nullptr;
    return std::make_shared<const ImageSurface>(std::move(tile));
}

void GradientFillRectMesh(int type, Painter& painter,
                          const std::array<GradientVertex, kGradationColorCount>& vertices) {
    const GradientMesh mesh = GradientMeshOf(type);
    if (mesh.rects.empty()) return;
    painter.GradientFillRects(vertices.data(), static_cast<int>(vertices.size()), mesh.rects.data(),
                              static_cast<int>(mesh.rects.size()), mesh.direction);
}

void GradientFillTriangleMesh(const std::array<GradientVertex, kGradationColorCount>& vertices,
                              Painter& painter, int type) {
    const GradientMesh mesh = GradientMeshOf(type);
    if (mesh.triangles.empty()) return;
    painter.GradientFillTriangles(vertices.data(), static_cast<int>(vertices.size()),
                                  mesh.triangles.data(), static_cast<int>(mesh.triangles.size()));
}

namespace {

// Paints the node's gradation over a face. On an unrotated node it spans the face's bounding
// rectangle; on a rotated one a square of one and a half times the larger side, centred on
// the face, covers the face at every angle, turned with the node or kept upright.
//
// On image surfaces the gradation is shaded into a tile the size of the face's box and the
// face is filled with it as a pattern brush; elsewhere (PDF, print) the face clips the
// painter's own gradient fills.
void PaintGradientInFace(Painter& painter, const ObjectRecord& record,
                         std::span<const Point> points, bool bezier, const Rect& bounds) {
    const int w = SatSub(bounds.right, bounds.left);
    const int h = SatSub(bounds.bottom, bounds.top);
    const int type = record.Gradation.Type;
    const GradientMesh mesh = GradientMeshOf(type);
    if (mesh.Empty()) return;
    const bool rotated = record.Angle != 0.0;
    const int s = TruncToInt(std::max(w, h) * 1.5);
    const int cx = SatAdd(bounds.left, w / 2);
    const int cy = SatAdd(bounds.top, h / 2);
    const double turn = rotated && record.Gradation.RotateWithObject != 0 && std::isfinite(record.Angle)
                            ? record.Angle : 0.0;

    if (PlainTranslation(painter)) {
        const std::shared_ptr<const ImageSurface> tile =
            rotated ? BuildGradientBrushRotated(record, bounds) : BuildGradientBrush(record.Gradation.Colors, type, bounds);
        if (tile) {
            // The tile's origin in device space, where a pattern brush is anchored.
            double ox = bounds.left, oy = bounds.top;
            cairo_user_to_device(painter.Cairo(), &ox, &oy);
            painter.Save();
            painter.SetBrush(Brush::Tiled(tile, PaintPoint{TruncToInt(std::floor(ox)), TruncToInt(std::floor(oy))}));
            painter.SetPen(Pen::None());
            painter.SetFillMode(FillMode::Winding);
            const auto pts = ToPaintPoints(points.data(), static_cast<int>(points.size()));
            if (bezier)
                painter.FillPolyBezier(pts.data(), static_cast<int>(pts.size()));
            else
                painter.FillPolygon(pts.data(), static_cast<int>(pts.size()));
            painter.Restore();
            return;
        }
    }

    painter.Save();
    ClipToFace(painter, points, bezier);
    if (!rotated) {
        RenderGradient(painter, record.Gradation.Colors, type, bounds.left, bounds.top,
                       bounds.left + w, bounds.top + h);
    } else {
        painter.Translate(cx, cy);
        if (turn != 0.0) painter.Rotate(turn);
        RenderGradient(painter, record.Gradation.Colors, type, -s / 2, -s / 2, s - s / 2, s - s / 2);
    }
    painter.Restore();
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
            if (SatSub(bounds.right, bounds.left) <= 0 || SatSub(bounds.bottom, bounds.top) <= 0) return 0;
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
