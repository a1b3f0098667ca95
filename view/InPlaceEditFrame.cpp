/*
 * Draws the frame and handles of the in-place editor and turns a drag on a handle into a new
 * rectangle. A handle's number is its index in InPlaceFrameHandlePoints: the hit test returns it,
 * InPlaceEditResize keeps it from Begin to End, and TrackInPlaceEditResize picks the moving sides
 * by it, so all of them depend on the same order. The editor itself is not changed here; End only
 * returns the rectangle to apply.
 */
#include "view/InPlaceEditFrame.h"

#include <algorithm>

#include "app/MathSub.h"
#include "diagram/StyledLine.h"

namespace tessaro {

std::array<Point, kInPlaceHandleCount> InPlaceFrameHandlePoints(const Rect& r) {
    std::array<Point, kInPlaceHandleCount> p{};
    CMathSub::RectOutlinePoints(8, p, r.left, r.top, r.right, r.bottom);
    return p;
}

void DrawInPlaceEditFrame(Painter& painter, const Rect& editRect) {
    const Rect r{SatSub(editRect.left, 3), SatSub(editRect.top, 3), SatAdd(editRect.right, 3),
                 SatAdd(editRect.bottom, 3)};
    const Point outline[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    DrawStyledLine(painter, 4, outline, kColorRefNone, 0x7B0000, 2, 1, 0, 0, 1.0);
    painter.Save();
    painter.SetPen(Pen::Solid(0x7B7B7B, 1));
    painter.SetBrush(Brush::Solid(0x7B0000));
    const auto handles = InPlaceFrameHandlePoints(r);
    for (int k = 0; k < kInPlaceHandleCount; ++k) {
        const Point p = handles[static_cast<std::size_t>(k)];
        const int radius = k < 4 ? 5 : 4;
        painter.Ellipse(SatSub(p.x, radius), SatSub(p.y, radius), SatAdd(p.x, radius), SatAdd(p.y, radius));
    }
    painter.Restore();
}

int HitTestInPlaceEditHandle(int editedObject, const Rect& editRect, int x, int y) {
    if (editedObject == -1) return -1;
    const Rect r{SatSub(editRect.left, 2), SatSub(editRect.top, 2), SatAdd(editRect.right, 2),
                 SatAdd(editRect.bottom, 2)};
    const auto handles = InPlaceFrameHandlePoints(r);
    // The first match wins, so corners go before sides where their squares overlap: for an editor
    // from y = 0 to 10, the rows 0 to 3 at the left edge lie in both the top-left and the left
    // square and count as top-left.
    for (int k = 0; k < kInPlaceHandleCount; ++k) {
        const Point h = handles[static_cast<std::size_t>(k)];
        // The point grown by 5 on each side: an 11 x 11 square, right and bottom included.
        if (x >= SatSub(h.x, 5) && x <= SatAdd(h.x, 5) && y >= SatSub(h.y, 5) && y <= SatAdd(h.y, 5)) return k;
    }
    return -1;
}

Rect TrackInPlaceEditResize(const Rect& editRect, int handle, int x, int y, Size page) {
    Rect r = editRect;
    switch (handle) {
        case 0: r.left = x, r.top = y; break;
        case 1: r.right = x, r.top = y; break;
        case 2: r.right = x, r.bottom = y; break;
        case 3: r.left = x, r.bottom = y; break;
        case 4: r.top = y; break;
        case 5: r.right = x; break;
        case 6: r.bottom = y; break;
        case 7: r.left = x; break;
        default: break;
    }
    // In this order: on the page at the top left, 10 pixels at least, on the page at the
    // bottom right, 10 pixels at least again.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    // When the right handle of an editor from 100 to 200 is dragged to x = 50, the left side gives
    // way to 40, so the box keeps its 10 pixels and follows the pointer.
    r.left = std::min(r.left, SatSub(r.right, 10));
    r.top = std::min(r.top, SatSub(r.bottom, 10));
    r.right = std::min(r.right, page.cx);
    r.bottom = std::min(r.bottom, page.cy);
    // The minimum comes last and outranks the page edge: left 495 on a page 500 wide gives right
    // 505.
    r.right = std::max(r.right, SatAdd(r.left, 10));
    r.bottom = std::max(r.bottom, SatAdd(r.top, 10));
    return r;
}

bool InPlaceEditResize::Begin(int editedObject, const Rect& editRect, int x, int y) {
    handle_ = HitTestInPlaceEditHandle(editedObject, editRect, x, y);
    // Cleared so that End returns nothing after a click without movement.
    pending_.reset();
    return handle_ >= 0;
}

std::optional<Rect> InPlaceEditResize::Track(int editedObject, const Rect& editRect, int x, int y, Size page) {
    if (handle_ < 0 || editedObject == -1) return std::nullopt;
    // Computed afresh from editRect, not from the previous pending rectangle, so moves do not add
    // up.
    pending_ = TrackInPlaceEditResize(editRect, handle_, x, y, page);
    return pending_;
}

std::optional<Rect> InPlaceEditResize::End() {
    // Copied first because Cancel clears pending_.
    std::optional<Rect> r = pending_;
    Cancel();
    return r;
}

void InPlaceEditResize::Cancel() {
    handle_ = -1;
    pending_.reset();
}

void DrawInPlaceResizeFeedback(Painter& painter, const Rect& r) {
    const PaintPoint outline[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                   {r.left, r.top}};
    painter.Save();
    painter.SetBrush(Brush::None());
    const struct {
        int width;
        ColorRef color;
    } strokes[3] = {{3, MakeColorRef(243, 247, 250)}, {2, MakeColorRef(229, 235, 242)}, {1, MakeColorRef(215, 223, 234)}};
    // Widest first, so that each narrower, darker stroke lies on top.
    for (const auto& s : strokes) {
        painter.SetPen(Pen::Solid(s.color, s.width));
        painter.Polyline(outline, 5);
    }
    painter.Restore();
}

}  // namespace tessaro
