#pragma once
// The player's only window: a borderless window over the whole screen that hosts the show
// engine (GTK 3, no other toolkit). It copies the engine's composed screen to the display,
// turns keys, mouse and timers into engine calls, and lends the engine what needs the desktop:
// the cursor, the colour chooser, the tool tip and the semi-transparent hint popup.
#include <gtk/gtk.h>

#include <array>
#include <memory>
#include <string>

#include "player/PlayerShow.h"
#include "player/PlayerSlideSource.h"
#include "show/ShowEngine.h"

namespace tessaro::player {

// The monitor the show covers: its place and size in screen pixels, and the colour depth.
struct PlayerScreen {
    GdkRectangle area{0, 0, 0, 0};
    int depth = 24;
};
PlayerScreen PrimaryScreen();

class PlayerWindow : public show::ShowHost {
public:
    PlayerWindow(const PlayerShow& show, const PlayerScreen& screen);
    ~PlayerWindow() override;
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // Shows the window and the first slide. False when the show is over at once (the images
    // could not be made: message 30001).
    bool Start();
    // Runs the window's event loop until the show ends.
    void Run();

    bool Ended() const { return ended_; }
    GtkWidget* Window() const { return window_; }
    show::ShowEngine& Engine() { return *engine_; }
    const PlayerSlideSource& Source() const { return *source_; }

    // ---- show::ShowHost ------------------------------------------------------------------
    void Invalidate(const PaintRect& rect) override;
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    void EndShow() override;
    PaintPoint CursorPosition() override;
    void SetCursorVisible(bool visible) override;
    std::optional<ColorRef> ChooseColor(ColorRef current) override;
    void RunHintPopup(int x, int y) override;
    void ShowTooltip(const std::string& text) override;
    void HideTooltip() override;

private:
    struct TimerSlot {
        PlayerWindow* owner = nullptr;
        int id = 0;
        guint source = 0;
    };

    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnTimer(gpointer slot);

    PlayerScreen screen_;
    std::unique_ptr<PlayerSlideSource> source_;
    std::unique_ptr<show::ShowEngine> engine_;
    GtkWidget* window_ = nullptr;
    GtkWidget* area_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::array<TimerSlot, 5> timers_{};
    bool ended_ = false;
};

// Reads the show of `path` and plays it until it ends. The process's exit code: 0 after a
// show, 1 when it could not be read or started (the reason was shown).
int RunPlayer(const std::string& path);

}  // namespace tessaro::player
