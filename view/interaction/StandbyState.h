#pragma once
// The state without a drag. In an insert mode (InsertKind > 0) a press of the left button
// starts the insertion band (InsertState); in edit mode the zoom console's plus and minus signs
// zoom. Moves choose the cursor: the insert cursor in an insert mode, over the zoom console its
// signs, else the arrow.
#include "view/interaction/InteractionState.h"

namespace tessaro {

class StandbyState final : public InteractionState {
public:
    using InteractionState::InteractionState;
    const char* Name() const override { return "standby"; }
    void OnButtonDown(const PointerEvent& event) override;
    void OnMove(const PointerEvent& event) override;
};

}  // namespace tessaro
