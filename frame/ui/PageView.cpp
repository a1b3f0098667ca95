/*
 * Links the page list's window to its controller in both directions. Events go in as client
 * coordinates or scroll positions; requests for repainting, scroll bar, cursor, capture and timers
 * come back through the PageListHost methods. The constructor hands itself to the list as host
 * before it sends the first size, and the destructor undoes that. Keys take another way: OnKeyDown
 * turns them into command ids that travel up the window chain.
 */
#include "frame/ui/PageView.h"

#include <algorithm>

#include <cairo.h>

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/CZ90417App.h"
#include "frame/PageListCommands.h"
#include "frame/ui/MySplitterWnd.h"
#include "view/EditorCore.h"
#include "view/ui/PopupMenu.h"

namespace tessaro::frame {
namespace {

constexpr int kLineStep = 20;  // pixels per scroll-bar arrow click

wxImage ToWxImage(const ImageSurface& surface) {
    const int w = surface.Width(), h = surface.Height();
    wxImage img(w, h, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const ColorRef c = surface.GetPixel(x, y);
            img.SetRGB(x, y, static_cast<unsigned char>(ColorRefRed(c)), static_cast<unsigned char>(ColorRefGreen(c)),
                       static_cast<unsigned char>(ColorRefBlue(c)));
        }
    }
    return img;
}

// Unpacks 0x00BBGGRR, red in the low byte: 0x317DED gives red 237, green 125, blue 49. ChooseColor
// packs its result the same way.
wxColour ToWx(std::int32_t c) {
    return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>((c >> 16) & 0xFF));
}

}  // namespace

CPageView::CPageView(wxWindow* parent, PageListController& list, wxWindow* canvas, const CommandTable& commands)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      list_(list),
      canvas_(canvas),
      commands_(commands),
      slot_(list.Core().App().ThePageList, &list) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Has to come before ForwardSize below, so that the list already has its window when the first
    // size arrives.
    list_.SetHost(this);

    Bind(wxEVT_PAINT, &CPageView::OnPaint, this);
    Bind(wxEVT_SIZE, &CPageView::OnSize, this);
    Bind(wxEVT_SCROLLWIN_TOP, &CPageView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CPageView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CPageView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CPageView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CPageView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CPageView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CPageView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CPageView::OnScrollWin, this);
    Bind(wxEVT_LEFT_DOWN, &CPageView::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CPageView::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CPageView::OnMouse, this);
    Bind(wxEVT_MOTION, &CPageView::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &CPageView::OnMouse, this);
    Bind(wxEVT_RIGHT_UP, &CPageView::OnRightUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPageView::OnCaptureLost, this);
    // The list's keys come before the main window's (Ctrl+N and Ctrl+P step through the pages
    // here): the hook reaches the focused window before any accelerator.
    Bind(wxEVT_CHAR_HOOK, &CPageView::OnKeyDown, this);
    settleTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { list_.OnResizeSettled(); });
    waitTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (busy_) wxEndBusyCursor();
        busy_ = false;
    });
    ForwardSize();
}

// Ends the wait cursor here because the stopped timer can no longer do it, and gives up the
// capture, which a window must not hold when it is destroyed. The drag is cancelled while this
// window is still the host; the host is then cleared unless another view has taken its place.
CPageView::~CPageView() {
    settleTimer_.Stop();
    waitTimer_.Stop();
    if (busy_) wxEndBusyCursor();
    if (HasCapture()) ReleaseMouse();
    list_.CancelDrag();
    if (list_.Host() == this) list_.SetHost(nullptr);
}

// ---- PageListHost ---------------------------------------------------------------------------

void CPageView::Invalidate() { Refresh(false); }

void CPageView::InvalidateRect(const Rect& r) {
    RefreshRect(wxRect(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0)), false);
}

void CPageView::UpdateNow() { Update(); }

// The thumb is as wide as the client area: with a total of 1000 in a 400 pixel window the furthest
// position is 600. A range of 0 removes the bar, and scrollBarShown_ keeps that from being
// repeated on later reports.
void CPageView::ScrollStateChanged(Size total, int position, bool horizontalBar) {
    const int visible = std::max(GetClientSize().x, 1);
    if (horizontalBar) {
        SetScrollbar(wxHORIZONTAL, position, visible, std::max(total.cx, visible));
        scrollBarShown_ = true;
    } else if (scrollBarShown_) {
        SetScrollbar(wxHORIZONTAL, 0, 0, 0);
        scrollBarShown_ = false;
    }
}

