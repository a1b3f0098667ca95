#pragma once
// The splitter of the main window's client area: the canvas above (row 0), the page list
// below (row 1). It keeps the page list collapsed or 50 to 300 pixels high, opens and closes it
// on a double click on the split bar or command 410, and while the page list is collapsed it
// shows a coloured tip that tells how to bring it back.
#include <wx/splitter.h>
#include <wx/timer.h>

#include "frame/SplitRows.h"

class wxPopupWindow;

namespace tessaro::frame {

class CMySplitterWnd : public wxSplitterWindow {
public:
    CMySplitterWnd(wxWindow* parent, wxWindowID id);
    ~CMySplitterWnd() override;

    // Splits into the canvas (row 0, `canvasHeight` high) and the page list.
    void SplitRowsWith(wxWindow* canvas, wxWindow* pageList, int canvasHeight);

    // Current heights of the two rows.
    SplitRows Rows() const;
    // Lays the rows out with the canvas `rows.canvas` high; the page list takes the rest.
    void SetRows(SplitRows rows);

    // Double click and command 410.
    void TogglePageList();

    // Creates the tool tip of the collapsed page list (after both rows exist).
    void InitSplitterTooltip();
    bool IsTooltipShown() const;

    // The mouse-move rules, at splitter coordinates (also called by the event handler).
    void HandleMouseMove(int x, int y);

protected:
    void OnDoubleClickSash(int x, int y) override;
    bool OnSashPositionChange(int newSashPosition) override;

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void ShowTooltipAt(const wxPoint& screen);
    void HideTooltip();
    int CanvasClientHeight() const;
    int CanvasClientWidth() const;

    wxPopupWindow* tooltip_ = nullptr;
    wxTimer guideTimer_;
};

}  // namespace tessaro::frame
