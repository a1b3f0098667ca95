/*
 * Handles three mouse drags, of the page's right or bottom border, of the zoom console and of its
 * ring, with the functions that carry out their results. A press handler or ConsolePress enters a
 * state, which grabs the mouse and follows the pointer. The border and console drags only draw a
 * preview while moving and change the document on release, after a small dead zone; the ring zooms
 * at every move and has nothing left to do at the end. Border positions are zoomed page pixels,
 * while the console works in client pixels.
 */
#include "view/interaction/PageStates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/MathSub.h"
#include "platform/Messages.h"
#include "platform/Painter.h"
#include "view/ContentBounds.h"
#include "view/Cursors.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/GuideTexts.h"

namespace tessaro {
namespace {

// In zoomed pixels along the dragged axis: a release less than this far from the press counts as a
// click and asks nothing.
constexpr int kBorderDeadZone = 3;
// In client pixels, and both axes must stay below it for the drag to count as a click.
constexpr int kConsoleDeadZone = 4;

// A rectangle wholly outside the window comes back inside out, for example with its left edge
// greater than its right one.
Rect ClipToClient(const Rect& r, Size client) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, client.cx), std::min(r.bottom, client.cy)};
}

Rect ClientRect(EditorCore& core) {
    const Size c = core.Canvas().ClientSize();
    return {0, 0, c.cx, c.cy};
}

}  // namespace

// The reach is exclusive, so up to 3 pixels on either side of a border count. On a zoomed page of
// 800 by 600, (798, 598) gives 1 and (790, 603) gives 2, but (802, 602), outside both edges, gives
// 0. The subtraction is done in 64 bits so that extreme coordinates cannot overflow.
int PageBorderAt(EditorCore& core, Point z) {
    const double zoom = core.Canvas().Zoom();
    const int right = ZoomedLength(core.Header().PageWidth, zoom), bottom = ZoomedLength(core.Header().PageHeight, zoom);
    if (std::abs(static_cast<long long>(z.x) - right) < kPageBorderReach && z.y < bottom) return 1;
    if (z.x < right && std::abs(static_cast<long long>(z.y) - bottom) < kPageBorderReach) return 2;
    return 0;
}

// Tests the borders in the opposite order to PageBorderAt: near the corner, at (798, 598) on a
// zoomed page of 800 by 600, the tip tells the height while a press there drags the width.
std::string PageBorderTooltip(EditorCore& core, Point z) {
    const double zoom = core.Canvas().Zoom();
    const DocumentHeader& h = core.Header();
    const int right = ZoomedLength(h.PageWidth, zoom), bottom = ZoomedLength(h.PageHeight, zoom);
    if (z.x < right && std::abs(static_cast<long long>(z.y) - bottom) < kPageBorderReach)
        return guide::PageHeightTooltip(h.PageHeight);
    if (std::abs(static_cast<long long>(z.x) - right) < kPageBorderReach && z.y < bottom)
        return guide::PageWidthTooltip(h.PageWidth);
    return {};
}

// Limits the position in zoomed pixels, then turns it into page units. At zoom 0.5 the range is
// 250 to 2500; a content edge of 400 lifts the lower end, so a release at 300 gives 400 / 0.5 =
// 800 units.
int PageSizeForBorder(int zoomedPos, double zoom, int contentEdge) {
    // Written as a negation so that a NaN zoom is caught along with zero and negative ones, before
    // the division.
    if (!(zoom > 0.0)) return kMinPageSize;
    const int max = static_cast<int>(kMaxPageSize * zoom);
    int min = static_cast<int>(kMinPageSize * zoom);
    // Content wider than the largest page would put the lower limit above the upper one, which
    // std::clamp does not allow, so it is cut to the maximum.
    if (contentEdge > min) min = std::min(contentEdge, max);
    // The second clamp makes up for truncation: at zoom 0.333 the lower limit is 166 pixels, which
    // divides back to 498 units and is raised to 500.
    return std::clamp(static_cast<int>(std::clamp(zoomedPos, min, max) / zoom), kMinPageSize, kMaxPageSize);
}

