/*
 * Shows the recent files as numbered, tickable rows and edits the list stored in the profile. Each
 * removal follows one path: change the profile, load files_ from it again, refill the rows. The
 * dialog therefore shows what was stored, and there is nothing left to save or undo when it
 * closes.
 */
#include "frame/ui/RecentDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/Utility.h"
#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

wxString U(const char* s) { return wxString::FromUTF8(s); }

}  // namespace

CRecentDlg::CRecentDlg(wxWindow* parent, Profile& profile)
    : wxDialog(parent, 313, U("最近使ったファイルの管理"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      profile_(profile),
      files_(RecentFileList::Load(profile)) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListCtrl(this, 1028, wxDefaultPosition, wxSize(540, 260), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    list_->EnableCheckBoxes(true);
    list_->AppendColumn(U("№"), wxLIST_FORMAT_CENTRE, 60);
    list_->AppendColumn(U("パス"), wxLIST_FORMAT_LEFT, 450);
    body->Add(list_, 1, wxEXPAND | wxALL, 8);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, kIdRemoveChecked, U("チェックのある履歴を削除(&P)")), 0, wxRIGHT, 6);
    row->Add(new wxButton(this, kIdRemoveAll, U("すべての履歴を削除(&A)")), 0, wxRIGHT, 6);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_CANCEL, U("戻る(&B)")), 0);
    body->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    body->Add(new wxStaticText(this, wxID_ANY, U("※ 行をＷクリックするとファイルの場所を表示します。")), 0, wxALL, 8);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveChecked(); }, kIdRemoveChecked);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveEverything(); }, kIdRemoveAll);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CRecentDlg::OnActivated, this);

    SetSizerAndFit(body);
    FillRecentList();
    CentreOnParent();
}

// Row i shows entry i of files_. RemoveChecked and OnActivated use the row number as an index, so
// sorting or filtering the rows would break both.
void CRecentDlg::FillRecentList() {
    list_->DeleteAllItems();
    for (int i = 0; i < files_.Count(); ++i) {
        const long row = list_->InsertItem(i, wxString::Format("%d", i + 1));
        list_->SetItem(row, 1, wxString::FromUTF8(files_.Entries()[static_cast<size_t>(i)]));
    }
}

void CRecentDlg::RemoveChecked() {
    std::vector<int> ticked;
    for (int i = 0; i < list_->GetItemCount(); ++i)
        if (list_->IsItemChecked(i)) ticked.push_back(i);
    if (ticked.empty()) return;
    std::vector<std::string> paths;
    // The paths are copied out before files_ is replaced below; ForgetRecentFiles gets paths, not
    // row numbers.
    for (int i : ticked) paths.push_back(files_.Entries()[static_cast<size_t>(i)]);
    ForgetRecentFiles(profile_, paths);
    files_ = RecentFileList::Load(profile_);
    FillRecentList();
}

void CRecentDlg::RemoveEverything() {
    if (files_.Count() == 0) return;
    // Saving a newly made, empty list is what clears the stored one.
    profile_.Update([](Profile& p) { RecentFileList().Save(p); });
    files_ = RecentFileList::Load(profile_);
    FillRecentList();
}

void CRecentDlg::OnActivated(wxListEvent& e) {
    const long row = e.GetIndex();
    // An event can carry the index -1, for which there is no entry.
    if (row < 0 || row >= files_.Count()) return;
    OpenFolderInExplorer(files_.Entries()[static_cast<size_t>(row)]);
}

}  // namespace tessaro::frame
