/*
 * Turns presses on the canvas's dials and handles into drags, and hovering over them into cursors
 * and hints. InstallHandleDrags plugs hit tests into the machine; the first one that matches a
 * press enters a state, which grabs the mouse in its constructor and gives it back in Finish.
 * Resizing and changing a radius draw only a preview while moving and write the records on
 * release, whereas rotating writes the angles on every move and holds one undo snapshot for the
 * whole drag. The preview and the commit of a resize share ResizeBoxByHandle, so both follow the
 * same geometry.
 */
#include "view/interaction/HandleDrags.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/MathSub.h"
#include "app/PictureServices.h"
#include "diagram/ArcKinds.h"
#include "diagram/ArcRouting.h"
#include "platform/Painter.h"
#include "view/Cursors.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/Zoom.h"
#include "view/interaction/ArcEndState.h"
#include "view/interaction/ArcHandleState.h"
#include "view/interaction/BalloonTailState.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/GuideTexts.h"

namespace tessaro {
namespace {

ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
// The smaller of the two lengths, so an index below it is valid both in the records and in Work();
// Rec and Selected check nothing themselves.
int Count(EditorCore& core) {
    return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size()));
}
bool Selected(EditorCore& core, int i) { return core.Work()[static_cast<std::size_t>(i)].Selected != 0; }

struct Vec {
    double x = 0, y = 0;
};
Vec Sub(Point a, Point b) { return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec v) { return std::hypot(v.x, v.y); }
// A vector of length zero has no direction, so the fallback stands in and the division by zero is
// avoided.
Vec Unit(Vec v, Vec fallback) {
    const double l = Length(v);
    return l > 0.0 ? Vec{v.x / l, v.y / l} : fallback;
}
Point Round(double x, double y) { return {ClampToInt(std::llround(x)), ClampToInt(std::llround(y))}; }
// Zero counts as positive. A result of 0 would put the centre of a resized box on its fixed corner
// or side instead of half a size away from it.
double Sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

// The plain colours of a dragged outline (widths 3, 2, 1).
void DrawBoxOutline(Painter& p, const std::vector<PaintPoint>& points) {
    // The three outlines lie on top of each other, widest and lightest first, so the line ends up
    // darkest in its middle.
    p.SetAntialias(false);
    p.SetBrush(Brush::None());
    for (int c = 0; c < 3; ++c) {
        p.SetPen(Pen::Solid(MakeColorRef(243 - 14 * c, 247 - 12 * c, 250 - 8 * c), 3 - c));
        p.Polygon(points.data(), static_cast<int>(points.size()));
    }
}

Rect ClipToClient(const Rect& r, Size client) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, client.cx), std::min(r.bottom, client.cy)};
}

// In -pi..pi, and growing clockwise on the screen because y runs downwards.
double PointerAngle(Point centre, Point p) {
    return std::atan2(static_cast<double>(p.y) - centre.y, static_cast<double>(p.x) - centre.x);
}

// Corrects by one turn at most, so the argument must lie within a turn of the range. That holds
// for an angle in 0..kFullTurn changed by the difference of two PointerAngle results.
double Wrap(double a) {
    if (a < 0.0) a += kFullTurn;
    if (a > kFullTurn) a -= kFullTurn;
    return a;
}

}  // namespace

// ---- geometry ------------------------------------------------------------------------------