bool SetPageSizeByBorder(EditorCore& core, bool width, int zoomedPos, bool scale) {
    DocumentData& doc = core.Document();
    DocumentHeader& h = doc.DocumentHeader;
    const double zoom = core.Canvas().Zoom();
    core.Canvas().EnsureHitGeometry();
    // Measured before the header changes, with the work data brought up to date for the same zoom
    // as `zoomedPos`.
    const Rect content = GetContentBounds(doc, core.Work(), zoom);
    // When the objects are scaled they shrink with the page, so their present extent sets no
    // limit.
    const int edge = scale ? 0 : (width ? content.right : content.bottom);
    const int size = PageSizeForBorder(zoomedPos, zoom, edge);
    std::int32_t& field = width ? h.PageWidth : h.PageHeight;
    // Opened before the first write to the document; an unchanged size cancels it, so no empty
    // undo step is made.
    EditTransaction tx(core);
    tx.SetScope(EditTransaction::Scope::AllPages);
    tx.SetChange(kChangeObjects | kChangePages);
    if (size == field) {
        tx.Cancel();
        return false;
    }
    const int old = field;
    field = size;
    if (scale && old > 0) {
        // Going from 1000 to 1500 units gives 1.5, and a coordinate of 101 becomes 151, since
        // fractions are cut off. The old size must be above zero to divide by it.
        const double f = static_cast<double>(size) / old;
        // Bounded by the count in the header and by the real length of the array, so a mismatch
        // between them cannot lead past the end.
        for (int t = 0; t < h.TableCount && t < static_cast<int>(doc.TableArray.size()); ++t) {
            Rect& r = doc.TableArray[static_cast<std::size_t>(t)].Rect;
            if (width) r = {static_cast<int>(r.left * f), r.top, static_cast<int>(r.right * f), r.bottom};
            else r = {r.left, static_cast<int>(r.top * f), r.right, static_cast<int>(r.bottom * f)};
        }
        // Objects and work entries are indexed together below, so the shorter of the two sets the
        // limit.
        const int n = std::min(doc.ObjectsInUse(), static_cast<int>(core.Work().size()));
        for (int i = 0; i < n; ++i) {
            ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
            // Only node records are scaled here; other objects are passed over and not marked as
            // touched.
            if (!r.IsNode()) continue;
            if (width) {
                // Centre and half size take the same factor, so both edges of the node keep their
                // relative place across the page. The other axis is left alone.
                r.Centre.x = static_cast<int>(r.Centre.x * f);
                r.HalfSize.x = static_cast<int>(r.HalfSize.x * f);
            } else {
                r.Centre.y = static_cast<int>(r.Centre.y * f);
                r.HalfSize.y = static_cast<int>(r.HalfSize.y * f);
            }
            // The text was laid out for the old box size and has to be laid out again.
            core.Work()[static_cast<std::size_t>(i)].ResetTextLayout();
            tx.Touch(i);
        }
    }
    // The scrollable area depends on the page size, so it is brought up to date before the commit.
    core.Canvas().UpdateScrollSizes();
    core.Canvas().InvalidateFrame();
    tx.Commit();
    return true;
}

void MoveZoomConsoleBy(EditorCore& core, Point d) {
    DocumentHeader& h = core.Header();
    // Where the console sits is part of the document but takes no undo step.
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    tx.SetChange(kChangeView);
    // From where the user saw it.
    const Point c = core.Canvas().ConsoleCentre();
    // Limited to the window before it is stored, so a large step ends at the edge and the next one
    // starts from there.
    h.ZoomConsolePos = ClampZoomConsoleCentre(ClientRect(core), {SatAdd(c.x, d.x), SatAdd(c.y, d.y)});
    tx.Commit();
}

// The difference of the two angles seen from the centre, in hundredths of a radian, cut towards
// zero. Around (100, 100), going from (150, 100) to (150, 110) turns by about 0.197 and gives 19.
// As y grows downwards, this clockwise turn is positive.
int RingZoomSteps(Point c, Point from, Point to) {
    const double a = std::atan2(static_cast<double>(to.y) - c.y, static_cast<double>(to.x) - c.x) -
                     std::atan2(static_cast<double>(from.y) - c.y, static_cast<double>(from.x) - c.x);
    return static_cast<int>(100 * a);
}

// ---- page border -----------------------------------------------------------------------------

