#include "frame/ui/MySplitterWnd.h"

#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/CZ90417App.h"

namespace tessaro::frame {
namespace {

// Tip colours: white-yellow text on blue.
const wxColour kTipBack(0x6B, 0x9E, 0xF7);
const wxColour kTipText(0xFF, 0xF7, 0xC6);
constexpr int kTipMaxWidth = 512;
constexpr int kGuideMilliseconds = 500;

}  // namespace

CMySplitterWnd::CMySplitterWnd(wxWindow* parent, wxWindowID id)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE | wxCLIP_CHILDREN),
      guideTimer_(this) {
    // The page list may be 0 pixels high; unsplitting is prevented in OnSashPositionChange.
    SetMinimumPaneSize(0);
    // Which row grows or shrinks with the window is decided in OnSize (SplitRows.h).
    SetSashGravity(0.0);
    Bind(wxEVT_SIZE, &CMySplitterWnd::OnSize, this);
    Bind(wxEVT_MOTION, &CMySplitterWnd::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CMySplitterWnd::OnLeave, this);
    // The guide text goes away after half a second without holding up the window.
    Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        if (theApp.StatusPanes) theApp.StatusPanes->SetInformation("");
    });
}

CMySplitterWnd::~CMySplitterWnd() {
    guideTimer_.Stop();
    if (tooltip_) tooltip_->Destroy();
}

void CMySplitterWnd::SplitRowsWith(wxWindow* canvas, wxWindow* pageList, int canvasHeight) {
    hold_ = SplitHold{true, canvasHeight};
    SplitHorizontally(canvas, pageList, RowsForHeight(Total(), hold_).canvas);
}

int CMySplitterWnd::Total() const {
    const int total = GetClientSize().y - GetSashSize();
    return total < 0 ? 0 : total;
}

void CMySplitterWnd::OnSize(wxSizeEvent& event) {
    // Before the splitter's own handler, which lays the rows out at the position asked here.
    if (IsSplit()) {
        const SplitRows rows = RowsForHeight(Total(), hold_);
        SetSashPosition(rows.canvas, false);
        ShowRows(rows);
    }
    event.Skip();
}

void CMySplitterWnd::ShowRows(SplitRows rows) {
    // GTK cannot give a window no height: one sized to 0 keeps the place it had, where it
    // would lie over the other row and the split bar and take their clicks. A row of no
    // height is hidden instead.
    const auto show = [](wxWindow* w, bool on) {
        if (w != nullptr && w->IsShown() != on) w->Show(on);
    };
    show(GetWindow1(), rows.canvas > 0);
    show(GetWindow2(), rows.pageList > 0);
}

SplitRows CMySplitterWnd::Rows() const {
    if (!IsSplit()) return SplitRows{GetClientSize().y, 0};
    const int h0 = GetSashPosition();
    const int h1 = GetClientSize().y - h0 - GetSashSize();
    return SplitRows{h0, h1 < 0 ? 0 : h1};
}

void CMySplitterWnd::SetRows(SplitRows rows) {
    // The user has set the rows: from now on the page list keeps its height.
    const int pageList = Total() - rows.canvas;
    hold_ = SplitHold{false, pageList < 0 ? 0 : pageList};
    const SplitRows laid = RowsForHeight(Total(), hold_);
    ShowRows(laid);
    SetSashPosition(laid.canvas, true);
    UpdateSize();
}

void CMySplitterWnd::CollapsePageListIfLow() {
    const SplitRows rows = Rows();
    if (rows.pageList > 0 && rows.pageList < kPageListMinHeight) SetRows(SplitRows{rows.canvas + rows.pageList, 0});
}

void CMySplitterWnd::TogglePageList() { SetRows(frame::TogglePageList(Rows(), CanvasClientHeight())); }

int CMySplitterWnd::CanvasClientHeight() const {
    const wxWindow* canvas = GetWindow1();
    return canvas ? canvas->GetClientSize().y : 0;
}

int CMySplitterWnd::CanvasClientWidth() const {
    const wxWindow* canvas = GetWindow1();
    return canvas ? canvas->GetClientSize().x : 0;
}

void CMySplitterWnd::OnDoubleClickSash(int, int) {
    // Instead of unsplitting, the page list opens or closes.
    TogglePageList();
}

bool CMySplitterWnd::OnSashPositionChange(int newSashPosition) {
    // Dragging the bar to an edge would remove a row for good; stop short of it instead, the
    // mouse-move rule then collapses the page list.
    const int height = GetClientSize().y;
    if (newSashPosition <= 4 || newSashPosition >= height - 4) return false;
    if (newSashPosition > height - GetSashSize()) return false;
    // A bar dragged by the user: the page list keeps the height it is given.
    const int pageList = Total() - newSashPosition;
    hold_ = SplitHold{false, pageList < 0 ? 0 : pageList};
    ShowRows(RowsForHeight(Total(), hold_));
    return true;
}

void CMySplitterWnd::InitSplitterTooltip() {
    if (tooltip_) return;
    tooltip_ = new wxPopupWindow(this, wxBORDER_SIMPLE);
    tooltip_->SetBackgroundColour(kTipBack);
    auto* text = new wxStaticText(tooltip_, wxID_ANY, wxString::FromUTF8(kCollapsedPageListHint));
    text->SetForegroundColour(kTipText);
    text->SetBackgroundColour(kTipBack);
    text->Wrap(kTipMaxWidth);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Margins left 2, top 1, right 2, bottom 1.
    sizer->Add(text, 0, wxLEFT | wxRIGHT, 2);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->AddSpacer(1);
    outer->Add(sizer);
    outer->AddSpacer(1);
    tooltip_->SetSizerAndFit(outer);
}

bool CMySplitterWnd::IsTooltipShown() const { return tooltip_ && tooltip_->IsShown(); }

void CMySplitterWnd::ShowTooltipAt(const wxPoint& screen) {
    if (!tooltip_) return;
    const wxSize size = tooltip_->GetSize();
    // Above the pointer: the collapsed bar sits at the bottom of the window.
    tooltip_->Position(wxPoint(screen.x + 12, screen.y - size.y - 8), wxSize(0, 0));
    if (!tooltip_->IsShown()) tooltip_->Show();
}

void CMySplitterWnd::HideTooltip() {
    if (tooltip_ && tooltip_->IsShown()) tooltip_->Hide();
}

void CMySplitterWnd::HandleMouseMove(int x, int y) {
    if (!IsInsideSplitterMoveArea(x, y, CanvasClientWidth())) return;
    const SplitRows rows = Rows();
    if (rows.pageList < 1) {
        ShowTooltipAt(ClientToScreen(wxPoint(x, y)));
        if (theApp.DspGuide && theApp.StatusPanes) {
            theApp.StatusPanes->SetInformation(kCollapsedPageListHint);
            guideTimer_.StartOnce(kGuideMilliseconds);
        }
    } else {
        HideTooltip();
    }
    if (const auto clamped = ClampPageListRow(rows)) SetRows(*clamped);
}

void CMySplitterWnd::OnMotion(wxMouseEvent& event) {
    if (!event.Dragging()) HandleMouseMove(event.GetX(), event.GetY());
    event.Skip();  // the splitter still tracks a drag of its bar
}

void CMySplitterWnd::OnLeave(wxMouseEvent& event) {
    HideTooltip();
    event.Skip();
}

}  // namespace tessaro::frame