ResizedBox ResizeBoxByHandle(const std::array<Point, 8>& box, int handle, Point pointer, Size picture) {
    ResizedBox out;
    // Handles 0..3 are the corners, from the top left clockwise; 4..7 are the top, right, bottom
    // and left sides.
    handle = std::clamp(handle, 0, 7);
    // The box's own axes: along its top edge (width) and down its left edge (height).
    const Vec u = Unit(Sub(box[1], box[0]), Vec{1, 0});
    // Without a left edge to measure, v is u turned by a quarter, so the axes stay perpendicular
    // even for a box that has shrunk to a point.
    const Vec v = Unit(Sub(box[3], box[0]), Vec{-u.y, u.x});
    double w = Length(Sub(box[1], box[0]));
    double h = Length(Sub(box[3], box[0]));
    const double min = kMinResizePixels;
    double cx = 0, cy = 0;
    if (handle < 4) {
        // The opposite corner stays where it is.
        const Point fixed = box[static_cast<std::size_t>((handle + 2) % 4)];
        // The pointer's offset from the fixed corner, split along the box's own axes so that a
        // rotated box resizes along its sides. Unrotated, with the fixed corner at (100, 100) and
        // the pointer at (160, 130), du is 60 and dv is 30; if both exceed the minimum, the centre
        // comes to (130, 115).
        const Vec d = Sub(pointer, fixed);
        const double du = Dot(d, u), dv = Dot(d, v);
        w = std::max(std::abs(du), min);
        h = std::max(std::abs(dv), min);
        if (picture.cx > 0 && picture.cy > 0) {
            // The smaller scale wins, so the picture fits inside the dragged rectangle. A 200 x
            // 100 picture dragged to 100 x 80 has sx = 0.5 and sy = 0.8: the width stays 100 and
            // the height becomes 50.
            const double sx = w / picture.cx, sy = h / picture.cy;
            if (sx <= sy) {
                h = picture.cy * sx;
                out.aspectScale = sx;
            } else {
                w = picture.cx * sy;
                out.aspectScale = sy;
            }
        }
        // The signs put the box on the pointer's side of the fixed corner, so dragging past that
        // corner carries the box over to the other side.
        cx = fixed.x + Sign(du) * w / 2 * u.x + Sign(dv) * h / 2 * v.x;
        cy = fixed.y + Sign(du) * w / 2 * u.y + Sign(dv) * h / 2 * v.y;
    } else {
        // Only the dimension across the dragged side changes; the opposite side stays.
        const bool across = handle == 5 || handle == 7;  // right and left sides: the width
        // For the right side, handle 5, a is 3: corners 3 and 0, which bound the left side.
        const int a = (handle - 4 + 2) % 4;              // the opposite side's corners: a, a + 1
        const Point o0 = box[static_cast<std::size_t>(a)], o1 = box[static_cast<std::size_t>((a + 1) % 4)];
        const double mx = (static_cast<double>(o0.x) + o1.x) / 2, my = (static_cast<double>(o0.y) + o1.y) / 2;
        const Vec axis = across ? u : v;
        // Only the distance across the side counts, measured from the middle of the fixed side;
        // moving the pointer along the side changes nothing.
        const double t = (pointer.x - mx) * axis.x + (pointer.y - my) * axis.y;
        const double size = std::max(std::abs(t), min);
        (across ? w : h) = size;
        cx = mx + Sign(t) * size / 2 * axis.x;
        cy = my + Sign(t) * size / 2 * axis.y;
    }
    out.centreX = cx;
    out.centreY = cy;
    out.width = w;
    out.height = h;
    // Corners come out in the order of the input, top left first and clockwise along u and v, also
    // when the box was dragged over to the other side.
    const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (std::size_t k = 0; k < 4; ++k)
        out.corners[k] = Round(cx + su[k] * w / 2 * u.x + sv[k] * h / 2 * v.x, cy + su[k] * w / 2 * u.y + sv[k] * h / 2 * v.y);
    return out;
}

int DialRadiusForOffset(int dx) {
    // Only the low 16 bits of the offset are kept, so an offset of -1 reads as 65535 before the
    // limits are applied.
    const int r = static_cast<std::uint16_t>(static_cast<unsigned>(dx));
    return r < kMinDialRadius ? kMinDialRadius : (r <= kMaxDialRadius ? r : kMaxDialRadius);
}