PageBorderState::PageBorderState(CanvasInteraction& machine, const PointerEvent& press, bool width)
    : InteractionState(machine), width_(width), start_(machine.ToZoomed(press.client)) {
    if (CanvasWindow* w = machine_.Core().Window()) {
        w->GrabMouse();
        w->SetCanvasCursor(width ? kCursorPageWidth : kCursorPageHeight);
        // The size the tip tells is the one the drag is changing; the bar carries its own.
        w->SetCanvasTooltip({});
    }
}

// Draws a bar where the border would land and the size beside it; the page itself keeps its size
// until the release.
void PageBorderState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    const double zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    const Point z = machine_.ToZoomed(event.client);
    const Point s = canvas.ScrollPosition();
    // Only the fixed size limits apply here. The content's edge cannot be used yet, because it
    // matters only if the user later chooses not to scale.
    const int pos = std::clamp(width_ ? z.x : z.y, static_cast<int>(kMinPageSize * zoom), static_cast<int>(kMaxPageSize * zoom));
    const int across = ZoomedLength(width_ ? h.PageHeight : h.PageWidth, zoom);
    // Five pixels thick and as long as the page: at position 300 with a scroll of 100 it covers
    // 198 to 203 in the window.
    Rect bar = width_ ? Rect{pos - 2 - s.x, -s.y, pos + 3 - s.x, across - s.y} : Rect{-s.x, pos - 2 - s.y, across - s.x, pos + 3 - s.y};
    // Widened by 23 pixels on both sides because the size label stands beside the bar and has to
    // be painted and wiped with it.
    const Rect dirty = width_ ? Rect{bar.left - 23, bar.top, bar.right + 23, bar.bottom} : Rect{bar.left, bar.top - 23, bar.right, bar.bottom + 23};
    char text[16];
    // Back in page units: position 400 at zoom 0.5 shows 800.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(pos / zoom));
    const std::string label = text;
    const PaintPoint at = width_ ? PaintPoint{bar.left - 8, event.client.y + 20} : PaintPoint{event.client.x + 30, bar.top - 6};
    canvas.SetDragFeedback(ClipToClient(dirty, canvas.ClientSize()), [bar, label, at](Painter& p) {
        p.SetAntialias(false);
        p.SetPen(Pen::None());
        p.SetBrush(Brush::Solid(MakeColorRef(224, 85, 78)));
        p.Rectangle(bar.left, bar.top, bar.right, bar.bottom);
        p.SetTextColor(MakeColorRef(224, 85, 78));
        p.TextOut(at.x, at.y, label);
    });
}

void PageBorderState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    Finish();
    machine_.ReturnToStandby();
    const Point z = machine_.ToZoomed(event.client);
    const int delta = width_ ? z.x - start_.x : z.y - start_.y;
    if (std::abs(delta) < kBorderDeadZone) return;
    // Yes scales the objects with the page, No changes the page alone, and Cancel leaves it as it
    // was.
    const int answer = ShowMessage(30007, nullptr, {}, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    EditorCore& core = machine_.Core();
    // The page's properties are shown again only when the size really changed.
    if (SetPageSizeByBorder(core, width_, width_ ? z.x : z.y, answer == IDYES)) core.ShowPropertiesFor(1);
}

// The moves only drew feedback, so there is no size to put back.
void PageBorderState::OnCancel() { Finish(); }

void PageBorderState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) {
        w->ReleaseMouseGrab();
        // No tip of the size before the drag stays behind; the next hover shows the new one.
        w->SetCanvasTooltip({});
    }
}

// ---- console ---------------------------------------------------------------------------------

ConsoleMoveState::ConsoleMoveState(CanvasInteraction& machine, const PointerEvent& press)
    : InteractionState(machine), start_(press.client) {
    const Point c = machine_.Core().Canvas().ConsoleCentre();
    // The offset from the console's centre to the press, kept so that the centre does not jump to
    // the pointer.
    grab_ = {press.client.x - c.x, press.client.y - c.y};
    if (CanvasWindow* w = machine_.Core().Window()) {
        w->GrabMouse();
        w->SetCanvasCursor(kCursorMove);
    }
}

