/*
 * Turns GTK signals and GLib timeouts into calls on the show engine, and carries out the engine's
 * requests for repaints, timers, cursor, dialogs and the end of the show. RunPlayer loads a show,
 * builds the window, starts the engine and then runs a main loop. The static callbacks get the
 * window, or one of its timer slots, as their user pointer, and OnDraw copies the engine's frame
 * to the screen. EndShow sets ended_, which the input handlers and SetTimer check because events
 * can still arrive afterwards, and quits the loop.
 */
#include "player/ui/PlayerWindow.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>

#include "player/ui/GtkMessageSink.h"
#include "show/HintPopup.h"

namespace tessaro::player {
namespace {

// About one frame of a 60 Hz display: transition steps come no faster, so each is seen.
constexpr int kFrameMs = 16;

// A keyval already reflects Shift and Caps Lock, so letters are listed in both cases. The keypad
// has keyvals of its own: its arrows and Delete arrive as these only with Num Lock off, and its
// digits become Other. Plus and minus count only from the keypad.
show::ShowKey KeyOf(guint keyval) {
    switch (keyval) {
        case GDK_KEY_n: case GDK_KEY_N: return show::ShowKey::N;
        case GDK_KEY_p: case GDK_KEY_P: return show::ShowKey::P;
        case GDK_KEY_c: case GDK_KEY_C: return show::ShowKey::C;
        case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return show::ShowKey::Delete;
        case GDK_KEY_Left: case GDK_KEY_KP_Left: return show::ShowKey::Left;
        case GDK_KEY_Right: case GDK_KEY_KP_Right: return show::ShowKey::Right;
        case GDK_KEY_Up: case GDK_KEY_KP_Up: return show::ShowKey::Up;
        case GDK_KEY_Down: case GDK_KEY_KP_Down: return show::ShowKey::Down;
        case GDK_KEY_KP_Add: return show::ShowKey::NumpadPlus;
        case GDK_KEY_KP_Subtract: return show::ShowKey::NumpadMinus;
        case GDK_KEY_Return: case GDK_KEY_KP_Enter: return show::ShowKey::Enter;
        case GDK_KEY_Escape: return show::ShowKey::Escape;
        default: return show::ShowKey::Other;
    }
}

// Asks an X11 window manager whether it knows the full-screen hint. If it does not, Start leaves
// the window undecorated at the monitor's rectangle. On other backends the answer is assumed to be
// yes.
bool WindowManagerCanGoFullScreen(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gtk_widget_get_screen(window);
    if (GDK_IS_X11_SCREEN(screen))
        return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
#endif
    return true;
}

// The hint popup: a borderless, semi-transparent box at the mouse, modal until it closes.
class HintWindow {
public:
    HintWindow(GtkWindow* owner, int x, int y) : popup_(x, y, show::HintLook::Player()), image_(popup_.Render()) {
        const PaintRect r = popup_.Rect();
        // A popup window bypasses the window manager, so it gets no frame and stays exactly where
        // it is moved.
        window_ = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_window_set_transient_for(GTK_WINDOW(window_), owner);
        gtk_window_set_default_size(GTK_WINDOW(window_), r.Width(), r.Height());
        gtk_window_move(GTK_WINDOW(window_), r.left, r.top);
        gtk_widget_set_app_paintable(window_, TRUE);
        gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
        // The unary plus turns the captureless lambda into a plain function pointer, which
        // G_CALLBACK needs to cast; the object travels as user data instead.
        g_signal_connect(window_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer self) -> gboolean {
                             auto* h = static_cast<HintWindow*>(self);
                             if (h->image_.IsValid()) {
                                 cairo_set_source_surface(cr, h->image_.CairoSurface(), 0, 0);
                                 cairo_paint(cr);
                             }
                             return TRUE;
                         }),
                         this);
        // The left button acts on its press and the right one on its release. After either,
        // CloseIfDone checks whether the popup now counts as closed.
        g_signal_connect(window_, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer self) -> gboolean {
                             auto* h = static_cast<HintWindow*>(self);
                             if (e->button == 1) h->popup_.OnLeftDown();
                             h->CloseIfDone();
                             return TRUE;
                         }),
                         this);
        g_signal_connect(window_, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer self) -> gboolean {
                             auto* h = static_cast<HintWindow*>(self);
                             if (e->button == 3) h->popup_.OnRightUp();
                             h->CloseIfDone();
                             return TRUE;
                         }),
                         this);
    }
    ~HintWindow() {
        // The timer is still pending when a click closed the popup first. Left in place, it would
        // fire with a pointer to a destroyed object.
        if (timer_ != 0) g_source_remove(timer_);
        gtk_widget_destroy(window_);
        g_main_loop_unref(loop_);
    }

    void Run() {
        gtk_widget_set_opacity(window_, popup_.Look().opacity);
        gtk_widget_show_all(window_);
        // The grab sends the program's mouse and key events to the popup, so clicks do not reach
        // the show window while the nested loop below runs.
        gtk_grab_add(window_);
        timer_ = g_timeout_add(show::kHintTimerMs, +[](gpointer self) -> gboolean {
            auto* h = static_cast<HintWindow*>(self);
            // Returning G_SOURCE_REMOVE destroys this source, so its id is forgotten first;
            // otherwise the destructor would try to remove a source that no longer exists.
            h->timer_ = 0;
            h->popup_.OnTimer(show::kHintTimerId);
            h->CloseIfDone();
            return G_SOURCE_REMOVE;
        }, this);
        g_main_loop_run(loop_);
        gtk_grab_remove(window_);
    }

