#pragma once
// The splitter of the main window's client area: the canvas above (row 0), the page list
// below (row 1). It keeps the page list collapsed or 50 to 300 pixels high, opens and closes it
// on a double click on the split bar or command 410, and while the page list is collapsed it
// shows a coloured tip that tells how to bring it back. The canvas keeps its start height
// until the user sets the rows; from then on the page list keeps its height.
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
    // A page list row left between 1 and 49 pixels high collapses; any other height stays.
    void CollapsePageListIfLow();
    // Which row keeps its height when the window changes size (SplitRows.h).
    SplitHold Hold() const { return hold_; }

    // Creates the tool tip of the collapsed page list (after both rows exist).
    void InitSplitterTooltip();
    bool IsTooltipShown() const;

    // The mouse-move rules, at splitter coordinates (also called by the event handler).
    void HandleMouseMove(int x, int y);

protected:
    void OnDoubleClickSash(int x, int y) override;
    bool OnSashPositionChange(int newSashPosition) override;

private:
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    // The height the two rows share (the bar left out).
    int Total() const;
    // Hides a row laid out with no height, shows it again when it has some.
    void ShowRows(SplitRows rows);
    void OnLeave(wxMouseEvent& event);
    void ShowTooltipAt(const wxPoint& screen);
    void HideTooltip();
    int CanvasClientHeight() const;
    int CanvasClientWidth() const;

    wxPopupWindow* tooltip_ = nullptr;
    wxTimer guideTimer_;
    SplitHold hold_;
};

}  // namespace tessaro::frame
