#pragma once
// Dragging one end of the focused arc (FocusedPart 0: its start, 9: its end). The moves draw a
// rubber line from the fixed end to the pointer and mark the object the end would attach to
// (AttachCandidates); the release moves the end, frees it from what it was attached to and
// attaches it to that object's centre, connection point or joint, as one undo step. With the
// Lock setting on, the ends of other arcs that meet the dragged end travel with it (Ctrl held
// at the release moves the dragged end alone).
#include "app/Geometry.h"
#include "platform/Painter.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class EditorCore;

// Stroke c (0 outer .. 2 inner) of the rubber line: darker when it is exactly horizontal or
// vertical, reddish while the end would attach.
ColorRef RubberLineColor(bool axisAligned, bool attaching, int c);

// Moves end `end` (0 start, 1 end) of the focused arc by `pagePixels` (zoomed pixels) and
// attaches it to the current attach candidate; the commit of the mouse release and of the arrow
// keys. False when nothing changed (no undo step then).
bool CommitArcEndDrag(EditorCore& core, int end, Point pixels, bool ctrl);

class ArcEndState final : public InteractionState {
public:
    ArcEndState(CanvasInteraction& machine, const PointerEvent& press);
    const char* Name() const override { return "arc end"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    void Finish();
    int arc_ = -1;
    int end_ = 0;
    Point start_;
};

}  // namespace tessaro
