/*
 * Runs one drag from the press to the release. The constructor fixes where the focused object was
 * grabbed, OnMove draws a shifted copy of its outline as drag feedback, and OnButtonUp hands the
 * release point and the same grab offset to MoveObjects.h, which does the real move. Positions are
 * held in zoomed page pixels and become client pixels by subtracting the scroll position just
 * before they are drawn. Both ways out, release and cancel, go through Finish, which takes the
 * outline away and lets go of the mouse.
 */
#include "view/interaction/MoveState.h"

#include <algorithm>
#include <vector>

#include "app/MathSub.h"
#include "diagram/ArcRouting.h"
#include "platform/Messages.h"
#include "platform/Painter.h"
#include "view/Cursors.h"
#include "view/EditorCore.h"
#include "view/ViewServices.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/GuideTexts.h"
#include "view/interaction/HitTests.h"
#include "view/interaction/MoveObjects.h"

namespace tessaro {
namespace {

enum class Tint { Plain, Link, Detach };

// The three strokes of the move outline (widths 3, 2, 1).
ColorRef StrokeColor(Tint tint, int c) {
    switch (tint) {
        case Tint::Plain: return MakeColorRef(243 - 14 * c, 247 - 12 * c, 250 - 8 * c);
        case Tint::Link: return MakeColorRef(243 - 14 * c, 96, 48);
        case Tint::Detach: return MakeColorRef(128, 128, 243 - 14 * c);
    }
    return 0;
}

// The box around the points, grown by `inflate` on each side. The extra 1 makes right and bottom
// exclusive: x from 10 to 20 with inflate 10 gives 0 to 31. An empty list would leave the box
// inside out, so TrackArc returns before asking for it.
Rect Bounds(const std::vector<PaintPoint>& points, int inflate) {
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const PaintPoint& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return {SatSub(r.left, inflate), SatSub(r.top, inflate), SatAdd(r.right, inflate + 1), SatAdd(r.bottom, inflate + 1)};
}

Rect ClipToClient(const Rect& r, Size client) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, client.cx), std::min(r.bottom, client.cy)};
}

// Draws the widest stroke first and the thinner, darker ones over it, so the outline is darkest
// along its middle. A closed outline also joins its last point to the first; an arc's must stay
// open.
void DrawOutline(Painter& p, const std::vector<PaintPoint>& points, bool closed, Tint tint) {
    p.SetAntialias(false);
    p.SetBrush(Brush::None());
    for (int c = 0; c < 3; ++c) {
        p.SetPen(Pen::Solid(StrokeColor(tint, c), 3 - c));
        if (closed) p.Polygon(points.data(), static_cast<int>(points.size()));
        else p.Polyline(points.data(), static_cast<int>(points.size()));
    }
}

// Does no range check of its own: the index must already be known to name an object in use.
ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }

}  // namespace

// Needs a focused object, since its record is read at once to find the anchor. The anchor is the
// centre for a node, the middle of the rectangle for a text, and the top left corner of the bounds
// for an arc.
MoveState::MoveState(CanvasInteraction& machine, const PointerEvent& press, Kind kind)
    : InteractionState(machine), kind_(kind) {
    EditorCore& core = machine_.Core();
    const DocumentHeader& h = core.Header();
    object_ = h.FocusedObject;
    startPage_ = h.CurrentPage;
    const Point z = machine_.ToZoomed(press.client);
    const double zoom = core.Canvas().Zoom();
    const ObjectRecord& r = Rec(core, object_);
    Point anchor;
    switch (kind_) {
        case Kind::Node: {
            anchor = ZoomPoint(r.Centre, zoom);
            // Remembered so that a node already lying under the press does not count as a link
            // target as long as the drag stays on this page.
            underStart_ = HitTestNodeAt(MakeHitScene(core), true, z);
            break;
        }
        case Kind::TextRect:
            anchor = ZoomPoint(CMathSub::MidPoint(Point{r.TextRect.left, r.TextRect.top}, Point{r.TextRect.right, r.TextRect.bottom}), zoom);
            break;
        case Kind::Arc: {
            const Rect b = GetArcBounds(core, object_);
            anchor = {b.left, b.top};
            break;
        }
    }
    // With the anchor at (200, 100) and a press at (212, 95) this is (12, -5). Taking it from
    // every later pointer position keeps the object from jumping to the pointer when the drag
    // starts.
    grab_ = {SatSub(z.x, anchor.x), SatSub(z.y, anchor.y)};
    // A locked object's text rectangle moves too, but nothing captures the mouse for it.
    if (r.Locked == 0) {
        if (CanvasWindow* w = core.Window()) {
            w->GrabMouse();
            w->SetCanvasCursor(kCursorMove);
        }
    }
}

