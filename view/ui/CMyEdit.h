#pragma once
// The in-place text editor: a multi-line text control laid over the text being edited on the
// canvas, in the text's font at the current zoom and its colours. Typing goes through the
// toolkit's own text control, so the input method (IBus, Fcitx) composes Japanese text in it as
// anywhere else on the desktop; the control only keeps the frame's shortcuts from acting on the
// document while it is open.
#include <string>

#include <wx/textctrl.h>

#include "app/Geometry.h"
#include "view/InPlaceTextEditor.h"

namespace tessaro {

class CMyEdit : public wxTextCtrl {
public:
    static constexpr int kControlId = 8900;

    // A control over `client` (client pixels of the canvas), its text aligned by alignH (0 left,
    // 1 centre, 2 right); `wrap` breaks long lines, otherwise the control scrolls sideways.
    CMyEdit(wxWindow* canvas, const Rect& client, int alignH, bool wrap);

    // Font, colours and text of the setup; the caret goes to the character under the mouse
    // (the start when the mouse is elsewhere) and the control takes the keyboard focus.
    bool BeginInPlaceEdit(const InPlaceEditorSetup& setup);
    // The text as typed (UTF-8, line feeds).
    std::string EditorText() const;
    // Moves the control to another rectangle (client pixels).
    void MoveTo(const Rect& client);

private:
    void OnKeyDown(wxKeyEvent& event);
};

}  // namespace tessaro
