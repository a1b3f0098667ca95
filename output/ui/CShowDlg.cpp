#include "output/ui/CShowDlg.h"

#include <cairo.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include "app/CZ90417App.h"
#include "output/ShowSetup.h"
#include "output/ui/CMesDlg.h"
#include "output/ui/CTimeDlg.h"
#include "platform/Profile.h"

namespace tessaro {
namespace {

// About one frame of a 60 Hz display.
constexpr int kFrameMs = 16;

wxColour ToWx(ColorRef c) {
    return wxColour(static_cast<unsigned char>(ColorRefRed(c)), static_cast<unsigned char>(ColorRefGreen(c)),
                    static_cast<unsigned char>(ColorRefBlue(c)));
}

// The keys the show knows.
show::ShowKey KeyOf(int code) {
    switch (code) {
        case 'N': case 'n': return show::ShowKey::N;
        case 'P': case 'p': return show::ShowKey::P;
        case 'C': case 'c': return show::ShowKey::C;
        case WXK_DELETE: case WXK_NUMPAD_DELETE: return show::ShowKey::Delete;
        case WXK_LEFT: case WXK_NUMPAD_LEFT: return show::ShowKey::Left;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return show::ShowKey::Right;
        case WXK_UP: case WXK_NUMPAD_UP: return show::ShowKey::Up;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: return show::ShowKey::Down;
        case WXK_NUMPAD_ADD: return show::ShowKey::NumpadPlus;
        case WXK_NUMPAD_SUBTRACT: return show::ShowKey::NumpadMinus;
        case WXK_RETURN: case WXK_NUMPAD_ENTER: return show::ShowKey::Enter;
        case WXK_ESCAPE: return show::ShowKey::Escape;
        default: return show::ShowKey::Other;
    }
}

bool WindowManagerCanGoFullScreen() {
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr && GDK_IS_X11_DISPLAY(display))
        return gdk_x11_screen_supports_net_wm_hint(gdk_display_get_default_screen(display),
                                                   gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
#endif
    return true;
}

wxRect DisplayRect(wxWindow* parent) {
    const int index = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
}

}  // namespace

CShowDlg::CShowDlg(wxWindow* parent, CZ90417App& app, int mode, PageRenderer* renderer, StoreTimes store)
    : store_(std::move(store)) {
    const wxRect screen = DisplayRect(parent);
    Create(parent, wxID_ANY, wxEmptyString, screen.GetPosition(), screen.GetSize(), wxBORDER_NONE);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The slides are shown in a child that fills the window: a top-level window of the toolkit
    // never holds the keyboard focus itself, so without a child no key would reach the show.
    screen_ = new wxWindow(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxWANTS_CHARS | wxBORDER_NONE);
    screen_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(screen_, 1, wxEXPAND);
    SetSizer(sizer);
    DocumentData& doc = app.Document();
    if (renderer == nullptr) {
        ownRenderer_ = std::make_unique<PageRenderer>(doc);
        renderer = ownRenderer_.get();
    }
    source_ = std::make_unique<PageSlideSource>(doc, *renderer);
    show::ShowConfig config =
        MakeShowConfig(doc.DocumentHeader, mode, screen.width, screen.height, wxDisplayDepth(), AppProfile());
    notation_ = config.timeNotation;
    engine_ = std::make_unique<show::ShowEngine>(std::move(config), *source_, *this);

    screen_->Bind(wxEVT_PAINT, &CShowDlg::OnPaint, this);
    // Keys come to the window from the focused child first.
    Bind(wxEVT_CHAR_HOOK, &CShowDlg::OnCharHook, this);
    Bind(wxEVT_TIMER, &CShowDlg::OnTimer, this);
    for (const wxEventTypeTag<wxMouseEvent>& t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                                                  wxEVT_RIGHT_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        screen_->Bind(t, &CShowDlg::OnMouse, this);
    // The close box of a window manager ends the show as Escape does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndShow(); });
}

CShowDlg::~CShowDlg() {
    engine_->Shutdown();
    for (auto& t : timers_)
        if (t) t->Stop();
}

int CShowDlg::ShowModal() {
    if (!engine_->Start()) return wxID_CANCEL;
    // A window manager is asked to let it cover panels and docks too. Without one it covers the
    // display already, and the toolkit's own way of going full screen there would only make
    // every paint slow.
    CallAfter([this] {
        if (IsShown() && !ending_ && WindowManagerCanGoFullScreen()) ShowFullScreen(true, wxFULLSCREEN_ALL);
        screen_->SetFocus();
        // The timer window comes once the show covers the screen and holds the keys, so that
        // it is above the show.
        if (timerWanted_ && timer_ != nullptr && !ending_) timer_->Show(true);
    });
    return wxDialog::ShowModal();
}

// ---- host -----------------------------------------------------------------------------------

void CShowDlg::Invalidate(const PaintRect& r) {
    if (r.right > r.left && r.bottom > r.top) screen_->RefreshRect(wxRect(r.left, r.top, r.Width(), r.Height()), false);
}

void CShowDlg::UpdateNow() {
    // Nothing to force: transition steps come at most once a display frame, and the event loop
    // paints what they invalidated before the next one. A forced paint per step costs more
    // than a frame on some X servers and would only slow the transition down.
}

void CShowDlg::SetTimer(int id, int milliseconds) {
    if (id < 0 || static_cast<std::size_t>(id) >= timers_.size()) return;
    auto& t = timers_[static_cast<std::size_t>(id)];
    if (!t) t = std::make_unique<wxTimer>(this, id);
    // Transition steps come at most once a display frame, so each can be seen, and the window
    // paints and takes input in between.
    const int minimum = id == show::kTimerTransition ? kFrameMs : 1;
    t->Start(std::max(milliseconds, minimum));
}

void CShowDlg::KillTimer(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= timers_.size()) return;
    if (auto& t = timers_[static_cast<std::size_t>(id)]) t->Stop();
}

void CShowDlg::EndShow() {
    if (ending_) return;
    ending_ = true;
    for (auto& t : timers_)
        if (t) t->Stop();
    if (IsModal()) EndModal(wxID_CANCEL);
    else CallAfter([this] {
        if (IsModal()) EndModal(wxID_CANCEL);
    });
}

PaintPoint CShowDlg::CursorPosition() {
    const wxPoint p = screen_->ScreenToClient(wxGetMousePosition());
    return PaintPoint{p.x, p.y};
}

void CShowDlg::PlaySound(int sound) { sound_.Play(sound); }

void CShowDlg::SetCursorVisible(bool visible) { screen_->SetCursor(visible ? wxNullCursor : wxCursor(wxCURSOR_BLANK)); }

std::optional<ColorRef> CShowDlg::ChooseColor(ColorRef current) {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(ToWx(current));
    wxColourDialog dlg(this, &data);
    if (dlg.ShowModal() != wxID_OK) return std::nullopt;
    const wxColour c = dlg.GetColourData().GetColour();
    return MakeColorRef(c.Red(), c.Green(), c.Blue());
}

void CShowDlg::RunHintPopup(int x, int y) {
    const wxPoint at = screen_->ClientToScreen(wxPoint(x, y));
    CMesDlg popup(this, at.x, at.y);
    popup.ShowModal();
}

void CShowDlg::ShowTooltip(const std::string& text) {
    wxToolTip::SetDelay(500);
    wxToolTip::SetAutoPop(5000);
    wxToolTip::SetReshow(500);
    screen_->SetToolTip(wxString::FromUTF8(text));
}

void CShowDlg::HideTooltip() { screen_->UnsetToolTip(); }

void CShowDlg::ShowTimerWindow(bool shown) {
    if (shown && timer_ == nullptr) {
        timer_ = new CTimeDlg(
            this, notation_,
            [this](bool paused) {
                if (paused) engine_->PauseClock();
                else engine_->ResumeClock();
            },
            [this](int notation) { engine_->SetTimeNotation(notation); });
    }
    timerWanted_ = shown;
    // Before the show is on the screen the window waits: shown first, it would end up under it.
    if (timer_ != nullptr && (!shown || IsShown())) timer_->Show(shown);
}

void CShowDlg::ClockChanged(const show::ClockState& clock) {
    if (timer_ != nullptr) timer_->SetClock(clock.text, clock.slideElapsed, clock.slideAllotted);
}

void CShowDlg::RunResultDialog(int mode, bool timesChanged, std::vector<int>& seconds) {
    RunResultChart(this, mode, timesChanged, seconds, source_.get(), store_);
}

// ---- events ---------------------------------------------------------------------------------

void CShowDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(screen_);