int CPageView::HorizontalScrollBarHeight() { return std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this), 0); }

// Makes a stock cursor on first use and keeps it. The slot is dereferenced after the switch, so an
// enumerator that passes the index test needs a case.
void CPageView::SetListCursor(PageListCursor cursor) {
    const auto index = static_cast<std::size_t>(cursor);
    if (index >= cursors_.size()) return;
    auto& slot = cursors_[index];
    if (!slot) {
        switch (cursor) {
            case PageListCursor::Arrow: slot = std::make_unique<wxCursor>(wxCURSOR_ARROW); break;
            case PageListCursor::Insert: slot = std::make_unique<wxCursor>(wxCURSOR_CROSS); break;
            case PageListCursor::Hand: slot = std::make_unique<wxCursor>(wxCURSOR_HAND); break;
            case PageListCursor::Add: slot = std::make_unique<wxCursor>(wxCURSOR_HAND); break;
            case PageListCursor::Drag: slot = std::make_unique<wxCursor>(wxCURSOR_SIZING); break;
        }
    }
    SetCursor(*slot);
}

void CPageView::GrabMouse() {
    // Capturing twice, or releasing without capture, trips a wxWidgets assertion; hence the tests
    // here and in ReleaseMouseGrab.
    if (!HasCapture()) CaptureMouse();
}

void CPageView::ReleaseMouseGrab() {
    if (HasCapture()) ReleaseMouse();
}

void CPageView::SetTooltip(const std::string& text) {
    if (text.empty())
        UnsetToolTip();
    else
        SetToolTip(wxString::FromUTF8(text));
}

void CPageView::CollapseRow() {
    // The deferred call is queued on this view and dropped with it, so the parent splitter still
    // exists when it runs.
    auto* splitter = dynamic_cast<CMySplitterWnd*>(GetParent());
    if (splitter == nullptr) return;
    const SplitRows rows = splitter->Rows();
    if (rows.pageList == 0) return;
    // Deferred: the row is being laid out when this is asked, and may have grown again by
    // the time it runs (the window is still being placed).
    CallAfter([splitter] { splitter->CollapsePageListIfLow(); });
}

// Each call starts the wait over, so OnResizeSettled runs once, after the last of them. The
// minimum of 1 matters because the timer takes -1 to mean its earlier interval.
void CPageView::RestartSettleTimer(int milliseconds) { settleTimer_.StartOnce(std::max(milliseconds, 1)); }

// wxBeginBusyCursor nests, so busy_ limits it to one per wait; a repeated call just moves the end.
void CPageView::ShowWaitCursor(int milliseconds) {
    if (!busy_) wxBeginBusyCursor();
    busy_ = true;
    waitTimer_.StartOnce(std::max(milliseconds, 1));
}

void CPageView::FocusList() { SetFocus(); }

// Goes through screen coordinates because the two windows have different origins. The right and
// bottom edges count as outside: in a list 100 pixels high, y 99 is a hit and y 100 is not.
std::optional<Point> CPageView::ListPointFromCanvas(Point canvasClient) {
    if (canvas_ == nullptr || !IsShownOnScreen()) return std::nullopt;
    const wxPoint p = ScreenToClient(canvas_->ClientToScreen(wxPoint(canvasClient.x, canvasClient.y)));
    const wxSize s = GetClientSize();
    if (p.x < 0 || p.y < 0 || p.x >= s.x || p.y >= s.y) return std::nullopt;
    return Point{p.x, p.y};
}

std::optional<std::int32_t> CPageView::ChooseColor(std::int32_t initial) {
    wxColourData data;
    data.SetChooseFull(true);
    if (initial >= 0) data.SetColour(ToWx(initial));
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxColour c = dialog.GetColourData().GetColour();
    return static_cast<std::int32_t>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}

// ---- events ---------------------------------------------------------------------------------

void CPageView::ForwardSize() {
    const wxSize client = GetClientSize();
    // The third value is the outer height, which includes the scroll bar and so stays the same
    // when the bar comes or goes.
    list_.SetSize(client.x, client.y, GetSize().y);
}

