#pragma once
// One state of the canvas's mouse interaction (CanvasInteraction.h): standby, insert, and the
// drags to come (rubber band, move, resize, rotate, arc end, arc handle, table border, page
// border, console). A state receives the pointer events while it is current; it changes the
// document only when its drag is committed (through an EditTransaction), draws its feedback
// through the canvas's overlay (CanvasController::SetDragFeedback), and leaves by asking the
// machine for the next state (CanvasInteraction::Enter or ReturnToStandby).
#include "view/interaction/InputEvent.h"

namespace tessaro {

class CanvasInteraction;

class InteractionState {
public:
    explicit InteractionState(CanvasInteraction& machine) : machine_(machine) {}
    virtual ~InteractionState() = default;
    InteractionState(const InteractionState&) = delete;
    InteractionState& operator=(const InteractionState&) = delete;

    // For the tests and the guide texts.
    virtual const char* Name() const = 0;

    virtual void OnButtonDown(const PointerEvent& event) {}
    virtual void OnMove(const PointerEvent& event) {}
    virtual void OnButtonUp(const PointerEvent& event) {}
    virtual void OnDoubleClick(const PointerEvent& event) {}
    // The state is left without its commit (Esc, a new document, the mouse capture lost): its
    // feedback goes and the mouse is released.
    virtual void OnCancel() {}
    // The document the state worked on was replaced (a new or opened document): the state is
    // left as by a cancel, but nothing of the old document is put back into the new one.
    virtual void OnAbandon() { OnCancel(); }

protected:
    CanvasInteraction& machine_;
};

}  // namespace tessaro
