/*
 * Draws a dotted band from the press to the pointer and selects what it covers on release. The
 * press clears the selection at once, the moves only repaint the band, and OnButtonUp passes the
 * final rectangle to SelectInBand. The start is kept in zoomed page pixels, so it stays on its
 * spot of the page when the view scrolls.
 */
#include "view/interaction/RubberBandState.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Painter.h"
#include "view/EditorCore.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/Selection.h"

namespace tessaro {
namespace {
constexpr ColorRef kBandColor = 0x606060;  // RGB(96, 96, 96), dotted
}

RubberBandState::RubberBandState(CanvasInteraction& machine, const PointerEvent& press)
    : InteractionState(machine), start_(machine.ToZoomed(press.client)) {
    EditorCore& core = machine_.Core();
    if (CanvasWindow* w = core.Window()) w->GrabMouse();
    core.DeselectAll();
    // Nothing is focused now: the pane shows the page.
    core.ShowPropertiesFor(1);
}

void RubberBandState::OnMove(const PointerEvent& event) {
    CanvasController& canvas = machine_.Core().Canvas();
    const Point s = canvas.ScrollPosition();
    // Back to window pixels for drawing: a start at 500 with a scroll of 120 is drawn at 380.
    const Point a{SatSub(start_.x, s.x), SatSub(start_.y, s.y)};
    const Point b = event.client;
    // Sorted by size, so the band may be pulled in any direction.
    const Rect band{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // Both sides must be short for the band to vanish; a long, flat one is still drawn.
    if (band.right - band.left < kClickSlop && band.bottom - band.top < kClickSlop) {
        canvas.ClearDragFeedback();
        return;
    }
    canvas.SetDragFeedback(Rect{band.left, band.top, band.right + 1, band.bottom + 1}, [band](Painter& p) {
        p.SetAntialias(false);
        p.SetBrush(Brush::None());
        p.SetPen(Pen::Cosmetic(kBandColor, PenStyle::Dot));
        p.Rectangle(band.left, band.top, band.right, band.bottom);
    });
}

void RubberBandState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    Finish();
    const Point end = machine_.ToZoomed(event.client);
    machine_.ReturnToStandby();
    // A release this close to the press is a plain click, which leaves the selection empty as the
    // constructor made it.
    if (std::abs(SatSub(end.x, start_.x)) <= kClickSlop && std::abs(SatSub(end.y, start_.y)) <= kClickSlop) return;
    const Rect band{std::min(start_.x, end.x), std::min(start_.y, end.y), std::max(start_.x, end.x), std::max(start_.y, end.y)};
    SelectInBand(machine_.Core(), band);
}

// The selection cleared at the press is not brought back.
void RubberBandState::OnCancel() { Finish(); }

void RubberBandState::Finish() {
    EditorCore& core = machine_.Core();
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
}

}  // namespace tessaro
