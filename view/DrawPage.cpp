/*
 * Paints a page of the document: background, grid, objects and tables, in the order its header
 * asks for. Layout comes first and fills the work records with outlines and arc routes, which
 * drawing and hit testing then read. A page can be painted at once through DrawPage, or in
 * horizontal bands after a measuring pass has noted each object's ink and the state of the shared
 * random generator before it. Threads may share the bands, between StartParallelBands and
 * EndParallelBands, if BandsDrawInParallel agrees. That generator and the order of the box corners
 * are the state the steps must hand on unchanged.
 */
#include "view/DrawPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>
#include <unordered_map>

#include <cairo.h>

#include "app/MathSub.h"
#include "app/Utility.h"
#include "diagram/CArcSub.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeOutlines.h"
#include "diagram/ObjectTextDraw.h"
#include "diagram/ObjectTextLayout.h"
#include "diagram/StyledLine.h"
#include "view/InPlaceEditFrame.h"

namespace tessaro {

namespace {

constexpr ColorRef kConnectorColor = 0xBE9270;

// Device coordinates stay within +-2^24 pixels: far beyond any real page at any zoom, and small
// enough that the sums and differences of the drawing code cannot overflow on a damaged record.
constexpr int kCoordLimit = 1 << 24;

// Sizes and positions go through the same conversion, so a page edge and an object placed on it
// come out on the same pixel.
int Zoomed(int v, double zoom) {
    return std::clamp(TruncToInt(static_cast<double>(v) * zoom), -kCoordLimit, kCoordLimit);
}

Point ZoomedPoint(Point p, double zoom) { return {Zoomed(p.x, zoom), Zoomed(p.y, zoom)}; }

// The object point a connector starts from: a node's centre, an arc's midpoint.
Point ObjectAnchor(const ObjectRecord& r, double zoom) {
    if (r.IsArc()) return ZoomedPoint(CMathSub::MidPoint(r.StartPoint, r.EndPoint), zoom);
    return ZoomedPoint(r.Centre, zoom);
}

// The sum of two int edges can leave the int range, so it is formed in long long; half of it fits
// again. Edges 10 and 21 give 15.
Point TextRectCentre(const ObjectRecord& r) {
    const Rect& t = r.TextRect;
    return {static_cast<int>((static_cast<long long>(t.left) + t.right) / 2),
            static_cast<int>((static_cast<long long>(t.top) + t.bottom) / 2)};
}

// Squared, because the callers just compare distances. Points within kCoordLimit differ by at most
// 2^25 per axis, so the sum stays within 2^51 and far inside long long.
long long Dist2(Point a, Point b) {
    const long long dx = static_cast<long long>(a.x) - b.x;
    const long long dy = static_cast<long long>(a.y) - b.y;
    return dx * dx + dy * dy;
}


// A rectangle of zero width or height counts as empty too; DrawGrid takes such a visible area to
// mean the whole page.
bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Object texts through the diagram's text engine, with the canvas's rotation circle around a
// selected text rectangle in text mode.
class EngineTextPainter : public TextPainter {
public:
    int DrawObjectText(DocumentData& doc, std::span<ObjectWork> work, int index, Painter& painter,
                       const PageRenderParams& params) override {
        // An index without a work record draws nothing and reports 0, so the caller can go on with
        // the next object.
        if (index < 0 || static_cast<std::size_t>(index) >= work.size()) return 0;
        const ObjectRecord& record = doc.ObjectArray[static_cast<std::size_t>(index)];
        TextRenderParams tp;
        tp.zoom = params.zoom;
        tp.target = ClampTarget(params.target);
        ObjectTextView view;
        // Search marks, the edit frame, text mode and the rotation circle are passed for the
        // canvas alone. For another target the view keeps its defaults, so nothing of the editing
        // state gets into the output.
        if (tp.target == kTargetCanvas) {
            view.searchPhrase = params.searchPhrase;
            view.searchMatchCase = params.searchMatchCase;
            view.editedObject = params.editedObject;
            const Rect editRect = params.inPlaceEditRect;
            view.drawInPlaceEditFrame = [editRect](Painter& p) { DrawInPlaceEditFrame(p, editRect); };
            view.textMode = params.textMode;
            view.showRotationCircle = params.showRotationCircle;
            view.focusedObject = params.focusedObject;
            const double zoom = params.zoom;
            const int focused = params.focusedObject;
            // The document is captured by reference and the rest by value; the view that holds
            // this callback ends with the call, before the document can go. The false argument
            // asks for the circle of the text rectangle instead of the node's.
            view.drawTextRotationCircle = [&doc, zoom, focused](Painter& p, int i) {
                if (i < 0 || i >= doc.ObjectsInUse()) return;
                DrawRotationCircle(p, doc.ObjectArray[static_cast<std::size_t>(i)], i == focused, false, zoom);
            };
        }
        return engine_.DrawObjectTextStep(painter, record, work[static_cast<std::size_t>(index)], index, tp, view);
    }
    // Makes the layout without painting. Zoom and target are set as DrawObjectText sets them, so
    // that the layout made here fits the later drawing; a difference between the two would make
    // this work useless.
    int LayOutWholeText(DocumentData& doc, std::span<ObjectWork> work, int index, Painter& measuring,
                        const PageRenderParams& params) override {
        if (index < 0 || static_cast<std::size_t>(index) >= work.size()) return 0;
        const ObjectRecord& record = doc.ObjectArray[static_cast<std::size_t>(index)];
        if (!record.HasText()) return 0;
        TextRenderParams tp;
        tp.zoom = params.zoom;
        tp.target = ClampTarget(params.target);
        PainterTextMeasurer measurer(measuring, &engine_.Widths());
        return engine_.EnsureLayout(measurer, record, work[static_cast<std::size_t>(index)], index, tp);
    }
    void ResetLayouts() override { engine_.Memo().Clear(); }
    void ReserveLayouts(int count) override { engine_.Memo().Reserve(count); }

private:
    ObjectTextEngine engine_;
};

// Arcs through the diagram's arc engine.
class EngineArcPainter : public ArcPainter {
public:
    // The arc engine is handed the address of the node engine, so that engine has to stay in place
    // for as long as this painter is used.
    explicit EngineArcPainter(CNodeSub& nodes) : engine_(&nodes) {}

    void ComputeArcRoutes(DocumentData& doc, std::span<ObjectWork> work, const PageRenderParams& params) override {
        ArcDocument ad = View(doc, work, params);
        engine_.ComputeAllArcRoutes(ad, ClampTarget(params.target));
    }
    void DrawArc(DocumentData& doc, std::span<ObjectWork> work, int index, Painter& painter,
                 const PageRenderParams& params) override {
        ArcDocument ad = View(doc, work, params);
        ArcViewState view;
        // As with the texts, focus, text mode and attachment belong to the canvas; other targets
        // get the default view.
        if (ClampTarget(params.target) == kTargetCanvas) {
            view.focusedObject = params.focusedObject;
            view.focusedPart = params.focusedPart;
            view.textMode = params.textMode;
            view.attach = params.attach;
        }
        engine_.DrawArc(ad, index, painter, ClampTarget(params.target), view);
    }

private:
    // Builds a view on the live arrays for a single call. The records are cut to the length of the
    // work span, so one index is good for both; the plus objects are cut to those in use.
    static ArcDocument View(DocumentData& doc, std::span<ObjectWork> work, const PageRenderParams& params) {
        ArcDocument ad;
        ad.records = doc.ObjectArray.first(work.size());
        ad.work = work;
        ad.plusObjects = doc.PlusObjectDefArray.first(static_cast<std::size_t>(doc.PlusObjectsInUse()));
        ad.zoom = params.zoom;
        ad.pageWidth = doc.DocumentHeader.PageWidth;
        ad.pageHeight = doc.DocumentHeader.PageHeight;
        ad.currentPage = params.page;
        return ad;
    }

