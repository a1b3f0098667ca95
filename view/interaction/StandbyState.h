#pragma once
// The state without a drag. While a text is edited in place a press resizes or closes the
// editor. In an insert mode (InsertKind > 0) a press of the left button starts the insertion
// band (InsertState); in edit mode the zoom console's plus and minus signs zoom, and a press on
// a table starts what the table's part under it offers (view/interaction/TableStates.h), as a
// double click on a table opens its cell. Moves choose the cursor: the insert cursor in an
// insert mode, over the zoom console its signs, over a table what it offers, else the arrow.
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
