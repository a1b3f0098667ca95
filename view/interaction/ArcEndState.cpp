/*
 * Drags one end of the focused arc. The state notes the arc, the end and the press position; each
 * move picks an attach candidate, kept in the canvas's AttachCandidates, and draws a rubber line
 * while the records stay untouched. Releasing the left button hands the total movement to
 * CommitArcEndDrag, which reads that candidate and changes the records in one edit transaction.
 * The candidates must therefore survive until the commit has copied them.
 */
#include "view/interaction/ArcEndState.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "diagram/ArcKinds.h"
#include "diagram/ArcRouting.h"
#include "view/Cursors.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/PageClamps.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/GuideTexts.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

// Ends this near (page units) to the dragged end travel with it while locked.
constexpr double kGroupReach = 5.0;
// In zoomed pixels, per axis: a movement of (3, 3) is dropped, one of (4, 0) is committed.
constexpr int kEndDeadZone = 4;

// Does no range check; callers compare the index with Count first.
ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
// The smaller of the two sizes, so an index below it is valid in both the records and the work
// array.
int Count(EditorCore& core) {
    return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size()));
}

// Any other part gives -1, which both OnMove and CommitArcEndDrag turn away.
int DraggedEnd(int focusedPart) { return focusedPart == 0 ? 0 : (focusedPart == 9 ? 1 : -1); }

void ClearTargets(EditorCore& core, bool redraw) {
    CanvasController& canvas = core.Canvas();
    const bool had = canvas.AttachCandidates[0].object >= 0 || canvas.AttachCandidates[1].object >= 0;
    canvas.AttachCandidates = {AttachCandidate{}, AttachCandidate{}};
    if (had && redraw) canvas.Redraw();
}

// A pixel delta in page units; a one-pixel step never vanishes at a large zoom.
int PageDelta(int pixels, double zoom) {
    // The cast drops the fraction: at zoom 4 three pixels give 0, while a single pixel still gives
    // 1.
    const int d = static_cast<int>(pixels / zoom);
    if (d == 0 && (pixels == 1 || pixels == -1)) return pixels;
    return d;
}

}  // namespace

ColorRef RubberLineColor(bool axisAligned, bool attaching, int c) {
    // `c` is the stroke number, 0 to 2 in OnMove; higher values darken the colour. Unaligned and
    // not attaching, c = 2 gives (215, 223, 234).
    const int base = axisAligned ? 64 : 243;
    if (attaching) return MakeColorRef(base - 14 * c, 96, 48);
    return MakeColorRef(base - 14 * c, base - 12 * c + 4, base - 8 * c + 7);
}

