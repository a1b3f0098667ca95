#pragma once
// The in-place text editor: a multi-line text control laid over the text being edited on the
// canvas, in the text's font at the current zoom and its colours. Typing goes through the
// toolkit's own text control, so the input method (IBus, Fcitx) composes Japanese text in it as
// anywhere else on the desktop; the control only keeps the frame's shortcuts from acting on the
// document while it is open.
//
// Font and colours go to the control's GTK text view as a style sheet of its own: the text
// view draws its background in an inner node that the toolkit's background colour never
// reaches, and a style sheet names the whole family list of the face (as the canvas draws it)
// and the character height in pixels, where a toolkit font holds one family and a point size.
#include <string>

#include <wx/textctrl.h>

#include "app/Geometry.h"
#include "view/InPlaceTextEditor.h"

typedef struct _GtkCssProvider GtkCssProvider;

namespace tessaro {

// The style sheet of the editor's text view for a setup: the family list of the face, the
// character height in pixels, weight and slant, the text colour and, unless it is none, the
// background.
std::string InPlaceEditorStyleSheet(const InPlaceEditorSetup& setup);

class CMyEdit : public wxTextCtrl {
public:
    static constexpr int kControlId = 8900;

    // A control over `client` (client pixels of the canvas), its text aligned by alignH (0 left,
    // 1 centre, 2 right); `wrap` breaks long lines, otherwise the control scrolls sideways.
    CMyEdit(wxWindow* canvas, const Rect& client, int alignH, bool wrap);
    ~CMyEdit() override;

    // Font, colours and text of the setup; the caret goes to the character under the mouse
    // (the start when the mouse is elsewhere) and the control takes the keyboard focus.
    bool BeginInPlaceEdit(const InPlaceEditorSetup& setup);
    // Font and colours of the setup (the canvas zoomed); the text and the caret stay.
    void Restyle(const InPlaceEditorSetup& setup);
    // The text as typed (UTF-8, line feeds).
    std::string EditorText() const;
    // Moves the control to another rectangle (client pixels). It is never lower than one line
    // of its text, nor narrower than its scroll bars: a cell row lower than that gets an editor
    // that reaches below it, a narrow cell one that reaches out to the right, a narrow node one
    // that reaches out on both sides.
    void MoveTo(const Rect& client);
    // The smallest width the control is given (pixels).
    int MinimumWidth() const;
    // Whether the keys of the window are the editor's: it has the focus, or it is what the
    // window gives the focus back to when the menu or dialog in front of it closes.
    bool HoldsWindowKeys();

private:
    void OnKeyDown(wxKeyEvent& event);
    void ApplyStyle(const InPlaceEditorSetup& setup);
    // Margins of the text view that put the text where the placement says, for the lines the
    // text has now.
    void PlaceText();

    GtkCssProvider* style_ = nullptr;
    int lineHeight_ = 0;  // one line of the text in its font, pixels
    Rect place_{};        // the rectangle asked for
    int widened_ = 0;     // pixels the control reaches left of it (a narrow text)
    int frame_ = 2;       // the frame's width around the text view
    InPlaceTextPlacement placement_;
};

}  // namespace tessaro
