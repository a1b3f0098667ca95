#pragma once
// The full-screen slideshow window. It only hosts the show engine: it copies the engine's
// composed screen to the display, turns keys, mouse and timers into engine calls, and lends
// the engine what needs the desktop (sound, cursor, colour dialog, hint popup, tool tip).
#include <array>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "output/PageSlideSource.h"
#include "output/SoundPlayer.h"
#include "output/ui/CResultDlg.h"
#include "show/ShowEngine.h"

namespace tessaro {

class CZ90417App;

class CShowDlg : public wxDialog, public show::ShowHost {
public:
    // A show of the application's document in `mode` (show::kModeFromFirst ...), drawn with
    // `renderer` (the canvas's, so the document's layout is not made twice) or, when null, a
    // renderer of its own.
    // `store` saves the rehearsal chart's times into the document.
    CShowDlg(wxWindow* parent, CZ90417App& app, int mode, PageRenderer* renderer = nullptr, StoreTimes store = {});
    ~CShowDlg() override;

    // Runs the show until it ends; wxID_CANCEL.
    int ShowModal() override;

    show::ShowEngine& Engine() { return *engine_; }

    // ---- show::ShowHost ------------------------------------------------------------------
    void Invalidate(const PaintRect& rect) override;
    void UpdateNow() override;
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    void EndShow() override;
    PaintPoint CursorPosition() override;
    void PlaySound(int sound) override;
    void SetCursorVisible(bool visible) override;
    std::optional<ColorRef> ChooseColor(ColorRef current) override;
    void RunHintPopup(int x, int y) override;
    void ShowTooltip(const std::string& text) override;
    void HideTooltip() override;
    void ShowTimerWindow(bool shown) override;
    void ClockChanged(const show::ClockState& clock) override;
    void RunResultDialog(int mode, bool timesChanged, std::vector<int>& seconds) override;

    // The rehearsal's timer window, null before a rehearsal made it.
    class CTimeDlg* TimerWindow() { return timer_; }
    // The child that shows the slides and takes the pointer and the keys.
    wxWindow* Screen() { return screen_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxWindow* screen_ = nullptr;
    std::unique_ptr<PageRenderer> ownRenderer_;
    std::unique_ptr<PageSlideSource> source_;
    std::unique_ptr<show::ShowEngine> engine_;
    std::array<std::unique_ptr<wxTimer>, 5> timers_;
    SoundPlayer sound_;
    bool ending_ = false;
    StoreTimes store_;
    int notation_ = 1;
    class CTimeDlg* timer_ = nullptr;
    bool timerWanted_ = false;
};

// Runs a show of the application's document (the ribbon's slideshow commands).
void RunSlideshow(wxWindow* parent, CZ90417App& app, int mode, PageRenderer* renderer = nullptr,
                  const StoreTimes& store = {});

}  // namespace tessaro