private:
    void CloseIfDone() {
        if (popup_.Closed() && g_main_loop_is_running(loop_)) g_main_loop_quit(loop_);
    }

    // popup_ must stay declared before image_: members are initialised in this order, and image_
    // is rendered from popup_.
    show::HintPopup popup_;
    ImageSurface image_;
    GtkWidget* window_ = nullptr;
    GMainLoop* loop_ = g_main_loop_new(nullptr, FALSE);
    guint timer_ = 0;
};

}  // namespace

// Falls back step by step: with no display the area stays empty and the depth 24, and with no
// primary monitor the first one is used. The PlayerWindow constructor raises an empty area to 1 x
// 1.
PlayerScreen PrimaryScreen() {
    PlayerScreen s;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return s;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &s.area);
    if (GdkVisual* visual = gdk_screen_get_system_visual(gdk_display_get_default_screen(display)))
        s.depth = gdk_visual_get_depth(visual);
    return s;
}

PlayerWindow::PlayerWindow(const PlayerShow& show, const PlayerScreen& screen) : screen_(screen) {
    screen_.area.width = std::max(screen_.area.width, 1);
    screen_.area.height = std::max(screen_.area.height, 1);
    source_ = std::make_unique<PlayerSlideSource>(show);
    // The engine is given a reference to the source, so the source is made first. The member order
    // in the class also destroys the engine before the source.
    engine_ = std::make_unique<show::ShowEngine>(
        MakePlayerConfig(show, screen_.area.width, screen_.area.height, screen_.depth), *source_, *this);
    // A slot's index is its timer id, so ids run from 0 to 4. GLib holds the slots' addresses
    // while timers run, so the array must not move.
    for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i] = TimerSlot{this, static_cast<int>(i), 0};

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // GTK owns top-level windows itself. This extra reference keeps the pointer valid until the
    // destructor releases it, even once the window has been destroyed.
    g_object_ref_sink(window_);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window_), screen_.area.width, screen_.area.height);
    gtk_window_move(GTK_WINDOW(window_), screen_.area.x, screen_.area.y);
    area_ = gtk_drawing_area_new();
    gtk_widget_set_can_focus(area_, TRUE);
    // A drawing area does not receive these events unless they are asked for.
    gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK);
    gtk_container_add(GTK_CONTAINER(window_), area_);
    g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
    // Keys are caught at the window, ahead of GTK's own focus handling. Mouse events are caught at
    // the area, so their coordinates match those of the frame.
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(area_, "scroll-event", G_CALLBACK(OnScroll), this);
    // The close box of a window manager ends the show as Escape does.
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
}

PlayerWindow::~PlayerWindow() {
    // The engine is shut down first, while the window and the timer slots it may call back into
    // still exist.
    engine_->Shutdown();
    for (TimerSlot& t : timers_)
        if (t.source != 0) g_source_remove(t.source), t.source = 0;
    gtk_widget_destroy(window_);
    g_object_unref(window_);
    if (loop_ != nullptr) g_main_loop_unref(loop_);
}

bool PlayerWindow::Start() {
    gtk_widget_show_all(window_);
    if (WindowManagerCanGoFullScreen(window_)) gtk_window_fullscreen(GTK_WINDOW(window_));
    gtk_widget_grab_focus(area_);
    gtk_window_present(GTK_WINDOW(window_));
    // The engine starts last, when the area has its GdkWindow. Before that, SetCursorVisible does
    // nothing and CursorPosition returns 0, 0.
    return engine_->Start();
}

void PlayerWindow::Run() {
    // The show may have ended during Start, when there was no loop for EndShow to quit. A loop
    // started now would have nothing left to stop it.
    if (ended_) return;
    loop_ = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop_);
}

// ---- host -----------------------------------------------------------------------------------

