/*
 * Turns a press on a handle of a selected arc into new values in the arc's KindParams.
 * HitTestArcHandle finds the handle, ArcHandleState takes the focus and the mouse grab and draws a
 * square at the pointer while the record stays as it was, and the release hands both points to
 * CommitArcHandleDrag. That function and NudgeArcHandle branch alike: curves and waves change the
 * focused arc alone, the relation kinds change the selected arcs of the page. Pointer positions
 * are zoomed pixels and stored lengths are page units, so the zoom is divided out before a length
 * is stored.
 */
#include "view/interaction/ArcHandleState.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/MathSub.h"
#include "diagram/ArcKinds.h"
#include "diagram/CArcSub.h"
#include "view/CommandIds.h"
#include "view/CommandTable.h"
#include "view/Cursors.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/GuideTexts.h"
#include "view/interaction/MoveObjects.h"

namespace tessaro {
namespace {

constexpr int kHandleDeadZone = 3;
// In page units, to either side of the point the bend is measured from.
constexpr int kBendLimit = 300;

ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
// The document and the work array are indexed with the same number, so the shorter one sets the
// limit: an index from 0 up to this count is valid in both.
int Count(EditorCore& core) {
    return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size()));
}
// Hands out a reference, so callers write straight into the record. The index is not checked here;
// k must lie inside KindParams.
std::int32_t& Param(ObjectRecord& r, int k) { return r.KindParams[static_cast<std::size_t>(k)]; }

// The kinds whose parameters are stored points: point k is the pair at 2k (x) and 2k + 1 (y).
bool IsCurve(int kind) { return (kind >= 13 && kind <= 15) || (kind >= 20 && kind <= 23); }
bool IsWave(int kind) { return kind >= 16 && kind <= 19; }

// Route point k of an arc on the canvas, when the route has it.
std::optional<Point> RoutePoint(const ObjectWork& w, int k) {
    if (k < 0 || k >= w.OutlineCount(kTargetCanvas)) return std::nullopt;
    return w.Outline[kTargetCanvas][static_cast<std::size_t>(k)];
}

// The direction across the arc's route, in degrees 0..360.
int NormalDegrees(const ObjectWork& w) {
    const int n = w.OutlineCount(kTargetCanvas);
    // Fewer than two points give no direction, and 0 is returned in its place.
    if (n < 2) return 0;
    const Point a = w.Outline[kTargetCanvas][0], b = w.Outline[kTargetCanvas][static_cast<std::size_t>(n - 1)];
    // atan2(-100, 0) is -90 degrees, so subtracting it adds a quarter turn to the route's
    // direction. With y growing downwards, a route to the right gives 90, down 180, left 270 and
    // up 0. One going up and left at 45 degrees gives -135 + 90 = -45, which wraps to 315.
    double deg = CMathSub::RadiansToDegrees(std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x) -
                                            std::atan2(-100.0, 0.0));
    if (deg < 0) deg += 360;
    return static_cast<int>(deg);
}

int CursorSlot(const ObjectRecord& r, const ObjectWork& w, int i) {
    switch (r.ArcKind) {
        case 2:
        case 8: return i == 0 ? 6 : 2;
        case 5: return i == 1 ? 6 : 2;
        case 9: return i == 0 ? 6 : 2;
        case 10: return GetResizeCursorIndex(NormalDegrees(w));
        case 11:
            if (i <= 2) return GetResizeCursorIndex(NormalDegrees(w));
            else {
                // The handles of kind 11 past number 2 take their direction from the arc's stored
                // Angle instead of the route; a single turn added or removed brings the sum back
                // into range.
                int d = static_cast<int>(CMathSub::RadiansToDegrees(r.Angle)) + 90;
                if (d < 0) d += 360;
                if (d > 360) d -= 360;
                return GetResizeCursorIndex(d);
            }
        case 12: {
            // The bridge top is dragged across the line: a quarter turn from its normal.
            const int n = NormalDegrees(w);
            int d = n;
            // Adding 90 to 300 would pass a full turn, so 270 is taken off instead and gives 30;
            // exactly 360 is kept.
            if (i == 3) d = n + 90 > 360 ? n - 270 : n + 90;
            return GetResizeCursorIndex(d);
        }
        default: return 2;
    }
}

