#pragma once
// The rehearsal's timer window: the elapsed time in large digits on black, in the automatic
// rehearsal a green bar for the current slide's time. The user drags it anywhere, pauses and
// resumes the show's clock (double click or its menu) and chooses the clock's notation. It
// owns no timer: pausing stops the show's clock.
#include <functional>

#include <wx/dialog.h>

#include "show/SlideTimes.h"
#include "view/CommandTable.h"

namespace tessaro {

class CTimeDlg : public wxDialog {
public:
    // `pause(true)` stops the show's clock, `pause(false)` starts it again.
    // `notationChosen` tells the show the notation of its next ticks.
    CTimeDlg(wxWindow* parent, int notation, std::function<void(bool)> pause,
             std::function<void(int)> notationChosen = {});
    ~CTimeDlg() override;

    const show::TimerWindowState& State() const { return state_; }
    void SetClock(const std::string& text, int slideElapsed, int slideAllotted);
    void TogglePause();
    void SetNotation(int notation);

    static constexpr int kIdPause = 551;
    static constexpr int kIdFirstNotation = 547;  // 547..550: notations 1..4

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    show::TimerWindowState state_;
    std::function<void(bool)> pause_;
    std::function<void(int)> notationChosen_;
    bool dragging_ = false;
    wxPoint grip_;
    // The right-button menu's commands: pause and the four notations.
    CommandTable menu_;
};

}  // namespace tessaro
