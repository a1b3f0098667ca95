/*
 * Lets the user drag a balloon's tail by its tip and stores the result in the balloon's tail
 * parameters. HitTestBalloonTailAt finds the balloon, and BalloonTailState focuses it and on each
 * move draws a preview curve without touching the record. A release beyond the dead zone calls
 * CommitBalloonTailDrag, which computes the new tip, compares it with the stored one and opens a
 * transaction when they differ. Coordinates are zoomed page pixels, and the scroll position is
 * taken off where something is drawn in the window.
 */
#include "view/interaction/BalloonTailState.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "diagram/NodeShapeParams.h"
#include "platform/Painter.h"
#include "view/Cursors.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

// Both arrays are indexed with the same number, so the shorter one sets the limit.
int Count(EditorCore& core) { return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size())); }

// Checks the range before reading the record, so any index may be passed, including -1. The state
// keeps just an index, and the moves and the commit test it again through this function.
bool IsBalloon(EditorCore& core, int i) {
    if (i < 0 || i >= Count(core)) return false;
    const ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(i)];
    return r.IsNode() && IsBalloonKind(r.NodeKind);
}

// The tail's grey line while it is dragged.
constexpr ColorRef kTailFeedbackColor = 0x808080;

}  // namespace

int HitTestBalloonTailAt(const HitScene& scene, Point z) {
    if (scene.textMode || scene.doc == nullptr || scene.work == nullptr) return -1;
    // A negative count would turn into a huge size when cast, so it is raised to 0 first. The
    // object and work spans below are then cut to this same length.
    const std::size_t n = static_cast<std::size_t>(std::max(scene.Count(), 0));
    const DocumentData& doc = *scene.doc;
    const ObjectWorkArray& work = *scene.work;
    return HitTestBalloonTail(doc.ObjectArray.first(n), work.first(n), scene.page, z.x, z.y);
}

bool CommitBalloonTailDrag(EditorCore& core, int index, Point z) {
    if (!IsBalloon(core, index)) return false;
    CanvasController& canvas = core.Canvas();
    // The tip is worked out from the balloon's laid out geometry, so that must be current before
    // the work entry is used.
    canvas.EnsureHitGeometry();
    const double zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(index)];
    const auto tip = ComputeBalloonTailParams(r, w, zoom, h.PageWidth, h.PageHeight, z.x, z.y);
    // A tip dropped where the tail already ends is no change and leaves no undo step.
    if (!tip || (tip->along == r.KindParams[kParamTailAlong] && tip->away == r.KindParams[kParamTailAway])) return false;
    EditTransaction tx(core);
    // Stores the tip from the same inputs as the test above. If it fails, the transaction is
    // cancelled and the caller is told that nothing changed.
    if (!EndBalloonTailDrag(r, w, zoom, h.PageWidth, h.PageHeight, z.x, z.y)) {
        tx.Cancel();
        return false;
    }
    // The outline changed: arc ends on its points follow it.
    tx.Touch(index);
    canvas.InvalidateFrame();
    tx.Commit();
    return true;
}

BalloonTailState::BalloonTailState(CanvasInteraction& machine, const PointerEvent& press, int balloon)
    : InteractionState(machine), balloon_(balloon), start_(machine.ToZoomed(press.client)) {
    EditorCore& core = machine_.Core();
    // The tail of the balloon under the pointer is the one dragged, also when another object of
    // the selection had the focus.
    if (core.Header().FocusedObject != balloon) {
        // The selection is reported as changed just when the focus really moves, so pressing the
        // tail of the focused balloon does not announce anything.
        core.Header().FocusedObject = balloon;
        core.SelectionChanged(true);
    }
    machine_.SetGuide("");
    if (CanvasWindow* w = core.Window()) {
        w->GrabMouse();
        w->SetCanvasCursor(kCursorMove);
    }
}

void BalloonTailState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    if (!IsBalloon(core, balloon_)) return;
    CanvasController& canvas = core.Canvas();
    // Scrolling comes first because ToZoomed adds the scroll position: a point taken before the
    // step would lag behind the page.
    canvas.AutoScrollStep(event.client);
    canvas.EnsureHitGeometry();
    const double zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    const Point z = machine_.ToZoomed(event.client);
    const ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(balloon_)];
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(balloon_)];
    const auto curve = BalloonTailFeedback(r, w, zoom, h.PageWidth, h.PageHeight, z.x, z.y);
    // Without a curve the preview and the cursor from the previous move stay.
    if (!curve) return;
    const Point s = canvas.ScrollPosition();
    // Seven points make two joined Bezier segments: one start point and three more points for each
    // segment.
    std::array<PaintPoint, 7> points{};
    // Starts inside out, so the first point sets all four sides.
    Rect extent{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (std::size_t k = 0; k < points.size(); ++k) {
        const PaintPoint p{SatSub((*curve)[k].x, s.x), SatSub((*curve)[k].y, s.y)};
        points[k] = p;
        extent = {std::min(extent.left, p.x), std::min(extent.top, p.y), std::max(extent.right, p.x),
                  std::max(extent.bottom, p.y)};
    }
    const Size client = canvas.ClientSize();
    // A Bezier curve stays within the hull of its control points, so the box around the seven
    // points covers it. The margin leaves room for the pen, one more on the right and bottom, and
    // the client area limits the result.
    extent = {std::max(SatSub(extent.left, 5), 0), std::max(SatSub(extent.top, 5), 0),
              std::min(SatAdd(extent.right, 6), client.cx), std::min(SatAdd(extent.bottom, 6), client.cy)};
    canvas.SetDragFeedback(extent, [points](Painter& p) {
        p.SetAntialias(false);
        p.SetBrush(Brush::None());
        p.SetPen(Pen::Solid(kTailFeedbackColor, 1));
        p.PolyBezier(points.data(), static_cast<int>(points.size()));
    });
    // Off the page the tip stops at its edge.
    const bool onPage = z.x >= 1 && z.x < ZoomedLength(h.PageWidth, zoom) && z.y >= 1 && z.y < ZoomedLength(h.PageHeight, zoom);
    if (CanvasWindow* window = core.Window()) window->SetCanvasCursor(onPage ? kCursorMove : kCursorNotAllowed);
}

void BalloonTailState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    // Cleanup comes before the distance test, so a press that hardly moved ends the drag as well.
    // The queued standby state replaces this one after the handler returns, which keeps balloon_
    // and start_ readable below.
    Finish();
    machine_.ReturnToStandby();
    const Point z = machine_.ToZoomed(event.client);
    // Both directions must stay under the limit: a move of (2, 2) is dropped and one of (3, 0) is
    // committed. Widening keeps the difference from overflowing.
    if (std::abs(static_cast<long long>(z.x) - start_.x) < kBalloonTailDeadZone &&
        std::abs(static_cast<long long>(z.y) - start_.y) < kBalloonTailDeadZone)
        return;
    CommitBalloonTailDrag(machine_.Core(), balloon_, z);
}

// The balloon's record is not written during the drag, so there is no old tip to restore.
void BalloonTailState::OnCancel() { Finish(); }

void BalloonTailState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
    machine_.SetGuide("");
}

}  // namespace tessaro