// Takes a long long so that a caller can widen a sum before the limits apply.
int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }
// Zoomed pixels to page units, cut towards zero: 45 pixels at zoom 2 are 22 units, and -45 are
// -22. The zoom must not be 0; CommitArcHandleDrag checks it before any reshaping.
int Units(double pixels, double zoom) { return ClampToInt(static_cast<long long>(pixels / zoom)); }

// One arc of kinds 0..12 reshaped by handle i dragged to z; its geometry as laid out before.
void ReshapeRelationArc(EditorCore& core, int index, int i, Point z, double zoom) {
    ObjectRecord& r = Rec(core, index);
    ObjectWork& w = core.Work()[static_cast<std::size_t>(index)];
    const std::optional<Point> s = RoutePoint(w, 0);
    // Bends are measured from the route's first point, so an arc without a route is left as it is.
    if (!s) return;
    const Point S = *s;
    const Point C = w.ArcHandles[kTargetCanvas][0];
    switch (r.ArcKind) {
        case 2:
        case 6: {
            // Kind 2 has its trunk at an x position and kind 6 at a y position; the lambda below
            // lets one piece of code serve both axes.
            const bool onX = r.ArcKind == 2;
            auto along = [onX](Point p) { return onX ? p.x : p.y; };
            const std::optional<Point> t = RoutePoint(w, 1), e = RoutePoint(w, 3);
            Point from = S;
            if (t && e) {
                // Positions along the dragged axis: trunk, start, end and pointer. The trunk lying
                // between the ends counts once, and the pointer being on the other side of the
                // start from the trunk counts once more. With start 100, end 300 and trunk 200, a
                // drop at 250 counts one, so the ends swap and the offset is 250 - 300 = -50 at
                // zoom 1. A drop at 50 counts two, so the ends stay and the offset is 50 - 100 =
                // -50.
                const int tv = along(*t), sv = along(S), ev = along(*e), pv = along(z);
                int swaps = 0;
                if ((tv > sv && tv < ev) || (tv < sv && tv > ev)) ++swaps;
                if ((tv > sv && pv < sv) || (tv <= sv && pv > sv)) ++swaps;
                // The two ends change places whole: object, connection and point together, so an
                // end never keeps the other end's connection.
                if (swaps % 2 == 1) {
                    std::swap(r.StartObjectId, r.EndObjectId);
                    std::swap(r.StartConnection, r.EndConnection);
                    std::swap(r.StartPoint, r.EndPoint);
                    from = *e;
                }
            }
            // The trunk lies p0 from the start. Where an end attached to a node's outline leaves
            // it depends on the side the trunk is on, so the start is found again with the new
            // offset until the trunk lands where it was dropped.
            auto offset = [&](Point start) {
                return Clamp(Units(static_cast<double>(along(z)) - along(start), zoom), -kBendLimit, kBendLimit);
            };
            Param(r, 0) = offset(from);
            ArcDocument arcs = MakeArcDocument(core.Document(), core.Work());
            // ComputeArcRoute rewrites the outline that RoutePoint reads. If the start moves from
            // 100 to 120 with the pointer at 250, the offset goes from 150 to 130 at zoom 1. An
            // unchanged start ends the loop early, and the limit of two passes ends it when the
            // start keeps moving.
            for (int pass = 0; pass < 2; ++pass) {
                core.Arcs().ComputeArcRoute(arcs, index, kTargetCanvas);
                const std::optional<Point> start = RoutePoint(w, 0);
                if (!start || *start == from) break;
                from = *start;
                Param(r, 0) = offset(from);
            }
            break;
        }
        case 4:
        case 5:
            // Handle 0 sets the vertical bend for both kinds; kind 5 has a horizontal one as well,
            // in parameter 1. For kind 4 the other handles change nothing.
            if (i == 0) Param(r, 0) = Clamp(Units(z.y - S.y, zoom), -kBendLimit, kBendLimit);
            else if (r.ArcKind == 5) Param(r, 1) = Clamp(Units(z.x - S.x, zoom), -kBendLimit, kBendLimit);
            break;
        case 8:
            if (i == 0) Param(r, 0) = Clamp(Units(z.x - S.x, zoom), -kBendLimit, kBendLimit);
            break;
        case 9:
            // The parameters run opposite to the handles here: handle 0 moves the horizontal bend
            // in parameter 1, the others the vertical bend in parameter 0. NudgeArcHandle uses the
            // same assignment.
            if (i == 0) Param(r, 1) = Clamp(Units(z.x - S.x, zoom), -kBendLimit, kBendLimit);
            else Param(r, 0) = Clamp(Units(z.y - S.y, zoom), -kBendLimit, kBendLimit);
            break;
        case 10:
        case 11:
        case 12: {
            if (i == 0) {
                const int n = w.OutlineCount(kTargetCanvas);
                if (n < 2) break;
                const Point E = w.Outline[kTargetCanvas][static_cast<std::size_t>(n - 1)];
                // The centre is kept as a percentage of the way from the route's first point to
                // its last, so it keeps its relative place when the arc's length changes.
                Param(r, 0) = std::min(CMathSub::PercentAlongSegment(S, E, z), 100);
                break;
            }
            // The size is the pointer's distance from the centre handle, so the direction of the
            // drag does not matter.
            const int dist = Units(CMathSub::Distance(z, C), zoom);
            if (r.ArcKind == 10 || (r.ArcKind == 12 && i <= 2)) Param(r, 1) = std::clamp(dist, 10, 50);
            else if (r.ArcKind == 11 && i <= 2) Param(r, 1) = std::clamp(dist, 3, 50);
            else if (r.ArcKind == 11) Param(r, 2) = dist <= 9 ? 10 : std::min(dist, 150);
            else if (r.ArcKind == 12 && i == 3) {
                const int n = w.OutlineCount(kTargetCanvas);
                if (n < 2) break;
                const Point E = w.Outline[kTargetCanvas][static_cast<std::size_t>(n - 1)];
                const Point top = w.ArcHandles[kTargetCanvas][3];
                // Dragged across the line the bridge turns to the other side.
                if (CMathSub::SegmentIntersection(false, top, z, S, E)) Param(r, 2) += Param(r, 2) % 2 != 0 ? 1 : -1;
            }
            break;
        }
        default: break;
    }
}

}  // namespace