    CArcSub engine_;
};

}  // namespace

// The two aids of the canvas that would disturb a finished picture, rotation circles and links,
// are switched off here; fields not set keep their defaults.
PageRenderParams OutputRenderParams(int page, double zoom, std::int32_t frameColor) {
    PageRenderParams p;
    p.page = page;
    p.zoom = zoom;
    p.frameColor = frameColor;
    p.target = kTargetOutput;
    p.showRotationCircle = false;
    p.showLinks = false;
    return p;
}

// Modes 1 to 4 give 10, 40, 70 and 100. For mode 5 DrawGrid draws just the two centre lines, so
// there the result matters only as being above zero.
int GridSpacing(int gridMode) {
    if (gridMode >= 5) return 5;
    if (gridMode < 1) return 0;  // no valid grid; a damaged mode draws nothing
    return gridMode * 30 - 20;
}

// Derives the line colours by darkening each channel of the page colour, stopping at 0: 0xFF
// becomes 0xBF for dotted and 0x7F for strong lines. A page colour of -1 or 0 keeps the default
// colours; black could not be darkened further.
GridColors GridColorsOf(std::int32_t pageColor) {
    GridColors c;
    if (pageColor == -1 || pageColor == 0) return c;
    const ColorRef pc = static_cast<ColorRef>(pageColor);
    auto shade = [pc](int by) {
        return MakeColorRef(std::max(ColorRefRed(pc) - by, 0), std::max(ColorRefGreen(pc) - by, 0),
                            std::max(ColorRefBlue(pc) - by, 0));
    };
    c.dotted = shade(0x40);
    c.strong = shade(0x80);
    return c;
}

// Counts the angle the other way round, in whole degrees: 0.79 radians is 45 degrees and reads
// 315. An angle of 0 is first made 360, so that it reads 0 and not 360.
std::string RotationLabel(double angle) {
    const double pi = 4.0 * std::atan(1.0);
    int d = TruncToInt(angle * 180.0 / pi);
    if (d == 0) d = 360;
    // The subtraction is done in long long because a very negative d would overflow int.
    return std::to_string(static_cast<long long>(360) - d);
}

// ---- steps ------------------------------------------------------------------------------

void DrawPageBackgroundPlain(Painter& painter, const DocumentHeader& h, double zoom,
                             std::int32_t frameColor) {
    const int w = Zoomed(h.PageWidth, zoom);
    const int hh = Zoomed(h.PageHeight, zoom);
    painter.Save();
    painter.SetBrush(Brush::Solid(ToColorRef(h.PageColor)));
    // A frame colour of -1 means no visible frame: the outline then takes the page's own colour
    // but is still drawn, so the painted size is the same either way.
    painter.SetPen(Pen::Solid(ToColorRef(frameColor == -1 ? h.PageColor : frameColor), 1));
    painter.Rectangle(0, 0, w, hh);
    painter.Restore();
}

void DrawPageBackgroundGradation(Painter& painter, const DocumentHeader& h, double zoom) {
    RenderGradient(painter, h.PageBackgroundColors, h.PageBackgroundType, 0, 0,
                   Zoomed(h.PageWidth, zoom), Zoomed(h.PageHeight, zoom));
}

namespace {

// Grid lines written straight into the pixels of an image target. Filling a one-pixel-wide
// strip through the compositor costs a setup per scanline, and a vertical line is a thousand
// scanlines; the lines are opaque and drawn without antialiasing, so each pixel either takes
// the line's colour or stays as it is, which is what is written here. Only used where that is
// exactly what the compositor would do: an image target painted directly (no group), an
// integer translation, the OVER operator and a clip made of whole-pixel rectangles.
class GridPixels {
public:
    // Returns nothing as soon as one condition fails, and DrawGrid then falls back on tiled
    // brushes. The tests run from cheap to costly, and the pixels are touched only after the last
    // of them.
    static std::optional<GridPixels> For(Painter& painter) {
        cairo_t* cr = painter.Cairo();
        if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        cairo_surface_t* target = cairo_get_group_target(cr);
        // The two targets differ while a group is open. Writing to the surface itself would then
        // put the lines beneath the group's content.
        if (target != cairo_get_target(cr) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
            return std::nullopt;
        const cairo_format_t format = cairo_image_surface_get_format(target);
        // Both formats hold a pixel in 32 bits with red, green and blue at the same places. With
        // full alpha the premultiplied value equals the plain one, so Line can write one value for
        // both.
        if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
        if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return std::nullopt;
        // A device offset or scale moves pixels without showing in the matrix read below, so it
        // has to be ruled out separately.
        double offX = 0, offY = 0, scaleX = 1, scaleY = 1;
        cairo_surface_get_device_offset(target, &offX, &offY);
        cairo_surface_get_device_scale(target, &scaleX, &scaleY);
        if (offX != 0.0 || offY != 0.0 || scaleX != 1.0 || scaleY != 1.0) return std::nullopt;
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0) return std::nullopt;
        if (!IsWhole(m.x0) || !IsWhole(m.y0)) return std::nullopt;

        GridPixels g;
        g.surface_ = target;
        g.dx_ = static_cast<long long>(m.x0);
        g.dy_ = static_cast<long long>(m.y0);
        g.width_ = cairo_image_surface_get_width(target);
        g.height_ = cairo_image_surface_get_height(target);
        g.stride_ = cairo_image_surface_get_stride(target);
        // The list comes back with an error status when the clip is not made of rectangles. It has
        // to be destroyed in that case as well, which is why the loop ends through `whole` instead
        // of returning.
        cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
        bool whole = clip != nullptr && clip->status == CAIRO_STATUS_SUCCESS;
        for (int i = 0; whole && i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t& c = clip->rectangles[i];
            whole = IsWhole(c.x) && IsWhole(c.y) && IsWhole(c.width) && IsWhole(c.height);
            if (whole) {
                // Clip rectangles come in user space: move them to device pixels.
                const long long l = std::max<long long>(static_cast<long long>(c.x) + g.dx_, 0);
                const long long t = std::max<long long>(static_cast<long long>(c.y) + g.dy_, 0);
                // Cut to the surface here once, so that Line can write without checking each
                // pixel. A clip that leaves nothing ends up as an empty list, and Line then draws
                // nothing.
                const long long r = std::min<long long>(static_cast<long long>(c.x + c.width) + g.dx_, g.width_);
                const long long b = std::min<long long>(static_cast<long long>(c.y + c.height) + g.dy_, g.height_);
                if (l < r && t < b)
                    g.clip_.push_back(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)});
            }
        }
        cairo_rectangle_list_destroy(clip);
        if (!whole) return std::nullopt;
        // Cairo asks for a flush before its pixels are accessed directly; drawing still pending
        // could otherwise land on top of the grid lines afterwards.
        cairo_surface_flush(target);
        g.data_ = cairo_image_surface_get_data(target);
        if (g.data_ == nullptr) return std::nullopt;
        return g;
    }

    // A line of the user-space rectangle (left, top)-(right, bottom), one pixel across; along
    // it the pixel at distance k from user coordinate 0 is set when k mod period < on (a solid
    // line has on == period).
    void Line(bool vertical, int left, int top, int right, int bottom, int on, int period, ColorRef colour) {
        // Packed as alpha, red, green, blue from the high byte down, which is the order of the
        // surface's pixels and not that of a ColorRef.
        const std::uint32_t px = 0xFF000000u | (static_cast<std::uint32_t>(ColorRefRed(colour)) << 16) |
                                 (static_cast<std::uint32_t>(ColorRefGreen(colour)) << 8) |
                                 static_cast<std::uint32_t>(ColorRefBlue(colour));
        for (const Rect& c : clip_) {
            const long long l = std::max<long long>(left + dx_, c.left), r = std::min<long long>(right + dx_, c.right);
            const long long t = std::max<long long>(top + dy_, c.top), b = std::min<long long>(bottom + dy_, c.bottom);
            // A clip part the line does not touch leaves the surface unmarked, so Finish has no
            // work when no pixel was written.
            if (l >= r || t >= b) continue;
            dirty_ = true;
            // The phase along the line steps with the pixel instead of a division per pixel.
            if (vertical) {
                // The phase is counted from user coordinate 0 and not from the clip edge, so the
                // dots stay in place while scrolling. With 3 on and 3 off, a clip starting at 100
                // begins at phase 4, in a gap, and the next dot starts at 102. Negative start
                // coordinates would give a negative phase; DrawGrid passes 0 or more.
                int phase = static_cast<int>((t - dy_) % period);
                for (long long y = t; y < b; ++y) {
                    if (phase < on) {
                        // The stride is in bytes, so the row is found on the byte pointer before
                        // the cast to pixels.
                        auto* row = reinterpret_cast<std::uint32_t*>(data_ + y * stride_);
                        for (long long x = l; x < r; ++x) row[x] = px;
                    }
                    if (++phase == period) phase = 0;
                }
            } else {
                // Each row of a horizontal line starts in the same phase, so one division serves
                // them all.
                const int start = static_cast<int>((l - dx_) % period);
                for (long long y = t; y < b; ++y) {
                    auto* row = reinterpret_cast<std::uint32_t*>(data_ + y * stride_);
                    int phase = start;
                    for (long long x = l; x < r; ++x) {
                        if (phase < on) row[x] = px;
                        if (++phase == period) phase = 0;
                    }
                }
            }
        }
    }