void ConsoleMoveState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    // Uses the same limit as MoveZoomConsoleBy, so the square stops where the console will stop.
    const Point c = ClampZoomConsoleCentre(ClientRect(core), {event.client.x - grab_.x, event.client.y - grab_.y});
    const Rect square{c.x - kConsoleRadius, c.y - kConsoleRadius, c.x + kConsoleRadius, c.y + kConsoleRadius};
    canvas.SetDragFeedback(ClipToClient(square, canvas.ClientSize()), [square](Painter& p) {
        p.SetAntialias(false);
        p.SetBrush(Brush::None());
        p.SetPen(Pen::Solid(MakeColorRef(0, 0, 128), 1));
        p.Rectangle(square.left, square.top, square.right, square.bottom);
    });
}

void ConsoleMoveState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    Finish();
    machine_.ReturnToStandby();
    // The shift since the press leads to the same place as the preview. With the centre at (60,
    // 60), a press at (70, 65) and a release at (90, 65), both give (80, 60).
    const Point d{event.client.x - start_.x, event.client.y - start_.y};
    if (std::abs(d.x) < kConsoleDeadZone && std::abs(d.y) < kConsoleDeadZone) return;
    MoveZoomConsoleBy(machine_.Core(), d);
}

void ConsoleMoveState::OnCancel() { Finish(); }

void ConsoleMoveState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
}

ConsoleRingState::ConsoleRingState(CanvasInteraction& machine, const PointerEvent& press)
    : InteractionState(machine), last_(press.client) {
    if (CanvasWindow* w = machine_.Core().Window()) {
        w->GrabMouse();
        w->SetCanvasCursor(kCursorMove);
    }
}

void ConsoleRingState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    const int steps = RingZoomSteps(core.Canvas().ConsoleCentre(), last_, event.client);
    // Moved on at each event, so the next call measures only the newly turned part and not the
    // whole turn again.
    last_ = event.client;
    if (steps != 0) core.Canvas().ZoomBy(steps);
}

void ConsoleRingState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    // Letting go of the mouse is all that is left. The zoom was applied during the moves, so a
    // cancel keeps it as well.
    OnCancel();
    machine_.ReturnToStandby();
}

void ConsoleRingState::OnCancel() {
    if (CanvasWindow* w = machine_.Core().Window()) w->ReleaseMouseGrab();
}

// ---- presses -----------------------------------------------------------------------------------

bool ConsolePress(CanvasInteraction& machine, const PointerEvent& press) {
    EditorCore& core = machine.Core();
    CanvasController& canvas = core.Canvas();
    const Point c = canvas.ConsoleCentre();
    const int d = CMathSub::Distance(c, press.client);
    // The ring can be turned only while it is highlighted, and it is tested before the body. The
    // first press on the body highlights it and starts a move; a later press on the ring then
    // turns it.
    if (canvas.RingHighlighted() && HitTestZoomConsoleRing(c, press.client.x, press.client.y)) {
        machine.Enter(std::make_unique<ConsoleRingState>(machine, press));
        return true;
    }
    if (d > kConsoleRadius) return false;
    if (!canvas.RingHighlighted()) canvas.SetRingHighlighted(true);
    machine.Enter(std::make_unique<ConsoleMoveState>(machine, press));
    return true;
}

void InstallPageDrags(CanvasInteraction& machine) {
    machine.AddPressHandler(PressStage::PageBorder, [](CanvasInteraction& m, const PointerEvent& e, Point z) {
        const int b = PageBorderAt(m.Core(), z);
        if (b == 0) return false;
        m.Enter(std::make_unique<PageBorderState>(m, e, b == 1));
        return true;
    });
    // Asks PageBorderAt just as the press handler does, so the cursor shows the border that a
    // press would drag.
    machine.AddHoverHandler(HoverStage::PageBorder, [](CanvasInteraction& m, const PointerEvent&, Point z) {
        const int b = PageBorderAt(m.Core(), z);
        if (b == 0) return false;
        if (CanvasWindow* w = m.Core().Window()) w->SetCanvasCursor(b == 1 ? kCursorPageWidth : kCursorPageHeight);
        m.SetGuide(b == 1 ? guide::kPageWidth : guide::kPageHeight);
        return true;
    });
}

}  // namespace tessaro