ArcHandleHit HitTestArcHandle(const HitScene& s, Point z) {
    // The first match in array order wins, also where the handles of two selected arcs overlap.
    for (int i = 0; i < s.Count(); ++i) {
        const ObjectRecord& r = s.Record(i);
        if (!r.IsArc() || !s.OnPage(i) || s.Work(i).Selected == 0) continue;
        const auto& handles = s.Work(i).ArcHandles[kTargetCanvas];
        for (int h = 0; h < 5; ++h) {
            const Point p = handles[static_cast<std::size_t>(h)];
            // The first empty slot ends the list, so an arc's handles must fill the array from
            // slot 0 without gaps.
            if (p == kNoPoint) break;
            // Widened before subtracting so that far apart coordinates cannot overflow.
            const long long dx = static_cast<long long>(z.x) - p.x, dy = static_cast<long long>(z.y) - p.y;
            if (dx >= -5 && dx < 5 && dy >= -5 && dy < 5) return ArcHandleHit{i, h, CursorSlot(r, s.Work(i), h)};
        }
    }
    return {};
}

bool CommitArcHandleDrag(EditorCore& core, int handle, Point pressed, Point z) {
    DocumentHeader& h = core.Header();
    const int arc = h.FocusedObject;
    const int n = Count(core);
    if (arc < 0 || arc >= n || !Rec(core, arc).IsArc() || handle < 0 || handle > 4) return false;
    CanvasController& canvas = core.Canvas();
    const double zoom = canvas.Zoom();
    // Written as a negated comparison so that a zoom that is not a number is refused along with
    // zero and negative ones.
    if (!(zoom > 0.0)) return false;
    // Limited to the page before the dead zone is tested, so a release outside the page counts as
    // one at its edge.
    z = {std::clamp(z.x, 0, ZoomedLength(h.PageWidth, zoom)), std::clamp(z.y, 0, ZoomedLength(h.PageHeight, zoom))};
    if (std::abs(static_cast<long long>(z.x) - pressed.x) < kHandleDeadZone &&
        std::abs(static_cast<long long>(z.y) - pressed.y) < kHandleDeadZone)
        return false;
    // The branches below measure from routes, end points and handles in the work array, so these
    // must be up to date before they are read.
    canvas.EnsureHitGeometry();
    EditTransaction tx(core);
    ObjectRecord& r = Rec(core, arc);
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(arc)];
    const int kind = r.ArcKind;
    if (IsCurve(kind)) {
        // Handle k writes parameters 2k and 2k + 1, so handle 2 writes 4 and 5. A handle past the
        // kind's stored points writes nothing.
        if (handle < StoredArcPointCount(kind)) {
            Param(r, 2 * handle) = Units(z.x, zoom);
            Param(r, 2 * handle + 1) = Units(z.y, zoom);
        }
    } else if (IsWave(kind)) {
        const Point d0 = w.ArcEndPoints[kTargetCanvas][0], d1 = w.ArcEndPoints[kTargetCanvas][1];
        // The foot splits the pointer into a distance along the line between the ends, which gives
        // the length, and a distance from that line, which gives the height.
        const Point f = CMathSub::PerpendicularFoot(z, d0, d1);
        if (handle == 0) {
            // The distance along the line is taken as half the length for kinds 16 and 17 and as a
            // third for 18 and 19. A foot 40 pixels from the start at zoom 2 gives 40 * 2 / 2 = 40
            // or 40 * 3 / 2 = 60.
            const int k = kind <= 17 ? 2 : 3;
            Param(r, 0) = Clamp(static_cast<long long>(CMathSub::Distance(d0, f) * k / zoom), 5, 100);
            const int height = Units(CMathSub::Distance(z, f), zoom);
            Param(r, 1) = height <= 4 ? 5 : std::min(height, 100);
        } else if (handle == 1 && kind >= 18) {
            const Point h2 = w.ArcHandles[kTargetCanvas][1];
            const int step = static_cast<int>(CMathSub::Distance(d0, h2) / 2 / zoom);
            // A flat run whose handle sits on the line's start has no length to measure by.
            if (step > 0) Param(r, 2) = std::clamp(CMathSub::Distance(d0, f) / step, 0, 20);
        }
    } else {
        // Every selected arc of the page takes the drag by its own kind.
        for (int i = 0; i < n; ++i) {
            ObjectRecord& o = Rec(core, i);
            if (!o.IsArc() || o.Page != h.CurrentPage || core.Work()[static_cast<std::size_t>(i)].Selected == 0) continue;
            // Curves and waves in the same selection are passed over, because their parameters
            // have other meanings. The focused arc gets no special treatment: it changes when it
            // is selected on the current page.
            if (o.ArcKind < 0 || o.ArcKind > 12) continue;
            ReshapeRelationArc(core, i, handle, z, zoom);
        }
    }
    canvas.InvalidateFrame();
    tx.Commit();
    return true;
}

