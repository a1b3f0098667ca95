#include "view/ui/CZ90417View.h"

#include <cairo.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "app/CZ90417App.h"
#include "view/CanvasWheel.h"
#include "view/ContextMenus.h"
#include "view/Cursors.h"
#include "view/TableCommands.h"
#include "view/ui/CMyEdit.h"
#include "view/ui/CanvasDropTarget.h"
#include "view/ui/PopupMenu.h"
#include "view/SelectionCommands.h"
#include "view/TextCommands.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro {

namespace {

wxImage ToWxImage(const ImageSurface& surface) {
    const int w = surface.Width(), h = surface.Height();
    wxImage img(w, h, false);
    img.InitAlpha();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const ColorRef c = surface.GetPixel(x, y);
            const int a = surface.GetAlpha(x, y);
            // Stored premultiplied; wx wants straight colours.
            auto un = [a](int v) { return a > 0 ? std::min(255, v * 255 / a) : 0; };
            img.SetRGB(x, y, static_cast<unsigned char>(un(ColorRefRed(c))),
                       static_cast<unsigned char>(un(ColorRefGreen(c))),
                       static_cast<unsigned char>(un(ColorRefBlue(c))));
            img.SetAlpha(x, y, static_cast<unsigned char>(std::max(a, 0)));
        }
    }
    return img;
}

}  // namespace

CZ90417View::CZ90417View(wxWindow* parent, EditorCore& core, const CommandTable* commands)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      core_(core),
      commands_(commands),
      slot_(core.App().TheView, this),
      hover_(core),
      hoverTimer_(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The whole frame is composed off screen; the window is never scrolled by moving pixels.
    EnableScrolling(false, false);
    SetScrollRate(1, 1);

    Bind(wxEVT_PAINT, &CZ90417View::OnPaint, this);
    Bind(wxEVT_SIZE, &CZ90417View::OnSize, this);
    Bind(wxEVT_SCROLLWIN_TOP, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CZ90417View::OnScrollWin, this);
    Bind(wxEVT_MOUSEWHEEL, &CZ90417View::OnWheel, this);
    Bind(wxEVT_LEFT_DOWN, &CZ90417View::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CZ90417View::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CZ90417View::OnMouse, this);
    Bind(wxEVT_MOTION, &CZ90417View::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CZ90417View::OnCaptureLost, this);
    Bind(wxEVT_RIGHT_UP, &CZ90417View::OnRightUp, this);
    Bind(wxEVT_CHAR_HOOK, &CZ90417View::OnCharHook, this);
    Bind(wxEVT_KEY_DOWN, &CZ90417View::OnKeyDown, this);
    Bind(wxEVT_LEAVE_WINDOW, &CZ90417View::OnLeave, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        hover_.Tick();
        SyncHoverTimer();
    }, hoverTimer_.GetId());

    const wxSize s = GetClientSize();
    Controller().SetClientSize(s.x, s.y);
    Controller().UpdateScrollSizes();
    Controller().Redraw();
    core_.InPlaceEditor = this;
    SetDropTarget(new CanvasDropTarget(this, core_));
}

CZ90417View::~CZ90417View() {
    hoverTimer_.Stop();
    // A drag in progress ends with the window; the core outlives it.
    core_.Interaction().Cancel();
    if (core_.InPlaceEditor == this) core_.InPlaceEditor = nullptr;
    editor_ = nullptr;  // a child window: destroyed with the view
}

// ---- InPlaceEditorWindow ----------------------------------------------------------------------

bool CZ90417View::Open(const InPlaceEditorSetup& setup, const Rect& client) {
    Close();
    editor_ = new CMyEdit(this, client, setup.alignH, !setup.cell);
    if (!editor_->BeginInPlaceEdit(setup)) {
        Close();
        return false;
    }
    ReleaseMouseGrab();
    return true;
}

std::string CZ90417View::Text() { return editor_ != nullptr ? editor_->EditorText() : std::string(); }