// On the page where the drag began, the node that was under the press is no target, so a short
// move over overlapping nodes offers no link. After a change of page that exception falls away and
// whatever node is hit counts.
int MoveState::LinkTargetAt(Point z) {
    EditorCore& core = machine_.Core();
    const int target = HitTestNodeAt(MakeHitScene(core), true, z);
    if (target < 0) return -1;
    return core.Header().CurrentPage != startPage_ || target != underStart_ ? target : -1;
}

void MoveState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    const int n = core.Document().ObjectsInUse();
    // The index was taken at the press, so it is checked against the objects in use before each
    // use in a later event.
    if (object_ < 0 || object_ >= n) return;
    // Comes before the tracking, which reads the scroll position, so the outline is placed for the
    // view as it is after the step.
    core.Canvas().AutoScrollStep(event.client);
    // Nodes and arcs can be carried onto another page: over its thumbnail that page becomes the
    // current one, and no outline is drawn.
    if (kind_ != Kind::TextRect && TrackOverPageList(core.App().ThePageList, event.client)) {
        // Without this, LinkCandidate would go on telling the node from the last position over the
        // canvas.
        linkCandidate_ = -1;
        core.Canvas().ClearDragFeedback();
        return;
    }
    if (kind_ == Kind::Arc) TrackArc(event);
    else TrackShape(event);
}

// Shifts the four stored corners by the distance the anchor has to travel. Nothing is written to
// the object's record, so each move starts again from the original place and no error builds up.
void MoveState::TrackShape(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    // The corners read below come from the work data, which has to match the current zoom first.
    canvas.EnsureHitGeometry();
    const DocumentHeader& h = core.Header();
    const double zoom = canvas.Zoom();
    const ObjectRecord& r = Rec(core, object_);
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(object_)];
    const bool node = kind_ == Kind::Node;
    const auto& corners = node ? w.BoxCorners[kTargetCanvas] : w.TextRectCorners[kTargetCanvas];
    const Point centre = node ? ZoomPoint(r.Centre, zoom)
                              : ZoomPoint(CMathSub::MidPoint(Point{r.TextRect.left, r.TextRect.top},
                                                             Point{r.TextRect.right, r.TextRect.bottom}),
                                          zoom);
    // Where the anchor lands, kept on the page.
    const Point z = machine_.ToZoomed(event.client);
    Point landed{SatSub(z.x, grab_.x), SatSub(z.y, grab_.y)};
    // The limit holds for the anchor, not for the whole shape: a centre that would land at -30 is
    // put at 0, and half of the shape may then hang over the edge of the page.
    landed.x = std::clamp(landed.x, 0, ZoomedLength(h.PageWidth, zoom));
    landed.y = std::clamp(landed.y, 0, ZoomedLength(h.PageHeight, zoom));
    const Point s = canvas.ScrollPosition();
    // Measured from the limited position, not from the pointer, so the outline stops where the
    // anchor stops.
    const int dx = SatSub(landed.x, centre.x), dy = SatSub(landed.y, centre.y);
    std::vector<PaintPoint> points;
    for (std::size_t k = 0; k < 4; ++k)
        points.push_back({SatSub(SatAdd(corners[k].x, dx), s.x), SatSub(SatAdd(corners[k].y, dy), s.y)});
    const int lineWidth = node ? r.LineWidth : r.TextRectLineWidth;
    // The margin follows the zoomed line width: width 4 at zoom 1.5 gives 6, plus 10 makes 16
    // pixels on each side. A negative width counts as 0.
    const Rect extent = Bounds(points, TruncToInt(std::max(lineWidth, 0) * zoom) + 10);
    // A text rectangle never becomes a link, so its outline stays in the plain colour.
    linkCandidate_ = node ? LinkTargetAt(landed) : -1;
    const Tint tint = linkCandidate_ >= 0 ? Tint::Link : Tint::Plain;
    canvas.SetDragFeedback(ClipToClient(extent, canvas.ClientSize()),
                           [points, tint](Painter& p) { DrawOutline(p, points, true, tint); });
    machine_.SetGuide(guide::kNodeMove);
}