bool NudgeArcHandle(EditorCore& core, int dx, int dy) {
    DocumentHeader& h = core.Header();
    const int arc = h.FocusedObject;
    const int n = Count(core);
    if (arc < 0 || arc >= n || !Rec(core, arc).IsArc()) return false;
    const double zoom = core.Canvas().Zoom();
    if (!(zoom > 0.0)) return false;
    auto step = [zoom](int d) {
        const int f = static_cast<int>(d / zoom);
        // A one pixel step would shrink to nothing at a zoom above 1, so it is kept as one unit.
        // At zoom 2 a step of 10 becomes 5 and a step of 1 stays 1.
        return f == 0 && (d == 1 || d == -1) ? d : f;
    };
    const int fx = step(dx), fy = step(dy);
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    ObjectRecord& r = Rec(core, arc);
    const int part = h.FocusedPart;
    if (IsCurve(r.ArcKind)) {
        // FocusedPart counts handles from 1, as the ArcHandleState constructor sets it, so part 1
        // is point 0. A part without a stored point cancels the transaction and reports false.
        const int k = part - 1;
        if (k < 0 || k >= StoredArcPointCount(r.ArcKind)) return tx.Cancel(), false;
        Param(r, 2 * k) = SatAdd(Param(r, 2 * k), fx);
        Param(r, 2 * k + 1) = SatAdd(Param(r, 2 * k + 1), fy);
    } else if (IsWave(r.ArcKind)) {
        if (part == 1) {
            // The length grows towards the arc's end: the right arrow lengthens the wave when the
            // start lies left of the end, and shortens it otherwise.
            Param(r, 0) = Clamp(static_cast<long long>(Param(r, 0)) + (r.StartPoint.x < r.EndPoint.x ? fx : -fx), 5, 100);
            // y grows downwards, so the up arrow has a negative fy and raises the height.
            Param(r, 1) = Clamp(static_cast<long long>(Param(r, 1)) - fy, 5, 100);
        } else {
            Param(r, 2) = Clamp(static_cast<long long>(Param(r, 2)) + fx, 0, 20);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            ObjectRecord& o = Rec(core, i);
            if (!o.IsArc() || o.Page != h.CurrentPage || core.Work()[static_cast<std::size_t>(i)].Selected == 0) continue;
            auto bend = [](std::int32_t& p, int d) { p = Clamp(static_cast<long long>(p) + d, -kBendLimit, kBendLimit); };
            switch (o.ArcKind) {
                case 2:
                case 8:
                    if (dx != 0) bend(Param(o, 0), fx);
                    break;
                case 4:
                case 6:
                    if (dy != 0) bend(Param(o, 0), fy);
                    break;
                case 5:
                    // A vertical step goes to parameter 0 and a step without a vertical part to
                    // parameter 1, so one call changes one bend.
                    if (dy != 0) bend(Param(o, 0), fy);
                    else bend(Param(o, 1), fx);
                    break;
                case 9:
                    if (dx != 0) bend(Param(o, 1), fx);
                    else bend(Param(o, 0), fy);
                    break;
                case 10:
                case 11:
                case 12: {
                    if (dy != 0) {
                        const ObjectWork& w = core.Work()[static_cast<std::size_t>(i)];
                        const int count = w.OutlineCount(kTargetCanvas);
                        // The percentage counts from the route's first point. When the route
                        // climbs, moving the mark down the screen means going back towards that
                        // point, so the sign is turned and the mark follows the arrow.
                        const bool upwards = count >= 2 && w.Outline[kTargetCanvas][static_cast<std::size_t>(count - 1)].y <
                                                               w.Outline[kTargetCanvas][0].y;
                        Param(o, 0) = Clamp(static_cast<long long>(Param(o, 0)) + (upwards ? -fy : fy), 0, 100);
                    } else {
                        // The same limits as in the drag: 3 to 50 for kind 11, 10 to 50 for kinds
                        // 10 and 12.
                        Param(o, 1) = Clamp(static_cast<long long>(Param(o, 1)) + fx, o.ArcKind == 11 ? 3 : 10, 50);
                    }
                    break;
                }
                default: break;
            }
        }
    }
    core.Canvas().InvalidateFrame();
    tx.Commit();
    return true;
}

