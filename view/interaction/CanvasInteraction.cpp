/*
 * Routes pointer and key input on the canvas to one current state object and manages the change
 * from one state to the next. Pointer events go to the state's methods, and a state asks for its
 * successor through Enter or ReturnToStandby. While a state's method runs, depth_ is above zero
 * and the successor waits in next_, so a state is not destroyed inside its own call. Press and
 * hover handlers are kept in lists by stage, and the first to return true ends the run. Keys
 * bypass the state and act on the focus, the selection or the scroll position.
 */
#include "view/interaction/CanvasInteraction.h"

#include "app/StatusBarText.h"
#include "view/ColourPick.h"
#include "view/EditorCore.h"
#include "view/LinkFollowing.h"
#include "view/ViewServices.h"
#include "view/Zoom.h"
#include "view/interaction/HandleDrags.h"
#include "view/interaction/MoveObjects.h"
#include "view/interaction/PageStates.h"
#include "view/interaction/Selection.h"
#include "view/interaction/StandbyState.h"

namespace tessaro {

CanvasInteraction::CanvasInteraction(EditorCore& core) : core_(core), state_(std::make_unique<StandbyState>(*this)) {
    // Handlers of one stage run in the order they were added, so the order of these calls decides
    // which comes first where two of them share a stage.
    InstallHandleDrags(*this);
    InstallPageDrags(*this);
    InstallLinkFollowing(*this);
    InstallColourPick(*this);
}

CanvasInteraction::~CanvasInteraction() = default;

// Looks at the current state and not at a queued one: after ReturnToStandby inside a callback this
// stays false until the dispatch ends.
bool CanvasInteraction::InStandby() const { return dynamic_cast<const StandbyState*>(state_.get()) != nullptr; }

// Depends on the scroll position at the time of the call, so the same client point gives another
// result after scrolling.
Point CanvasInteraction::ToZoomed(Point client) const {
    const Point s = core_.Canvas().ScrollPosition();
    return {SatAdd(client.x, s.x), SatAdd(client.y, s.y)};
}

void CanvasInteraction::Enter(std::unique_ptr<InteractionState> next) {
    if (!next) return;
    // Inside a callback the old state is still executing, and replacing it here would destroy it
    // under its own feet. If Enter is called twice in one callback, the later state wins.
    if (depth_ > 0)
        next_ = std::move(next);
    else
        state_ = std::move(next);
}

void CanvasInteraction::ReturnToStandby() { Enter(std::make_unique<StandbyState>(*this)); }

void CanvasInteraction::Cancel() {
    // The raised depth sends a state change requested by OnCancel to next_, where it is dropped: a
    // cancel ends in standby whatever the state asks for.
    ++depth_;
    state_->OnCancel();
    --depth_;
    next_.reset();
    state_ = std::make_unique<StandbyState>(*this);
}

// The same steps as Cancel, but the state gets OnAbandon and can react differently.
void CanvasInteraction::Abandon() {
    ++depth_;
    state_->OnAbandon();
    --depth_;
    next_.reset();
    state_ = std::make_unique<StandbyState>(*this);
}

void CanvasInteraction::AddPressHandler(PressStage stage, PressHandler handler) {
    press_[static_cast<int>(stage)].push_back(std::move(handler));
}

bool CanvasInteraction::RunPressHandlers(PressStage stage, const PointerEvent& event, Point zoomed) {
    // Empty handlers are skipped. A handler that returns true has taken the press, and the later
    // ones do not see it.
    for (const PressHandler& h : press_[static_cast<int>(stage)])
        if (h && h(*this, event, zoomed)) return true;
    return false;
}

void CanvasInteraction::AddHoverHandler(HoverStage stage, HoverHandler handler) {
    hover_[static_cast<int>(stage)].push_back(std::move(handler));
}

bool CanvasInteraction::RunHoverHandlers(HoverStage stage, const PointerEvent& event, Point zoomed) {
    for (const HoverHandler& h : hover_[static_cast<int>(stage)])
        if (h && h(*this, event, zoomed)) return true;
    return false;
}

void CanvasInteraction::SetGuide(const std::string& text) {
    // With the guide switched off this also ignores an empty text, so the pane keeps what it
    // shows.
    if (core_.App().DspGuide == 0) return;
    if (StatusBarPanes* panes = core_.App().StatusPanes) panes->SetInformation(text);
}

void CanvasInteraction::HandlePointer(const PointerEvent& event) {
    if (event.action == PointerEvent::Action::Move) {
        // The page position under the pointer, while it is over the page.
        if (StatusBarPanes* panes = core_.App().StatusPanes) {
            const Point z = ToZoomed(event.client);
            const DocumentHeader& h = core_.Header();
            const double zoom = core_.Canvas().Zoom();
            const bool onPage = z.x < ZoomedLength(h.PageWidth, zoom) && z.y < ZoomedLength(h.PageHeight, zoom);
            // Shown in page units: pixel 150 at zoom 2 reads as 75. Off the page the pane is
            // emptied.
            panes->SetPaneText(kPaneCursor, onPage ? CursorPaneText(TruncToInt(z.x / zoom), TruncToInt(z.y / zoom)) : "");
        }
    }
    ++depth_;
    switch (event.action) {
        case PointerEvent::Action::Down: state_->OnButtonDown(event); break;
        case PointerEvent::Action::Move: state_->OnMove(event); break;
        case PointerEvent::Action::Up: state_->OnButtonUp(event); break;
        case PointerEvent::Action::DoubleClick: state_->OnDoubleClick(event); break;
        case PointerEvent::Action::Leave: break;
    }
    --depth_;
    // Just the outermost dispatch makes the change; a nested one leaves next_ waiting. The old
    // state is destroyed here, after its method has returned.
    if (depth_ == 0 && next_) state_ = std::move(next_);
}

// The result tells whether the key was used; a false leaves it to the caller.
bool CanvasInteraction::HandleKey(const KeyEvent& event) {
    CanvasController& canvas = core_.Canvas();
    const bool ctrl = event.modifiers.ctrl;
    const DocumentHeader& h = core_.Header();
    switch (event.key) {
        case CanvasKeyCode::Tab:
            SelectNextObject(core_, event.modifiers.shift);
            return true;
        case CanvasKeyCode::Left:
        case CanvasKeyCode::Right:
        case CanvasKeyCode::Up:
        case CanvasKeyCode::Down: {
            // In screen pixels: 10 for a plain arrow, 1 with Ctrl for fine placement.
            const int step = ctrl ? 1 : 10;
            const int dx = event.key == CanvasKeyCode::Left ? -step : (event.key == CanvasKeyCode::Right ? step : 0);
            const int dy = event.key == CanvasKeyCode::Up ? -step : (event.key == CanvasKeyCode::Down ? step : 0);
            // The zoom console whose ring the pointer highlights moves first.
            if (canvas.RingHighlighted() && canvas.ConsoleDisplayed()) {
                // During a drag the console stays put, but the key still counts as used, so it
                // does not reach the branches below.
                if (InStandby()) MoveZoomConsoleBy(core_, {dx, dy});
                return true;
            }
            // Nothing focused: the arrows scroll the page.
            if (h.FocusedObject < 0) {
                const CanvasKey scroll = event.key == CanvasKeyCode::Left    ? CanvasKey::Left
                                         : event.key == CanvasKeyCode::Right ? CanvasKey::Right
                                         : event.key == CanvasKeyCode::Up    ? CanvasKey::Up
                                                                             : CanvasKey::Down;
                return canvas.OnKey(scroll, false);
            }
            // No move while a drag runs: the drag's own commit follows.
            if (!InStandby()) return true;
            // Focus values from this base up do not index ObjectArray, so they must leave before
            // the record is read below.
            if (h.FocusedObject >= kFocusedTableBase) {
                OffsetSelection(core_, {dx, dy});
                return true;
            }
            if (h.FocusedObject >= core_.Document().ObjectsInUse()) return true;
            const ObjectRecord& focused = core_.Document().ObjectArray[static_cast<std::size_t>(h.FocusedObject)];
            // With a single arc selected, the focused end or handle moves before the arc as a
            // whole. ArcPartNudge may be unset, and when it returns false the arrow goes on to
            // move the arc.
            if (ArcPartNudge && IsSingleArcSelection(core_.Document(), core_.Work()) && h.FocusedPart >= 0 &&
                h.FocusedPart <= 9 && ArcPartNudge(dx, dy))
                return true;
            const MoveInput key = MoveInput::Key(dx, dy);
            // Text mode is tested first, so the texts move even though the focused object is an
            // arc or a node.
            if (canvas.TextMode) MoveSelectedTexts(core_, key);
            else if (focused.IsArc()) MoveSelectedArcs(core_, key);
            else if (focused.IsNode()) MoveSelectedNodes(core_, key);
            return true;
        }
        case CanvasKeyCode::PageUp: return canvas.OnKey(CanvasKey::PageUp, ctrl);
        case CanvasKeyCode::PageDown: return canvas.OnKey(CanvasKey::PageDown, ctrl);
        // Ctrl+Home and Ctrl+End are reported as unused, while the page keys pass Ctrl on to the
        // canvas. The zoom keys below work the other way round and need Ctrl.
        case CanvasKeyCode::Home: return !ctrl && canvas.OnKey(CanvasKey::Home, false);
        case CanvasKeyCode::End: return !ctrl && canvas.OnKey(CanvasKey::End, false);
        case CanvasKeyCode::ZoomIn: return ctrl && canvas.OnKey(CanvasKey::ZoomIn, false);
        case CanvasKeyCode::ZoomOut: return ctrl && canvas.OnKey(CanvasKey::ZoomOut, false);
        case CanvasKeyCode::Other: return false;
    }
    return false;
}

}  // namespace tessaro