    const ImageSurface& frame = engine_->Frame();
    if (!frame.IsValid()) return;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr) {
        // The update region is the clip already: one copy of the composed screen.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, frame.CairoSurface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
    // Without a Cairo context: the invalidated rectangles through an image.
    for (wxRegionIterator it(screen_->GetUpdateRegion()); it; ++it) {
        const wxRect r = it.GetRect().Intersect(wxRect(0, 0, frame.Width(), frame.Height()));
        if (r.IsEmpty()) continue;
        wxImage img(r.width, r.height, false);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const ColorRef c = frame.GetPixel(r.x + x, r.y + y);
                img.SetRGB(x, y, static_cast<unsigned char>(ColorRefRed(c)), static_cast<unsigned char>(ColorRefGreen(c)),
                           static_cast<unsigned char>(ColorRefBlue(c)));
            }
        dc.DrawBitmap(wxBitmap(img), r.x, r.y, false);
    }
}

void CShowDlg::OnCharHook(wxKeyEvent& event) {
    // Every key stays with the show: Enter and Escape are its keys, not the dialog's.
    if (!engine_->OnKey(KeyOf(event.GetKeyCode()), event.ShiftDown())) event.Skip();
}

void CShowDlg::OnTimer(wxTimerEvent& event) { engine_->OnTimer(event.GetId()); }

void CShowDlg::OnMouse(wxMouseEvent& event) {
    const int x = event.GetX(), y = event.GetY();
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_LEFT_DOWN) engine_->OnLeftDown(x, y);
    else if (t == wxEVT_LEFT_DCLICK) engine_->OnLeftDoubleClick(x, y);
    else if (t == wxEVT_RIGHT_DOWN) engine_->OnRightDown(x, y);
    else if (t == wxEVT_RIGHT_UP) engine_->OnRightUp(x, y);
    else if (t == wxEVT_RIGHT_DCLICK) engine_->OnRightDoubleClick(x, y);
    else if (t == wxEVT_MOTION) engine_->OnMouseMove(x, y, event.RightIsDown());
    else if (t == wxEVT_MOUSEWHEEL) engine_->OnWheel(event.GetWheelRotation());
}

void RunSlideshow(wxWindow* parent, CZ90417App& app, int mode, PageRenderer* renderer, const StoreTimes& store) {
    CShowDlg show(parent, app, mode, renderer, store);
    show.ShowModal();
}

}  // namespace tessaro