ArcHandleState::ArcHandleState(CanvasInteraction& machine, const PointerEvent& press, const ArcHandleHit& hit)
    : InteractionState(machine), hit_(hit) {
    EditorCore& core = machine_.Core();
    // The commit works on the focused object and not on hit_.index, so the focus has to be set at
    // the press. The part is the handle plus one, since part 0 is the arc's start.
    core.Header().FocusedObject = hit.index;
    core.Header().FocusedPart = hit.handle + 1;
    start_ = machine_.ToZoomed(press.client);
    core.Canvas().Redraw();
    if (CanvasWindow* w = core.Window()) {
        w->GrabMouse();
        // The clamp keeps the cursor within the eight resize cursors that begin at kCursorResize0.
        w->SetCanvasCursor(kCursorResize0 + std::clamp(hit.cursorSlot, 0, 7));
    }
}

void ArcHandleState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    const int arc = core.Header().FocusedObject;
    if (arc >= 0 && arc < Count(core)) machine_.SetGuide(guide::ArcHandleDrag(Rec(core, arc).ArcKind, core.Header().FocusedPart));
    const PaintPoint p{event.client.x, event.client.y};
    // In client coordinates. The square covers 9 pixels each way and the box 13, which leaves a
    // margin of 2 on every side.
    const Rect box{p.x - 6, p.y - 6, p.x + 7, p.y + 7};
    canvas.SetDragFeedback(box, [p](Painter& painter) {
        painter.SetAntialias(false);
        painter.SetBrush(Brush::Solid(MakeColorRef(0, 255, 0)));
        painter.SetPen(Pen::Solid(MakeColorRef(64, 68, 71), 1));
        painter.Rectangle(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
    });
}