bool CommitArcEndDrag(EditorCore& core, int end, Point pixels, bool ctrl) {
    DocumentHeader& h = core.Header();
    const int arc = h.FocusedObject;
    const int n = Count(core);
    if (arc < 0 || arc >= n || !Rec(core, arc).IsArc() || end < 0 || end > 1) return false;
    const double zoom = core.Canvas().Zoom();
    if (!(zoom > 0.0)) return false;
    const Point d{PageDelta(pixels.x, zoom), PageDelta(pixels.y, zoom)};
    // Copied because ClearTargets resets the array on the next line.
    const AttachCandidate target = core.Canvas().AttachCandidates[static_cast<std::size_t>(end)];
    ClearTargets(core, false);

    EditTransaction tx(core);
    ArcDocument ad = MakeArcDocument(core.Document(), core.Work());
    const ObjectRecord& dragged = Rec(core, arc);
    const int joint = end == 0 ? 0 : std::max(ArcJointCount(dragged) - 1, 0);
    const std::int32_t draggedId = end == 0 ? dragged.StartObjectId : dragged.EndObjectId;
    // Neighbouring ends move along only if the joint is connected, Lock is on, Ctrl is up and the
    // dragged end is either unattached or reported as 0 by the node and inner joint test.
    const bool group = core.Arcs().IsArcJointConnected(ad, joint, arc) != 0 && core.App().Lock != 0 && !ctrl &&
                       (draggedId < 0 || core.Arcs().IsArcEndOnNodeOrInnerJoint(ad, arc, draggedId, end) == 0);
    // A copy, since the stored point changes once the ends are moved.
    const Point at = end == 0 ? dragged.StartPoint : dragged.EndPoint;

    // The ends taking part: (arc, end).
    std::vector<std::pair<int, int>> ends;
    if (group) {
        // Gathers arcs of the current page with an end strictly closer than 5 units. One with both
        // ends in reach takes part with its EndPoint only.
        for (int i = 0; i < n; ++i) {
            const ObjectRecord& r = Rec(core, i);
            if (!r.IsArc() || r.Page != h.CurrentPage) continue;
            const bool nearEnd = CMathSub::Distance(r.EndPoint, at) < kGroupReach;
            const bool nearStart = CMathSub::Distance(r.StartPoint, at) < kGroupReach;
            if (nearEnd) ends.push_back({i, 1});
            else if (nearStart) ends.push_back({i, 0});
        }
    } else {
        ends.push_back({arc, end});
    }
    // The target, checked before it is read: it may be gone or its connection out of range.
    const int targetIndex = target.object >= 0 && target.object < n && target.object != arc ? target.object : -1;
    // Worked out once before any end moves, so every end of a group lands on the same point.
    // Connection -1 means a node's centre, 0 and up a connection point; without a result the ends
    // are only shifted.
    std::optional<Point> targetPoint;
    if (targetIndex >= 0 && target.connection != -2) {
        const ObjectRecord& t = Rec(core, targetIndex);
        if (target.connection == -1 && t.IsNode()) targetPoint = t.Centre;
        else if (target.connection >= 0)
            targetPoint = core.Arcs().GetObjectPoint(ad, targetIndex, kTargetCanvas, target.connection, true);
    }
    for (const auto& [i, e] : ends) {
        ObjectRecord& r = Rec(core, i);
        std::int32_t& id = e == 0 ? r.StartObjectId : r.EndObjectId;
        std::int32_t& connection = e == 0 ? r.StartConnection : r.EndConnection;
        Point& p = e == 0 ? r.StartPoint : r.EndPoint;
        // A single end loses its old attachment before a new one may be stored; grouped ends keep
        // theirs unless there is a target.
        if (!group) {
            id = -1;
            connection = -2;
        }
        p = {SatAdd(p.x, d.x), SatAdd(p.y, d.y)};
        if (targetPoint) {
            id = Rec(core, targetIndex).ObjectId;
            connection = target.connection;
            p = *targetPoint;
        }
        ClampArcToPage(r, h.PageWidth, h.PageHeight, false);
    }
    core.Canvas().InvalidateFrame();
    tx.Commit();
    return true;
}

ArcEndState::ArcEndState(CanvasInteraction& machine, const PointerEvent& press) : InteractionState(machine) {
    EditorCore& core = machine_.Core();
    arc_ = core.Header().FocusedObject;
    end_ = DraggedEnd(core.Header().FocusedPart);
    // Kept in the same zoomed coordinates as the release, so their difference is the pixel delta
    // that CommitArcEndDrag expects.
    start_ = machine_.ToZoomed(press.client);
    if (CanvasWindow* w = core.Window()) {
        w->GrabMouse();
        w->SetCanvasCursor(kCursorOverHandle);
    }
}

