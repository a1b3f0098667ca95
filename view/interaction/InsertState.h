#pragma once
// Inserting by dragging: the press in an insert mode holds the start of the band, the moves
// show the band (a rectangle, or a line for the line kinds, and for tables the cell counts the
// table will get), and the release inserts the object of the insert kind over the band, then
// leaves the insert mode. A press and release at most 10 pixels apart in both directions
// inserts nothing and keeps the insert mode.
#include "app/Geometry.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

// The band from `start` to `end` (zoomed page pixels) in page units, as the release inserts it.
Rect InsertBandInPage(Point start, Point end, double zoom);
// The columns (cx) and rows (cy) of the table such a band inserts: what the band shows.
Size TableBandCells(Point start, Point end, double zoom);

class InsertState final : public InteractionState {
public:
    // The press (client point) that starts the band.
    InsertState(CanvasInteraction& machine, const PointerEvent& press);
    const char* Name() const override { return "insert"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

    // Pointer travel within which a release inserts nothing.
    static constexpr int kClickSlop = 10;

private:
    void Finish();
    Point start_;  // zoomed page pixels
};

}  // namespace tessaro