    // Tells the surface its pixels changed behind its back.
    void Finish() {
        // Without this Cairo could go on using what it knew of the surface before the lines were
        // written.
        if (dirty_) cairo_surface_mark_dirty(surface_);
    }

private:
    // The limit of 1e15 keeps the value where a double still holds whole numbers exactly and the
    // cast to long long loses nothing. NaN and infinity are turned away first.
    static bool IsWhole(double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15; }

    cairo_surface_t* surface_ = nullptr;
    unsigned char* data_ = nullptr;
    long long dx_ = 0, dy_ = 0;
    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<Rect> clip_;
    bool dirty_ = false;
};

}  // namespace

// Narrows the lines to what can be seen, then draws them straight into the pixels if GridPixels
// allows it and with tiled brushes otherwise. Both ways must give the same picture, so a change of
// pattern, colour or order belongs in both. The spacing is not multiplied by the zoom; just the
// page size is.
void DrawGrid(Painter& painter, const DocumentHeader& h, double zoom, const Rect& visible) {
    const int s = GridSpacing(h.GridMode);
    if (s <= 0) return;
    const int w = Zoomed(h.PageWidth, zoom);
    const int hh = Zoomed(h.PageHeight, zoom);
    if (w <= 0 || hh <= 0) return;
    const GridColors colors = GridColorsOf(h.PageColor);
    // Lines are counted only across the visible part: a damaged page size must not turn the
    // loops into billions of invisible lines.
    Rect v = IsEmptyRect(visible) ? Rect{0, 0, SatAdd(w, 1), SatAdd(hh, 1)} : visible;
    // The target itself bounds what can be seen, whatever the caller passed.
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cairo_clip_extents(painter.Cairo(), &cx1, &cy1, &cx2, &cy2);
    // The clip may have fractional edges; floor and ceil widen it outwards so that a line in a
    // partly covered pixel is not lost.
    v.left = std::max({v.left, 0, TruncToInt(std::floor(cx1))});
    v.top = std::max({v.top, 0, TruncToInt(std::floor(cy1))});
    v.right = std::min({v.right, SatAdd(w, 1), SatAdd(TruncToInt(std::ceil(cx2)), 1)});
    v.bottom = std::min({v.bottom, SatAdd(hh, 1), SatAdd(TruncToInt(std::ceil(cy2)), 1)});
    if (v.right <= v.left || v.bottom <= v.top) return;
    painter.Save();
    // Each line is to cover whole pixels in its plain colour; the direct way writes exactly that,
    // so the other way must not blend edges.
    painter.SetAntialias(false);
    if (h.GridMode == 5) {
        painter.SetPen(Pen::Cosmetic(colors.dotted, PenStyle::Dot));
        painter.Line(w / 2, 0, w / 2, hh);
        painter.Line(0, hh / 2, w, hh / 2);
        painter.Restore();
        return;
    }
    // Lines by their index: ordinary lines dotted, every fifth dashed and darker, every tenth
    // solid and darker; each kind's lines are drawn together. A dotted or dashed line is the
    // pixel pattern of a 1-pixel pen (dots 3 on 3 off, dashes 18 on 6 off, from the line's
    // start at the page edge), filled as a one-pixel-wide strip with that pattern tiled from
    // the page origin: the same pixels as stroking it, without cutting every line into
    // hundreds of dashes.
    auto kindOf = [](long long i) { return i % 10 == 0 ? 2 : i % 5 == 0 ? 1 : 0; };
    const long long firstX = std::max<long long>(1, (v.left + s - 1) / s);
    const long long lastX = std::min<long long>(std::min<long long>(w / s, w - 1), (v.right - 1) / s);
    const long long firstY = std::max<long long>(1, (v.top + s - 1) / s);
    const long long lastY = std::min<long long>(std::min<long long>(hh / s, hh - 1), (v.bottom - 1) / s);
    if (std::optional<GridPixels> pixels = GridPixels::For(painter)) {
        // Indexed by kindOf: dotted, dashed, solid. A solid line is a pattern with a period of 1
        // that is on all the time.
        const int on[3] = {3, 18, 1}, period[3] = {6, 24, 1};
        const ColorRef colour[3] = {colors.dotted, colors.strong, colors.strong};
        // The kinds follow one another from weak to strong, so at a crossing the stronger line
        // lies on top. Drawing by index alone would let a dotted line cut through a solid one.
        for (int kind = 0; kind < 3; ++kind) {
            for (long long i = firstX; i <= lastX; ++i) {
                if (kindOf(i) != kind) continue;
                const int x = static_cast<int>(i * s);
                pixels->Line(true, x, 0, x + 1, hh, on[kind], period[kind], colour[kind]);
            }
            for (long long i = firstY; i <= lastY; ++i) {
                if (kindOf(i) != kind) continue;
                const int y = static_cast<int>(i * s);
                pixels->Line(false, 0, y, w, y + 1, on[kind], period[kind], colour[kind]);
            }
        }
        pixels->Finish();
        painter.Restore();
        return;
    }
    // The tiles are anchored at the page corner in device pixels, so each pattern starts at the
    // page edge wherever the page has been scrolled to.
    double ox = 0, oy = 0;
    cairo_user_to_device(painter.Cairo(), &ox, &oy);
    const PaintPoint origin{TruncToInt(std::lround(ox)), TruncToInt(std::lround(oy))};
    auto strip = [&](bool vertical, int on, int period, ColorRef colour) {
        // The tile is one pixel across and one period long. This w is the tile's width and hides
        // the page width of the same name inside the lambda.
        const int w = vertical ? 1 : period, hgt = vertical ? period : 1;
        auto tile = std::make_shared<ImageSurface>(ImageSurface::Create(w, hgt, PixelFormat::Argb32));
        tile->Clear();
        for (int k = 0; k < on; ++k) tile->SetPixel(vertical ? 0 : k, vertical ? k : 0, colour);
        // SetPixel writes past the drawing library, which has to be told before the tile is used
        // as a brush.
        tile->MarkDirty();
        return Brush::Tiled(std::move(tile), origin);
    };
    const Brush dottedV = strip(true, 3, 6, colors.dotted), dottedH = strip(false, 3, 6, colors.dotted);
    const Brush dashedV = strip(true, 18, 24, colors.strong), dashedH = strip(false, 18, 24, colors.strong);
    const Brush solid = Brush::Solid(colors.strong);
    const Brush* vertical[3] = {&dottedV, &dashedV, &solid};
    const Brush* horizontal[3] = {&dottedH, &dashedH, &solid};
    for (int kind = 0; kind < 3; ++kind) {
        for (long long i = firstX; i <= lastX; ++i) {
            if (kindOf(i) != kind) continue;
            const int x = static_cast<int>(i * s);
            painter.FillRect(PaintRect{x, 0, x + 1, hh}, *vertical[kind]);
        }
        for (long long i = firstY; i <= lastY; ++i) {
            if (kindOf(i) != kind) continue;
            const int y = static_cast<int>(i * s);
            painter.FillRect(PaintRect{0, y, w, y + 1}, *horizontal[kind]);
        }
    }
    painter.Restore();
}

// Draws the line from the edge of the object to the edge of its text. Both ends are found on the
// straight line between the two centres, and an end without a crossing stays at its centre. It
// reads the corners that drawing the text has stored, so it has to come after the text.
void DrawTextConnector(Painter& painter, const ObjectRecord& r, const ObjectWork& work, int target,
                       double zoom) {
    const int t = ClampTarget(target);
    const Point o = ObjectAnchor(r, zoom);
    const Point tc = ZoomedPoint(TextRectCentre(r), zoom);
    Point s = o;
    if (r.IsNode()) {
        const auto& outline = work.Outline[static_cast<std::size_t>(t)];
        // The record's point count may exceed what the outline holds, so the smaller of the two is
        // used; a negative count gives no edges.
        const int n = std::min(std::max(r.PointCount, 0), work.OutlineCount(t));
        long long best = -1;
        for (int k = 1; k <= n; ++k) {
            const Point a = outline[static_cast<std::size_t>(k - 1)];
            // The modulo joins the last point back to the first, which closes the outline.
            const Point b = outline[static_cast<std::size_t>(k % n)];
            if (auto x = CMathSub::SegmentIntersection(false, o, tc, a, b)) {
                const long long d = Dist2(*x, tc);
                // The crossing nearest to the text wins. In a concave outline the line can cross
                // several edges, and an inner one would make the connector run over the node.
                if (best < 0 || d < best) best = d, s = *x;
            }
        }
    }
    Point e = tc;
    const auto& corners = work.TextRectCorners[static_cast<std::size_t>(t)];
    // At this end the crossing nearest to the object wins, so the line stops at the near side of
    // the text and does not run through it.
    long long best = -1;
    for (int k = 1; k <= 4; ++k) {
        if (auto x = CMathSub::SegmentIntersection(false, o, tc, corners[static_cast<std::size_t>(k - 1)],
                                                   corners[static_cast<std::size_t>(k % 4)])) {
            const long long d = Dist2(*x, o);
            if (best < 0 || d < best) best = d, e = *x;
        }
    }
    const Point seg[2] = {s, e};
    DrawStyledLine(painter, kShapeSegment, seg, kColorRefNone, kConnectorColor, 0, 1, 0, 0, zoom);
}

