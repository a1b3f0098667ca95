#pragma once
// The canvas window: shows the current page through the editing core (view/EditorCore.h), which
// holds every rule. The window turns size, scroll, wheel, key and mouse events into calls on the
// core (mouse events as neutral pointer events for the interaction state machine) and copies the
// composed frame to the screen in its paint handler.
#include <array>
#include <memory>
#include <string>

#include <wx/cursor.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "app/WindowInterfaces.h"
#include "view/CommandTable.h"
#include "view/EditorCore.h"
#include "view/HoverAnimator.h"
#include "view/TableEditing.h"
#include "view/interaction/InputEvent.h"

namespace tessaro {

class CMyEdit;

class CZ90417View : public wxScrolledCanvas, public CanvasWindow, public InPlaceEditorWindow {
public:
    // `commands`: the main window's table, whose rules the context menus show and through which
    // their commands run (null: no context menus).
    CZ90417View(wxWindow* parent, EditorCore& core, const CommandTable* commands = nullptr);
    ~CZ90417View() override;

    EditorCore& Core() { return core_; }
    CanvasController& Controller() { return core_.Canvas(); }

    // ---- CanvasWindow ------------------------------------------------------------------------
    void InvalidateAll() override;
    void InvalidateClientRect(const Rect& client) override;
    void UpdateNow() override;
    void ScrollStateChanged(Size total, Point position) override;
    void SetCanvasCursor(int cursor) override;
    void GrabMouse() override;
    void ReleaseMouseGrab() override;
    void FocusCanvas() override;
    void SetCanvasTooltip(const std::string& text) override;
    MessageOwner MessageOwnerWindow() override { return static_cast<wxWindow*>(this); }

    // ---- InPlaceEditorWindow -------------------------------------------------------------------
    bool Open(const InPlaceEditorSetup& setup, const Rect& client) override;
    std::string Text() override;
    void Close() override;
    void MoveTo(const Rect& client) override;
    void Focus() override;
    void Restyle(const InPlaceEditorSetup& setup) override;
    // The text control while a text is edited in place, else null.
    CMyEdit* InPlaceEditControl() { return editor_; }
    // Keys never go nowhere: while the main window has the keys itself (no menu, dialog or other
    // program in front), keys that have no window (the one that had them went with a menu, a
    // dialog or a pane that was rebuilt), or that sit on `keyless` (a window that does nothing
    // with them, which a click gave them to; may be null), go to the open in-place editor, else
    // to the canvas. Called whenever the main window is idle.
    void ReclaimKeys(const wxWindow* keyless);
    HoverAnimator& Hover() { return hover_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeave(wxMouseEvent& event);
    // Starts or stops the comets' timer after the animator saw an event.
    void SyncHoverTimer();
    const wxCursor& CursorFor(int cursor);

    EditorCore& core_;
    const CommandTable* commands_;
    WindowSlot<CanvasWindow> slot_;
    std::array<std::unique_ptr<wxCursor>, 28> cursors_{};
    bool syncingScroll_ = false;
    CMyEdit* editor_ = nullptr;
    HoverAnimator hover_;
    wxTimer hoverTimer_;
    std::string tooltip_;
};

// Makes the canvas window for the main frame's splitter.
wxWindow* CreateCanvasView(wxWindow* parent, EditorCore& core, const CommandTable* commands = nullptr);

}  // namespace tessaro
