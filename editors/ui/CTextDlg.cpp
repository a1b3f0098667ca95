/*
 * Edits one stored text: the constructor converts it for the box, UpdateCount shows its stored
 * size while the user types, and OnOk converts it back into Text. A character that cannot be
 * stored keeps the dialog open. RunTextDialog wraps the whole run for callers.
 */
#include "editors/ui/CTextDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editors/TextDialogModel.h"
#include "view/InPlaceTextEditor.h"

namespace tessaro::editors {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }

}  // namespace

CTextDlg::CTextDlg(wxWindow* parent, const std::string& text)
    : wxDialog(parent, 327, U("テキストの編集"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      Text(text) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, wxID_OK, U("保存終了(&S)")), 0, wxRIGHT, 2);
    row->Add(new wxButton(this, wxID_CANCEL, U("中止(&C)")), 0, wxRIGHT, 8);
    // The sample number gives the label a width when the sizer measures it; UpdateCount replaces
    // it before the dialog is shown.
    count_ = new wxStaticText(this, kIdCount, U("( 123 )"));
    row->Add(count_, 0, wxALIGN_CENTER_VERTICAL);
    body->Add(row, 0, wxALL, 3);
    // Enter belongs to the text: a multi-line box keeps it, so it never closes the dialog.
    edit_ = new wxTextCtrl(this, kIdEdit, U(StoredTextToEditor(text)), wxDefaultPosition, wxSize(430, 220),
                           wxTE_MULTILINE | wxVSCROLL);
    body->Add(edit_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizerAndFit(body);
    SetEscapeId(wxID_CANCEL);

    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateCount(); });
    edit_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        UpdateCount();
        // The native control needs the focus event as well, or its caret may not work properly.
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    UpdateCount();
    CentreOnParent();
    edit_->SetFocus();
}

void CTextDlg::UpdateCount() {
    count_->SetLabel(U(TextByteCountLabel(StoredTextBytes(edit_->GetValue().utf8_string()))));
}

// Text is assigned only after the conversion succeeds, so a refused character leaves it as it was.
void CTextDlg::OnOk() {
    std::string refused;
    const std::optional<std::string> stored = EditorTextToStored(edit_->GetValue().utf8_string(), false, &refused);
    if (!stored) {
        // The typed text stays in the box for the user to mend.
        ShowCharacterNotStorable(refused, this);
        edit_->SetFocus();
        return;
    }
    Text = *stored;
    EndModal(wxID_OK);
}

// An emptied text confirmed with OK is still a value; only a cancelled run gives nullopt, so
// callers must test the optional, not the string.
std::optional<std::string> RunTextDialog(wxWindow* parent, const std::string& text) {
    CTextDlg dlg(parent, text);
    if (dlg.ShowModal() != wxID_OK) return std::nullopt;
    return dlg.Text;
}

}  // namespace tessaro::editors
