/*
 * Lets the user enter a pair of phrases and choose the dictionary for them. RunRepGokuDlg opens
 * the PairEntry first, since the dialog fills its controls from it. On OK the list choice and both
 * texts go to the entry, whose result decides whether the dialog closes or which control gets the
 * focus.
 */
#include "search/ui/CRepGokuDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace tessaro {

namespace {
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

CRepGokuDlg::CRepGokuDlg(wxWindow* parent, PairEntry& entry)
    : wxDialog(parent, 413, U("置換語句の入力")), entry_(entry) {
    auto* grid = new wxFlexGridSizer(2, 4, 4, 4);
    grid->Add(new wxStaticText(this, wxID_ANY, U("置換辞書名：")), 0, wxALIGN_CENTER_VERTICAL);
    list_ = new wxChoice(this, 383);
    for (const std::string& n : entry.Names()) list_->Append(U(n));
    list_->SetSelection(entry.Selection());
    grid->Add(list_, 0, wxEXPAND);
    // Takes the third of the four cells in the first row. Without it the buttons would move one
    // column to the left and the label of the before phrase would slip into the first row.
    grid->AddSpacer(0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, U("決定(&S)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 2);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("中止(&C)")));
    grid->Add(buttons, 0, wxALIGN_RIGHT);
    grid->Add(new wxStaticText(this, wxID_ANY, U("置換前")), 0, wxALIGN_CENTER_VERTICAL);
    before_ = new wxTextCtrl(this, 1000, U(entry.InitialBefore()), wxDefaultPosition, wxSize(160, -1));
    grid->Add(before_, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, U("⇒　置換後")), 0, wxALIGN_CENTER_VERTICAL);
    after_ = new wxTextCtrl(this, 1007, U(entry.InitialAfter()), wxDefaultPosition, wxSize(160, -1));
    grid->Add(after_, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CRepGokuDlg::OnAccept, this, wxID_OK);
}

void CRepGokuDlg::OnAccept(wxCommandEvent&) {
    // The choice has to reach the entry before Accept, which is given only the two texts.
    entry_.SetSelection(list_->GetSelection());
    switch (entry_.Accept(std::string(before_->GetValue().utf8_str()), std::string(after_->GetValue().utf8_str()), this)) {
        case PairEntry::Result::Accepted: EndModal(wxID_OK); break;
        case PairEntry::Result::FocusList: list_->SetFocus(); break;
        case PairEntry::Result::FocusBefore: before_->SetFocus(); break;
        case PairEntry::Result::FocusAfter: after_->SetFocus(); break;
        // As with the focus results, the dialog stays open with the text as typed.
        case PairEntry::Result::Stay: break;
    }
}

bool RunRepGokuDlg(wxWindow* parent, PairEntry& entry) {
    if (!entry.Open(parent)) return false;
    CRepGokuDlg dlg(parent, entry);
    return dlg.ShowModal() == wxID_OK;
}

}  // namespace tessaro