bool RotateSelectionBy(EditorCore& core, double delta) {
    const DocumentHeader& h = core.Header();
    // A focused object is required, but the turn applies to the whole selection of the current
    // page. In text mode it goes to the angle of the text rectangles instead of the objects' own.
    if (h.FocusedObject < 0 || h.FocusedObject >= Count(core)) return false;
    const bool textMode = core.Canvas().TextMode;
    for (int i = 0; i < Count(core); ++i) {
        ObjectRecord& r = Rec(core, i);
        if (!Selected(core, i) || r.Page != h.CurrentPage) continue;
        double& field = textMode ? r.TextRectAngle : r.Angle;
        if (r.IsArc()) {
            // A lightning line's zig-zag turns against the pointer, every other arc's with it.
            field = Wrap(r.ArcKind == 10 ? field + delta : field - delta);
        } else if (r.IsNode()) {
            double d = delta;
            // A mirrored node turns the same way on the screen as an unmirrored one.
            if (!textMode && r.FlipH != 0) d = -d;
            // With both flips set the sign changes twice and delta applies as it is: two
            // mirrorings amount to a half turn, which keeps the direction.
            if (!textMode && r.FlipV != 0) d = -d;
            // A clockwise drag has a positive delta and lowers the stored angle of an unmirrored
            // node.
            double a = Wrap(field - d);
            // Back at a full turn the node lands exactly on 0.
            if (a > 6.28 || a < 0.01) a = 0.0;
            field = a;
        }
    }
    return true;
}

// ---- resize ---------------------------------------------------------------------------------

ResizeState::ResizeState(CanvasInteraction& machine, const PointerEvent& press, const ResizeHandleHit& hit)
    : InteractionState(machine), hit_(hit) {
    EditorCore& core = machine_.Core();
    core.Header().FocusedObject = hit.index;
    start_ = machine_.ToZoomed(press.client);
    if (CanvasWindow* w = core.Window()) {
        // With the mouse grabbed the drag goes on when the pointer leaves the window; Finish must
        // release it on every way out.
        w->GrabMouse();
        w->SetCanvasCursor(kCursorResize0 + std::clamp(hit.cursorSlot, 0, 7));
    }
}

// Limits the pointer to the page, in zoomed pixels like the box corners, so a drag beyond the
// border acts as one on the border.
Point ResizeState::Constrain(Point z) const {
    EditorCore& core = machine_.Core();
    const double zoom = core.Canvas().Zoom();
    const DocumentHeader& h = core.Header();
    return {std::clamp(z.x, 0, ZoomedLength(h.PageWidth, zoom)), std::clamp(z.y, 0, ZoomedLength(h.PageHeight, zoom))};
}

Size ResizeState::PictureFor(bool ctrl) const {
    // An empty size tells ResizeBoxByHandle to leave width and height independent. Proportions are
    // kept only at a node's corner handles, without Ctrl, and when the picture's size is known.
    if (!hit_.isNode || hit_.handle >= 4 || ctrl) return {};
    EditorCore& core = machine_.Core();
    const ObjectRecord& r = Rec(core, hit_.index);
    if (!r.Picture) return {};
    const PictureSize s = GetPictureSizePixels(r.Picture);
    if (s.width <= 0 || s.height <= 0) return {};
    return {s.width, s.height};
}

