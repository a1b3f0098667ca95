/*
 * Paints a small borderless clock window from one state record that is fed from outside. SetClock
 * stores the text and the slide's times and asks for a repaint, and OnPaint turns the record into
 * background, bar and digits. A double click or the menu ends in TogglePause or SetNotation, which
 * change the record first and then call the owner's callback. The window's place is read from the
 * profile on construction and written back on destruction, both times as an offset from the client
 * area of the parent's display.
 */
#include "output/ui/CTimeDlg.h"

#include <gtk/gtk.h>

#include <wx/dcbuffer.h>
#include <wx/display.h>

#include "platform/Profile.h"
#include "view/ui/PopupMenu.h"

namespace tessaro {
namespace {

wxColour ToWx(ColorRef c) {
    return wxColour(static_cast<unsigned char>(ColorRefRed(c)), static_cast<unsigned char>(ColorRefGreen(c)),
                    static_cast<unsigned char>(ColorRefBlue(c)));
}

// Falls back to the first display when there is no window or it lies on none. The area's origin
// need not be 0, so callers add or subtract it around desktop-relative positions.
wxRect Desktop(wxWindow* w) {
    const int index = w ? wxDisplay::GetFromWindow(w) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

}  // namespace

CTimeDlg::CTimeDlg(wxWindow* parent, int notation, std::function<void(bool)> pause,
                   std::function<void(int)> notationChosen)
    : pause_(std::move(pause)), notationChosen_(std::move(notationChosen)) {
    state_.notation = notation;
    // Without a border the window's size is its client size. (Setting the client size of a
    // borderless window before it is shown would leave it mapped at 1 x 1.)
    Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
           wxSize(show::kTimerWindowWidth, show::kTimerWindowHeight), wxBORDER_NONE | wxSTAY_ON_TOP);
    // wxAutoBufferedPaintDC needs this style; OnPaint then has to cover the whole window itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A tool beside the show: clicking it must not take the keys from the show, and the show's
    // modal grab must not keep the pointer from it (a window group of its own).
    GtkWindow* window = GTK_WINDOW(GetHandle());
    gtk_window_set_accept_focus(window, FALSE);
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, window);
    // The window holds its own reference to the group, so dropping ours leaves the group alive as
    // long as the window needs it.
    g_object_unref(group);
    const wxRect desk = Desktop(parent);
    const Profile& profile = AppProfile();
    // Clamping knows only the desktop's size, so the origin is added afterwards: an offset of 20
    // on a display starting at x 1920 puts the window at 1940.
    const PaintPoint at = show::ClampToDesktop(
        PaintPoint{profile.GetInt("CTimeDlg", "PX", 20), profile.GetInt("CTimeDlg", "PY", 20)},
        show::kTimerWindowWidth, show::kTimerWindowHeight, desk.width, desk.height);
    Move(desk.x + at.x, desk.y + at.y);
    Bind(wxEVT_PAINT, &CTimeDlg::OnPaint, this);
    for (const wxEventTypeTag<wxMouseEvent>& t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION,
                                                  wxEVT_RIGHT_UP, wxEVT_LEAVE_WINDOW})
        Bind(t, &CTimeDlg::OnMouse, this);
    menu_.Register(tessaro::Command{kIdPause, [this] { TogglePause(); }, {}, [this] { return state_.paused; }, false});
    // Captures n by value because the handlers outlive the loop. A notation outside 2 to 4 counts
    // as 1 for the check mark, so 0 or 7 marks the first entry.
    for (int n = 1; n <= 4; ++n)
        menu_.Register(tessaro::Command{kIdFirstNotation + n - 1, [this, n] { SetNotation(n); }, {},
                               [this, n] { return (state_.notation >= 2 && state_.notation <= 4 ? state_.notation : 1) == n; },
                               false});
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { TogglePause(); }, kIdPause);
    // One handler serves the four ids: 549 - 547 + 1 gives notation 3.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { SetNotation(e.GetId() - kIdFirstNotation + 1); }, kIdFirstNotation,
         kIdFirstNotation + 3);
}

CTimeDlg::~CTimeDlg() {
    const wxRect desk = Desktop(GetParent());
    const wxPoint p = GetPosition();
    AppProfile().WriteInt("CTimeDlg", "PX", p.x - desk.x);
    AppProfile().WriteInt("CTimeDlg", "PY", p.y - desk.y);
}