void ArcEndState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    if (arc_ < 0 || arc_ >= Count(core) || end_ < 0) return;
    CanvasController& canvas = core.Canvas();
    canvas.EnsureHitGeometry();
    const double zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    const ObjectRecord& r = Rec(core, arc_);
    const Point s = canvas.ScrollPosition();
    const Point fixedZ = ZoomPoint(end_ == 0 ? r.EndPoint : r.StartPoint, zoom);
    Point z = machine_.ToZoomed(event.client);
    // Holds the pointer on the page, so both the hit test and the line stop at its edge: 800 units
    // at zoom 1.5 end at 1200.
    z = {std::clamp(z.x, 0, ZoomedLength(h.PageWidth, zoom)), std::clamp(z.y, 0, ZoomedLength(h.PageHeight, zoom))};
    const PaintPoint fixed{SatSub(fixedZ.x, s.x), SatSub(fixedZ.y, s.y)};
    const PaintPoint pointer{SatSub(z.x, s.x), SatSub(z.y, s.y)};

    std::string hint = core.App().Lock != 0 ? guide::kArcEndLocked : guide::kArcEndStretch;
    HitScene scene = MakeHitScene(core);
    scene.arcDrag = true;
    const ObjectHit hit = HitTestObject(scene, true, true, z);
    auto& targets = canvas.AttachCandidates;
    AttachCandidate& mine = targets[static_cast<std::size_t>(end_)];
    // The dragged arc is no target for itself. Leaving a target redraws once, as ClearTargets
    // finds nothing to clear afterwards.
    if (!hit.Hit() || hit.index == arc_) {
        if (mine.object >= 0) ClearTargets(core, true);
    } else if (mine.object != hit.index || mine.connection != hit.connection) {
        // Only a changed hit gets here, which avoids a redraw on each move. The other end's entry
        // is emptied so that one candidate is left.
        mine = AttachCandidate{hit.index, hit.connection};
        targets[static_cast<std::size_t>(1 - end_)] = AttachCandidate{};
        canvas.Redraw();
    }
    const bool attaching = mine.object >= 0 && mine.connection != -2;
    if (attaching) hint += guide::kArcAttach;
    machine_.SetGuide(hint);

    const bool aligned = fixed.x == pointer.x || fixed.y == pointer.y;
    // The line's bounds plus a margin for the pen, cut to the client area: (100, 50) to (40, 90)
    // gives (35, 45)-(106, 96).
    const Rect extent{std::max(std::min(fixed.x, pointer.x) - 5, 0), std::max(std::min(fixed.y, pointer.y) - 5, 0),
                      std::min(std::max(fixed.x, pointer.x) + 6, canvas.ClientSize().cx),
                      std::min(std::max(fixed.y, pointer.y) + 6, canvas.ClientSize().cy)};
    canvas.SetDragFeedback(extent, [fixed, pointer, aligned, attaching](Painter& p) {
        p.SetAntialias(false);
        // Pen widths 3, 2 and 1 on the same line, widest first, so that each later shade leaves
        // the earlier one visible at the sides.
        for (int c = 0; c < 3; ++c) {
            p.SetPen(Pen::Solid(RubberLineColor(aligned, attaching, c), 3 - c));
            p.Line(fixed.x, fixed.y, pointer.x, pointer.y);
        }
    });
}

void ArcEndState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    Finish();
    // `start_` and `end_` are still read below, so the state object has to outlive this call.
    machine_.ReturnToStandby();
    EditorCore& core = machine_.Core();
    const Point z = machine_.ToZoomed(event.client);
    const Point d{SatSub(z.x, start_.x), SatSub(z.y, start_.y)};
    if (std::abs(d.x) < kEndDeadZone && std::abs(d.y) < kEndDeadZone) {
        ClearTargets(core, true);
        return;
    }
    CommitArcEndDrag(core, end_, d, event.modifiers.ctrl);
}

// No record has changed during the drag, so removing the feedback and the candidates is all there
// is to undo.
void ArcEndState::OnCancel() {
    Finish();
    ClearTargets(machine_.Core(), true);
}

// Leaves the attach candidates alone, because OnButtonUp calls this before the commit reads them.
void ArcEndState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
    machine_.SetGuide("");
}

}  // namespace tessaro