void ResizeState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    if (hit_.index < 0 || hit_.index >= Count(core)) return;
    CanvasController& canvas = core.Canvas();
    // The corners read below come from the hit geometry, so it has to be up to date first.
    canvas.EnsureHitGeometry();
    const double zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(hit_.index)];
    const auto& box = hit_.isNode ? w.BoxCorners[kTargetCanvas] : w.TextRectCorners[kTargetCanvas];
    // The records do not change before the release, so every move starts from the original box and
    // rounding errors cannot add up.
    const ResizedBox b = ResizeBoxByHandle(box, hit_.handle, Constrain(machine_.ToZoomed(event.client)), PictureFor(event.modifiers.ctrl));
    // A box that would stick out to the right or bottom keeps the last outline.
    const int right = ZoomedLength(h.PageWidth, zoom), bottom = ZoomedLength(h.PageHeight, zoom);
    for (const Point& c : b.corners)
        if (c.x > right || c.y > bottom) return;
    // The corners are in zoomed page pixels; painting needs client pixels, so the scroll position
    // comes off.
    const Point s = canvas.ScrollPosition();
    std::vector<PaintPoint> points;
    Rect extent{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Point& c : b.corners) {
        const PaintPoint p{SatSub(c.x, s.x), SatSub(c.y, s.y)};
        points.push_back(p);
        extent = {std::min(extent.left, p.x), std::min(extent.top, p.y), std::max(extent.right, p.x), std::max(extent.bottom, p.y)};
    }
    // The pen is up to 3 pixels wide and reaches beyond the corner points, so the area to repaint
    // gets a margin.
    extent = {SatSub(extent.left, 5), SatSub(extent.top, 5), SatAdd(extent.right, 6), SatAdd(extent.bottom, 6)};
    // The painter gets its own copy of the points, because the local vector is gone once this
    // handler returns.
    canvas.SetDragFeedback(ClipToClient(extent, canvas.ClientSize()), [points](Painter& p) { DrawBoxOutline(p, points); });
    if (hit_.isNode && Rec(core, hit_.index).Picture) machine_.SetGuide(guide::kPictureResize);
}