void CTimeDlg::SetClock(const std::string& text, int slideElapsed, int slideAllotted) {
    state_.clockText = text;
    state_.slideElapsed = slideElapsed;
    state_.slideAllotted = slideAllotted;
    Refresh(false);
}

// The flag flips before the callback runs, so a callback that reads State() sees the new value.
void CTimeDlg::TogglePause() {
    state_.paused = !state_.paused;
    if (pause_) pause_(state_.paused);
    Refresh(false);
}

// Asks for no repaint, since the digits change only when SetClock brings a new text.
void CTimeDlg::SetNotation(int notation) {
    state_.notation = notation;
    // The show formats the clock by it from its next tick on.
    AppProfile().WriteInt("Last", "DateFormat", notation);
    if (notationChosen_) notationChosen_(notation);
}

void CTimeDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWx(state_.Background())));
    dc.DrawRectangle(-5, -5, size.x + 10, size.y + 10);
    // The bar lies over the background and under the digits, so it must be drawn between them.
    if (const int bar = state_.BarWidth(size.x); bar > 0) {
        dc.SetBrush(wxBrush(ToWx(show::kTimerBarGreen)));
        dc.DrawRectangle(0, 0, bar, size.y);
    }
    // Each character takes one digit cell; a blank leaves its cell empty.
    wxFont font(wxFontInfo(wxSize(0, 40)).Family(wxFONTFAMILY_TELETYPE).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(255, 255, 255));
    int x = 2;
    for (char c : state_.clockText) {
        if (show::TimerWindowState::DigitCell(c) >= 0) {
            const wxString s(c);
            const wxSize t = dc.GetTextExtent(s);
            // Centres the glyph in its cell, so digits of different widths do not shift their
            // neighbours.
            dc.DrawText(s, x + (show::kTimerDigitWidth - t.x) / 2, 2 + (show::kTimerDigitHeight - t.y) / 2);
        }
        x += show::kTimerDigitWidth;
    }
}

void CTimeDlg::OnMouse(wxMouseEvent& event) {
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_LEFT_DOWN) {
        dragging_ = true;
        grip_ = event.GetPosition();
        // Capture keeps motion events coming when the pointer outruns the window during a drag.
        if (!HasCapture()) CaptureMouse();
    } else if (t == wxEVT_LEFT_UP || t == wxEVT_LEAVE_WINDOW) {
        // Leaving the window ends a drag only without capture; while captured, only the button's
        // release does.
        if (t == wxEVT_LEFT_UP || !HasCapture()) dragging_ = false;
        if (t == wxEVT_LEFT_UP && HasCapture()) ReleaseMouse();
    } else if (t == wxEVT_MOTION && dragging_) {
        const wxRect desk = Desktop(GetParent());
        // The event's own position is relative to the window, which moves during the drag, so the
        // screen position is used. With the pointer at 500 and a grip of 30, the left edge goes to
        // 470 before clamping.
        const wxPoint screen = wxGetMousePosition();
        const wxSize size = GetSize();
        const PaintPoint at = show::ClampToDesktop(PaintPoint{screen.x - grip_.x - desk.x, screen.y - grip_.y - desk.y},
                                                   size.x, size.y, desk.width, desk.height);
        Move(desk.x + at.x, desk.y + at.y);
    } else if (t == wxEVT_LEFT_DCLICK) {
        TogglePause();
    } else if (t == wxEVT_RIGHT_UP) {
        // Built once, on the first right click. The ids must match those registered in the
        // constructor, where the handlers and check states are.
        static const std::vector<MenuEntry> entries = {
            MenuCheck(kIdPause, "一時停止/再進行(&P)\tWClick"),
            MenuSeparator(),
            MenuSubmenu("時間の表記法(&D)", {MenuCheck(kIdFirstNotation, "時:分:秒(&1)"), MenuCheck(kIdFirstNotation + 1, "分:秒(&2)"),
                                             MenuCheck(kIdFirstNotation + 2, "分(&3)"), MenuCheck(kIdFirstNotation + 3, "秒(&4)")}),
        };
        PopupCommandMenu(*this, event.GetPosition(), entries, menu_);
    }
}

}  // namespace tessaro
