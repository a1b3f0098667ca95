#pragma once
// Reshaping a selected arc by its handles (ObjectWork::ArcHandles): the trunk and bends of the
// relation lines, the centre, size and side of the lightning, omission and straddle marks, the
// stored points of the curves and the wave length, height and flat run of the waves. The drag
// shows the handle at the pointer; the release changes the arc's parameters once, as one undo
// step (none when the handle moved less than 3 pixels). The arrow keys nudge the same handle.
#include "app/Geometry.h"
#include "view/interaction/HitTests.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class CommandTable;
class EditorCore;

struct ArcHandleHit {
    int index = -1;       // the arc
    int handle = -1;      // 0-based handle
    int cursorSlot = 2;   // slot of the resize cursor
};
// The handles of the selected arcs of the page in array order; each handle's box reaches 5
// pixels left and up and 4 right and down of it.
ArcHandleHit HitTestArcHandle(const HitScene& scene, Point zoomed);

// The release of a handle drag at `zoomed` (the pointer, zoomed page coordinates): false when
// nothing changed.
bool CommitArcHandleDrag(EditorCore& core, int handle, Point pressed, Point zoomed);
// An arrow key on the focused arc's selected handle: (dx, dy) in pixels; no undo step.
bool NudgeArcHandle(EditorCore& core, int dx, int dy);
// Lays the stored points of the focused curve on the straight line between its ends (kind 13:
// its one point in the middle; 14: at a quarter, the middle and three quarters; 15 and 20-23:
// at 17, 33, 50, 67 and 83 percent of the chord). One undo step; false without a focused arc.
bool MakeArcStraight(EditorCore& core);
// The straighten command, enabled for a focused curve of kind 13 or a multi-point curve.
void RegisterArcHandleCommands(CommandTable& table, EditorCore& core);

class ArcHandleState final : public InteractionState {
public:
    ArcHandleState(CanvasInteraction& machine, const PointerEvent& press, const ArcHandleHit& hit);
    const char* Name() const override { return "arc handle"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    void Finish();
    ArcHandleHit hit_;
    Point start_;
};

}  // namespace tessaro
