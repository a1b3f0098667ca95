#pragma once
// The canvas window: shows the current page through the canvas controller (view/), which holds
// every rule; this window forwards size, scroll, mouse wheel, key and command events to it and
// copies the composed frame to the screen in its paint handler.
#include <array>
#include <memory>

#include <wx/cursor.h>
#include <wx/scrolwin.h>

#include "view/CanvasController.h"

namespace tessaro {

class CZ90417App;

class CZ90417View : public wxScrolledCanvas, public CanvasHost {
public:
    CZ90417View(wxWindow* parent, CZ90417App& app);
    ~CZ90417View() override;

    CanvasController& Controller() { return controller_; }

    // After a document was made new or opened: the view's state back to idle.
    void OnInitialUpdate();

    // ---- CanvasHost ------------------------------------------------------------------------
    void InvalidateAll() override;
    void InvalidateRect(const Rect& client) override;
    void UpdateNow() override;
    void ScrollStateChanged(const ScrollSizes& sizes, Point position) override;
    void MarkModified() override;
    void UpdateStatusBar(bool clear) override;
    bool HasPageList() override;
    void SetZoomPaneText(const std::string& text) override;
    CanvasDisplaySettings DisplaySettings() override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMenu(wxCommandEvent& event);
    const wxCursor& CursorFor(int cursor);

    CZ90417App& app_;
    CanvasController controller_;
    std::array<std::unique_ptr<wxCursor>, 28> cursors_{};
    bool syncingScroll_ = false;
};

// Makes the canvas window for the main frame's splitter.
wxWindow* CreateCanvasView(wxWindow* parent, CZ90417App& app);
// Runs the view's initial update after a new or opened document (no-op for other windows).
void CanvasViewInitialUpdate(wxWindow* view);

}  // namespace tessaro