void ResizeState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    // Ended before anything is checked, so each early return below leaves the mouse released and
    // the preview gone. The code after ReturnToStandby still reads hit_, which relies on the
    // switch waiting until this handler has returned (see CanvasInteraction::Enter).
    Finish();
    machine_.ReturnToStandby();
    EditorCore& core = machine_.Core();
    const int i = hit_.index;
    if (i < 0 || i >= Count(core)) return;
    CanvasController& canvas = core.Canvas();
    canvas.EnsureHitGeometry();
    const double zoom = canvas.Zoom();
    // Written as a negation so that NaN is turned away too; the sizes are divided by zoom below.
    if (!(zoom > 0.0)) return;
    const Point z = Constrain(machine_.ToZoomed(event.client));
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(i)];
    const auto box = hit_.isNode ? w.BoxCorners[kTargetCanvas] : w.TextRectCorners[kTargetCanvas];
    const Point handle = box[static_cast<std::size_t>(hit_.handle)];
    // Measured from the handle itself, not from the press. A click that ends this close to the
    // handle changes nothing and, as the transaction is opened later, leaves no undo step.
    if (std::abs(static_cast<long long>(z.x) - handle.x) <= kResizeDeadZone &&
        std::abs(static_cast<long long>(z.y) - handle.y) <= kResizeDeadZone)
        return;

    const Size picture = PictureFor(event.modifiers.ctrl);
    const ResizedBox b = ResizeBoxByHandle(box, hit_.handle, z, picture);
    ObjectRecord& r = Rec(core, i);
    double oldW = 0, oldH = 0;
    if (hit_.isNode) {
        // The old size in zoomed pixels, to compare with b. A HalfSize.x of 50 at zoom 1.5 is a
        // width of 150; without a picture to keep in proportion, dragging it to 300 makes ratioW
        // 2.
        oldW = 2.0 * r.HalfSize.x * zoom;
        oldH = 2.0 * r.HalfSize.y * zoom;
        if (picture.cx > 0) {
            oldW = picture.cx;
            oldH = picture.cy;
        }
    } else {
        oldW = (static_cast<double>(r.TextRect.right) - r.TextRect.left) * zoom;
        oldH = (static_cast<double>(r.TextRect.bottom) - r.TextRect.top) * zoom;
    }
    if (!(oldW > 0.0) || !(oldH > 0.0)) return;
    const double ratioW = b.width / oldW, ratioH = b.height / oldH;

    // Opened only after all the checks have passed and before the first record is written, so one
    // step covers the dragged object and the rest of the selection.
    EditTransaction tx(core);
    if (hit_.isNode) {
        r.Centre = Round(b.centreX / zoom, b.centreY / zoom);
        // Back from zoomed pixels to page units, halved; at least 1, so the node cannot vanish
        // through rounding at a small size.
        r.HalfSize = {std::max(ClampToInt(std::llround(b.width / zoom / 2)), 1), std::max(ClampToInt(std::llround(b.height / zoom / 2)), 1)};
    } else {
        // The rectangle is stored unrotated, so it is rebuilt from the centre and the size rather
        // than from b.corners, which follow the box's axes.
        const double left = (b.centreX - b.width / 2) / zoom, top = (b.centreY - b.height / 2) / zoom;
        r.TextRect = {ClampToInt(static_cast<long long>(left)), ClampToInt(static_cast<long long>(top)),
                      ClampToInt(static_cast<long long>(left + b.width / zoom)), ClampToInt(static_cast<long long>(top + b.height / zoom))};
    }
    // The text was laid out for the old size and has to be laid out again.
    core.Work()[static_cast<std::size_t>(i)].ResetTextLayout();
    tx.Touch(i);

    const DocumentHeader& h = core.Header();
    // The rest of the selection follows in size: nodes when a node was dragged, leaving out locked
    // ones, and separated text rectangles when a text rectangle was.
    for (int k = 0; k < Count(core); ++k) {
        if (k == i || !Selected(core, k)) continue;
        ObjectRecord& o = Rec(core, k);
        if (o.Page != h.CurrentPage) continue;
        if (hit_.isNode) {
            if (!o.IsNode() || o.Locked != 0) continue;
            const PictureSize ps = o.Picture ? GetPictureSizePixels(o.Picture) : PictureSize{};
            if (picture.cx > 0 && ps.width > 0 && ps.height > 0) {
                o.HalfSize = {ClampToInt(std::llround(ps.width / 2.0 * b.aspectScale)),
                              ClampToInt(std::llround(ps.height / 2.0 * b.aspectScale))};
            } else {
                o.HalfSize = {ClampToInt(std::llround(o.HalfSize.x * ratioW)), ClampToInt(std::llround(o.HalfSize.y * ratioH))};
            }
            // Applied after both branches, so neither way of scaling can bring a node below the
            // minimum.
            o.HalfSize = {std::max(o.HalfSize.x, kMinScaledHalfSize), std::max(o.HalfSize.y, kMinScaledHalfSize)};
        } else {
            if (!o.HasText() || o.TextSeparated == 0) continue;
            const Rect t = o.TextRect;
            // Each rectangle grows about its own middle and stays in place: 100..200 with a ratio
            // of 2 becomes 50..250.
            const double cx = (static_cast<double>(t.left) + t.right) / 2, cy = (static_cast<double>(t.top) + t.bottom) / 2;
            const double nw = (static_cast<double>(t.right) - t.left) * ratioW, nh = (static_cast<double>(t.bottom) - t.top) * ratioH;
            o.TextRect = {ClampToInt(std::llround(cx - nw / 2)), ClampToInt(std::llround(cy - nh / 2)),
                          ClampToInt(std::llround(cx + nw / 2)), ClampToInt(std::llround(cy + nh / 2))};
        }
        core.Work()[static_cast<std::size_t>(k)].ResetTextLayout();
        tx.Touch(k);
    }
    canvas.InvalidateFrame();
    tx.Commit();
}

// No record has been written before the release, so there is nothing to restore.
void ResizeState::OnCancel() { Finish(); }

void ResizeState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
    machine_.SetGuide("");
}

// ---- rotation -------------------------------------------------------------------------------

RotateState::RotateState(CanvasInteraction& machine, const PointerEvent& press, Target, const DialHit& hit)
    : InteractionState(machine), centre_(hit.centre), last_(machine.ToZoomed(press.client)) {
    EditorCore& core = machine_.Core();
    core.Header().FocusedObject = hit.index;
    // Both angles of every object are kept, by index, so OnCancel need not know which objects were
    // selected or whether text mode was on.
    for (int i = 0; i < Count(core); ++i) before_.push_back({Rec(core, i).Angle, Rec(core, i).TextRectAngle});
    wasModified_ = core.App().Doc().IsModified();
    if (CanvasWindow* w = core.Window()) {
        w->GrabMouse();
        w->SetCanvasCursor(kCursorRotate);
    }
}

