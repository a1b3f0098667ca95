/*
 * Supplies the outline and draw routines of the built-in node kinds and installs them in the
 * engine. The outline routine writes the connection points, which for several kinds are not the
 * points of the drawn curve. The draw routine first has PlanKindDrawing sort the shape into
 * outlines, faces and inner lines without painting, then PaintKindDrawing paints them as shadow,
 * fill, side shading and frame. Both routines start from the same KindOutlineInput and pass the
 * same parameters to the builders, which keeps links and picture in step. Polygon and star are
 * drawn from the stored outline alone, so their outline routine has to run first.
 */
#include "diagram/NodeOutlines.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

#include "app/Utility.h"
#include "diagram/FaceFill.h"
#include "diagram/NodePaint.h"
#include "diagram/StyledLine.h"
#include "diagram/outlines/ArrowOutlines.h"
#include "diagram/outlines/BalloonOutlines.h"
#include "diagram/outlines/FlatOutlines.h"
#include "diagram/outlines/SolidOutlines.h"
#include "diagram/outlines/SymbolOutlines.h"

namespace tessaro {

namespace {

namespace kind {
// The numbers 28 to 30 are absent because the balloons are picked out by IsBalloonKind before
// either switch is reached.
constexpr int kCube = 20;
constexpr int kProcess = 21;
constexpr int kLoop = 22;
constexpr int kDatabase = 23;
constexpr int kParallelogram = 24;
constexpr int kUpperHemisphere = 25;
constexpr int kLowerHemisphere = 26;
constexpr int kBridge = 27;
constexpr int kPaper = 31;
constexpr int kScale = 32;
}  // namespace kind

// The kinds with routines of their own; anything else is drawn as a rectangle.
int EffectiveKind(int k) {
    // An unknown number therefore ends in the default branch of both switches.
    return k >= node_kind::kImage && k <= node_kind::kLastBuiltIn ? k : node_kind::kRectangle;
}

template <std::size_t N>
int CopyOut(const std::array<Point, N>& points, std::span<Point> out) {
    // Nothing is written when the space is too small; the -1 tells that apart from a valid count.
    if (out.size() < N) return -1;
    std::copy(points.begin(), points.end(), out.begin());
    return static_cast<int>(N);
}

// The polygon builder ignores parameters 8 and 9, so they can be filled in for both kinds.
RegularShapeInput RegularInputOf(const KindOutlineInput& in) {
    RegularShapeInput r;
    r.centre = in.centre;
    r.halfSize = in.halfSize;
    r.angle = in.angle;
    r.zoom = in.zoom;
    r.corners = in.params[kParamCornerCount];
    r.innerPercent = in.params[8];
    r.irregular = in.params[9];
    r.objectId = in.objectId;
    return r;
}

// How many outline points a polygon or star has once its corner count is clamped.
int RegularPointCount(const KindOutlineInput& in) {
    // The limits must match those in the two builders, because PlanKindDrawing cuts the stored
    // outline to this length. A star of 5 corners gives 10 points, one of 500 gives 240 and a
    // negative count gives 0.
    const int corners = in.params[kParamCornerCount];
    if (in.kind == node_kind::kPolygon) return std::clamp(corners, 0, kMaxPolygonCorners);
    return 2 * std::clamp(corners, 0, kMaxStarCorners);
}

// Copies the points, since callers pass views of local arrays that are gone once the drawing is
// returned.
KindFace Face(std::span<const Point> points, bool bezier) {
    return {std::vector<Point>(points.begin(), points.end()), bezier};
}
KindFace Polygon(std::initializer_list<Point> points) { return {std::vector<Point>(points), false}; }
KindFace Segment(Point a, Point b) { return {{a, b}, false}; }

// The drawing of a shape with one outline that is also its only main face.
KindDrawing SingleFace(KindFace outline, bool skipAtCentreLight = true) {
    KindDrawing d;
    // The face takes a copy before the outline is moved away; in the other order it would receive
    // a moved-from shape.
    d.faces.push_back({outline, FaceRole::Main});
    d.outlines.push_back(std::move(outline));
    d.skipUnfilledShadowAtCentreLight = skipAtCentreLight;
    return d;
}

}  // namespace

KindOutlineInput KindOutlineInputOf(const ObjectRecord& record, int kind, const BoxQuad& corners,
                                    double zoom) {
    // Kind and corners come from the caller and not from the record. The centre and half size stay
    // in page units and are zoomed by the polygon and star builders.
    KindOutlineInput in;
    in.kind = kind;
    in.params = record.KindParams;
    in.corners = corners;
    in.zoom = zoom;
    in.flipH = record.FlipH != 0;
    in.flipV = record.FlipV != 0;
    in.centre = record.Centre;
    in.halfSize = record.HalfSize;
    in.angle = record.Angle;
    in.objectId = record.ObjectId;
    return in;
}

// Returns the number of points written, or -1 on failure. A polygon or star with no corners
// returns 0, which still counts as success for the outline routine.
int ComputeKindOutline(const KindOutlineInput& in, std::span<Point> out) {
    const BoxQuad& p = in.corners;
    const KindParams& k = in.params;
    const int kind = EffectiveKind(in.kind);
    if (IsArrowKind(kind)) {
        // The arrow and balloon builders report failure as 0, which is turned into -1 here to
        // match the other kinds.
        const int n = BuildArrowKindOutline(kind, p, k, out);
        return n > 0 ? n : -1;
    }
    if (IsBalloonKind(kind)) {
        const int n = BuildBalloonKindOutline(kind, p, k, in.flipH, in.flipV, in.zoom, out);
        return n > 0 ? n : -1;
    }
    switch (kind) {
        case node_kind::kImage: return CopyOut(p, out);
        // Links attach at these 8 points, while the drawing uses the 13-point Bezier from
        // BuildEllipsePoints.
        case node_kind::kEllipse: return CopyOut(EllipseConnectionPoints(p), out);
        case node_kind::kPolygon:
        case node_kind::kStar: {
            const int need = RegularPointCount(in);
            // Checked here because the builders return 0 both for too little space and for zero
            // corners, and only the first is a failure.
            if (out.size() < static_cast<std::size_t>(need)) return -1;
            const RegularShapeInput r = RegularInputOf(in);
            return kind == node_kind::kPolygon ? BuildPolygonOutline(r, out) : BuildStarOutline(r, out);
        }
        case node_kind::kMemoPaper: return CopyOut(MemoPaperConnectionPoints(BuildMemoPaperOutline(p, k[0])), out);
        case node_kind::kButton:
        case kind::kProcess: return CopyOut(BoxConnectionPoints(p), out);
        case kind::kCube: return CopyOut(BuildCubeOutline(p, k[4], k[2]), out);
        case kind::kLoop: return CopyOut(BuildLoopOutline(p, k[4], k[2]), out);
        case kind::kDatabase: return CopyOut(DatabaseConnectionPoints(BuildDatabaseOutline(p, k[4], k[2])), out);
        case kind::kParallelogram: return CopyOut(BuildParallelogramOutline(p, k[0]), out);
        case kind::kUpperHemisphere: return CopyOut(BuildUpperHemisphereOutline(p, k[12]), out);
        case kind::kLowerHemisphere:
            return CopyOut(LowerHemisphereConnectionPoints(BuildLowerHemisphereOutline(p, k[2])), out);
        case kind::kBridge: return CopyOut(BridgeConnectionPoints(BuildBridgeOutline(p, k[4], k[2], k[5])), out);
        case kind::kPaper: return CopyOut(BuildPaperOutline(p, k[12]), out);
        case kind::kScale: return CopyOut(BuildScaleOutline(p, k[3]), out);
        case node_kind::kCross: return CopyOut(BuildCrossOutline(p, k[4], k[5], k[7], k[12]), out);
        // The rounded outline has 25 points, but only the 12 derived from it are given out as
        // connection points.
        default: return CopyOut(RectangleConnectionPoints(BuildRoundedRectOutline(p, k[0])), out);
    }
}

KindDrawing PlanKindDrawing(const KindOutlineInput& in, std::span<const Point> stored) {
    const BoxQuad& p = in.corners;
    const KindParams& k = in.params;
    const int kind = EffectiveKind(in.kind);

    if (IsArrowKind(kind)) {
        std::array<Point, kOutlineCapacity> pts{};
        const int n = BuildArrowKindOutline(kind, p, k, pts);
        // A failed build becomes an empty span instead of a negative length turned into a huge
        // one.
        const std::span<const Point> all(pts.data(), static_cast<std::size_t>(std::max(n, 0)));
        if (kind == node_kind::kDashedArrow) {
            // The head and five separate dashes, each a closed shape of its own.
            KindDrawing d;
            d.skipUnfilledShadowAtCentreLight = false;
            // An empty drawing paints nothing. Leaving here also keeps the slicing below from
            // reaching past an empty span.
            if (n <= 0) return d;
            d.outlines.push_back(Face(all.first(kDashedArrowHeadPoints), true));
            // The dashes follow the head in one array, so dash i starts at the head's length plus
            // i dash lengths.
            for (int i = 0; i < kDashedArrowDashes; ++i)
                d.outlines.push_back(Face(all.subspan(static_cast<std::size_t>(kDashedArrowHeadPoints + i * kDashedArrowDashPoints),
                                                      kDashedArrowDashPoints),
                                          true));
            for (const KindFace& f : d.outlines) d.faces.push_back({f, FaceRole::Main});
            return d;
        }
        // Arrow kinds from 10 upward are passed on as poly-Beziers, lower ones as straight-edged
        // polygons.
        return SingleFace(Face(all, kind >= 10));
    }
    if (IsBalloonKind(kind)) {
        std::array<Point, kOutlineCapacity> pts{};
        const int n = BuildBalloonKindOutline(kind, p, k, in.flipH, in.flipV, in.zoom, pts);
        return SingleFace(Face(std::span<const Point>(pts.data(), static_cast<std::size_t>(std::max(n, 0))), true));
    }

    switch (kind) {
        case node_kind::kImage: return SingleFace(Face(p, false));
        case node_kind::kEllipse: return SingleFace(Face(BuildEllipsePoints(p, k[0]), true));
        case node_kind::kPolygon:
        case node_kind::kStar: {
            // The stored span may be longer than this shape needs, or shorter. Without stored
            // points the face is simply empty; nothing is rebuilt here.
            const std::size_t n = std::min(stored.size(), static_cast<std::size_t>(RegularPointCount(in)));
            return SingleFace(Face(stored.first(n), false));
        }
        case node_kind::kMemoPaper: {
            const auto m = BuildMemoPaperOutline(p, k[0]);
            KindDrawing d;
            // The sheet runs straight from M2 to M3 and so leaves out the folded corner; the fold
            // is the triangle on that edge.
            const KindFace sheet = Polygon({m[0], m[1], m[2], m[3], m[4]});
            const KindFace fold = Polygon({m[2], m[3], m[5]});
            d.outlines.push_back(sheet);
            d.faces.push_back({sheet, FaceRole::Main});
            d.faces.push_back({fold, FaceRole::Side});
            d.innerLines.push_back(fold);
            // The fold throws no shadow lines of its own. Its frame is drawn before that of the
            // sheet, so the sheet's line ends up on top along the shared edge M2 to M3.
            d.innerLinesInShadow = false;
            d.innerLinesFramedFirst = true;
            return d;
        }
        case node_kind::kButton: {
            const auto b = BuildButtonOutline(p, k[10], k[11]);
            KindDrawing d = SingleFace(Polygon({b[0], b[1], b[2], b[3]}));
            // Covers the right and bottom parts of the bevel. The main face is the whole box, so
            // this shading lies over it.
            d.faces.push_back({Polygon({b[1], b[2], b[3], b[7], b[6], b[5], b[1]}), FaceRole::Side});
            d.innerLines = {Polygon({b[4], b[5], b[6], b[7]}), Segment(b[0], b[4]), Segment(b[1], b[5]),
                            Segment(b[2], b[6]), Segment(b[3], b[7])};
            return d;
        }
        case kind::kCube: {
            const auto c = BuildCubeOutline(p, k[4], k[2]);
            KindDrawing d = SingleFace(Polygon({c[0], c[1], c[2], c[3], c[4], c[5]}), false);
            // c[6] is the inner corner where the three visible inner edges meet. The face leaves
            // out the quadrilateral c[0], c[1], c[2], c[6], which keeps the main fill.
            d.faces.push_back({Polygon({c[0], c[6], c[2], c[3], c[4], c[5], c[0]}), FaceRole::Side});
            d.innerLines = {Segment(c[6], c[0]), Segment(c[6], c[2]), Segment(c[6], c[4])};
            return d;
        }
        case kind::kProcess: {
            const auto b = BuildProcessOutline(p, k[4]);
            KindDrawing d = SingleFace(Polygon({b[0], b[1], b[2], b[3]}));
            // The builder numbers the inner points like the corners, so the left band ends at b[4]
            // and b[7] and the right one at b[5] and b[6].
            d.faces.push_back({Polygon({b[0], b[4], b[7], b[3]}), FaceRole::Side});
            d.faces.push_back({Polygon({b[1], b[2], b[6], b[5]}), FaceRole::Side});
            d.innerLines = {Segment(b[4], b[7]), Segment(b[6], b[5])};
            return d;
        }
        case kind::kLoop: return SingleFace(Face(BuildLoopOutline(p, k[4], k[2]), false));
        case kind::kDatabase: {
            const auto db = BuildDatabaseOutline(p, k[4], k[2]);
            KindDrawing d;
            const KindFace body = Face(DatabaseBody(db), true);
            const KindFace top = Face(DatabaseTop(db), true);
            d.outlines.push_back(body);
            // The body must come before the top, because faces are filled in list order and the
            // top has to cover it. Only the body switches to side mode when side shading is on.
            d.faces.push_back({body, FaceRole::MainSideMode});
            d.faces.push_back({top, FaceRole::Main});
            d.innerLines.push_back(top);
            return d;
        }
        case kind::kParallelogram: return SingleFace(Face(BuildParallelogramOutline(p, k[0]), false));
        case kind::kUpperHemisphere: {
            const auto u = BuildUpperHemisphereOutline(p, k[12]);
            KindDrawing d = SingleFace(Face(u, true));
            d.faces.push_back({Face(UpperHemisphereShade(u, k[5]), true), FaceRole::Side});
            return d;
        }
        case kind::kLowerHemisphere: {
            const auto h = BuildLowerHemisphereOutline(p, k[2]);
            KindDrawing d;
            const KindFace body = Face(LowerHemisphereBody(h), true);
            const KindFace rim = Face(LowerHemisphereRim(h), true);
            d.outlines.push_back(body);
            // Same order as for the database: the rim is filled after the body and lies over it.
            d.faces.push_back({body, FaceRole::MainSideMode});
            d.faces.push_back({rim, FaceRole::Main});
            d.innerLines.push_back(rim);
            return d;
        }
        case kind::kBridge: {
            const auto b = BuildBridgeOutline(p, k[4], k[2], k[5]);
            KindDrawing d;
            d.skipUnfilledShadowAtCentreLight = false;
            // The 16 points are two separate closed shapes of 8, each filled and framed on its
            // own.
            d.outlines.push_back(Face(std::span<const Point>(b).first(8), false));
            d.outlines.push_back(Face(std::span<const Point>(b).subspan(8, 8), false));
            for (const KindFace& f : d.outlines) d.faces.push_back({f, FaceRole::Main});
            return d;
        }
        case kind::kPaper: return SingleFace(Face(BuildPaperOutline(p, k[12]), true));
        case kind::kScale: {
            const auto s = BuildScaleOutline(p, k[3]);
            KindDrawing d = SingleFace(Face(ScaleBody(s), false), false);
            // The points joined across the body have indices that add up to 24: 4 and 20, 5 and
            // 19, 10 and 14, 11 and 13. The inner lines follow the same pairing, with 7 and 17 in
            // the middle.
            d.faces.push_back({Polygon({s[4], s[5], s[19], s[20], s[4]}), FaceRole::Side});
            d.faces.push_back({Polygon({s[10], s[11], s[13], s[14], s[10]}), FaceRole::Side});
            d.innerLines = {Segment(s[4], s[20]), Segment(s[7], s[17]), Segment(s[10], s[14])};
            return d;
        }
        case node_kind::kCross: {
            // Drawn from the outline of this paint; built afresh only when none was stored.
            std::array<Point, 8> x{};
            if (stored.size() >= 8)
                std::copy_n(stored.begin(), 8, x.begin());
            else
                x = BuildCrossOutline(p, k[4], k[5], k[7], k[12]);
            KindDrawing d = SingleFace(Face(x, false), false);
            // Self-crossing quadrilaterals: filled by winding they shade half of each arm.
            d.faces.push_back({Polygon({x[0], x[4], x[5], x[1], x[0]}), FaceRole::Side});
            d.faces.push_back({Polygon({x[2], x[6], x[7], x[3], x[2]}), FaceRole::Side});
            // Each line joins point i to point i + 4, so the order set by BuildCrossOutline
            // matters here.
            d.innerLines = {Segment(x[0], x[4]), Segment(x[1], x[5]), Segment(x[2], x[6]), Segment(x[3], x[7])};
            return d;
        }
        default: return SingleFace(Face(BuildRoundedRectOutline(p, k[0]), true));
    }
}

// Paints from back to front, so the order of the blocks decides what covers what. A colour of -1
// switches off the shadow or the frame.
int PaintKindDrawing(Painter& painter, ObjectRecord& record, const KindDrawing& d, double zoom) {
    if (record.ShadowColor != -1) {
        const ColorRef shadow = ToColorRef(record.ShadowColor);
        if (record.FillKind != kFillNone) {
            // A filled node throws the shadow of its whole silhouette, so the outlines suffice and
            // inner lines are not needed.
            for (const KindFace& o : d.outlines) {
                const std::vector<Point> moved = OffsetShadowPoints(record, true, zoom, o.points);
                if (o.bezier)
                    DrawStyledLine(painter, ShapeCodeOf({moved, true}), moved, shadow, kColorRefNone,
                                   RecordLineStyle(record.LineStyle), RecordLineWidth(record.LineWidth), 0, 0, zoom);
                else
                    FillFace(painter, moved, false, shadow);
            }
        } else if (record.LineColor != -1 &&
                   !(d.skipUnfilledShadowAtCentreLight && record.ShadowLight == 4)) {
            // Without a fill only the lines throw a shadow, hence the test for a line colour.
            // Shapes with the skip flag drop even that when ShadowLight is 4.
            auto frameShifted = [&](const KindFace& f) {
                const std::vector<Point> moved = OffsetShadowPoints(record, true, zoom, f.points);
                DrawNodeFrame(painter, record, {moved, f.bezier}, zoom, shadow);
            };
            for (const KindFace& o : d.outlines) frameShifted(o);
            if (d.innerLinesInShadow)
                for (const KindFace& l : d.innerLines) frameShifted(l);
        }
    }

    const bool sideShading = record.KindParams[kParamSideShading] > 0;
    if (record.FillKind > 0) {
        // Side faces wait for the next block, so they are painted over every main face regardless
        // of their place in the list.
        for (const KindFaceFill& f : d.faces)
            if (f.role != FaceRole::Side)
                FillShapeFace(f.role == FaceRole::MainSideMode && sideShading, record, painter,
                              f.face.points, f.face.bezier);
    }
    // Does not depend on the fill kind, so side faces are handed on for unfilled nodes too.
    if (sideShading) {
        for (const KindFaceFill& f : d.faces)
            if (f.role == FaceRole::Side) FillShapeFace(true, record, painter, f.face.points, f.face.bezier);
    }

    if (record.LineColor != -1) {
        auto frame = [&](const std::vector<KindFace>& faces) {
            for (const KindFace& f : faces) DrawNodeFrame(painter, record, {f.points, f.bezier}, zoom);
        };
        // Whatever is framed last lies on top where lines meet.
        if (d.innerLinesFramedFirst) {
            frame(d.innerLines);
            frame(d.outlines);
        } else {
            frame(d.outlines);
            frame(d.innerLines);
        }
    }
    return 1;
}

void DrawArrowHeadNumbers(Painter& painter, int kind, std::span<const Point> outline) {
    // Holds one outline index per head; a negative first entry means the kind gets no numbers.
    // Returning before Save keeps Save and Restore paired.
    const std::array<int, 4> at = ArrowHeadNumberPoints(kind);
    if (at[0] < 0) return;
    painter.Save();
    painter.SetFont(MakeFontSpec("Meiryo UI", 8, false, false, false, 0, false));
    painter.SetTextColor(0xBE9270);
    for (int head = 0; head < 4; ++head) {
        const int i = at[static_cast<std::size_t>(head)];
        // Skips one head without ending the loop, so the others keep their numbers: if the third
        // is missing, 1, 2 and 4 are drawn.
        if (i < 0 || static_cast<std::size_t>(i) >= outline.size()) continue;
        char text[8];
        std::snprintf(text, sizeof text, "%d", head + 1);
        painter.TextOut(outline[static_cast<std::size_t>(i)].x, outline[static_cast<std::size_t>(i)].y, text);
    }
    painter.Restore();
}

NodeKindRoutines NodeOutlineRoutines(int kind) {
    NodeKindRoutines r;
    // The kind is captured by value because the routine outlives this call.
    r.outline = [kind](const NodeContext& ctx, const std::array<Point, 4>& corners, std::span<Point> out) {
        const KindOutlineInput in = KindOutlineInputOf(ctx.Record(), kind, corners, ctx.Zoom());
        // Turns the point count into a success flag, so an empty polygon still gives 1.
        return ComputeKindOutline(in, out) >= 0 ? 1 : 0;
    };
    r.draw = [kind](const NodeContext& ctx, Painter& painter) {
        ObjectRecord& record = ctx.Record();
        const KindOutlineInput in = KindOutlineInputOf(record, kind, ctx.Corners(), ctx.Zoom());
        const KindDrawing drawing = PlanKindDrawing(in, ctx.Outline(kOutlineCapacity));
        PaintKindDrawing(painter, record, drawing, ctx.Zoom());
        // The canvas numbers the heads of the focused arrow, so the user can tell which
        // parameters belong to which head.
        if (IsArrowKind(kind) && ctx.Target() == kTargetCanvas && ctx.index == ctx.params.focusedObject) {
            // The number positions index the undivided outline. A dashed arrow's drawing has
            // already been split into pieces, so the outline is built again.
            std::array<Point, kOutlineCapacity> pts{};
            const int n = BuildArrowKindOutline(kind, in.corners, in.params, pts);
            if (n > 0) DrawArrowHeadNumbers(painter, kind, std::span<const Point>(pts.data(), static_cast<std::size_t>(n)));
        }
        return 1;
    };
    return r;
}

int ComputePlusObjectOutline(const NodeContext& ctx, const std::array<Point, 4>& corners,
                             std::span<Point> out) {
    // Kinds from the base upward index the document's definitions: base + 2 picks the third. The
    // wider type keeps the subtraction from overflowing.
    const long long n = static_cast<long long>(ctx.Record().NodeKind) - kPlusObjectKindBase;
    // An index without a definition reports failure and leaves `out` untouched.
    if (n < 0 || n >= static_cast<long long>(ctx.doc.plusObjects.size())) return 0;
    const PlusObjectDef& def = ctx.doc.plusObjects[static_cast<std::size_t>(n)];
    BuildPlusObjectOutline(def.PointCount, corners, def.Points, out);
    return 1;
}

void InstallNodeOutlines(CNodeSub& engine) {
    for (int k = node_kind::kRectangle; k <= node_kind::kLastBuiltIn; ++k)
        engine.SetKindRoutines(k, NodeOutlineRoutines(k));
    // Starts from the routines already registered and replaces only the outline, so a draw routine
    // set earlier survives. Which definition applies is worked out from the record at each call,
    // so one routine serves them all.
    NodeKindRoutines plus = engine.KindRoutines(kPlusObjectKindBase);
    plus.outline = &ComputePlusObjectOutline;
    engine.SetKindRoutines(kPlusObjectKindBase, std::move(plus));
}

}  // namespace tessaro