// Shifts the arc's outline as a whole, except for ends that stay held to their nodes, then looks
// up what the shifted ends touch. The colour, the hint and the attach candidates all follow from
// that one shift.
void MoveState::TrackArc(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    canvas.EnsureHitGeometry();
    const double zoom = canvas.Zoom();
    const ObjectRecord& r = Rec(core, object_);
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(object_)];
    const Point z = machine_.ToZoomed(event.client);
    const Rect b = GetArcBounds(core, object_);
    // The wanted shift is the pointer less the grab offset, measured from the arc's present
    // corner, then limited to the page. All that follows uses the limited value.
    const Point pixels = LimitArcDeltaToPage(core, object_, {SatSub(SatSub(z.x, grab_.x), b.left), SatSub(SatSub(z.y, grab_.y), b.top)});

    ArcDocument ad = MakeArcDocument(core.Document(), core.Work());
    // An attached arc comes loose only after a pull longer than kDetachDistance, so a small shift
    // keeps its connections. An arc that is already free has nothing to detach.
    const bool detach = core.Arcs().IsArcFree(ad, object_) == 0 && CMathSub::Distance(0, 0, pixels.x, pixels.y) > kDetachDistance;
    int selected = 0;
    for (int i = 0; i < core.Document().ObjectsInUse(); ++i) selected += core.Work()[static_cast<std::size_t>(i)].Selected != 0;
    // An end stays put only while the arc is not coming loose and exactly one object is selected.
    // With several selected, both ends are drawn moving.
    const bool held[2] = {!detach && selected == 1 && ArcEndHeld(core, object_, 0),
                          !detach && selected == 1 && ArcEndHeld(core, object_, 1)};

    const Point s = canvas.ScrollPosition();
    const int n = w.OutlineCount(kTargetCanvas);
    std::vector<PaintPoint> points;
    for (int k = 0; k < n; ++k) {
        const Point p = w.Outline[kTargetCanvas][static_cast<std::size_t>(k)];
        // With five points and only the first end held, point 0 keeps its place and points 1 to 4
        // shift, which stretches the first segment.
        const bool keep = (k == 0 && held[0]) || (k == n - 1 && held[1]);
        points.push_back({SatSub(keep ? p.x : SatAdd(p.x, pixels.x), s.x), SatSub(keep ? p.y : SatAdd(p.y, pixels.y), s.y)});
    }

    // What the shifted ends land on becomes their attach candidate.
    HitScene scene = MakeHitScene(core);
    scene.arcDrag = true;
    std::array<AttachCandidate, 2> attach{};
    bool attaches = false;
    for (int end = 0; end < 2; ++end) {
        const Point e = ZoomPoint(end == 0 ? r.StartPoint : r.EndPoint, zoom);
        const ObjectHit hit = HitTestObject(scene, true, true, {SatAdd(e.x, pixels.x), SatAdd(e.y, pixels.y)});
        // An end that hits nothing keeps the default candidate, which stands for no object.
        if (!hit.Hit()) continue;
        attach[static_cast<std::size_t>(end)] = AttachCandidate{hit.index, hit.connection};
        attaches = true;
    }
    const auto& before = canvas.AttachCandidates;
    // Object and connection are compared for both ends because a full redraw is needed only when a
    // candidate changes, not on every mouse move.
    if (before[0].object != attach[0].object || before[0].connection != attach[0].connection ||
        before[1].object != attach[1].object || before[1].connection != attach[1].connection) {
        canvas.AttachCandidates = attach;
        // The candidates' connection points are drawn with the page.
        canvas.Redraw();
    }

    std::string hint = guide::kArcMove;
    if (detach) hint += guide::kArcDetach;
    if (attaches) hint += guide::kArcAttach;
    machine_.SetGuide(hint);

    // An outline without points has no first or last point to mark. The candidates and the hint
    // have been updated by then.
    if (points.empty()) return;
    // Coming loose wins over attaching in the colour, while the hint can tell both at once.
    const Tint tint = detach ? Tint::Detach : (attaches ? Tint::Link : Tint::Plain);
    const PaintPoint first = points.front(), last = points.back();
    canvas.SetDragFeedback(ClipToClient(Bounds(points, 10), canvas.ClientSize()), [points, tint, first, last](Painter& p) {
        DrawOutline(p, points, false, tint);
        p.SetPen(Pen::Solid(MakeColorRef(123, 123, 123), 1));
        // Marks each end with a square reaching from 3 pixels before the point to 4 after it, well
        // inside the margin of 10 given to Bounds.
        for (const PaintPoint& e : {first, last}) p.Rectangle(e.x - 3, e.y - 3, e.x + 4, e.y + 4);
    });
}

