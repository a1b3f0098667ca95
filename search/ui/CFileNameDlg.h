#pragma once
// The name entry "名前の入力": one name for a new or renamed dictionary, accepted by the rules
// of NameEntry.
#include <wx/dialog.h>

#include "search/DictionaryManager.h"

class wxTextCtrl;

namespace tessaro {

class CFileNameDlg : public wxDialog {
public:
    CFileNameDlg(wxWindow* parent, NameEntry& entry);
    wxTextCtrl* NameField() const { return field_; }
    // The OK button: the entry accepts the text or says why not.
    void OnAccept(wxCommandEvent& event);

private:
    NameEntry& entry_;
    wxTextCtrl* field_ = nullptr;
};

}  // namespace tessaro
