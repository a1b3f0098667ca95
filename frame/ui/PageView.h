#pragma once
// The page list's window: the row under the canvas. Every rule lives in PageListController
// (frame/PageListController.h); this window forwards its size, scroll, mouse, key and paint
// events to it, does for it what only a window can (cursor, capture, tooltip, timers, the
// colour dialog, the pop-up menus), and while it exists it is the page list the editing core
// knows. Its pop-ups open through the pop-up helper and its keys send command ids; both run
// through the main window's table.
#include <array>
#include <memory>

#include <wx/cursor.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "frame/PageListController.h"
#include "view/CommandTable.h"

namespace tessaro::frame {

class CPageView : public wxWindow, public PageListHost {
public:
    // `commands`: the main window's table, whose rules the pop-ups show and through which their
    // commands run.
    CPageView(wxWindow* parent, PageListController& list, wxWindow* canvas, const CommandTable& commands);
    ~CPageView() override;

    PageListController& List() { return list_; }

    // ---- PageListHost ------------------------------------------------------------------------
    void Invalidate() override;
    void InvalidateRect(const Rect& client) override;
    void UpdateNow() override;
    void ScrollStateChanged(Size total, int position, bool horizontalBar) override;
    int HorizontalScrollBarHeight() override;
    void SetListCursor(PageListCursor cursor) override;
    void GrabMouse() override;
    void ReleaseMouseGrab() override;
    void SetTooltip(const std::string& text) override;
    void CollapseRow() override;
    void RestartSettleTimer(int milliseconds) override;
    void ShowWaitCursor(int milliseconds) override;
    void FocusList() override;
    std::optional<Point> ListPointFromCanvas(Point canvasClient) override;
    std::optional<std::int32_t> ChooseColor(std::int32_t initial) override;
    MessageOwner ListOwner() override { return static_cast<wxWindow*>(this); }
    MessageOwner MainOwner() override { return wxGetTopLevelParent(this); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void SendCommand(int id);
    void ForwardSize();

    PageListController& list_;
    wxWindow* canvas_;
    const CommandTable& commands_;
    WindowSlot<PageListWindow> slot_;
    // No owner: each timer's events go to the timer itself, where its handler is bound (an
    // owner would receive them instead).
    wxTimer settleTimer_;
    wxTimer waitTimer_;
    bool busy_ = false;
    bool scrollBarShown_ = false;
    std::array<std::unique_ptr<wxCursor>, 5> cursors_;
};

}  // namespace tessaro::frame