// Draws the ring as overlapping dots that start full blue or red and fade towards white. The count
// of dots follows the radius: a radius of 100 gives 98 dots, from 1/100 to 98/100 of a turn, which
// leaves a small gap. Below a radius of 3 there is no dot, and at 0 the loop does not start, so
// nothing is divided by it.
void DrawRotationRing(Painter& painter, Point c, int radius, bool focused) {
    painter.Save();
    painter.SetPen(Pen::None());
    Point prev{};
    for (int g = 0; g <= radius - 2; ++g) {
        const double a = static_cast<double>(g + 1) / radius * kFullTurn;
        const Point pg{SatAdd(c.x, TruncToInt(std::cos(a) * radius)), SatAdd(c.y, TruncToInt(std::sin(a) * radius))};
        // Each dot is drawn at the point of the step before, in the colour of this step; the first
        // step therefore only sets the point. From step 127 on the colour is plain white.
        if (g > 0) {
            const int f = std::min(3 * g, 255);
            const int l = g <= 126 ? 2 * g : 255;
            painter.SetBrush(Brush::Solid(focused ? MakeColorRef(f, l, 255) : MakeColorRef(255, f, l)));
            painter.Ellipse(prev.x - 2, prev.y - 2, prev.x + 3, prev.y + 3);
        }
        prev = pg;
    }
    painter.Restore();
}

namespace {

// A selection of many nodes draws many rings and labels, all alike: each ring (by radius and
// focus) and each label (by text and focus) is drawn once into a picture with alpha and then
// copied. Compositing the finished picture gives the pixels drawing it in place gives, since
// its parts are composited in the same order either way.
constexpr int kMaxCachedRingRadius = 400;
// The text is centred in a box 40 pixels wide but may run past it unclipped, so the picture is
// made 120 by 60 to hold what sticks out.
constexpr int kLabelBoxHalfWidth = 60, kLabelBoxHalfHeight = 30;

// A null result tells DrawRotationCircle to draw the ring in place. That happens for large rings,
// with the pictures switched off, and without antialiasing, since the kept picture has smoothed
// edges. The pointer holds until the map is next cleared. The map has no lock: rings belong to the
// canvas, for which MeasuresInParallel answers false.
const ImageSurface* CachedRing(int radius, bool focused, const Painter& target) {
    if (radius > kMaxCachedRingRadius || !DecorationPicturesEnabled() || !target.GetAntialias()) return nullptr;
    static std::map<std::pair<int, bool>, ImageSurface> rings;
    const auto key = std::make_pair(radius, focused);
    if (auto it = rings.find(key); it != rings.end()) return &it->second;
    // Radii are the user's; a page rarely shows more than a few, so the pictures of a crowd of
    // different ones are simply made again.
    if (rings.size() >= 16) rings.clear();
    // The dots reach up to 3 pixels past the radius, and 4 leaves room for that. A radius of 50
    // gives a picture of 109 pixels with its centre at 54; DrawRotationCircle uses the same margin
    // to place it.
    const int half = radius + 4;
    ImageSurface image = ImageSurface::Create(2 * half + 1, 2 * half + 1, PixelFormat::Argb32);
    if (!image.IsValid()) return nullptr;
    {
        Painter p(image);
        DrawRotationRing(p, {half, half}, radius, focused);
        p.Flush();
    }
    // A map keeps its elements in place when others are added, so the address stays good until the
    // map is cleared.
    return &rings.emplace(key, std::move(image)).first->second;
}

void DrawRotationLabel(Painter& painter, Point centre, const std::string& label, bool focused) {
    painter.SetFont(MakeFontSpec("Meiryo UI", 8, false, false, false, 0, false));
    painter.SetTextColor(focused ? 0xBE9270 : 0x4E55E0);
    painter.DrawTextInRect(PaintRect{centre.x - 20, centre.y - 20, centre.x + 20, centre.y + 20}, label,
                           kDtCenter | kDtVCenter | kDtSingleLine | kDtNoClip);
}

// Works like CachedRing, with the finished text as the key, so angles that read alike share a
// picture. The label is drawn at the middle of the picture, and DrawRotationCircle subtracts the
// same half sizes to place it.
const ImageSurface* CachedLabel(const std::string& label, bool focused) {
    if (!DecorationPicturesEnabled()) return nullptr;
    static std::map<std::pair<std::string, bool>, ImageSurface> labels;
    const auto key = std::make_pair(label, focused);
    if (auto it = labels.find(key); it != labels.end()) return &it->second;
    // Every angle has its label: a page of many different angles makes them again.
    if (labels.size() >= 360) labels.clear();
    ImageSurface image = ImageSurface::Create(2 * kLabelBoxHalfWidth, 2 * kLabelBoxHalfHeight, PixelFormat::Argb32);
    if (!image.IsValid()) return nullptr;
    {
        Painter p(image);
        DrawRotationLabel(p, {kLabelBoxHalfWidth, kLabelBoxHalfHeight}, label, focused);
        p.Flush();
    }
    return &labels.emplace(key, std::move(image)).first->second;
}

}  // namespace

// With forNode, the ring turns about the node's centre and shows the node's angle; otherwise it
// uses the middle of the text rectangle and the text's own angle. Just the centre is zoomed, so
// the ring keeps its size on the screen.
void DrawRotationCircle(Painter& painter, const ObjectRecord& r, bool focused, bool forNode,
                        double zoom) {
    const Point c = ZoomedPoint(forNode ? r.Centre : TextRectCentre(r), zoom);
    // The radius is in screen pixels; a damaged record cannot make the ring loop for ever.
    const int radius = std::clamp(r.DialRadius, 0, 4096);
    if (const ImageSurface* ring = CachedRing(radius, focused, painter)) {
        const int half = radius + 4;
        // One more on the right and bottom makes the target as large as the picture, 2 * half + 1,
        // so it is copied pixel by pixel and not stretched.
        painter.DrawImage(*ring, PaintRect{c.x - half, c.y - half, c.x + half + 1, c.y + half + 1}, ImageFilter::Nearest);
    } else {
        DrawRotationRing(painter, c, radius, focused);
    }
    const std::string label = RotationLabel(forNode ? r.Angle : r.TextRectAngle);
    // The label sits at the rightmost point of the ring, raised by 4 pixels.
    const Point lc{SatAdd(c.x, radius), SatSub(c.y, 4)};
    painter.Save();
    if (const ImageSurface* text = CachedLabel(label, focused))
        painter.DrawImage(*text,
                          PaintRect{lc.x - kLabelBoxHalfWidth, lc.y - kLabelBoxHalfHeight, lc.x + kLabelBoxHalfWidth,
                                    lc.y + kLabelBoxHalfHeight},
                          ImageFilter::Nearest);
    else
        DrawRotationLabel(painter, lc, label, focused);
    painter.Restore();
}

// For a node, -1 means the centre and other numbers a point of the outline. For an arc, 0 is the
// start, the last number the end and those between come from the outline. Kinds 10 to 23 know just
// 0 and 1. A number that fits nothing gives no point.
std::optional<Point> GetObjectPoint(const ObjectRecord& r, const ObjectWork& work, int target,
                                    int pointIndex, bool inPageUnits, double zoom) {
    const int t = ClampTarget(target);
    auto fromOutline = [&](int k) -> std::optional<Point> {
        if (k < 0 || k >= work.OutlineCount(t)) return std::nullopt;
        const Point p = work.Outline[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)];
        if (!inPageUnits) return p;
        // Written so that NaN is refused along with zero and negative zooms before the division.
        if (!(zoom > 0.0)) return std::nullopt;
        // Outlines are kept in zoomed pixels, so page units are won back by division and are as
        // coarse as the pixels: 52 at zoom 0.5 gives 104.
        return Point{TruncToInt(p.x / zoom), TruncToInt(p.y / zoom)};
    };
    // The record's own points are in page units already and come back exact; they are zoomed just
    // for the other case.
    auto recordPoint = [&](Point p) { return inPageUnits ? p : ZoomedPoint(p, zoom); };
    if (r.IsNode()) return pointIndex == -1 ? std::optional<Point>(recordPoint(r.Centre)) : fromOutline(pointIndex);
    if (!r.IsArc()) return std::nullopt;
    if (pointIndex == 0) return recordPoint(r.StartPoint);
    if (r.ArcKind >= 10 && r.ArcKind <= 23) {
        if (pointIndex == 1) return recordPoint(r.EndPoint);
        return std::nullopt;
    }
    // Point 0 has been answered above, so an arc with a single point gives its start and not its
    // end.
    if (pointIndex == r.PointCount - 1) return recordPoint(r.EndPoint);
    return fromOutline(pointIndex);
}

