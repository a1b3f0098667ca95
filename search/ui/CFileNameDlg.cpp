/*
 * Builds a small modal dialog around a NameEntry, whose title, label and starting name fill the
 * controls. The entry is held by reference, so it must outlive the dialog. On OK the typed text
 * goes to the entry as UTF-8, and OK closes the dialog only if the entry accepts it.
 */
#include "search/ui/CFileNameDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace tessaro {

namespace {
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

CFileNameDlg::CFileNameDlg(wxWindow* parent, NameEntry& entry)
    : wxDialog(parent, 408, U(entry.WindowTitle())), entry_(entry) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    field_ = new wxTextCtrl(this, 1000, U(entry.Name), wxDefaultPosition, wxSize(240, -1));
    left->Add(field_, 0, wxEXPAND | wxALL, 4);
    left->Add(new wxStaticText(this, wxID_ANY, U("※ \\ / : * ? \" < > | は使用できません")), 0, wxLEFT | wxRIGHT, 4);
    left->Add(new wxStaticText(this, 330, U(entry.Label)), 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, U("決定(&S)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 2);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("中止(&C)")), 0, wxALL, 2);
    top->Add(left, 1, wxEXPAND);
    top->Add(buttons, 0, wxALIGN_TOP | wxALL, 2);
    SetSizerAndFit(top);
    CentreOnParent();
    // Taking over wxID_OK replaces wxDialog's own closing, so OnAccept has to call EndModal
    // itself. Cancel keeps its default handling.
    Bind(wxEVT_BUTTON, &CFileNameDlg::OnAccept, this, wxID_OK);
}

void CFileNameDlg::OnAccept(wxCommandEvent&) {
    if (entry_.Accept(std::string(field_->GetValue().utf8_str()), this)) {
        EndModal(wxID_OK);
        return;
    }
    field_->SetFocus();
}

}  // namespace tessaro