void ArcHandleState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    // ReturnToStandby called during pointer dispatch queues the new state, so this object still
    // exists and hit_ and start_ can be read for the commit afterwards.
    Finish();
    machine_.ReturnToStandby();
    CommitArcHandleDrag(machine_.Core(), hit_.handle, start_, machine_.ToZoomed(event.client));
}

void ArcHandleState::OnCancel() { Finish(); }

// Shared by release and cancel: takes back the feedback, the grab and the guide text. A cancel
// needs no more, because the moves do not write to the arc.
void ArcHandleState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
    machine_.SetGuide("");
}

bool MakeArcStraight(EditorCore& core) {
    const int arc = core.Header().FocusedObject;
    if (arc < 0 || arc >= Count(core) || !Rec(core, arc).IsArc()) return false;
    EditTransaction tx(core);
    ObjectRecord& r = Rec(core, arc);
    const Point s = r.StartPoint, e = r.EndPoint;
    const Point m = CMathSub::MidPoint(s, e);
    auto put = [&r](int k, Point p) {
        Param(r, 2 * k) = p.x;
        Param(r, 2 * k + 1) = p.y;
    };
    const int kind = r.ArcKind;
    if (kind == 13) {
        put(0, m);
    } else if (kind == 14) {
        put(0, CMathSub::MidPoint(s, m));
        put(1, m);
        put(2, CMathSub::MidPoint(m, e));
    } else if (kind == 15 || (kind >= 20 && kind <= 23)) {
        // The last two points are measured back from the end with the same percentages as the
        // first two, which makes the five symmetric about the middle. Other kinds match no branch
        // and keep their parameters.
        put(0, CMathSub::PointAtPercent(s.x, s.y, e.x, e.y, 17.0f));
        put(1, CMathSub::PointAtPercent(s.x, s.y, e.x, e.y, 33.0f));
        put(2, m);
        put(3, CMathSub::PointAtPercent(e.x, e.y, s.x, s.y, 33.0f));
        put(4, CMathSub::PointAtPercent(e.x, e.y, s.x, s.y, 17.0f));
    }
    tx.Touch(arc);
    core.Canvas().InvalidateFrame();
    return true;
}

void RegisterArcHandleCommands(CommandTable& table, EditorCore& core) {
    // Evaluated at each query, so the command follows the focus. The lambdas hold core by
    // reference, so it must outlive the table.
    auto enabled = [&core] {
        const int f = core.Header().FocusedObject;
        if (f < 0 || f >= Count(core) || !Rec(core, f).IsArc()) return false;
        const int kind = Rec(core, f).ArcKind;
        return kind == 13 || IsMultiPointCurveKind(kind);
    };
    table.Register(Command{kCmdMakeArcStraight, [&core] { MakeArcStraight(core); }, enabled, {}, true});
}

}  // namespace tessaro