Point GetObjectAnchorPoint(const ObjectRecord& r, bool inPageUnits, double zoom) {
    const Point p = r.IsArc() ? CMathSub::MidPoint(r.StartPoint, r.EndPoint) : r.Centre;
    return inPageUnits ? p : ZoomedPoint(p, zoom);
}

// ---- renderer ---------------------------------------------------------------------------

PageRenderer::PageRenderer(DocumentData& doc)
    : doc_(doc),
      tableWork_(kTableArraySize),
      ownArcs_(std::make_unique<EngineArcPainter>(nodes_)),
      ownText_(std::make_unique<EngineTextPainter>()) {
    // The plain pointers are what the drawing uses, and they begin at the renderer's own engines.
    // MeasuresInParallel compares the two to see whether other engines have been put in.
    arcs_ = ownArcs_.get();
    text_ = ownText_.get();
    InstallNodeOutlines(nodes_);
}

PageRenderer::~PageRenderer() = default;

// The spans look at the live arrays and end at the objects in use, so this is built anew for each
// pass and must not be kept while objects are added or removed.
NodeDocument PageRenderer::NodeDoc() {
    const auto n = static_cast<std::size_t>(doc_.ObjectsInUse());
    return NodeDocument{doc_.ObjectArray.first(n), work_.first(n),
                        doc_.PlusObjectDefArray.first(static_cast<std::size_t>(doc_.PlusObjectsInUse()))};
}

// Passes the editing state on for the canvas alone. The handles are also hidden while a text is
// being edited in place.
NodeRenderParams PageRenderer::NodeParams(const PageRenderParams& p) const {
    NodeRenderParams n;
    n.zoom = p.zoom;
    n.target = ClampTarget(p.target);
    if (n.target == kTargetCanvas) {
        n.showLinks = p.showLinks;
        n.focusedObject = p.focusedObject;
        n.textMode = p.textMode;
        n.hideHandles = p.hideHandles || p.editedObject >= 0;
        n.attach = p.attach;
    }
    return n;
}

void PageRenderer::DrawPage(Painter& painter, const PageRenderParams& params) {
    DrawPageSteps(painter, params, nullptr);
}

// Lays out the page and empties the notes of the last measuring. This must come before an object
// is measured, because the bands draw from this layout and do not make one of their own. The
// generator's state is kept so that AbandonBands can return to it.
void PageRenderer::StartMeasuring(const PageRenderParams& params) {
    LayoutAll(params);
    const auto n = static_cast<std::size_t>(doc_.ObjectsInUse());
    bandInk_.assign(n, PaintInk{});
    bandRandom_.assign(n, MsvcRandom{});
    bandDrawn_.assign(n, 0);
    bandTakesRandom_.assign(n, 0);
    bandTableInk_.assign(static_cast<std::size_t>(doc_.TablesInUse()), PaintInk{});
    bandRandomStart_ = SharedLineRandom();
    if (text_) text_->ReserveLayouts(static_cast<int>(n));
}

// Measures on the calling thread, in page order, so the generator runs through the objects just as
// one paint would run it. The parallel way reaches the same notes through StartMeasuring,
// MeasureObjects and FinishMeasuring.
void PageRenderer::BeginBands(const PageRenderParams& params) {
    StartMeasuring(params);
    // Every object of the page drawn once where nothing shows (one pixel).
    ImageSurface scratch = ImageSurface::Create(1, 1, PixelFormat::Rgb24);
    Painter painter(scratch);
    // The rows do not matter while measuring: no object is skipped, and each notes the extent it
    // would paint.
    const Band measure{0, 0, true};
    if (doc_.DocumentHeader.ObjectCount > 0) DrawLaidOutObjects(painter, params, &measure);
    if (doc_.DocumentHeader.TableCount > 0 && ClampTarget(params.target) != kTargetCanvas)
        DrawBandTables(painter, params, measure);
    // Each later band puts the generator back to this state, as if the page had been painted once.
    bandRandomEnd_ = SharedLineRandom();
    // Drawing that reads pixels of its target found one scratch pixel here instead of the page, so
    // its result in a band could differ; the bands then do not count as exact.
    bandsExact_ = painter.PixelReads() == 0;
}

// Needs a finished measuring with the same parameters: the noted ink decides which objects are
// drawn, and the noted generator states decide their random colours.
void PageRenderer::DrawBand(Painter& painter, const PageRenderParams& params, int top, int bottom) {
    const Band band{top, bottom, false};
    DrawPageSteps(painter, params, &band);
}

// Used when the bands are given up after measuring: a paint of the whole page then gets the same
// random colours as if nothing had been measured.
void PageRenderer::AbandonBands() { SharedLineRandom() = bandRandomStart_; }

// Height in whole rows, rounded up: ink from 10.2 to 30.5 gives 21. Without ink it is 0, and the
// cap keeps the cast within int.
int PageRenderer::TallestBandInk() const {
    double tallest = 0;
    for (const auto* inks : {&bandInk_, &bandTableInk_})
        for (const PaintInk& ink : *inks)
            if (ink.any) tallest = std::max(tallest, ink.bottom - ink.top);
    return static_cast<int>(std::min(std::ceil(tallest), 1e9));
}

// The one place that fixes the order of the page's layers, for a whole paint and for a band alike.
// A null band means the whole page.
void PageRenderer::DrawPageSteps(Painter& painter, const PageRenderParams& params, const Band* band) {
    ++drawPageCount_;
    const DocumentHeader& h = doc_.DocumentHeader;
    const bool canvas = ClampTarget(params.target) == kTargetCanvas;
    painter.Save();
    painter.SetBackgroundMode(BackgroundMode::Transparent);
    // A band's background and grid are its rows alone (pixel-aligned, so the rows get what
    // the whole page gives them); its objects are drawn unclipped, as on the whole page.
    constexpr int kWide = 1 << 22;
    // Limits the rows and leaves the width practically open. Each clipToBand needs its unclip
    // before the objects are drawn, or their parts outside the band would be cut.
    const auto clipToBand = [&] {
        if (band != nullptr) painter.PushClipRect(PaintRect{-kWide, band->top, kWide, band->bottom});
    };
    const auto unclip = [&] {
        if (band != nullptr) painter.PopClip();
    };
    clipToBand();
    if (h.PageBackgroundType == -1)
        DrawPageBackgroundPlain(painter, h, params.zoom, params.frameColor);
    else
        DrawPageBackgroundGradation(painter, h, params.zoom);
    // The grid is an aid of the canvas and is not put out. It is drawn here or after the objects
    // and tables, but not in both places.
    if (canvas && !params.gridInFront && h.GridMode >= 0) DrawGrid(painter, h, params.zoom, params.visible);
    unclip();
    const auto objects = [&] {
        if (h.ObjectCount <= 0) return;
        // A band relies on the layout made by StartMeasuring, while a whole paint lays out first.
        // Laying out again per band would also undo the order of the box corners that bandDrawn_
        // keeps track of.
        if (band != nullptr)
            DrawLaidOutObjects(painter, params, band);
        else
            DrawObjects(painter, params);
    };
    const auto tables = [&] {
        if (h.TableCount <= 0) return;
        // Tables are not measured for the canvas, so a canvas band draws them whole.
        if (band != nullptr && !canvas)
            DrawBandTables(painter, params, *band);
        else
            DrawTables(painter, params);
    };
    // A header value other than 0 puts the tables above the objects, which just means drawing them
    // second.
    if (h.TablesInFront != 0) {
        objects();
        tables();
    } else {
        tables();
        objects();
    }
    if (canvas && params.gridInFront && h.GridMode >= 0) {
        clipToBand();
        DrawGrid(painter, h, params.zoom, params.visible);
        unclip();
    }
    painter.Restore();
}