void CZ90417View::Close() {
    if (editor_ == nullptr) return;
    CMyEdit* closing = editor_;
    editor_ = nullptr;
    // The keys come back to the canvas, also when a menu or a dialog (the show, a file dialog)
    // has them while the editor closes: they would go back to nowhere when it closes.
    if (closing->HoldsWindowKeys()) SetFocus();
    closing->Hide();
    // A key of the editor itself may be closing it (Ctrl+S saves, which stores the text first):
    // the control goes once that key's event is over, not from under it.
    if (wxTheApp != nullptr)
        wxTheApp->ScheduleForDestruction(closing);
    else
        closing->Destroy();
}

void CZ90417View::MoveTo(const Rect& client) {
    if (editor_ != nullptr) editor_->MoveTo(client);
}

void CZ90417View::Restyle(const InPlaceEditorSetup& setup) {
    if (editor_ != nullptr) editor_->Restyle(setup);
}

void CZ90417View::Focus() {
    if (editor_ == nullptr) return;
    editor_->SetFocus();
    // The click or key that got here (a press on the canvas or the page list) may give the keys
    // to its own window once it is over: the editor, still open, takes them back then.
    CallAfter([this] {
        if (editor_ != nullptr) editor_->SetFocus();
    });
}

void CZ90417View::ReclaimKeys(const wxWindow* keyless) {
    wxWindow* top = wxGetTopLevelParent(this);
    GtkWidget* handle = top != nullptr ? top->GetHandle() : nullptr;
    if (handle == nullptr || !GTK_IS_WINDOW(handle) || !IsShownOnScreen()) return;
    GtkWindow* window = GTK_WINDOW(handle);
    if (!gtk_window_is_active(window) || gtk_grab_get_current() != nullptr) return;
    if (gtk_window_get_focus(window) != nullptr) {
        wxWindow* holder = wxWindow::FindFocus();
        const bool onKeyless = keyless != nullptr && holder != nullptr && (holder == keyless || keyless->IsDescendant(holder));
        if (!onKeyless) return;
    }
    if (editor_ != nullptr) editor_->SetFocus();
    else SetFocus();
}

// ---- CanvasWindow ---------------------------------------------------------------------------

void CZ90417View::InvalidateAll() { Refresh(false); }

void CZ90417View::InvalidateClientRect(const Rect& r) {
    RefreshRect(wxRect(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0)), false);
}

void CZ90417View::UpdateNow() { Update(); }

void CZ90417View::ScrollStateChanged(Size total, Point position) {
    if (syncingScroll_) return;
    syncingScroll_ = true;
    SetScrollbars(1, 1, total.cx, total.cy, position.x, position.y, true);
    syncingScroll_ = false;
}

void CZ90417View::SetCanvasCursor(int cursor) { SetCursor(CursorFor(cursor)); }

void CZ90417View::GrabMouse() {
    if (!HasCapture()) CaptureMouse();
}

void CZ90417View::ReleaseMouseGrab() {
    if (HasCapture()) ReleaseMouse();
}

void CZ90417View::FocusCanvas() { SetFocus(); }

void CZ90417View::SetCanvasTooltip(const std::string& text) {
    // Set again only when it changes: a tip that is set anew starts its delay over.
    if (text == tooltip_) return;
    tooltip_ = text;
    if (text.empty())
        UnsetToolTip();
    else
        SetToolTip(wxString::FromUTF8(text));
}

// ---- events ---------------------------------------------------------------------------------

void CZ90417View::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr != nullptr) {
        Painter painter(cr);
        Controller().Paint(painter);
        return;
    }
    // Without a Cairo context: compose into an image and copy that.
    const Size cs = Controller().ClientSize();
    ImageSurface window = ImageSurface::Create(std::max(cs.cx, 1), std::max(cs.cy, 1), PixelFormat::Argb32);
    if (!window.IsValid()) return;
    {
        Painter painter(window);
        Controller().Paint(painter);
        painter.Flush();
    }
    dc.DrawBitmap(wxBitmap(ToWxImage(window)), 0, 0, false);
}

void CZ90417View::OnSize(wxSizeEvent& event) {
    const wxSize s = GetClientSize();
    Controller().SetClientSize(s.x, s.y);
    Refresh(false);
    event.Skip();
}

