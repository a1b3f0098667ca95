#pragma once
// The pair entry "置換語句の入力": a before and an after phrase for the dictionary chosen in
// its list, checked and written by PairEntry.
#include <wx/dialog.h>

#include "search/DictionaryManager.h"

class wxChoice;
class wxTextCtrl;

namespace tessaro {

class CRepGokuDlg : public wxDialog {
public:
    // `entry` must have been opened.
    CRepGokuDlg(wxWindow* parent, PairEntry& entry);
    wxChoice* DictionaryList() const { return list_; }
    wxTextCtrl* BeforeField() const { return before_; }
    wxTextCtrl* AfterField() const { return after_; }
    void OnAccept(wxCommandEvent& event);

private:
    PairEntry& entry_;
    wxChoice* list_ = nullptr;
    wxTextCtrl* before_ = nullptr;
    wxTextCtrl* after_ = nullptr;
};

// Runs the pair entry for `entry` (opening it first); true when a pair was written.
bool RunRepGokuDlg(wxWindow* parent, PairEntry& entry);

}  // namespace tessaro