TableDocument PageRenderer::TableDoc(double zoom, int page, TableEditHost* host) {
    TableDocument d;
    d.data = &doc_;
    d.work = std::span<TableWork>(tableWork_.data(), tableWork_.size());
    d.zoom = zoom;
    d.currentPage = page;
    d.host = host;
    return d;
}

void PageRenderer::DrawTables(Painter& painter, const PageRenderParams& params) {
    // Object numbers from kFocusedTableBase upwards stand for tables: taking the base off gives
    // the table's index. So one field, editedObject, can name an object's text or a table cell.
    TableDocument d = TableDoc(params.zoom, params.page);
    TableRenderParams tp;
    tp.page = params.page;
    tp.zoom = params.zoom;
    tp.target = ClampTarget(params.target);
    tp.focusedObject = params.focusedObject;
    tables_.DrawTables(d, painter, tp);
    // A cell open in the in-place editor gets the editor's frame, as an object's text does.
    if (tp.target == kTargetCanvas && params.editedObject >= kFocusedTableBase &&
        d.IsTable(params.editedObject - kFocusedTableBase) &&
        d.Table(params.editedObject - kFocusedTableBase).Page == params.page)
        DrawInPlaceEditFrame(painter, params.inPlaceEditRect);
}

// Serves both passes: when measuring, each table of the page is drawn with its own recorder; when
// drawing, a table whose ink misses the band is passed over.
void PageRenderer::DrawBandTables(Painter& painter, const PageRenderParams& params, const Band& band) {
    TableDocument d = TableDoc(params.zoom, params.page);
    TableRenderParams tp;
    tp.page = params.page;
    tp.zoom = params.zoom;
    tp.target = ClampTarget(params.target);
    tp.focusedObject = params.focusedObject;
    // A table without an ink note was not there when measuring began, and is left out.
    const int n = std::min(d.TableCount(), static_cast<int>(bandTableInk_.size()));
    for (int t = 0; t < n; ++t) {
        if (d.Table(t).Page != params.page) continue;
        PaintInk& ink = bandTableInk_[static_cast<std::size_t>(t)];
        if (band.measure)
            painter.SetInkRecorder(&ink);
        else if (!ink.MeetsRows(band.top, band.bottom))
            continue;
        tables_.DrawTable(d, t, painter, tp);
    }
    // The recorder points into bandTableInk_, which the next measuring refills, so the painter
    // must not keep it.
    painter.SetInkRecorder(nullptr);
}

// Clears the flags and keeps the storage, so the next layout refills the entries without
// allocating again. The entries of each target are covered.
void PageRenderer::InvalidateLayoutCache() {
    for (auto& cache : layoutCache_)
        for (CachedNodeLayout& c : cache) c.valid = false;
}

// Computes a node's outline, or puts back the stored one when nothing it depends on has changed. A
// field that ComputeNodeOutline comes to depend on has to enter the key, or the old outline would
// stay.
void PageRenderer::LayoutNode(NodeDocument& nd, int i, const NodeRenderParams& np) {
    const ObjectRecord& r = nd.records[static_cast<std::size_t>(i)];
    // Plus objects depend on their definitions as well: always built.
    if (IsPlusObjectKind(r.NodeKind)) {
        nodes_.ComputeNodeOutline(nd, i, np);
        return;
    }
    const int t = ClampTarget(np.target);
    // Each target has its own cache, so painting an output does not push out the layouts of the
    // canvas.
    auto& cache = layoutCache_[static_cast<std::size_t>(t)];
    if (cache.size() < nd.records.size()) cache.resize(nd.records.size());
    CachedNodeLayout& c = cache[static_cast<std::size_t>(i)];
    // Entries are found by position, so the object's id is part of the key: when the records are
    // reordered, another node at the same place does not match by chance of position.
    const NodeLayoutKey key{r.NodeKind, r.ObjectId, r.FlipH, r.FlipV, r.Centre, r.HalfSize, r.Angle, np.zoom, r.KindParams};
    ObjectWork& w = nd.work[static_cast<std::size_t>(i)];
    auto& outline = w.Outline[static_cast<std::size_t>(t)];
    if (c.valid && c.key == key) {
        // The same inputs: put back what the layout wrote, touching only what differs.
        const std::size_t n = c.outline.size();
        bool same = std::equal(c.outline.begin(), c.outline.end(), outline.begin()) &&
                    (n >= outline.size() || outline[n] == kNoPoint);
        if (!same) {
            // Clearing first removes the points of a longer outline; copying alone would leave its
            // tail behind.
            w.ClearOutline(t);
            std::copy(c.outline.begin(), c.outline.end(), outline.begin());
        }
        // The corners are put back even if the outline was unchanged, because drawing leaves them
        // renumbered by ExchangeFlippedBoxPoints. With result 0 the record's corners are left as
        // they are.
        if (c.result != 0) std::copy(c.box.begin(), c.box.end(), w.BoxCorners[static_cast<std::size_t>(t)].begin());
        return;
    }
    c.result = nodes_.ComputeNodeOutline(nd, i, np);
    c.key = key;
    const auto& box = w.BoxCorners[static_cast<std::size_t>(t)];
    // Four corners are enough; the places after them hold midpoints, which LayoutHitGeometry works
    // out from these.
    std::copy_n(box.begin(), 4, c.box.begin());
    c.outline.assign(outline.begin(), outline.begin() + w.OutlineCount(t));
    c.valid = true;
}

// Nodes come before arcs, since an arc can be attached to a node and its route depends on where
// that node lies. Objects of other pages are laid out as well.
void PageRenderer::LayoutAll(const PageRenderParams& params) {
    NodeDocument nd = NodeDoc();
    const NodeRenderParams np = NodeParams(params);
    const int n = static_cast<int>(nd.records.size());
    for (int i = 0; i < n; ++i)
        if (nd.records[static_cast<std::size_t>(i)].IsNode()) LayoutNode(nd, i, np);
    if (arcs_) arcs_->ComputeArcRoutes(doc_, nd.work, params);
}

// Leaves the geometry as a paint would, without painting, so that hit tests work before the page
// has been shown. What drawing stores must be stored here in the same order.
void PageRenderer::LayoutHitGeometry(const PageRenderParams& params) {
    LayoutAll(params);
    const int t = ClampTarget(params.target);
    const std::size_t ts = static_cast<std::size_t>(t);
    const int n = std::min(doc_.ObjectsInUse(), static_cast<int>(work_.size()));
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& r = doc_.ObjectArray[static_cast<std::size_t>(i)];
        if (r.Page != params.page) continue;
        ObjectWork& w = work_[static_cast<std::size_t>(i)];
        if (r.IsNode()) {
            // This is the renumbering that follows DrawNode. It has to precede the midpoints,
            // which are taken between neighbouring corners in their final order.
            ExchangeFlippedBoxPoints(r, w, t);
            auto& box = w.BoxCorners[ts];
            // Places 4 to 7 get the middles of the sides: 4 lies between corners 0 and 1, and 7
            // between corners 3 and 0.
            for (std::size_t k = 0; k < 4; ++k) box[4 + k] = CMathSub::MidPoint(box[k], box[(k + 1) % 4]);
        }
        if (!r.HasText()) continue;
        // Where drawing the text puts the text rectangle (the text itself need not be laid out).
        const TextArea area = ComputeTextArea(r, params.zoom);
        std::array<Point, 5> turned{};
        Rect bounds;
        // If the rectangle cannot be turned, the corners stored before are left untouched.
        if (!RotateRectCorners(turned, bounds, ObjectTextAngle(r), area.area)) continue;
        auto& corners = w.TextRectCorners[ts];
        for (std::size_t k = 0; k < 4; ++k) corners[k] = turned[k];
        for (std::size_t k = 0; k < 4; ++k) corners[4 + k] = CMathSub::MidPoint(corners[k], corners[(k + 1) % 4]);
    }
    if (t != kTargetCanvas) return;
    // The tables of the page: boundaries and handles as their drawing stores them.
    const int tables = std::min(doc_.TablesInUse(), static_cast<int>(tableWork_.size()));
    for (int i = 0; i < tables; ++i) {
        const TableRecord& table = doc_.TableArray[static_cast<std::size_t>(i)];
        if (table.Page != params.page) continue;
        const TableGeometry g = ComputeTableGeometry(table, params.zoom);
        TableWork& w = tableWork_[static_cast<std::size_t>(i)];
        w.ColumnX = g.x;
        w.RowY = g.y;
        const Rect& r = g.rect;
        const int mx = static_cast<int>((static_cast<long long>(r.left) + r.right) / 2);
        const int my = static_cast<int>((static_cast<long long>(r.top) + r.bottom) / 2);
        // Corners first, clockwise from the top left, then the middles of the top, right, bottom
        // and left sides. That is the numbering the objects' boxes use, with 4 between 0 and 1.
        w.Handles = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom},
                     Point{mx, r.top},     Point{r.right, my},    Point{mx, r.bottom},      Point{r.left, my}};
    }
}