void CZ90417View::OnScrollWin(wxScrollWinEvent& event) {
    const bool vertical = event.GetOrientation() == wxVERTICAL;
    const wxEventType t = event.GetEventType();
    ScrollAction action = ScrollAction::Track;
    if (t == wxEVT_SCROLLWIN_TOP) action = ScrollAction::Top;
    else if (t == wxEVT_SCROLLWIN_BOTTOM) action = ScrollAction::Bottom;
    else if (t == wxEVT_SCROLLWIN_LINEUP) action = ScrollAction::LineUp;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN) action = ScrollAction::LineDown;
    else if (t == wxEVT_SCROLLWIN_PAGEUP) action = ScrollAction::PageUp;
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN) action = ScrollAction::PageDown;
    Controller().OnScroll(vertical, action, event.GetPosition());
    // A thumb being dragged keeps the console hidden until it is let go; every other action
    // is over at once.
    if (t != wxEVT_SCROLLWIN_THUMBTRACK) Controller().OnScrollEnded();
}

void CZ90417View::OnWheel(wxMouseEvent& event) {
    WheelEvent wheel;
    wheel.client = {event.GetX(), event.GetY()};
    wheel.down = event.GetWheelRotation() < 0;
    wheel.modifiers = {event.ControlDown(), event.ShiftDown(), event.AltDown()};
    wheel.rightHeld = event.RightIsDown();
    WheelOnCanvas(core_, wheel);
}

void CZ90417View::OnMouse(wxMouseEvent& event) {
    PointerEvent e;
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_LEFT_DOWN) e.action = PointerEvent::Action::Down;
    else if (t == wxEVT_LEFT_UP) e.action = PointerEvent::Action::Up;
    else if (t == wxEVT_LEFT_DCLICK) e.action = PointerEvent::Action::DoubleClick;
    else e.action = PointerEvent::Action::Move;
    if (e.action != PointerEvent::Action::Move) e.button = MouseButton::Left;
    e.client = {event.GetX(), event.GetY()};
    e.modifiers = {event.ControlDown(), event.ShiftDown(), event.AltDown()};
    e.leftHeld = event.LeftIsDown();
    // The comets stop before a press reaches the interaction, whose drag may draw feedback.
    hover_.OnPointer(e);
    const CMyEdit* before = editor_;
    core_.Interaction().HandlePointer(e);
    SyncHoverTimer();
    // The toolkit gives the canvas the keyboard focus after a press: a press that opened the
    // editor hands it to the editor once that is done, or the first keys would go nowhere.
    if (editor_ != nullptr && editor_ != before) {
        CallAfter([this] {
            if (editor_ != nullptr) editor_->SetFocus();
        });
    }
    event.Skip();
}

void CZ90417View::OnLeave(wxMouseEvent& event) {
    hover_.Stop();
    SyncHoverTimer();
    event.Skip();
}

void CZ90417View::SyncHoverTimer() {
    if (!hover_.Running()) {
        if (hoverTimer_.IsRunning()) hoverTimer_.Stop();
        return;
    }
    if (!hoverTimer_.IsRunning() || hoverTimer_.GetInterval() != hover_.IntervalMs())
        hoverTimer_.Start(hover_.IntervalMs());
}

// Another window took the mouse: the drag ends as Esc would end it, nothing committed.
void CZ90417View::OnCaptureLost(wxMouseCaptureLostEvent&) { core_.Interaction().Cancel(); }

void CZ90417View::OnRightUp(wxMouseEvent& event) {
    hover_.Stop();
    SyncHoverTimer();
    if (commands_ == nullptr) return;
    // The menu that fits what lies under the pointer, chosen (and selected) by the core; its
    // items' grey and check states, by that menu's rules, and their commands come from the main
    // window's table.
    const ContextMenu choice = ChooseContextMenu(core_, {event.GetX(), event.GetY()});
    if (choice == ContextMenu::None) return;
    PopupCommandMenu(*this, event.GetPosition(), ContextMenuEntries(choice), *commands_, ContextMenuId(choice));
}

