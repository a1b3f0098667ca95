#pragma once
// The canvas's mouse interaction: a state machine with one small state object at a time
// (InteractionState.h). The window (view/ui) hands every pointer event to HandlePointer and
// every key to HandleKey; the machine does what every state shares (the cursor position in the
// status bar) and passes the event to the current state, which may switch to another one.
//
// A new state plugs in by deriving from InteractionState, being entered from the state whose
// press starts it and returning to standby when its drag is committed or cancelled. The press
// in standby tries its targets in a fixed order (PressStage); a part of the program that owns
// a target (tables, handles and dials, the page border, the in-place editor...) adds a handler
// for its stage, which enters its own state when it takes the press. Hover handlers choose
// the cursor the same way.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Geometry.h"
#include "view/interaction/InputEvent.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class EditorCore;

// The order in which a press in edit mode looks for its target. The machine itself handles
// the zoom console, the objects (selection and moving) and the empty canvas (rubber band).
enum class PressStage {
    InPlaceEditor,    // an open in-place editor: its frame, or closing it
    ColourPick,       // the next press picks a colour
    LinkIcon,         // a node's hyperlink icon
    TablesInFront,    // tables drawn over the objects
    DialsAndHandles,  // angle dials, rotation circles, balloon tails, arc handles, resize handles
    ObjectPart,       // before the object test: e.g. a dragged arc end (see ArcEndPress)
    TablesBehind,     // tables drawn under the objects
    PageBorder,       // the page's right and bottom border
};
inline constexpr int kPressStageCount = 8;

// Hover (no drag): each returns true when it chose the cursor.
enum class HoverStage {
    TablesInFront,
    DialsAndHandles,
    TablesBehind,  // after the objects
    PageBorder,
};
inline constexpr int kHoverStageCount = 4;

class CanvasInteraction {
public:
    explicit CanvasInteraction(EditorCore& core);
    ~CanvasInteraction();
    CanvasInteraction(const CanvasInteraction&) = delete;
    CanvasInteraction& operator=(const CanvasInteraction&) = delete;

    EditorCore& Core() { return core_; }

    void HandlePointer(const PointerEvent& event);
    // A key for the canvas: Tab walks the objects, the arrows move the selection (or scroll
    // when nothing is focused), the page keys scroll, the zoom keys zoom. True when handled.
    bool HandleKey(const KeyEvent& event);

    // Makes `next` the current state; while a state is handling an event the switch happens
    // when its handler has returned.
    void Enter(std::unique_ptr<InteractionState> next);
    void ReturnToStandby();
    // Leaves the current state without its commit and returns to standby (Esc, a new
    // document, undo, a lost mouse capture).
    void Cancel();
    // The same when the document was replaced underneath the state (InteractionState::OnAbandon).
    void Abandon();

    const InteractionState& Current() const { return *state_; }
    bool InStandby() const;

    // Client pixels -> zoomed page pixels (the scroll position added).
    Point ToZoomed(Point client) const;

    // ---- plugging in ---------------------------------------------------------------------
    // Takes the press (and usually enters a state) or returns false to let the next target try.
    using PressHandler = std::function<bool(CanvasInteraction&, const PointerEvent&, Point zoomed)>;
    void AddPressHandler(PressStage stage, PressHandler handler);
    bool RunPressHandlers(PressStage stage, const PointerEvent& event, Point zoomed);
    using HoverHandler = std::function<bool(CanvasInteraction&, const PointerEvent&, Point zoomed)>;
    void AddHoverHandler(HoverStage stage, HoverHandler handler);
    bool RunHoverHandlers(HoverStage stage, const PointerEvent& event, Point zoomed);
    // A press on an end of the focused arc (FocusedPart 0 or 9) drags that end; empty until
    // the arc-end drag exists (the press then only selects).
    std::function<void(CanvasInteraction&, const PointerEvent&)> ArcEndPress;
    // An arrow key on the single selected arc's handle (FocusedPart 1..8) or end (0, 9): true
    // when it moved it. Empty until handles and ends can be nudged (the arc then moves whole).
    std::function<bool(int dx, int dy)> ArcPartNudge;

    // The operation guide of the status bar (only while the guide is switched on).
    void SetGuide(const std::string& text);

private:
    EditorCore& core_;
    std::unique_ptr<InteractionState> state_;
    std::unique_ptr<InteractionState> next_;
    int depth_ = 0;  // > 0 while a state handles an event
    std::vector<PressHandler> press_[kPressStageCount];
    std::vector<HoverHandler> hover_[kHoverStageCount];
};

}  // namespace tessaro