void RotateState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    const Point z = machine_.ToZoomed(event.client);
    // The step since the last move, not since the press. Where atan2 jumps, from 3.1 to -3.1,
    // delta is -6.2 instead of about 0.083; the two differ by a full turn, which Wrap takes out
    // again.
    const double delta = PointerAngle(centre_, z) - PointerAngle(centre_, last_);
    last_ = z;
    if (delta == 0.0) return;
    // The undo step is recorded before the first turn, so a click on the circle leaves none; it
    // joins the history only when the drag ends.
    if (!turned_) core.Undo().HoldSnapshot(core.Document());
    // Set after the test above, so the snapshot is taken once per drag; it also tells the release
    // and the cancel that there is something to place or undo.
    turned_ = true;
    // No snapshot of its own: the held one stands for the whole drag, which would otherwise leave
    // an undo step for every move.
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    if (!RotateSelectionBy(core, delta)) {
        tx.Cancel();
        return;
    }
    const int focused = core.Header().FocusedObject;
    if (focused >= 0) tx.Touch(focused);
    core.Canvas().InvalidateFrame();
    tx.Commit();
}

void RotateState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    Finish();
    // The angles were already written by the moves, so the release only hands the held snapshot to
    // the history.
    if (turned_) machine_.Core().Undo().PlaceHeldSnapshot();
    machine_.ReturnToStandby();
}

void RotateState::OnCancel() {
    Finish();
    if (!turned_) return;
    // Nothing of a cancelled drag stays: the angles, the modified mark and the undo history are
    // as they were at the press.
    EditorCore& core = machine_.Core();
    core.Undo().DropHeldSnapshot();
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    // Limits the loop to indices that exist both now and in the saved list.
    const int n = std::min(Count(core), static_cast<int>(before_.size()));
    for (int i = 0; i < n; ++i) {
        Rec(core, i).Angle = before_[static_cast<std::size_t>(i)][0];
        Rec(core, i).TextRectAngle = before_[static_cast<std::size_t>(i)][1];
        tx.Touch(i);
    }
    core.Canvas().InvalidateFrame();
    tx.Commit();
    // Comes last, so that the transaction that restores the angles cannot leave its own trace on
    // the modified mark.
    core.App().Doc().SetModifiedFlag(wasModified_);
}

// The saved angles belong to the document that was replaced, so they are not written back; only
// the held snapshot is dropped.
void RotateState::OnAbandon() {
    Finish();
    machine_.Core().Undo().DropHeldSnapshot();
}

// There is no drag feedback to clear, since rotation shows the objects themselves turning.
void RotateState::Finish() {
    EditorCore& core = machine_.Core();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
    machine_.SetGuide("");
}

// ---- radius ---------------------------------------------------------------------------------

RadiusState::RadiusState(CanvasInteraction& machine, const PointerEvent&, const DialHit& hit)
    : InteractionState(machine), centre_(hit.centre) {
    EditorCore& core = machine_.Core();
    core.Header().FocusedObject = hit.index;
    if (CanvasWindow* w = core.Window()) {
        w->GrabMouse();
        w->SetCanvasCursor(kCursorRadius);
    }
    machine_.SetGuide(guide::kRadius);
}

void RadiusState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    const Point z = machine_.ToZoomed(event.client);
    // Only the horizontal distance from the centre sets the radius; moving up or down has no
    // effect.
    const int r = DialRadiusForOffset(SatSub(z.x, centre_.x));
    const Point s = canvas.ScrollPosition();
    const Point c{SatSub(centre_.x, s.x), SatSub(centre_.y, s.y)};
    // The margin of 10 leaves room for the dots, whose pen is 5 wide and which are centred on the
    // ring.
    const Rect square{c.x - r - 10, c.y - r - 10, c.x + r + 10, c.y + r + 10};
    // The new ring as dots getting lighter around the circle.
    canvas.SetDragFeedback(ClipToClient(square, canvas.ClientSize()), [c, r](Painter& p) {
        p.SetAntialias(false);
        for (int k = 1; k <= r - 2; ++k) {
            // Starts at 92 for k = 1 and reaches 255 at k = 83, so on a larger ring the remaining
            // dots are white.
            const int grey = std::min(90 + 2 * k, 255);
            p.SetPen(Pen::Solid(MakeColorRef(grey, grey, grey), 5));
            const double a = kFullTurn * k / r;
            const int x = c.x + static_cast<int>(std::lround(r * std::cos(a)));
            const int y = c.y + static_cast<int>(std::lround(r * std::sin(a)));
            // A line with equal ends draws a single dot of the pen's width.
            p.Line(x, y, x, y);
        }
    });
}