void CZ90417View::OnCharHook(wxKeyEvent& event) {
    hover_.Stop();
    SyncHoverTimer();
    // The canvas's command keys, as commands of the main window. Taken from the hook, which
    // comes before the main window's accelerators (its Ctrl+A selects the text of an edit
    // field), and only while the canvas itself has the keyboard focus: the in-place editor, a
    // child window, keeps its Delete and Ctrl+A.
    if (FindFocus() == this) {
        const int code = event.GetKeyCode();
        for (const CanvasAccelerator& a : CanvasAccelerators()) {
            bool key = code == a.key;
            if (a.key == CanvasAccelerator::kDelete) key = code == WXK_DELETE || code == WXK_NUMPAD_DELETE;
            if (a.key == CanvasAccelerator::kHome) key = code == WXK_HOME || code == WXK_NUMPAD_HOME;
            if (a.key == CanvasAccelerator::kEnd) key = code == WXK_END || code == WXK_NUMPAD_END;
            if (!key || event.GetModifiers() != (a.ctrl ? wxMOD_CONTROL : wxMOD_NONE)) continue;
            wxCommandEvent command(wxEVT_MENU, a.command);
            command.SetEventObject(this);
            GetEventHandler()->ProcessEvent(command);
            return;
        }
    }
    event.Skip();
}

void CZ90417View::OnKeyDown(wxKeyEvent& event) {
    KeyEvent e;
    e.modifiers = {event.ControlDown(), event.ShiftDown(), event.AltDown()};
    switch (event.GetKeyCode()) {
        case WXK_LEFT: case WXK_NUMPAD_LEFT: e.key = CanvasKeyCode::Left; break;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: e.key = CanvasKeyCode::Right; break;
        case WXK_UP: case WXK_NUMPAD_UP: e.key = CanvasKeyCode::Up; break;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: e.key = CanvasKeyCode::Down; break;
        case WXK_TAB: e.key = CanvasKeyCode::Tab; break;
        case WXK_PAGEUP: e.key = CanvasKeyCode::PageUp; break;
        case WXK_PAGEDOWN: e.key = CanvasKeyCode::PageDown; break;
        case WXK_HOME: e.key = CanvasKeyCode::Home; break;
        case WXK_END: e.key = CanvasKeyCode::End; break;
        case '+': case '=': case WXK_NUMPAD_ADD: e.key = CanvasKeyCode::ZoomIn; break;
        case '-': case WXK_NUMPAD_SUBTRACT: e.key = CanvasKeyCode::ZoomOut; break;
        default: break;
    }
    if (e.key != CanvasKeyCode::Other && core_.Interaction().HandleKey(e)) return;
    event.Skip();
}

const wxCursor& CZ90417View::CursorFor(int cursor) {
    if (cursor < 0 || cursor >= kCanvasCursorCount) cursor = kCursorArrow;
    auto& slot = cursors_[static_cast<std::size_t>(cursor)];
    if (!slot) {
        switch (SystemCursorOf(cursor)) {
            case SystemCursor::Arrow: slot = std::make_unique<wxCursor>(wxCURSOR_ARROW); break;
            case SystemCursor::SizeWE: slot = std::make_unique<wxCursor>(wxCURSOR_SIZEWE); break;
            case SystemCursor::SizeNS: slot = std::make_unique<wxCursor>(wxCURSOR_SIZENS); break;
            case SystemCursor::SizeNESW: slot = std::make_unique<wxCursor>(wxCURSOR_SIZENESW); break;
            case SystemCursor::SizeNWSE: slot = std::make_unique<wxCursor>(wxCURSOR_SIZENWSE); break;
            case SystemCursor::IBeam: slot = std::make_unique<wxCursor>(wxCURSOR_IBEAM); break;
            case SystemCursor::None: {
                const CursorImage ci = MakeCursorImage(cursor);
                if (!ci.image.IsValid()) {
                    slot = std::make_unique<wxCursor>(wxCURSOR_ARROW);
                    break;
                }
                wxImage img = ToWxImage(ci.image);
                img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, ci.hotSpot.x);
                img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, ci.hotSpot.y);
                slot = std::make_unique<wxCursor>(img);
                break;
            }
        }
    }
    return *slot;
}

wxWindow* CreateCanvasView(wxWindow* parent, EditorCore& core, const CommandTable* commands) {
    return new CZ90417View(parent, core, commands);
}

}  // namespace tessaro
