#pragma once
// The state without a drag. A press of the left button looks for its target in a fixed order:
// while a text is edited in place the editor (its frame, or closing it); in an insert mode the
// insertion band (InsertState); in edit mode the zoom console's signs, the targets before the
// objects (tables drawn in front, CanvasInteraction::PressStage), an object (which it selects,
// and drags unless Ctrl or Shift only changed the selection), the targets after the objects
// (tables drawn behind: view/interaction/TableStates.h), and the empty canvas (the rubber
// band). A double click on a table opens its cell. Moves choose the cursor and the operation
// guide by what lies under the pointer.
#include "view/interaction/InteractionState.h"

namespace tessaro {

class StandbyState final : public InteractionState {
public:
    using InteractionState::InteractionState;
    const char* Name() const override { return "standby"; }
    void OnButtonDown(const PointerEvent& event) override;
    void OnMove(const PointerEvent& event) override;
    void OnDoubleClick(const PointerEvent& event) override;
};

}  // namespace tessaro
