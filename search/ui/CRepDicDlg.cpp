/*
 * Shows the state of a DictionaryManager in a dialog and turns clicks into calls on it. The
 * manager holds the names, the pairs and the selection; the controls are a copy that
 * ShowManagerState rebuilds after a command or a change of dictionary. Opening must succeed before
 * the dialog is run, which RunRepDicDlg checks. Where a command needs a name or a phrase pair, the
 * manager is handed a callback that runs the matching entry dialog.
 */
#include "search/ui/CRepDicDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/ShiftJis.h"
#include "search/ui/CFileNameDlg.h"
#include "search/ui/CRepGokuDlg.h"

namespace tessaro {

namespace {
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

CRepDicDlg::CRepDicDlg(wxWindow* parent, const std::string& folder)
    : wxDialog(parent, 412, U("置換辞書管理"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      manager_(folder, this) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* commands = new wxBoxSizer(wxHORIZONTAL);
    commands->Add(new wxButton(this, kIdAddDictionary, U("辞書追加(&A)")));
    commands->Add(new wxButton(this, kIdRenameDictionary, U("辞書名変更(&R)")));
    commands->Add(new wxButton(this, kIdDeleteDictionary, U("辞書削除(&D)")));
    commands->Add(new wxButton(this, kIdShowDictionaryFolder, U("辞書の場所(&P)")), 0, wxLEFT, 4);
    commands->AddStretchSpacer();
    commands->Add(new wxButton(this, wxID_OK, U("終了(&X)")));
    top->Add(commands, 0, wxEXPAND | wxALL, 3);

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, U("置換辞書名：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    names_ = new wxChoice(this, kIdDictionaryNames);
    nameRow->Add(names_, 1, wxEXPAND);
    top->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);

    pairs_ = new wxListCtrl(this, kIdPairList, wxDefaultPosition, wxSize(460, 260),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    pairs_->AppendColumn(U("№"), wxLIST_FORMAT_CENTRE, 60);
    pairs_->AppendColumn(U("置換前"), wxLIST_FORMAT_LEFT, 190);
    pairs_->AppendColumn(U("置換後"), wxLIST_FORMAT_LEFT, 190);
    top->Add(pairs_, 1, wxEXPAND | wxALL, 3);

    auto* pairRow = new wxBoxSizer(wxHORIZONTAL);
    pairRow->Add(new wxStaticText(this, wxID_ANY, U("max:500")), 0, wxALIGN_CENTER_VERTICAL);
    pairRow->AddStretchSpacer();
    pairRow->Add(new wxButton(this, kIdAddPair, U("置換語句追加(&G)")));
    pairRow->Add(new wxButton(this, kIdModifyPair, U("置換語句修正(&U)")));
    pairRow->Add(new wxButton(this, kIdDeletePair, U("置換語句削除(&M)")));
    top->Add(pairRow, 0, wxEXPAND | wxALL, 3);
    SetSizerAndFit(top);
    CentreOnParent();

    // Bound without an id, so OnCommand gets the clicks of all the buttons here, the closing one
    // included.
    Bind(wxEVT_BUTTON, &CRepDicDlg::OnCommand, this);
    names_->Bind(wxEVT_CHOICE, &CRepDicDlg::OnSelectName, this);
    // Selecting and deselecting share one handler, which reads the selection from the list itself,
    // so losing the selection is recorded too.
    pairs_->Bind(wxEVT_LIST_ITEM_SELECTED, &CRepDicDlg::OnSelectRow, this);
    pairs_->Bind(wxEVT_LIST_ITEM_DESELECTED, &CRepDicDlg::OnSelectRow, this);
    for (int id : {kIdAddPair, kIdModifyPair, kIdDeletePair}) Bind(wxEVT_UPDATE_UI, &CRepDicDlg::OnUpdatePairButton, this, id);
}

bool CRepDicDlg::Open(const std::string& currentName) {
    if (!manager_.Open(currentName)) return false;
    ShowManagerState();
    return true;
}

// Rebuilds both lists from the manager instead of patching them, so rows and numbers still agree
// after a pair was added or deleted. The phrases are converted from Shift_JIS for display, while
// the names are taken as UTF-8.
void CRepDicDlg::ShowManagerState() {
    names_->Clear();
    for (const std::string& n : manager_.Names()) names_->Append(U(n));
    names_->SetSelection(manager_.Selection());
    pairs_->DeleteAllItems();
    long row = 0;
    for (const PhrasePair& p : manager_.Pairs()) {
        // Rows count from 0 but the number shown counts from 1: row 0 shows "1".
        pairs_->InsertItem(row, U(std::to_string(row + 1)));
        pairs_->SetItem(row, 1, U(sjis::ToUtf8(p.before)));
        pairs_->SetItem(row, 2, U(sjis::ToUtf8(p.after)));
        ++row;
    }
    // A negative row means no selection, and the rebuilt list then stays without one.
    if (manager_.SelectedRow() >= 0)
        pairs_->SetItemState(manager_.SelectedRow(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Sets the pair buttons at once instead of waiting for the next update event, which applies
    // the same rule in OnUpdatePairButton.
    for (int id : {kIdAddPair, kIdModifyPair, kIdDeletePair})
        if (wxWindow* b = FindWindow(id)) b->Enable(manager_.PairButtonsEnabled());
}

void CRepDicDlg::OnCommand(wxCommandEvent& event) {
    // Both callbacks return true only when their entry dialog ended with an accepted entry.
    const auto askName = [this](NameEntry& entry) {
        CFileNameDlg dlg(this, entry);
        return dlg.ShowModal() == wxID_OK;
    };
    const auto askPair = [this](PairEntry& entry) { return RunRepGokuDlg(this, entry); };
    switch (event.GetId()) {
        case kIdAddDictionary: manager_.OnAddDictionary(askName); break;
        case kIdRenameDictionary: manager_.OnRenameDictionary(askName); break;
        case kIdDeleteDictionary: manager_.OnDeleteDictionary(); break;
        case kIdShowDictionaryFolder: manager_.OnShowFolder(); return;
        case kIdAddPair: manager_.OnAddPair(askPair); break;
        case kIdModifyPair: manager_.OnModifyPair(askPair); break;
        case kIdDeletePair: manager_.OnDeletePair(); break;
        // The closing button has the id wxID_OK and lands here; Skip lets wxDialog's own handler
        // end the dialog with that id.
        default: event.Skip(); return;
    }
    ShowManagerState();
}

void CRepDicDlg::OnSelectName(wxCommandEvent&) {
    manager_.OnSelectDictionary(names_->GetSelection());
    ShowManagerState();
}

void CRepDicDlg::OnSelectRow(wxListEvent&) {
    // GetNextItem gives -1 when no row is selected, and the manager receives that value as it is.
    manager_.SetSelectedRow(static_cast<int>(pairs_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
}

void CRepDicDlg::OnUpdatePairButton(wxUpdateUIEvent& event) { event.Enable(manager_.PairButtonsEnabled()); }

int RunRepDicDlg(wxWindow* parent, const std::string& folder, const std::string& currentName, bool& changed) {
    CRepDicDlg dlg(parent, folder);
    changed = false;
    // `changed` is already false here, so a failed opening gives the caller IDCANCEL and no
    // change.
    if (!dlg.Open(currentName)) return IDCANCEL;
    const int result = dlg.ShowModal();
    // Taken whatever the result, so changes are reported even if the dialog was not closed with
    // its button.
    changed = dlg.Manager().Changed();
    return result == wxID_OK ? IDOK : IDCANCEL;
}

}  // namespace tessaro