void RadiusState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    Finish();
    machine_.ReturnToStandby();
    EditorCore& core = machine_.Core();
    const int r = DialRadiusForOffset(SatSub(machine_.ToZoomed(event.client).x, centre_.x));
    // A radius is a setting of the view: it takes no undo step.
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    bool changed = false;
    for (int i = 0; i < Count(core); ++i) {
        ObjectRecord& o = Rec(core, i);
        // Every selected object of the current page takes the radius, not just the one whose knob
        // was dragged. Those that already have it are passed over, so a drag back to the old value
        // ends in Cancel.
        if (!Selected(core, i) || o.Page != core.Header().CurrentPage || o.DialRadius == r) continue;
        o.DialRadius = r;
        changed = true;
    }
    if (!changed) return tx.Cancel();
    core.Canvas().InvalidateFrame();
    tx.Commit();
}

void RadiusState::OnCancel() { Finish(); }

void RadiusState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
    machine_.SetGuide("");
}

// ---- presses and hover ----------------------------------------------------------------------

void InstallHandleDrags(CanvasInteraction& machine) {
    // Parts 0 and 9 are the two ends of the arc; for another part no state is entered.
    machine.ArcEndPress = [](CanvasInteraction& m, const PointerEvent& e) {
        const int part = m.Core().Header().FocusedPart;
        if (part == 0 || part == 9) m.Enter(std::make_unique<ArcEndState>(m, e));
    };
    // The arrow keys on a single arc's end or handle move that part.
    machine.ArcPartNudge = [&machine](int dx, int dy) {
        // The captured reference stays valid because the machine itself holds this function.
        EditorCore& core = machine.Core();
        const int part = core.Header().FocusedPart;
        // Part 0 becomes end 0 and part 9 becomes end 1, with the key's step passed as the offset.
        // Parts outside 0..5 and 9 return false, so the caller can treat the key in its own way.
        if (part == 0 || part == 9) return CommitArcEndDrag(core, part == 0 ? 0 : 1, {dx, dy}, false);
        if (part >= 1 && part <= 5) return NudgeArcHandle(core, dx, dy);
        return false;
    };
    // The order of the tests is the priority where targets overlap: knobs, circles, balloon tails,
    // arc handles, then resize handles. Returning true ends the search, so each branch enters its
    // state first.
    machine.AddPressHandler(PressStage::DialsAndHandles, [](CanvasInteraction& m, const PointerEvent& e, Point z) {
        EditorCore& core = m.Core();
        const HitScene scene = MakeHitScene(core);
        const bool circles = core.App().DspRound != 0;
        // The knobs sit on their circles: they come first.
        DialHit d = HitTestArcDialKnob(scene, z);
        // The dials of texts and nodes can be hit only while DspRound is on; an arc's dial does
        // not depend on it.
        if (d.index < 0 && circles) d = HitTestTextDialKnob(scene, z);
        if (d.index < 0 && circles) d = HitTestNodeDialKnob(scene, z);
        if (d.index >= 0) {
            m.Enter(std::make_unique<RadiusState>(m, e, d));
            return true;
        }
        using T = RotateState::Target;
        // One row per kind of circle, tried from the top: its hit test, the target given to
        // RotateState, and whether it needs DspRound.
        struct Circle {
            DialHit (*test)(const HitScene&, Point);
            T target;
            bool needsCircles;
        };
        for (const Circle& c : {Circle{&HitTestArcDialArc, T::ArcDial, false}, Circle{&HitTestTextDialArc, T::Text, true},
                                Circle{&HitTestNodeDialArc, T::Node, true}}) {
            if (c.needsCircles && !circles) continue;
            d = c.test(scene, z);
            if (d.index < 0) continue;
            m.Enter(std::make_unique<RotateState>(m, e, c.target, d));
            return true;
        }
        // The yellow tip of a selected balloon's tail: over the box handles and the balloon.
        if (const int balloon = HitTestBalloonTailAt(scene, z); balloon >= 0) {
            m.Enter(std::make_unique<BalloonTailState>(m, e, balloon));
            return true;
        }
        // In text mode the arc handles are passed over, so a press there can still reach a resize
        // handle.
        if (!core.Canvas().TextMode) {
            const ArcHandleHit a = HitTestArcHandle(scene, z);
            if (a.index >= 0) {
                m.Enter(std::make_unique<ArcHandleState>(m, e, a));
                return true;
            }
        }
        const ResizeHandleHit h = HitTestResizeHandle(scene, z);
        // False lets the later stages and the objects themselves try the press.
        if (h.index < 0) return false;
        m.Enter(std::make_unique<ResizeState>(m, e, h));
        return true;
    });
    machine.AddHoverHandler(HoverStage::DialsAndHandles, [](CanvasInteraction& m, const PointerEvent&, Point z) {
        EditorCore& core = m.Core();
        const HitScene scene = MakeHitScene(core);
        const bool circles = core.App().DspRound != 0;
        const bool textMode = core.Canvas().TextMode;
        // Stays -1 while nothing is hit; the tests below form one chain, so the first match
        // decides the cursor and, where there is one, the hint.
        int cursor = -1;
        if (!textMode && HitTestArcDialKnob(scene, z).index >= 0) {
            cursor = kCursorRadius;
            m.SetGuide(guide::kRadius);
        } else if (!textMode && HitTestArcDialArc(scene, z).index >= 0) {
            cursor = kCursorRotate;
        } else if (circles && HitTestTextDialKnob(scene, z).index >= 0) {
            cursor = kCursorRadius;
        } else if (circles && HitTestTextDialArc(scene, z).index >= 0) {
            cursor = kCursorRotate;
        } else if (circles && HitTestNodeDialKnob(scene, z).index >= 0) {
            cursor = kCursorRadius;
            m.SetGuide(guide::kRadius);
        } else if (const DialHit d = circles ? HitTestNodeDialArc(scene, z) : DialHit{}; d.index >= 0) {
            // The circle's own hint takes the place of the node's.
            cursor = kCursorRotate;
            m.SetGuide(guide::RotationCircle(d.index));
        } else if (HitTestBalloonTailAt(scene, z) >= 0) {
            // The tip drags the tail, not the balloon: the balloon's move hint does not apply.
            cursor = kCursorOverHandle;
            // An empty text clears a hint that an earlier hover may have left in the status bar.
            m.SetGuide("");
        } else if (const ArcHandleHit a = textMode ? ArcHandleHit{} : HitTestArcHandle(scene, z); a.index >= 0) {
            const int kind = scene.Record(a.index).ArcKind;
            // The points of the free curves move any way; the bends of the other kinds one way.
            cursor = kind == 13 || IsFreeHandleArcKind(kind) ? kCursorOverHandle : kCursorResize0 + std::clamp(a.cursorSlot, 0, 7);
            m.SetGuide(guide::ArcHandleHover(a.index));
        } else if (const ResizeHandleHit h = HitTestResizeHandle(scene, z); h.index >= 0) {
            cursor = kCursorResize0 + std::clamp(h.cursorSlot, 0, 7);
        }
        // Leaves the choice of the cursor to the stages that come after this one.
        if (cursor < 0) return false;
        if (CanvasWindow* w = core.Window()) w->SetCanvasCursor(cursor);
        return true;
    });
}

}  // namespace tessaro