// Clears the drag before anything else, so the mouse is free when the question box opens. Other
// buttons are ignored and the drag goes on.
void MoveState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    Finish();
    machine_.ReturnToStandby();
    EditorCore& core = machine_.Core();
    if (object_ < 0 || object_ >= core.Document().ObjectsInUse()) return;
    Point z = machine_.ToZoomed(event.client);
    // Released over a thumbnail: the same relative place of that page, now the current one.
    if (kind_ != Kind::TextRect)
        if (const std::optional<Point> drop =
                DropPointOnThumbnail(core.App().ThePageList, core.Header(), core.Canvas().Zoom(), event.client))
            z = *drop;
    const MoveInput input{z, grab_, {}};
    switch (kind_) {
        case Kind::Node: {
            // Dropped on another node: a hyperlink to the dragged node may be set instead.
            const int target = LinkTargetAt(z);
            if (target >= 0) {
                const bool hasLink = Rec(core, target).HasLink();
                // Yes sets the link and leaves the node where it was, No goes on to the ordinary
                // move, and Cancel does neither. The question differs when the target already has
                // a link.
                const int answer = ShowMessage(hasLink ? 30024 : 30016, nullptr, {}, MB_YESNOCANCEL | MB_ICONQUESTION);
                if (answer == IDCANCEL) return;
                if (answer == IDYES) {
                    LinkFocusedObjectTo(core, target);
                    return;
                }
            }
            MoveSelectedNodes(core, input);
            // Has to come after Finish, which sets the guide text itself and would otherwise
            // replace this one.
            machine_.SetGuide(guide::kAfterNodeDrop);
            break;
        }
        case Kind::TextRect: MoveSelectedTexts(core, input); break;
        case Kind::Arc: MoveSelectedArcs(core, input); break;
    }
}

void MoveState::OnCancel() {
    Finish();
    CanvasController& canvas = machine_.Core().Canvas();
    // The candidates are drawn with the page, so clearing the outline alone would leave their
    // marks on view. Without candidates the redraw is spared.
    if (canvas.AttachCandidates[0].object >= 0 || canvas.AttachCandidates[1].object >= 0) {
        canvas.AttachCandidates = {AttachCandidate{}, AttachCandidate{}};
        canvas.Redraw();
    }
}

// Shared by release and cancel. It also runs for a locked object, for which the constructor took
// no grab.
void MoveState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
    machine_.SetGuide("");
}

}  // namespace tessaro