void PlayerWindow::Invalidate(const PaintRect& r) {
    // This only queues the area; the painting happens later in OnDraw, where several requests may
    // be merged. Empty or inverted rectangles are dropped.
    if (r.right > r.left && r.bottom > r.top) gtk_widget_queue_draw_area(area_, r.left, r.top, r.Width(), r.Height());
}

// Starts a repeating timer, replacing one already running under the same id. Ids without a slot
// are ignored, and so is each call after the show has ended. A request for 5 ms becomes 16 for the
// transition timer but stays 5 for the others, where 0 becomes 1.
void PlayerWindow::SetTimer(int id, int milliseconds) {
    if (id < 0 || static_cast<std::size_t>(id) >= timers_.size() || ended_) return;
    TimerSlot& t = timers_[static_cast<std::size_t>(id)];
    if (t.source != 0) g_source_remove(t.source);
    const int minimum = id == show::kTimerTransition ? kFrameMs : 1;
    t.source = g_timeout_add(static_cast<guint>(std::max(milliseconds, minimum)), OnTimer, &t);
}

void PlayerWindow::KillTimer(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= timers_.size()) return;
    TimerSlot& t = timers_[static_cast<std::size_t>(id)];
    if (t.source != 0) g_source_remove(t.source);
    t.source = 0;
}

void PlayerWindow::EndShow() {
    if (ended_) return;
    // Set before the timers are stopped, so that a repeated call returns at once and SetTimer
    // starts nothing new.
    ended_ = true;
    for (std::size_t i = 0; i < timers_.size(); ++i) KillTimer(static_cast<int>(i));
    // The window is hidden rather than destroyed, because this can run inside one of its own
    // signal handlers. The destructor does the destroying.
    gtk_widget_hide(window_);
    if (loop_ != nullptr && g_main_loop_is_running(loop_)) g_main_loop_quit(loop_);
}

PaintPoint PlayerWindow::CursorPosition() {
    GdkWindow* w = gtk_widget_get_window(area_);
    GdkDisplay* display = gtk_widget_get_display(area_);
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (w == nullptr || pointer == nullptr) return PaintPoint{0, 0};
    int x = 0, y = 0;
    gdk_window_get_device_position(w, pointer, &x, &y, nullptr);
    return PaintPoint{x, y};
}

// A null cursor makes the window use its parent's, which brings the normal pointer back. The
// GdkWindow keeps its own reference to the blank cursor, so ours is dropped at once.
void PlayerWindow::SetCursorVisible(bool visible) {
    GdkWindow* w = gtk_widget_get_window(area_);
    if (w == nullptr) return;
    GdkCursor* cursor = visible ? nullptr : gdk_cursor_new_for_display(gdk_window_get_display(w), GDK_BLANK_CURSOR);
    gdk_window_set_cursor(w, cursor);
    if (cursor != nullptr) g_object_unref(cursor);
}

std::optional<ColorRef> PlayerWindow::ChooseColor(ColorRef current) {
    GtkWidget* dialog = gtk_color_chooser_dialog_new("", GTK_WINDOW(window_));
    const GdkRGBA start{ColorRefRed(current) / 255.0, ColorRefGreen(current) / 255.0, ColorRefBlue(current) / 255.0, 1.0};
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &start);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    std::optional<ColorRef> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        GdkRGBA c{};
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &c);
        // Adding 0.5 rounds to the nearest step, so an untouched colour comes back unchanged: 200
        // becomes 200 / 255, then 200.5, then 200. The clamp keeps components outside 0 to 1
        // within a byte.
        auto byte = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        chosen = MakeColorRef(byte(c.red), byte(c.green), byte(c.blue));
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

// x and y are relative to the drawing area, but the popup is placed in screen coordinates. With
// the area's origin at 1920, 0, the point 100, 50 becomes 2020, 50. The call returns only when the
// popup has closed.
void PlayerWindow::RunHintPopup(int x, int y) {
    int ox = 0, oy = 0;
    if (GdkWindow* w = gtk_widget_get_window(area_)) gdk_window_get_origin(w, &ox, &oy);
    HintWindow popup(GTK_WINDOW(window_), ox + x, oy + y);
    popup.Run();
}

void PlayerWindow::ShowTooltip(const std::string& text) { gtk_widget_set_tooltip_text(area_, text.c_str()); }

void PlayerWindow::HideTooltip() { gtk_widget_set_tooltip_text(area_, nullptr); }

// ---- events ---------------------------------------------------------------------------------

