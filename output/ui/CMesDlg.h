#pragma once
// The hint popup's window: borderless, at the mouse, modal, gone after two seconds or on a
// left press or right release. What it shows and when it closes is show::HintPopup's.
#include <wx/dialog.h>
#include <wx/timer.h>

#include "show/HintPopup.h"

namespace tessaro {

class CMesDlg : public wxDialog {
public:
    // (x, y): the mouse position on the screen.
    CMesDlg(wxWindow* parent, int x, int y, show::HintLook look = show::HintLook::Editor());

    int ShowModal() override;
    const show::HintPopup& Popup() const { return popup_; }

private:
    void CloseIfDone();
    void OnPaint(wxPaintEvent& event);

    show::HintPopup popup_;
    wxTimer timer_;
};

}  // namespace tessaro