void CPageView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // With a cairo context, as in GTK 3 builds, the list draws straight into the window. Without
    // one it draws into a surface that is then copied over.
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr != nullptr) {
        Painter painter(cr);
        list_.Paint(painter);
        return;
    }
    const Size cs = list_.ClientSize();
    ImageSurface window = ImageSurface::Create(std::max(cs.cx, 1), std::max(cs.cy, 1), PixelFormat::Rgb24);
    if (!window.IsValid()) return;
    {
        Painter painter(window);
        list_.Paint(painter);
        painter.Flush();
    }
    dc.DrawBitmap(wxBitmap(ToWxImage(window)), 0, 0, false);
}

void CPageView::OnSize(wxSizeEvent& event) {
    ForwardSize();
    event.Skip();
}

void CPageView::OnScrollWin(wxScrollWinEvent& event) {
    if (event.GetOrientation() != wxHORIZONTAL) return;
    const wxEventType t = event.GetEventType();
    const int page = std::max(GetClientSize().x, 1);
    int x = list_.ScrollX();
    // No limit is applied here: at position 10 an arrow click to the left passes -10 to ScrollTo.
    // Thumb events bring their own position.
    if (t == wxEVT_SCROLLWIN_TOP) x = 0;
    else if (t == wxEVT_SCROLLWIN_BOTTOM) x = list_.Layout().stripWidth;
    else if (t == wxEVT_SCROLLWIN_LINEUP) x -= kLineStep;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN) x += kLineStep;
    else if (t == wxEVT_SCROLLWIN_PAGEUP) x -= page;
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN) x += page;
    else x = event.GetPosition();
    list_.ScrollTo(x);
}

// A double click comes as down, up, double click, up, so OnLeftUp also follows OnLeftDoubleClick.
// Single presses take the focus, so that the keys come to this window.
void CPageView::OnMouse(wxMouseEvent& event) {
    const Point p{event.GetX(), event.GetY()};
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_LEFT_DOWN) {
        SetFocus();
        list_.OnLeftDown(p);
    } else if (t == wxEVT_LEFT_UP) {
        list_.OnLeftUp(p);
    } else if (t == wxEVT_LEFT_DCLICK) {
        list_.OnLeftDoubleClick(p);
    } else if (t == wxEVT_RIGHT_DOWN) {
        SetFocus();
        list_.OnRightDown(p);
    } else {
        list_.OnMouseMove(p);
    }
    event.Skip();
}

void CPageView::OnRightUp(wxMouseEvent& event) {
    const PageListPopup popup = list_.OnRightUp({event.GetX(), event.GetY()});
    if (PageListMenuEntries(popup).empty()) return;
    // The insertion line would otherwise stay while the menu is open and after it.
    list_.EraseInsertionMarker();
    PopupCommandMenu(*this, event.GetPosition(), PageListMenuEntries(popup), commands_, PageListMenuId(popup));
}

void CPageView::OnCaptureLost(wxMouseCaptureLostEvent&) { list_.CancelDrag(); }

// A key that matches a table entry is consumed; the others are skipped on to normal handling.
// Escape ends a page drag first and otherwise goes through the table too.
void CPageView::OnKeyDown(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    switch (key) {
        case WXK_DELETE: key = PageListKey::kDelete; break;
        case WXK_HOME: key = PageListKey::kHome; break;
        case WXK_END: key = PageListKey::kEnd; break;
        case WXK_ESCAPE:
            if (list_.DraggingPage()) {
                ReleaseMouseGrab();
                list_.CancelDrag();
                return;
            }
            break;
        default:
            if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
            break;
    }
    for (const PageListKey& k : PageListKeys()) {
        // Ctrl has to match exactly, so an entry without it does not fire while Ctrl is held;
        // Shift and Alt are not compared.
        if (k.key == key && k.ctrl == event.ControlDown()) {
            SendCommand(k.command);
            return;
        }
    }
    event.Skip();
}

void CPageView::SendCommand(int id) {
    // Command events climb from window to parent, so the id gets to the main window without a
    // pointer to it.
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(this);
    ProcessWindowEvent(e);
}

}  // namespace tessaro::frame