gboolean PlayerWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    const ImageSurface& frame = static_cast<PlayerWindow*>(self)->engine_->Frame();
    // Until the engine has a valid frame, the screen is painted black.
    if (!frame.IsValid()) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        return TRUE;
    }
    // The clip is what was invalidated: one copy of the composed screen.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, frame.CairoSurface(), 0, 0);
    // The frame is copied without smoothing; on a display with a scale factor of 2, each pixel is
    // repeated instead of blurred.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    return TRUE;
}

gboolean PlayerWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* w = static_cast<PlayerWindow*>(self);
    // Events may still arrive after the end; they are swallowed without reaching the engine.
    if (w->ended_) return TRUE;
    w->engine_->OnKey(KeyOf(event->keyval), (event->state & GDK_SHIFT_MASK) != 0);
    // Every key stays with the show.
    return TRUE;
}

// GTK reports a double click as press, release, press, GDK_2BUTTON_PRESS. The first press reaches
// the engine as a single click, the second is dropped when the double-click event is waiting
// behind it, and that event then makes the double-click call.
gboolean PlayerWindow::OnButtonPress(GtkWidget*, GdkEventButton* e, gpointer self) {
    auto* w = static_cast<PlayerWindow*>(self);
    if (w->ended_) return TRUE;
    const int x = static_cast<int>(e->x), y = static_cast<int>(e->y);
    if (e->type == GDK_BUTTON_PRESS) {
        // The second press of a double click is the double click, as it is on other desktops:
        // it does not also step the show on.
        if (GdkEvent* next = gdk_event_peek()) {
            const bool doubleClick = next->type == GDK_2BUTTON_PRESS;
            // gdk_event_peek returns a copy that the caller must free; the event itself stays in
            // the queue.
            gdk_event_free(next);
            if (doubleClick) return TRUE;
        }
        if (e->button == 1) w->engine_->OnLeftDown(x, y);
        else if (e->button == 3) w->engine_->OnRightDown(x, y);
    } else if (e->type == GDK_2BUTTON_PRESS) {
        if (e->button == 1) w->engine_->OnLeftDoubleClick(x, y);
        else if (e->button == 3) w->engine_->OnRightDoubleClick(x, y);
    }
    return TRUE;
}

gboolean PlayerWindow::OnButtonRelease(GtkWidget*, GdkEventButton* e, gpointer self) {
    auto* w = static_cast<PlayerWindow*>(self);
    if (!w->ended_ && e->button == 3) w->engine_->OnRightUp(static_cast<int>(e->x), static_cast<int>(e->y));
    return TRUE;
}

gboolean PlayerWindow::OnMotion(GtkWidget*, GdkEventMotion* e, gpointer self) {
    auto* w = static_cast<PlayerWindow*>(self);
    if (!w->ended_)
        w->engine_->OnMouseMove(static_cast<int>(e->x), static_cast<int>(e->y), (e->state & GDK_BUTTON3_MASK) != 0);
    return TRUE;
}

gboolean PlayerWindow::OnScroll(GtkWidget*, GdkEventScroll* e, gpointer self) {
    auto* w = static_cast<PlayerWindow*>(self);
    if (w->ended_) return TRUE;
    // Devices with smooth scrolling send delta_y instead of up and down events. Only its sign
    // counts: -0.3 gives 1 and 2.5 gives -1. Sideways scrolling gives 0, which is still passed on.
    int delta = 0;
    if (e->direction == GDK_SCROLL_UP) delta = 1;
    else if (e->direction == GDK_SCROLL_DOWN) delta = -1;
    else if (e->direction == GDK_SCROLL_SMOOTH) delta = e->delta_y < 0 ? 1 : e->delta_y > 0 ? -1 : 0;
    w->engine_->OnWheel(delta);
    return TRUE;
}

gboolean PlayerWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<PlayerWindow*>(self)->EndShow();
    // TRUE keeps GTK from destroying the window, which is still needed until the destructor runs.
    return TRUE;
}

gboolean PlayerWindow::OnTimer(gpointer data) {
    auto* slot = static_cast<TimerSlot*>(data);
    // A message box about a slide is open: the show waits for it.
    if (MessageBoxOpen()) return G_SOURCE_CONTINUE;
    slot->owner->engine_->OnTimer(slot->id);
    // The engine may have killed or restarted this timer during the call. That destroyed the old
    // source, and continuing does not revive it. Removing the source here instead would leave a
    // stale id in the slot.
    return G_SOURCE_CONTINUE;
}

int RunPlayer(const std::string& path) {
    const std::optional<PlayerShow> show = LoadPlayerShow(path);
    if (!show) return 1;
    // Declared after the show, so the window goes first and the show outlives the source and
    // engine built from it.
    PlayerWindow window(*show, PrimaryScreen());
    if (!window.Start()) return 1;
    window.Run();
    return 0;
}

}  // namespace tessaro::player