void PageRenderer::DrawObjects(Painter& painter, const PageRenderParams& params) {
    LayoutAll(params);
    DrawLaidOutObjects(painter, params, nullptr);
}

// One loop for three uses: a whole paint without a band, a measuring pass that notes the ink and
// generator state of each object, and a drawing band that skips objects whose ink misses its rows.
// The record order is the stacking order, so the loop must not be rearranged.
void PageRenderer::DrawLaidOutObjects(Painter& painter, const PageRenderParams& params, const Band* band) {
    NodeDocument nd = NodeDoc();
    const NodeRenderParams np = NodeParams(params);
    // A band of another thread draws with its own engines and leaves the box corners alone.
    const bool parallel = band != nullptr && band->nodes != nullptr;
    CNodeSub& nodes = parallel ? *band->nodes : nodes_;
    // The pictures serve the whole page, so a band prepares them only when told to and not once
    // per strip.
    if (band == nullptr || band->preparePictures) nodes.PreparePagePictures(nd, params.page, np);
    const int t = ClampTarget(params.target);
    const bool canvas = t == kTargetCanvas;
    // Measured on several threads, each object starts from the same generator: one that
    // leaves it elsewhere takes random colours, and is measured again in order afterwards.
    const MsvcRandom probe(0x5EED);
    const int n = static_cast<int>(nd.records.size());
    // A band may cover part of the records, as when threads share the measuring; the range is cut
    // to the records that exist.
    const int first = band != nullptr ? std::max(band->first, 0) : 0;
    const int last = band != nullptr ? std::min(band->last, n) : n;
    for (int i = first; i < last; ++i) {
        ObjectRecord& r = nd.records[static_cast<std::size_t>(i)];
        if (r.Page != params.page) continue;
        const auto k = static_cast<std::size_t>(i);
        if (band != nullptr) {
            if (k >= bandInk_.size()) continue;  // not laid out by BeginBands
            if (band->measure) {
                if (band->probeRandom)
                    SharedLineRandom() = probe;
                else
                    bandRandom_[k] = SharedLineRandom();
                // Stays attached until the next object takes over, so the text, the connector and
                // the other parts of this object count towards the same ink.
                painter.SetInkRecorder(&bandInk_[k]);
            } else {
                if (!bandInk_[k].MeetsRows(band->top, band->bottom)) continue;
                // The object gets the generator as it stood when it was measured. Without this,
                // skipped objects would shift the random colours, and an object crossing two bands
                // would change colour at the seam.
                SharedLineRandom() = bandRandom_[k];
            }
        }
        ObjectWork& w = nd.work[static_cast<std::size_t>(i)];
        if (r.IsNode()) {
            if (parallel) {
                // The work records are shared between the threads, so the corners are not
                // renumbered here; StartParallelBands has put them in layout order beforehand.
                nodes.DrawNode(nd, i, painter, np);
            } else {
                // Drawing leaves the box corners renumbered for the hit tests; drawn again in a
                // band, the node gets the corners its layout made.
                if (band != nullptr && bandDrawn_[k] != 0) ExchangeFlippedBoxPoints(r, w, t);
                nodes.DrawNode(nd, i, painter, np);
                // Applying the exchange twice restores the corners. The flag below notes which
                // order they are in, and each place that exchanges them has to keep it up to date.
                ExchangeFlippedBoxPoints(r, w, t);
                if (band != nullptr) bandDrawn_[k] = 1;
            }
        } else if (r.IsArc() && parallel) {
            // Holds the same fields as EngineArcPainter::View, so a field added there is needed
            // here too. The view of focus and text mode is left out, as it matters for the canvas
            // alone.
            ArcDocument ad;
            ad.records = nd.records;
            ad.work = nd.work;
            ad.plusObjects = nd.plusObjects;
            ad.zoom = params.zoom;
            ad.pageWidth = doc_.DocumentHeader.PageWidth;
            ad.pageHeight = doc_.DocumentHeader.PageHeight;
            ad.currentPage = params.page;
            band->arcs->DrawArc(ad, i, painter, t);
        } else if (r.IsArc() && arcs_) {
            arcs_->DrawArc(doc_, nd.work, i, painter, params);
        }
        // A text that cannot be laid out is left out; the objects above it are still drawn.
        if (r.HasText() && text_) text_->DrawObjectText(doc_, nd.work, i, painter, params);
        // Follows the text, whose drawing stores the corners at which the connector ends.
        if (r.TextSeparated != 0 && r.ShowTextLink != 0) DrawTextConnector(painter, r, w, t, params.zoom);
        // The ring is offered for selected, unlocked nodes while objects themselves are edited:
        // text mode and an open text editor both suppress it.
        if (canvas && r.IsNode() && w.Selected != 0 && params.showRotationCircle && r.Locked == 0 &&
            !params.textMode && params.editedObject < 0)
            DrawRotationCircle(painter, r, i == params.focusedObject, true, params.zoom);
        // A generator still equal to the probe means the object took no random number, so its
        // measurement holds as it is. Otherwise FinishMeasuring measures it again.
        if (band != nullptr && band->probeRandom) bandTakesRandom_[k] = SharedLineRandom() == probe ? 0 : 1;
    }
    // The recorder points into bandInk_, which is refilled by the next measuring, so it is
    // detached before the painter goes back.
    painter.SetInkRecorder(nullptr);
    // A band leaves the random colours where the one paint of the page leaves them.
    if (band != nullptr && !band->measure) SharedLineRandom() = bandRandomEnd_;
}

// ---- bands on several threads ---------------------------------------------------------------

class PageRenderer::ParallelDrawer final : public PageRenderer::BandDrawer {
public:
    // Each drawer has node and arc engines of its own, so that threads do not meet in the state
    // those engines keep.
    ParallelDrawer(PageRenderer& renderer, const PageRenderParams& params)
        : renderer_(renderer), params_(params), arcs_(&nodes_) {
        // The same outlines as in the renderer's constructor; without them a node drawn by a
        // thread could differ from one drawn by the renderer.
        InstallNodeOutlines(nodes_);
    }
    void DrawBand(Painter& painter, int top, int bottom) override {
        // Passing the engines is what makes DrawLaidOutObjects take its parallel route, which
        // leaves the box corners alone.
        const Band band{top, bottom, false, &nodes_, &arcs_};
        renderer_.DrawPageSteps(painter, params_, &band);
    }

    // Ranges may be measured in any order and on different threads, because with the probe no
    // object depends on the one before it.
    void MeasureObjects(int first, int last) override { Measure(first, last, true); }

    // The measured width is dropped; the call is made for its effect of bringing a font into use
    // on this painter.
    void LoadFonts() override { MeasurePainter().MeasureText("0"); }

    // Records [first, last) drawn where nothing shows, noting their ink; `probe`: each from
    // the same random generator, noting which take random colours; otherwise from the
    // thread's generator as it stands.
    void Measure(int first, int last, bool probe) {
        Painter& painter = MeasurePainter();
        Band band{0, 0, true, &nodes_, &arcs_};
        band.first = first;
        band.last = last;
        band.probeRandom = probe;
        // The pictures belong to this drawer's own node engine and the page does not change in
        // between, so the first range prepares them for the later ones.
        band.preparePictures = !picturesPrepared_;
        picturesPrepared_ = true;
        renderer_.DrawLaidOutObjects(painter, params_, &band);
    }

    // Made on first use and then kept, so that its count of pixel reads covers each range this
    // drawer has measured.
    Painter& MeasurePainter() {
        if (!measurePainter_) {
            measureSurface_ = ImageSurface::Create(1, 1, PixelFormat::Rgb24);
            measurePainter_ = std::make_unique<Painter>(measureSurface_);
        }
        return *measurePainter_;
    }

    int PixelReads() const { return measurePainter_ ? measurePainter_->PixelReads() : 0; }

private:
    // A reference, so the renderer has to outlive its drawers; the parameters are copied and may
    // go.
    PageRenderer& renderer_;
    const PageRenderParams params_;
    CNodeSub nodes_;
    CArcSub arcs_;
    // Declared before the painter that draws on it, and so destroyed after it.
    ImageSurface measureSurface_;
    std::unique_ptr<Painter> measurePainter_;
    bool picturesPrepared_ = false;
};

