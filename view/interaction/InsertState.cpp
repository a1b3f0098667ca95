/*
 * Drags out the band for a new object and inserts the object on release. The press is held in
 * zoomed page pixels; each move converts it back to client pixels for drawing, while the release
 * turns both ends into page units. The table counts shown in the band come from the same page
 * rectangle that is handed to the insertion, so preview and result agree. The constructor grabs
 * the mouse, and both ways out, release and cancel, pass through Finish, which drops the feedback
 * and the grab.
 */
#include "view/interaction/InsertState.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "diagram/CTableSub.h"
#include "platform/Painter.h"
#include "view/Cursors.h"
#include "view/EditorCore.h"
#include "view/insertion/InsertKinds.h"
#include "view/insertion/ObjectInsertion.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro {
namespace {

constexpr ColorRef kBandColor = 0x606060;       // RGB(96, 96, 96), dotted
constexpr ColorRef kStraightLineColor = 0x202020;  // RGB(32, 32, 32), solid
constexpr ColorRef kCellCountColor = 0x7B0000;  // RGB(0, 0, 123)

// A zoom of zero or less leaves the value unscaled rather than dividing by it. At zoom 1.5, 100
// pixels become 66 units.
int PageUnits(int zoomed, double zoom) { return zoom > 0.0 ? TruncToInt(zoomed / zoom) : zoomed; }

}  // namespace

// Sorting the corners makes the result independent of the drag's direction: from (300, 40) to
// (100, 200) at zoom 2 gives {50, 20, 150, 100}.
Rect InsertBandInPage(Point start, Point end, double zoom) {
    return {PageUnits(std::min(start.x, end.x), zoom), PageUnits(std::min(start.y, end.y), zoom),
            PageUnits(std::max(start.x, end.x), zoom), PageUnits(std::max(start.y, end.y), zoom)};
}

Size TableBandCells(Point start, Point end, double zoom) {
    // Counted from the page rectangle the release inserts, so the band says what comes.
    const Rect r = InsertBandInPage(start, end, zoom);
    // Widened to 64 bits before subtracting, because the difference of two ints can exceed the int
    // range.
    return {DraggedTableColumns(static_cast<std::int64_t>(r.right) - r.left),
            DraggedTableRows(static_cast<std::int64_t>(r.bottom) - r.top)};
}

InsertState::InsertState(CanvasInteraction& machine, const PointerEvent& press)
    : InteractionState(machine), start_(machine.ToZoomed(press.client)) {
    EditorCore& core = machine_.Core();
    // The grab lasts until Finish releases it.
    if (CanvasWindow* w = core.Window()) w->GrabMouse();
    core.DeselectAll();
    // Nothing is focused now: the pane shows the page.
    core.ShowPropertiesFor(1);
}

void InsertState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    const Point s = canvas.ScrollPosition();
    // Zoomed page position minus scroll position gives client pixels: a start at x 500 with the
    // canvas scrolled by 200 is drawn at 300. Doing this on each move keeps the start on its page
    // point if the canvas scrolls during the drag.
    const Point a{SatSub(start_.x, s.x), SatSub(start_.y, s.y)};
    const Point b = event.client;
    const Rect band{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const int w = band.right - band.left, h = band.bottom - band.top;
    // Both sides must be small to hide the band; a drag 200 wide and 0 high still shows, which
    // horizontal and vertical lines need.
    if (w < kClickSlop && h < kClickSlop) {
        canvas.ClearDragFeedback();
        return;
    }
    const int kind = core.InsertKind();
    const Size cells = TableBandCells(start_, machine_.ToZoomed(event.client), canvas.Zoom());
    // The extra pixel makes room for the strokes drawn at the right and bottom edges.
    const Rect dirty{band.left, band.top, band.right + 1, band.bottom + 1};
    // Everything is captured by value, so the painter needs neither this state nor the event when
    // it runs.
    canvas.SetDragFeedback(dirty, [kind, a, b, band, cells](Painter& p) {
        p.SetAntialias(false);
        p.SetBrush(Brush::None());
        if (BandIsLine(kind)) {
            // An exactly horizontal or vertical line turns solid and darker, telling the user that
            // it is straight.
            const bool straight = a.x == b.x || a.y == b.y;
            p.SetPen(straight ? Pen::Cosmetic(kStraightLineColor) : Pen::Cosmetic(kBandColor, PenStyle::Dot));
            p.Line(a.x, a.y, b.x, b.y);
            return;
        }
        p.SetPen(Pen::Cosmetic(kBandColor, PenStyle::Dot));
        p.Rectangle(band.left, band.top, band.right, band.bottom);
        if (!IsTableInsertKind(kind)) return;
        FontSpec font;
        font.face = "Meiryo UI";
        font.height = -11;  // 8 points
        p.SetFont(font);
        p.SetTextColor(kCellCountColor);
        const PaintRect inner{band.left + 2, band.top + 2, band.right - 2, band.bottom - 2};
        const std::string columns = std::to_string(cells.cx) + "列";
        const std::string rows = std::to_string(cells.cy) + "行";
        p.SetTextAlign(TextHAlign::Center, TextVAlign::Top);
        p.TextOut((inner.left + inner.right) / 2, inner.top, columns);
        // The row label is aligned by its top, so its measured height is needed to centre it
        // vertically.
        const TextExtent e = p.MeasureText(rows);
        p.SetTextAlign(TextHAlign::Left, TextVAlign::Top);
        p.TextOut(inner.left, (inner.top + inner.bottom - e.height) / 2, rows);
    });
}

void InsertState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    // Runs before the click test, so the feedback and the grab are gone on both paths below.
    Finish();
    EditorCore& core = machine_.Core();
    const Point end = machine_.ToZoomed(event.client);
    if (std::abs(SatSub(end.x, start_.x)) <= kClickSlop && std::abs(SatSub(end.y, start_.y)) <= kClickSlop) {
        // A click: nothing is inserted and the insert mode stays.
        machine_.ReturnToStandby();
        return;
    }
    const int kind = core.InsertKind();
    const double zoom = core.Canvas().Zoom();
    // These kinds get start and end unsorted, since sorting would lose which end the drag began
    // at.
    if (KeepsDragDirection(kind)) {
        InsertAtPoint(core, PageUnits(start_.x, zoom), PageUnits(start_.y, zoom), PageUnits(end.x, zoom),
                      PageUnits(end.y, zoom));
    } else {
        const Rect band = InsertBandInPage(start_, end, zoom);
        if (IsTableInsertKind(kind)) {
            // With no InsertTable set, no table is inserted, yet the insert mode still ends below.
            if (core.InsertTable) core.InsertTable(kind, band);
        } else {
            InsertAtPoint(core, band.left, band.top, band.right, band.bottom);
        }
    }
    core.SetInsertKind(0);
    if (CanvasWindow* w = core.Window()) w->SetCanvasCursor(kCursorArrow);
    machine_.ReturnToStandby();
}

// The insert kind is left as it is, unlike after an insertion.
void InsertState::OnCancel() { Finish(); }

void InsertState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
}

}  // namespace tessaro
