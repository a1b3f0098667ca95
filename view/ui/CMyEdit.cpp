#include "view/ui/CMyEdit.h"

#include <algorithm>

#include <wx/font.h>

#include "platform/FontFaces.h"

namespace tessaro {

namespace {

long StyleFor(int alignH, bool wrap) {
    long style = wxTE_MULTILINE | wxTE_NOHIDESEL | wxBORDER_SIMPLE | wxWANTS_CHARS;
    if (alignH == 1) style |= wxTE_CENTRE;
    if (alignH == 2) style |= wxTE_RIGHT;
    if (!wrap) style |= wxTE_DONTWRAP;
    return style;
}

wxRect ToWx(const Rect& r) {
    return wxRect(r.left, r.top, std::max(r.right - r.left, 1), std::max(r.bottom - r.top, 1));
}

wxColour ToWx(ColorRef c) { return wxColour(ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c)); }

}  // namespace

CMyEdit::CMyEdit(wxWindow* canvas, const Rect& client, int alignH, bool wrap)
    : wxTextCtrl(canvas, kControlId, wxEmptyString, ToWx(client).GetPosition(), ToWx(client).GetSize(),
                 StyleFor(alignH, wrap)) {
    Bind(wxEVT_KEY_DOWN, &CMyEdit::OnKeyDown, this);
}

bool CMyEdit::BeginInPlaceEdit(const InPlaceEditorSetup& s) {
    // The program's face names go through the same substitution as every drawn text.
    std::string family = FontFamiliesFor(s.font.face);
    family = family.substr(0, family.find(','));
    wxFont font(wxFontInfo(wxSize(0, std::max(-s.font.height, 1)))
                    .FaceName(wxString::FromUTF8(family))
                    .Bold(s.font.weight >= 700)
                    .Italic(s.font.italic));
    if (!font.IsOk()) return false;
    SetFont(font);
    SetMargins(0, 0);
    SetForegroundColour(ToWx(s.textColor));
    // A background of none (the page has no colour either) keeps the control's own.
    if (s.background != kColorRefNone) SetBackgroundColour(ToWx(s.background));
    ChangeValue(wxString::FromUTF8(s.text));
    Show();

    long at = 0;
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    if (GetClientRect().Contains(mouse) && HitTest(mouse, &at) == wxTE_HT_UNKNOWN) at = 0;
    SetInsertionPoint(std::clamp<long>(at, 0, GetLastPosition()));
    SetSelection(GetInsertionPoint(), GetInsertionPoint());
    ShowPosition(GetInsertionPoint());
    SetFocus();
    return true;
}

std::string CMyEdit::EditorText() const { return std::string(GetValue().utf8_str()); }

void CMyEdit::MoveTo(const Rect& client) {
    const wxRect r = ToWx(client);
    SetSize(r);
}

void CMyEdit::OnKeyDown(wxKeyEvent& event) {
    // While the editor is open the frame's shortcuts must not reach the document: select all
    // selects the editor's text, and undo and redo do nothing (the document's undo waits for
    // the editor to close).
    if (event.GetModifiers() == wxMOD_CONTROL) {
        switch (event.GetKeyCode()) {
            case 'A':
                SelectAll();
                return;
            case 'Z':
            case 'Y':
                return;
            default:
                break;
        }
    }
    event.Skip();
}

}  // namespace tessaro