// Tells whether threads may measure and draw this page. The answer is no for the canvas, for
// engines put in from outside and for a page with a table on it; tables of other pages do not
// matter.
bool PageRenderer::MeasuresInParallel(const PageRenderParams& params) const {
    if (ClampTarget(params.target) == kTargetCanvas) return false;
    // Other engines than the renderer's own may keep state of their own; tables keep their
    // cells' shaped texts and boundaries in one place.
    if (arcs_ != ownArcs_.get() || text_ != ownText_.get()) return false;
    const int tables = std::min(doc_.TablesInUse(), static_cast<int>(tableWork_.size()));
    for (int i = 0; i < tables; ++i)
        if (doc_.TableArray[static_cast<std::size_t>(i)].Page == params.page) return false;
    return true;
}

// Run after the threads have finished measuring. It walks the objects in page order and works out
// the generator state each would have met in one paint. If just the second of three objects takes
// random numbers, the first two get the start state and the third gets the state the second leaves
// behind.
void PageRenderer::FinishMeasuring(const PageRenderParams& params,
                                   std::span<const std::unique_ptr<BandDrawer>> drawers) {
    MsvcRandom random = bandRandomStart_;
    const std::size_t n = std::min(bandInk_.size(), static_cast<std::size_t>(doc_.ObjectsInUse()));
    // The cast relies on the drawers coming from MakeBandDrawer, which makes this class. The first
    // of them does the repeated measuring; without drawers nothing is measured again.
    auto* again = drawers.empty() ? nullptr : static_cast<ParallelDrawer*>(drawers.front().get());
    for (std::size_t k = 0; k < n; ++k) {
        if (doc_.ObjectArray[k].Page != params.page) continue;
        bandRandom_[k] = random;
        // Such an object leaves the generator where it was, so the running state passes on to the
        // next unchanged.
        if (bandTakesRandom_[k] == 0 || again == nullptr) continue;
        // Its colours, and so perhaps its ink, depend on where the generator stands.
        bandInk_[k] = PaintInk{};
        SharedLineRandom() = random;
        // Measured without the probe, the object starts from the state just set, and the line
        // below picks up where it ends.
        again->Measure(static_cast<int>(k), static_cast<int>(k) + 1, false);
        random = SharedLineRandom();
    }
    SharedLineRandom() = random;
    bandRandomEnd_ = random;
    int reads = 0;
    // Added up after the loop, so reads made while measuring again count too. One read in one
    // drawer is enough to make the bands inexact.
    for (const auto& drawer : drawers) reads += static_cast<const ParallelDrawer&>(*drawer).PixelReads();
    bandsExact_ = reads == 0;
    // As one paint leaves them: every node of the page drawn, its box corners in screen order.
    SetDrawnBoxOrder(params, true);
}

// The answer depends on the last measuring, so it is asked after FinishMeasuring or BeginBands and
// not before.
bool PageRenderer::BandsDrawInParallel(const PageRenderParams& params) const {
    return bandsExact_ && MeasuresInParallel(params);
}

// Brings the box corners of the page's nodes into one of two orders: as the layout made them, or
// as drawing leaves them for the hit tests. Nodes already in the wanted order are passed over,
// since a second exchange would turn them back; calling it twice therefore does no harm.
void PageRenderer::SetDrawnBoxOrder(const PageRenderParams& params, bool screenOrder) {
    const int t = ClampTarget(params.target);
    const std::size_t n = std::min(bandDrawn_.size(), static_cast<std::size_t>(doc_.ObjectsInUse()));
    for (std::size_t k = 0; k < n; ++k) {
        const ObjectRecord& r = doc_.ObjectArray[k];
        if (r.Page != params.page || !r.IsNode() || (bandDrawn_[k] != 0) == screenOrder) continue;
        ExchangeFlippedBoxPoints(r, work_[k], t);
        bandDrawn_[k] = screenOrder ? 1 : 0;
    }
}

// Called before the first thread draws. The threads then find the corners in layout order and need
// only read them.
void PageRenderer::StartParallelBands(const PageRenderParams& params) { SetDrawnBoxOrder(params, false); }

// The drawer refers to this renderer and shares its layout and notes, so it is made for one thread
// and dropped before the renderer goes.
std::unique_ptr<PageRenderer::BandDrawer> PageRenderer::MakeBandDrawer(const PageRenderParams& params) {
    return std::make_unique<ParallelDrawer>(*this, params);
}

// Called once the last thread has finished. Corners and generator are then as a single paint on
// this thread would have left them.
void PageRenderer::EndParallelBands(const PageRenderParams& params) {
    SetDrawnBoxOrder(params, true);
    SharedLineRandom() = bandRandomEnd_;
}

// Frees arc ends attached to an object on another page and returns how many were freed. Each arc
// is looked at twice over: for what its own two ends name, and for other arcs that name one of its
// joints.
int PageRenderer::DetachCrossPageArcEnds() {
    NodeDocument nd = NodeDoc();
    NodeRenderParams np;
    np.zoom = static_cast<double>(doc_.DocumentHeader.ZoomFactor);
    np.target = kTargetCanvas;
    const int n = static_cast<int>(nd.records.size());
    for (int i = 0; i < n; ++i)
        if (nd.records[static_cast<std::size_t>(i)].IsNode()) nodes_.ComputeNodeOutline(nd, i, np);

    // The first object of each id, found once instead of a search per end.
    std::unordered_map<std::int32_t, int> firstOfId;
    firstOfId.reserve(static_cast<std::size_t>(n));
    // emplace keeps the entry already there, so with duplicate ids the object nearest the start of
    // the array counts.
    for (int i = 0; i < n; ++i) firstOfId.emplace(nd.records[static_cast<std::size_t>(i)].ObjectId, i);
    // Which arc ends name each id, for the joints pass.
    std::unordered_map<std::int32_t, std::vector<std::pair<int, int>>> endsOfId;
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& r = nd.records[static_cast<std::size_t>(i)];
        if (!r.IsArc()) continue;
        // An id of -1 marks a free end and is not entered, so the joints pass never looks at free
        // ends listed under it.
        if (r.StartObjectId != -1) endsOfId[r.StartObjectId].push_back({i, 0});
        if (r.EndObjectId != -1) endsOfId[r.EndObjectId].push_back({i, 1});
    }
    int freed = 0;
    // Detaches one end by setting the object to -1 and the connection to -2. The end point's
    // coordinates stay, so the arc does not move.
    auto freeEnd = [&](ObjectRecord& arc, int end) {
        (end == 0 ? arc.StartObjectId : arc.EndObjectId) = -1;
        (end == 0 ? arc.StartConnection : arc.EndConnection) = -2;
        ++freed;
    };
    for (int i = 0; i < n; ++i) {
        ObjectRecord& arc = nd.records[static_cast<std::size_t>(i)];
        if (!arc.IsArc()) continue;
        for (int end = 0; end < 2; ++end) {
            const std::int32_t id = end == 0 ? arc.StartObjectId : arc.EndObjectId;
            if (id == -1) continue;
            const auto it = firstOfId.find(id);
            // An id that no object has is left as it is; just an end whose object exists on a
            // different page is freed here.
            if (it != firstOfId.end() && nd.records[static_cast<std::size_t>(it->second)].Page != arc.Page)
                freeEnd(arc, end);
        }
        // Arcs hanging on this arc's joints from another page.
        const auto hanging = endsOfId.find(arc.ObjectId);
        // Most useful for the early way out: an arc that nobody names needs no joint check.
        if (hanging == endsOfId.end()) continue;
        // A damaged point count cannot go below 0 or above what an outline can hold.
        const int joints = std::clamp(arc.PointCount, 0, kOutlineCapacity);
        for (const auto& [other, end] : hanging->second) {
            ObjectRecord& b = nd.records[static_cast<std::size_t>(other)];
            // Read again from the record, because the list was made before the ends were freed and
            // may name one that is free by now.
            const std::int32_t id = end == 0 ? b.StartObjectId : b.EndObjectId;
            const std::int32_t joint = end == 0 ? b.StartConnection : b.EndConnection;
            // An end freed earlier now has id -1 and does not match, so it is not counted twice.
            // With 4 joints, connections 0 to 3 qualify; negative ones do not name a joint and are
            // left to the check of the arc's own ends.
            if (id != arc.ObjectId || joint < 0 || joint >= joints || b.Page == arc.Page) continue;
            freeEnd(b, end);
        }
    }
    return freed;
}

}  // namespace tessaro
