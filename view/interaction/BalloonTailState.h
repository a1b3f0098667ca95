#pragma once
// Dragging the tail of a balloon by its tip: a selected balloon (吹き出し, 雲型吹き出し,
// 顔型吹き出し) shows a round yellow handle at the end of its tail. Pressing it (the handle
// drags before the box's own handles and before the balloon itself) makes that balloon the
// focused object; the moves draw the tail as it would run from the mouth to the pointer, kept
// on the page, over the frame; the release stores the new tip (the balloon's tail parameters,
// diagram/NodeShapeParams.h) as one undo step. Esc and a lost mouse capture leave the tail as
// it was. A press released where it started (within 3 pixels) changes nothing.
#include "app/Geometry.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class EditorCore;
struct HitScene;

// A release this near (both directions) to the press stores nothing.
inline constexpr int kBalloonTailDeadZone = 3;

// The selected balloon of the page whose tail tip lies within reach of the zoomed point, the
// first in array order; -1 when none. The handle is not shown while a separated text is the
// selected part (text mode), so it cannot be pressed then either.
int HitTestBalloonTailAt(const HitScene& scene, Point zoomed);

// The release of a tail drag at `zoomed` (the pointer, zoomed page coordinates) for the
// balloon `index`: the new tip is stored as one undo step. False when nothing changed (no
// such balloon, its tail as it was).
bool CommitBalloonTailDrag(EditorCore& core, int index, Point zoomed);

class BalloonTailState final : public InteractionState {
public:
    BalloonTailState(CanvasInteraction& machine, const PointerEvent& press, int balloon);
    const char* Name() const override { return "balloon tail"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

    int Balloon() const { return balloon_; }

private:
    void Finish();
    int balloon_;
    Point start_;
};

}  // namespace tessaro
