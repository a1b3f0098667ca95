/*
 * Gives a combo box its own clipboard commands and UTF-8 access to its text. A key press reaches
 * the hook first, which runs copy, cut or paste for the three Ctrl keys and passes other keys on.
 * Two helpers open and close the system clipboard around each access.
 */
#include "search/ui/CGokuCombo.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace tessaro {

namespace {

bool PutOnClipboard(const wxString& text) {
    if (!wxTheClipboard->Open()) return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    const bool ok = wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    return ok;
}

wxString TextOnClipboard() {
    wxString text;
    if (!wxTheClipboard->Open()) return text;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
    }
    wxTheClipboard->Close();
    return text;
}

}  // namespace

CGokuCombo::CGokuCombo(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr, wxCB_DROPDOWN | wxTAB_TRAVERSAL) {
    // The hook reaches the focused box before the main window's hook and accelerators, which
    // would run the edit field's own copy (the selection only) and paste (at the caret).
    Bind(wxEVT_CHAR_HOOK, &CGokuCombo::OnCharHook, this);
}

void CGokuCombo::SetHistory(const std::vector<std::string>& entries, bool showFirst) {
    // Read before Set replaces the list, so that the text can be put back unless the first entry
    // is to be shown.
    const wxString keep = GetValue();
    wxArrayString items;
    for (const std::string& e : entries) items.Add(wxString::FromUTF8(e));
    Set(items);
    ChangeValue(showFirst && !items.IsEmpty() ? items[0] : keep);
}

std::string CGokuCombo::TextUtf8() const { return std::string(GetValue().utf8_str()); }

void CGokuCombo::SetTextUtf8(const std::string& text) { ChangeValue(wxString::FromUTF8(text)); }

void CGokuCombo::OnCopy() { PutOnClipboard(GetValue()); }

void CGokuCombo::OnCut() {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const wxString text = GetValue();
    // Without a selection nothing is cut. With "abcdef" and a selection from 2 to 4, "cd" goes to
    // the clipboard and "abef" stays.
    if (from < 0 || to <= from || static_cast<std::size_t>(to) > text.length()) return;
    PutOnClipboard(text.Mid(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    // SetValue, unlike ChangeValue, sends a text event, so handlers of wxEVT_TEXT learn of the
    // cut.
    SetValue(text.Left(static_cast<std::size_t>(from)) + text.Mid(static_cast<std::size_t>(to)));
}

void CGokuCombo::OnPaste() { SetValue(TextOnClipboard()); }

void CGokuCombo::OnCharHook(wxKeyEvent& event) {
    if (event.GetModifiers() == wxMOD_CONTROL) {
        switch (event.GetKeyCode()) {
            case 'C': OnCopy(); return;
            case 'X': OnCut(); return;
            case 'V': OnPaste(); return;
            default: break;
        }
    }
    event.Skip();
}

}  // namespace tessaro
