#pragma once
// Moving the selection with the mouse, by a node, by a separated text rectangle or by an arc.
// The press (in StandbyState, after the selection) enters this state; the moves draw the
// dragged outline over the frame - never the page - in the plain colour, in the link colour
// while a dropped node would land on another node (a link is then offered), or in the detach
// colour while a dragged arc would come free; the release moves the selection as one undo
// step (MoveObjects.h). Esc and a lost mouse capture leave everything where it was.
#include <array>

#include "app/Geometry.h"
#include "diagram/CNodeSub.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class MoveState final : public InteractionState {
public:
    enum class Kind { Node, TextRect, Arc };
    MoveState(CanvasInteraction& machine, const PointerEvent& press, Kind kind);
    const char* Name() const override { return "move"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

    Kind DragKind() const { return kind_; }
    // The node a drop at the pointer would offer a link to (-1 none), as the last move showed.
    int LinkCandidate() const { return linkCandidate_; }

private:
    void TrackShape(const PointerEvent& event);
    void TrackArc(const PointerEvent& event);
    void Finish();
    // The node under the point other than the focused one, when dropping there links.
    int LinkTargetAt(Point zoomed);

    Kind kind_;
    int object_ = -1;      // the focused object at the press
    Point grab_;           // zoomed press point minus the anchor
    int startPage_ = 0;
    int underStart_ = -1;  // the node (other than the focused one) under the press
    int linkCandidate_ = -1;
};

}  // namespace tessaro
