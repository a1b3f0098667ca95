/*
 * Computes the device-unit box and outline of nodes, paints them, and adds the canvas decorations.
 * The box is zoomed, turned and mirrored, then handed to the outline routine registered for the
 * node's kind, and the results go into the work entry's slots for the target. Painting reads those
 * slots back, so the outline has to be computed for a target before the node is drawn there.
 * Markers, link icon and selection handles follow only on the canvas, and only when the kind's
 * draw routine reports success.
 */
#include "diagram/CNodeSub.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <cmath>
#include <utility>
#include <vector>

#include "app/MathSub.h"
#include "diagram/FaceFill.h"
#include "diagram/ImageNode.h"
#include "diagram/NodeOutlines.h"
#include "diagram/NodePaint.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/PlusObjectNode.h"
#include "diagram/StyledLine.h"

namespace tessaro {

namespace {

// Device coordinates are kept within +-2^24: far beyond any page at any zoom, and small enough
// that the outline builders' sums and doublings of coordinates cannot overflow when a damaged
// document carries absurd sizes.
constexpr int kCoordLimit = 1 << 24;

// Takes long long so that callers can form sums such as centre minus half size without int
// overflow. The clamp comes after the zoom, so the limit applies to device units, not page units.
int Zoomed(long long v, double zoom) {
    return std::clamp(TruncToInt(static_cast<double>(v) * zoom), -kCoordLimit, kCoordLimit);
}

// An arc's centre is the midpoint of its stored ends, taken in page units and zoomed afterwards; a
// node uses its stored centre.
Point ZoomedCentre(const ObjectRecord& record, double zoom) {
    if (record.IsArc()) {
        const Point m = CMathSub::MidPoint(record.StartPoint, record.EndPoint);
        return {Zoomed(m.x, zoom), Zoomed(m.y, zoom)};
    }
    return {Zoomed(record.Centre.x, zoom), Zoomed(record.Centre.y, zoom)};
}

// Kinds 11 to 16 and 18 offer only their outline points; kind 17 keeps the centre marker.
bool IsArrowWithoutCentreMarker(int kind) { return (kind >= 11 && kind <= 16) || kind == 18; }

// Fallback outline: the four corners as received, already turned and mirrored. Fewer than four
// free slots gives 0, which makes ComputeNodeOutline fail as well.
int BoxOutline(const NodeContext&, const std::array<Point, 4>& corners, std::span<Point> out) {
    if (out.size() < 4) return 0;
    std::copy(corners.begin(), corners.end(), out.begin());
    return 1;
}

// Returning 0 means nothing was drawn, and DrawNode then leaves out the markers, link icon and
// handles too.
int DrawBox(const NodeContext& ctx, Painter& painter) {
    ObjectRecord& record = ctx.Record();
    if (record.NodeKind == node_kind::kImage && !record.Picture) return 0;
    // The definition index is the kind minus the base: with three definitions, indices 0 to 2 pass
    // and 3 is refused.
    if (IsPlusObjectKind(record.NodeKind) &&
        static_cast<long long>(record.NodeKind) - kPlusObjectKindBase >= static_cast<long long>(ctx.doc.plusObjects.size()))
        return 0;  // its definition was deleted
    const std::array<Point, 4> corners = ctx.Corners();
    ShapeDrawing shape;
    shape.outline = ShapeFace{corners, false};
    // The face list is a one-element span over shape.outline, so it points into this very object;
    // a copy of shape would still refer to the original's outline.
    shape.faces = std::span<const ShapeFace>(&shape.outline, 1);
    return DrawShapeStandard(painter, record, shape, ctx.Zoom());
}

}  // namespace

// ---- geometry ---------------------------------------------------------------------------

std::array<Point, 4> NodeContext::Corners() const {
    // These slots are filled by ComputeNodeOutline only after the outline routine has returned. An
    // outline routine must therefore use the corners passed to it, not this method.
    const auto& box = Work().BoxCorners[static_cast<std::size_t>(Target())];
    return {box[0], box[1], box[2], box[3]};
}

// A view into the work entry, not a copy. The count is cut to what is stored: asking for 10 points
// of a 4-point outline gives 4, and a negative count gives an empty span.
std::span<const Point> NodeContext::Outline(int count) const {
    const ObjectWork& w = Work();
    const int n = std::clamp(count, 0, w.OutlineCount(Target()));
    return {w.Outline[static_cast<std::size_t>(Target())].data(), static_cast<std::size_t>(n)};
}

// Width and height are zoomed on their own and added to the zoomed left and top, so rounding does
// not make the size depend on the position. With centre 4, half size 1 and zoom 1.25, left is
// 3.75, cut to 3, and the width 2.5, cut to 2, so right is 5; zooming the right edge 5 directly
// would give 6.
Rect GetZoomedObjectRect(const ObjectRecord& record, double zoom) {
    const long long left = static_cast<long long>(record.Centre.x) - record.HalfSize.x;
    const long long top = static_cast<long long>(record.Centre.y) - record.HalfSize.y;
    const long long width = 2LL * record.HalfSize.x;
    const long long height = 2LL * record.HalfSize.y;
    Rect r;
    r.left = Zoomed(left, zoom);
    r.top = Zoomed(top, zoom);
    r.right = std::clamp(r.left + Zoomed(width, zoom), -kCoordLimit, kCoordLimit);
    r.bottom = std::clamp(r.top + Zoomed(height, zoom), -kCoordLimit, kCoordLimit);
    return r;
}

// Gives the corners in the order top left, top right, bottom right, bottom left as seen before
// turning, with the first repeated as a fifth to close the polygon. An angle below the minimum,
// negative ones included, leaves the rectangle as it is. Both paths return true.
bool RotateRectCorners(std::array<Point, 5>& corners, Rect& bounds, double angle, const Rect& rect) {
    if (angle < kMinNodeRotation) {
        corners = {Point{rect.left, rect.top}, Point{rect.right, rect.top},
                   Point{rect.right, rect.bottom}, Point{rect.left, rect.bottom},
                   Point{rect.left, rect.top}};
        bounds = rect;
        return true;
    }
    const int w = SatSub(rect.right, rect.left);
    const int h = SatSub(rect.bottom, rect.top);
    // The turned box spans w - 1 by h - 1 from the origin: a 100 by 50 rectangle starts with
    // corners at 0 and 99, 0 and 49. The unturned path above uses right and bottom themselves.
    std::array<Point, 4> turned = {Point{0, 0}, Point{SatSub(w, 1), 0},
                                   Point{SatSub(w, 1), SatSub(h, 1)}, Point{0, SatSub(h, 1)}};
    const CornersBounds cb = CMathSub::RotateCornersBounds(turned, angle);
    const int cx = static_cast<int>((static_cast<long long>(rect.left) + rect.right) / 2);
    const int cy = static_cast<int>((static_cast<long long>(rect.top) + rect.bottom) / 2);
    // The turned bounds are centred on the original rectangle's centre, so turning does not move
    // the node. With centre 50 and a turned width of 80, left is 10 and right is 90.
    bounds.left = SatSub(cx, cb.width / 2);
    bounds.top = SatSub(cy, cb.height / 2);
    bounds.right = SatAdd(bounds.left, cb.width);
    bounds.bottom = SatAdd(bounds.top, cb.height);
    const int dx = SatAdd(bounds.left, cb.offset.x);
    const int dy = SatAdd(bounds.top, cb.offset.y);
    for (int i = 0; i < 4; ++i)
        corners[static_cast<std::size_t>(i)] = {SatAdd(turned[static_cast<std::size_t>(i)].x, dx),
                                                SatAdd(turned[static_cast<std::size_t>(i)].y, dy)};
    corners[4] = corners[0];
    return true;
}

// Mirrors points in place about the zoomed centre: with centre 50, x = 30 becomes 70. Each point
// keeps its slot, so after a horizontal flip slot 0 holds what is now the right-hand corner of an
// unturned box.
void ApplyNodeFlips(const ObjectRecord& record, double zoom, std::span<Point> corners) {
    if (record.FlipH == 0 && record.FlipV == 0) return;
    const Point c = ZoomedCentre(record, zoom);
    for (Point& p : corners) {
        // kNoPoint marks the end of the used points; mirroring it would turn the marker into an
        // ordinary coordinate.
        if (p == kNoPoint) break;
        if (record.FlipH != 0) p.x = ClampToInt(2LL * c.x - p.x);
        if (record.FlipV != 0) p.y = ClampToInt(2LL * c.y - p.y);
    }
}

// Swaps slots so that each index names the same side again after mirroring. Slots 0 to 3 are the
// corners and 4 to 7 the midpoints of top, right, bottom and left, so a horizontal flip swaps 5
// with 7 and leaves 4 and 6 alone. A second call undoes the first.
void ExchangeFlippedBoxPoints(const ObjectRecord& record, ObjectWork& work, int target) {
    auto& box = work.BoxCorners[static_cast<std::size_t>(ClampTarget(target))];
    if (record.FlipH != 0) {
        std::swap(box[0], box[1]);
        std::swap(box[2], box[3]);
        std::swap(box[5], box[7]);
    }
    if (record.FlipV != 0) {
        std::swap(box[0], box[3]);
        std::swap(box[1], box[2]);
        std::swap(box[4], box[6]);
    }
}

// Returns -1 when a plus object's definition does not exist, which callers must tell apart from a
// count of 0.
int NodeOutlinePointCount(const ObjectRecord& record, std::span<const PlusObjectDef> plusObjects) {
    const int kind = record.NodeKind;
    int count = 0;
    if (IsPlusObjectKind(kind)) {
        const long long n = static_cast<long long>(kind) - kPlusObjectKindBase;
        if (n >= static_cast<long long>(plusObjects.size())) return -1;
        count = plusObjects[static_cast<std::size_t>(n)].PointCount;
    } else {
        // A local copy goes to the count function, so the record's own parameters cannot change
        // here. Kinds outside the built-in range count as rectangles, matching the fallback in
        // KindRoutines.
        KindParams p = record.KindParams;
        count = NodePointCountOf(kind >= 1 && kind <= node_kind::kLastBuiltIn ? kind : node_kind::kRectangle, p);
    }
    // A document may claim any count; the outline holds what it holds.
    return std::clamp(count, 0, kOutlineCapacity);
}

// ---- engine -----------------------------------------------------------------------------

CNodeSub::CNodeSub() {
    // Every slot gets the plain box first, so a kind without a routine of its own still has
    // something to draw. The order matters: the later assignments and the installer overwrite
    // these defaults.
    for (auto& r : builtIn_) r = BoxRoutines();
    builtIn_[node_kind::kImage] = NodeKindRoutines{&BoxOutline, &DrawImageNode};
    plusObject_ = NodeKindRoutines{&BoxOutline, &DrawPlusObjectNode};
    // Every engine draws the real shapes; a kind's routines may still be replaced afterwards.
    InstallNodeOutlines(*this);
}

CNodeSub::~CNodeSub() = default;

NodeKindRoutines CNodeSub::BoxRoutines() { return NodeKindRoutines{&BoxOutline, &DrawBox}; }

// All plus-object kinds share one pair of routines, so setting it for one changes it for all. A
// kind that is neither a plus object nor built in is ignored.
void CNodeSub::SetKindRoutines(int kind, NodeKindRoutines routines) {
    if (IsPlusObjectKind(kind))
        plusObject_ = std::move(routines);
    else if (kind >= 1 && kind <= node_kind::kLastBuiltIn)
        builtIn_[static_cast<std::size_t>(kind)] = std::move(routines);
}

// Unknown kinds get the rectangle's routines, so the result is always a valid reference. It refers
// to the engine's own entry and shows any later SetKindRoutines call for that kind.
const NodeKindRoutines& CNodeSub::KindRoutines(int kind) const {
    if (IsPlusObjectKind(kind)) return plusObject_;
    if (kind >= 1 && kind <= node_kind::kLastBuiltIn) return builtIn_[static_cast<std::size_t>(kind)];
    return builtIn_[node_kind::kRectangle];
}

// Returns 1 when the target's box corners and outline were stored, 0 otherwise. The old outline is
// cleared before the steps that can fail, so a failed call does not leave the previous outline in
// place.
int CNodeSub::ComputeNodeOutline(NodeDocument& doc, int index, const NodeRenderParams& params) {
    if (index < 0 || static_cast<std::size_t>(index) >= std::min(doc.records.size(), doc.work.size()))
        return 0;
    const int t = ClampTarget(params.target);
    ObjectRecord& record = doc.records[static_cast<std::size_t>(index)];
    ObjectWork& work = doc.work[static_cast<std::size_t>(index)];
    work.ClearOutline(t);

    // The routine writes into this scratch array, prefilled with the no-point marker, and the work
    // entry is filled only after it succeeds.
    std::array<Point, kOutlineCapacity> local;
    local.fill(kNoPoint);

    std::array<Point, 5> turned{};
    Rect bounds;
    if (!RotateRectCorners(turned, bounds, record.Angle, GetZoomedObjectRect(record, params.zoom)))
        return 0;
    std::array<Point, 4> corners = {turned[0], turned[1], turned[2], turned[3]};
    // Mirroring comes before the outline routine, which therefore builds its shape on the final
    // box.
    ApplyNodeFlips(record, params.zoom, corners);

    // A missing plus-object definition stops here, before its routine is called.
    const int count = NodeOutlinePointCount(record, doc.plusObjects);
    if (count < 0) return 0;

    const NodeContext ctx{*this, doc, params, index};
    const NodeKindRoutines& routines = KindRoutines(record.NodeKind);
    if (!routines.outline || routines.outline(ctx, corners, local) == 0) return 0;

    auto& box = work.BoxCorners[static_cast<std::size_t>(t)];
    std::copy(corners.begin(), corners.end(), box.begin());

    auto& outline = work.Outline[static_cast<std::size_t>(t)];
    // Only a node drawn once in each direction exposes its real outline. With a horizontal count
    // of 3, the outline is the four box corners, whatever the kind's point count is.
    if (record.KindParams[kParamCountH] == 1 && record.KindParams[kParamCountV] == 1) {
        std::copy_n(local.begin(), count, outline.begin());
    } else {
        // Drawn several times: the copies' box is what arcs attach to.
        std::copy(corners.begin(), corners.end(), outline.begin());
    }
    return 1;
}

// Other targets get the shape alone. On the canvas the handles are drawn last, so they lie above
// the markers and the link icon.
void CNodeSub::DrawNode(NodeDocument& doc, int index, Painter& painter, const NodeRenderParams& params) {
    if (index < 0 || static_cast<std::size_t>(index) >= std::min(doc.records.size(), doc.work.size()))
        return;
    const NodeContext ctx{*this, doc, params, index};
    ObjectRecord& record = ctx.Record();
    ObjectWork& work = ctx.Work();
    const NodeKindRoutines& routines = KindRoutines(record.NodeKind);
    if (!routines.draw || routines.draw(ctx, painter) == 0) return;
    if (ClampTarget(params.target) != kTargetCanvas) return;

    const double zoom = params.zoom;
    const Point centre = ZoomedCentre(record, zoom);

    // Connection markers while an arc end looks for a place to attach.
    const int outlineCount = work.OutlineCount(kTargetCanvas);
    const auto& outline = work.Outline[kTargetCanvas];
    for (std::size_t c = 0; c < params.attach.size(); ++c) {
        const AttachCandidate& cand = params.attach[c];
        if (cand.object != index) continue;
        // When both arc ends are over this node and the second has connection -2, its pass would
        // highlight nothing and paint plain markers over the point chosen for the first end.
        if (c == 1 && params.attach[0].object == cand.object && cand.connection == -2) continue;
        if (!IsArrowWithoutCentreMarker(record.NodeKind))
            DrawConnectionMarker(painter, centre.x, centre.y, cand.connection == -1);
        // Runs downwards so that, where markers overlap, the lower-numbered point lies on top.
        for (int k = outlineCount - 1; k >= 0; --k)
            DrawConnectionMarker(painter, outline[static_cast<std::size_t>(k)].x,
                                 outline[static_cast<std::size_t>(k)].y, cand.connection == k);
    }

    // Hyperlink icon.
    if (params.showLinks && record.HasLink()) {
        // Slot 2 is the corner the icon hangs on. The 10 by 14 rectangle around the point is kept
        // in the work entry and matches the size DrawLinkIcon paints.
        const Point p = LinkIconPoint(work.BoxCorners[kTargetCanvas][2], centre);
        work.LinkIconRect = Rect{SatSub(p.x, 5), SatSub(p.y, 7), SatAdd(p.x, 5), SatAdd(p.y, 7)};
        DrawLinkIcon(painter, work.LinkIconRect.left, work.LinkIconRect.top);
    }

    // Handles of a selected node.
    if (work.Selected == 0 || params.hideHandles) return;
    // The tip index is checked against the stored outline, because a repeated node holds only its
    // four box corners there.
    if (const auto tail = BalloonTailOf(record.NodeKind); tail && tail->tip < outlineCount) {
        const Point tip = outline[static_cast<std::size_t>(tail->tip)];
        painter.Save();
        painter.SetPen(Pen::Solid(0x7B7B7B, 1));
        painter.SetBrush(Brush::Solid(0x7BFFFF));
        painter.Ellipse(SatSub(tip.x, 4), SatSub(tip.y, 4), SatAdd(tip.x, 4), SatAdd(tip.y, 4));
        painter.Restore();
    }
    DrawSelectionHandles(painter, record, work, index == params.focusedObject, params.textMode, true, zoom);
}

// Collects the page's image nodes that have a picture and a box larger than one unit both ways, at
// the current zoom. Prefetching starts at two pictures; a single one is left to its draw.
void CNodeSub::PreparePagePictures(NodeDocument& doc, int page, const NodeRenderParams& params) {
    std::vector<std::pair<PicturePtr, PictureRequest>> wanted;
    for (const ObjectRecord& r : doc.records) {
        if (r.Page != page || !r.IsNode() || r.NodeKind != node_kind::kImage || !r.Picture) continue;
        const PictureRequest rq = ImageNodeRequest(r, params.zoom);
        if (rq.boxWidth > 1 && rq.boxHeight > 1) wanted.emplace_back(r.Picture, rq);
    }
    if (wanted.size() >= 2) pictures_.Prefetch(wanted);
}

// The old surface is replaced even when creation fails, so after a 0 the engine holds no usable
// pattern surface. RecreateWorkSurface behaves the same way.
int CNodeSub::RecreatePatternSurface(int width, int height) {
    pattern_ = ImageSurface::Create(width, height, PixelFormat::Argb32);
    return pattern_.IsValid() ? 1 : 0;
}

int CNodeSub::RecreateWorkSurface(int width, int height) {
    work_ = ImageSurface::Create(width, height, PixelFormat::Argb32);
    return work_.IsValid() ? 1 : 0;
}

// ---- canvas decorations -------------------------------------------------------------------

void DrawConnectionMarker(Painter& painter, int x, int y, bool highlighted) {
    // Clamped first so that the small offsets added below cannot overflow.
    x = std::clamp(x, -kCoordLimit, kCoordLimit);
    y = std::clamp(y, -kCoordLimit, kCoordLimit);
    painter.Save();
    painter.SetAntialias(false);  // a crisp icon, like the bitmaps it stands for
    if (highlighted) {
        // The chosen point: a yellow disc in a red ring with a red centre.
        painter.SetPen(Pen::Solid(0x0000D0, 2));
        // Colours are written blue, green, red from the high byte down: 0x00FFFF is yellow and
        // 0x0000D0 red.
        painter.SetBrush(Brush::Solid(0x00FFFF));
        // From x - 9 to x + 10 is 19 wide, an odd size that puts pixel x in the middle; the other
        // discs follow the same pattern.
        painter.Ellipse(x - 9, y - 9, x + 10, y + 10);
        painter.SetPen(Pen::None());
        painter.SetBrush(Brush::Solid(0x0000D0));
        painter.Ellipse(x - 2, y - 2, x + 3, y + 3);
    } else {
        // Any other point: a small white disc in a dark blue ring.
        painter.SetPen(Pen::Solid(0x7B0000, 2));
        painter.SetBrush(Brush::Solid(0xFFFFFF));
        painter.Ellipse(x - 6, y - 6, x + 7, y + 7);
    }
    painter.Restore();
}

void DrawLinkIcon(Painter& painter, int left, int top) {
    // A white tag holding two blue chain links.
    left = std::clamp(left, -kCoordLimit, kCoordLimit);
    top = std::clamp(top, -kCoordLimit, kCoordLimit);
    painter.Save();
    painter.SetPen(Pen::Solid(0x808080, 1));
    painter.SetBrush(Brush::Solid(0xFFFFFF));
    painter.RoundRect(left, top, left + 10, top + 14, 4, 4);
    painter.SetBrush(Brush::None());
    painter.SetPen(Pen::Solid(0xC06000, 2));
    painter.RoundRect(left + 2, top + 2, left + 7, top + 8, 4, 4);
    painter.RoundRect(left + 3, top + 6, left + 8, top + 12, 4, 4);
    painter.Restore();
}

// Moves 20 units from the corner towards the centre. From corner (100, 100) to centre (60, 70) the
// distance is 50 and the factor 0.4, giving (84, 88). A centre nearer than 20 units is overshot:
// at distance 10 the factor is 2.
Point LinkIconPoint(Point corner2, Point centre) {
    if (corner2 == centre) return centre;
    const int d = CMathSub::Distance(corner2, centre);
    const float f = 20.0f / static_cast<float>(std::max(d, 1));
    return {SatAdd(corner2.x, TruncToInt(static_cast<double>(static_cast<float>(SatSub(centre.x, corner2.x)) * f))),
            SatAdd(corner2.y, TruncToInt(static_cast<double>(static_cast<float>(SatSub(centre.y, corner2.y)) * f)))};
}

namespace {

bool decorationPictures = true;

// A selection of many nodes draws thousands of handles, all alike: each kind is drawn once
// into a picture with alpha and copied. Compositing the finished picture gives the pixels
// that drawing it in place gives.
constexpr int kGlyphMargin = 2;

// The returned pointer stays valid as more glyphs are added, since map entries do not move and
// none is erased. A failed creation returns null and is not remembered, so the next call tries
// again.
const ImageSurface* HandleGlyph(int radius, ColorRef pen, ColorRef brush) {
    static std::map<std::tuple<int, ColorRef, ColorRef>, ImageSurface> glyphs;
    const auto key = std::make_tuple(radius, pen, brush);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    // The margin leaves room for the pen and the soft edge: radius 5 gives m = 7, a 15 by 15
    // picture and a disc from 2 to 12.
    const int m = radius + kGlyphMargin;
    ImageSurface image = ImageSurface::Create(2 * m + 1, 2 * m + 1, PixelFormat::Argb32);
    if (!image.IsValid()) return nullptr;
    {
        // The painter lives in its own block so that it is flushed and gone before the image is
        // moved into the map.
        Painter p(image);
        p.SetPen(Pen::Solid(pen, 1));
        p.SetBrush(Brush::Solid(brush));
        p.Ellipse(m - radius, m - radius, m + radius, m + radius);
        p.Flush();
    }
    return &glyphs.emplace(key, std::move(image)).first->second;
}

}  // namespace

// One switch shared by all engines and painters; turning it off makes every handle be drawn
// directly.
void SetDecorationPicturesEnabled(bool on) { decorationPictures = on; }
bool DecorationPicturesEnabled() { return decorationPictures; }

// Works on the node's box or, with forNodeBox false, on its text rectangle, which gets a different
// fill colour. An unlocked object shows eight handles, a locked one only a dashed outline, and in
// text mode a locked one shows nothing.
void DrawSelectionHandles(Painter& painter, const ObjectRecord& record, ObjectWork& work,
                          bool focused, bool textMode, bool forNodeBox, double zoom) {
    auto& set = forNodeBox ? work.BoxCorners[kTargetCanvas] : work.TextRectCorners[kTargetCanvas];
    const bool locked = record.Locked != 0;
    const ColorRef penColour = focused ? 0x7B0000 : 0x0000FF;
    const ColorRef brushColour = forNodeBox ? 0xFFFFFF : 0xC0F7FF;
    if (!forNodeBox || !locked) {
        // Writes the side midpoints into slots 4 to 7. The modulo closes the ring: k = 4 stores
        // the midpoint of corners 3 and 0 in slot 7.
        for (int k = 1; k <= 4; ++k)
            set[static_cast<std::size_t>(4 + k - 1)] =
                CMathSub::MidPoint(set[static_cast<std::size_t>(k - 1)], set[static_cast<std::size_t>(k % 4)]);
    }
    painter.Save();
    if (!locked) {
        painter.SetPen(Pen::Solid(penColour, 1));
        painter.SetBrush(Brush::Solid(brushColour));
        // Pictures are used only on an antialiasing painter; any other draws its discs directly.
        const bool cached = DecorationPicturesEnabled() && painter.GetAntialias();
        for (int k = 0; k < 8; ++k) {
            const Point p = set[static_cast<std::size_t>(k)];
            // Corners get a radius of 5, side midpoints 3.
            const int r = k < 4 ? 5 : 3;
            const ImageSurface* glyph = cached ? HandleGlyph(r, penColour, brushColour) : nullptr;
            if (glyph != nullptr) {
                const int m = r + kGlyphMargin;
                // The target is 2m + 1 wide, exactly the picture's size, so pixels are copied one
                // to one and the disc's centre lands on p.
                painter.DrawImage(*glyph, PaintRect{SatSub(p.x, m), SatSub(p.y, m), SatAdd(p.x, m + 1), SatAdd(p.y, m + 1)},
                                  ImageFilter::Nearest);
            } else {
                painter.Ellipse(SatSub(p.x, r), SatSub(p.y, r), SatAdd(p.x, r), SatAdd(p.y, r));
            }
        }
    } else if (!textMode) {
        // Only the dashed outline: the box is not filled, so the locked node stays visible.
        const Point box[4] = {set[0], set[1], set[2], set[3]};
        DrawStyledLine(painter, 4, box, kColorRefNone, penColour, 1, 1, 0, 0, zoom);
    }
    painter.Restore();
}

}  // namespace tessaro
