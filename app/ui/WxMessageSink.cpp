/*
 * Translates Windows-style box flags into wxWidgets style bits, shows the modal dialog, and
 * translates the button pressed back into a Windows-style id. Callers therefore deal only in the
 * MB_ and ID values.
 */
#include "app/ui/WxMessageSink.h"

#include <wx/msgdlg.h>

namespace tessaro {
namespace {

// The button set sits in the lowest four bits and the icon in the next four, so each is masked out
// before it is compared.
constexpr unsigned kButtonsMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kOkCancel = 0x01;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kDefaultButton2 = 0x100;

}  // namespace

// For example, 0x131 splits into 0x01 (OK and Cancel), 0x30 (warning) and 0x100 (second button as
// default), giving wxOK, wxCANCEL, wxICON_WARNING and wxCANCEL_DEFAULT. Unlisted button values
// fall back to a single OK.
long MessageBoxStyle(unsigned type) {
    long style = wxCENTRE;
    switch (type & kButtonsMask) {
        case MB_YESNOCANCEL: style |= wxYES_NO | wxCANCEL; break;
        case MB_YESNO: style |= wxYES_NO; break;
        case kOkCancel: style |= wxOK | wxCANCEL; break;
        default: style |= wxOK; break;
    }
    switch (type & kIconMask) {
        case MB_ICONERROR: style |= wxICON_ERROR; break;
        case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
        case kIconWarning: style |= wxICON_WARNING; break;
        case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
        default: style |= wxICON_NONE; break;
    }
    // Must follow the button switch, because the second button is No or Cancel depending on the
    // bits set there.
    if (type & kDefaultButton2) style |= (style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    return style;
}

int WxMessageSink::Show(MessageOwner owner, const std::string& caption, const std::string& text, unsigned type) {
    wxMessageDialog dlg(static_cast<wxWindow*>(owner), wxString::FromUTF8(text), wxString::FromUTF8(caption),
                        MessageBoxStyle(type));
    // The messages name their buttons (「いいえ」, 「キャンセル」), so the buttons carry exactly
    // those words whatever the desktop's language.
    dlg.SetYesNoCancelLabels(wxString::FromUTF8("はい"), wxString::FromUTF8("いいえ"),
                             wxString::FromUTF8("キャンセル"));
    dlg.SetOKCancelLabels(wxString::FromUTF8("OK"), wxString::FromUTF8("キャンセル"));
    switch (dlg.ShowModal()) {
        case wxID_YES: return IDYES;
        case wxID_NO: return IDNO;
        case wxID_CANCEL: return IDCANCEL;
        default: return IDOK;
    }
}

}  // namespace tessaro
