#pragma once
// The canvas's mouse interaction: a state machine with one small state object at a time
// (InteractionState.h). The window (view/ui) hands every pointer event to HandlePointer; the
// machine does what every state shares (the cursor position in the status bar) and passes the
// event to the current state, which may switch to another one.
//
// A new state plugs in by deriving from InteractionState, being entered from the state whose
// press starts it (usually StandbyState::OnButtonDown) and returning to standby when its drag is
// committed or cancelled.
#include <memory>

#include "app/Geometry.h"
#include "view/interaction/InputEvent.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class EditorCore;

class CanvasInteraction {
public:
    explicit CanvasInteraction(EditorCore& core);
    ~CanvasInteraction();
    CanvasInteraction(const CanvasInteraction&) = delete;
    CanvasInteraction& operator=(const CanvasInteraction&) = delete;

    EditorCore& Core() { return core_; }

    void HandlePointer(const PointerEvent& event);

    // Makes `next` the current state; while a state is handling an event the switch happens
    // when its handler has returned.
    void Enter(std::unique_ptr<InteractionState> next);
    void ReturnToStandby();
    // Leaves the current state without its commit and returns to standby.
    void Cancel();

    const InteractionState& Current() const { return *state_; }
    bool InStandby() const;

    // Client pixels -> zoomed page pixels (the scroll position added).
    Point ToZoomed(Point client) const;

private:
    EditorCore& core_;
    std::unique_ptr<InteractionState> state_;
    std::unique_ptr<InteractionState> next_;
    int depth_ = 0;  // > 0 while a state handles an event
};

}  // namespace tessaro
