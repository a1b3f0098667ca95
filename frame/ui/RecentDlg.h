#pragma once
// The recent files dialog ("最近使ったファイルの管理"): lists the recent documents with check
// boxes; removes the ticked ones or all of them from the profile's list at once; a double click
// shows the entry's folder in the file manager.
#include <wx/dialog.h>

#include "frame/RecentFileList.h"

class wxListCtrl;
class wxListEvent;

namespace tessaro {
class Profile;
}

namespace tessaro::frame {

class CRecentDlg : public wxDialog {
public:
    CRecentDlg(wxWindow* parent, Profile& profile);

    wxListCtrl* List() const { return list_; }
    const RecentFileList& Files() const { return files_; }

    static constexpr int kIdRemoveChecked = 1001;
    static constexpr int kIdRemoveAll = 1011;

private:
    void FillRecentList();
    void RemoveChecked();
    void RemoveEverything();
    void OnActivated(wxListEvent& e);

    Profile& profile_;
    RecentFileList files_;
    wxListCtrl* list_ = nullptr;
};

}  // namespace tessaro::frame
