#pragma once
// The dictionary manager "置換辞書管理": the dictionaries of the folder, the pairs of the one
// shown, and the commands on both. It shows DictionaryManager and runs the name and pair
// entries for it.
#include <string>

#include <wx/dialog.h>

#include "search/DictionaryManager.h"

class wxChoice;
class wxListCtrl;
class wxListEvent;

namespace tessaro {

// Dialog command ids.
inline constexpr int kIdAddDictionary = 1001;
inline constexpr int kIdRenameDictionary = 1011;
inline constexpr int kIdDeleteDictionary = 1003;
inline constexpr int kIdShowDictionaryFolder = 1040;
inline constexpr int kIdDictionaryNames = 383;
inline constexpr int kIdPairList = 1028;
inline constexpr int kIdAddPair = 1004;
inline constexpr int kIdModifyPair = 1016;
inline constexpr int kIdDeletePair = 1006;

class CRepDicDlg : public wxDialog {
public:
    CRepDicDlg(wxWindow* parent, const std::string& folder);

    DictionaryManager& Manager() { return manager_; }
    // Opening with the pane's current dictionary; false (the dialog is not shown) after the
    // manager's message.
    bool Open(const std::string& currentName);

    wxChoice* NameList() const { return names_; }
    wxListCtrl* PairList() const { return pairs_; }
    // Shows the manager's state again.
    void ShowManagerState();

private:
    void OnCommand(wxCommandEvent& event);
    void OnSelectName(wxCommandEvent& event);
    void OnSelectRow(wxListEvent& event);
    void OnUpdatePairButton(wxUpdateUIEvent& event);

    DictionaryManager manager_;
    wxChoice* names_ = nullptr;
    wxListCtrl* pairs_ = nullptr;
};

// Runs the dictionary manager; IDOK when it was closed with its close button, IDCANCEL
// otherwise. `changed`: a dictionary was added, deleted or renamed.
int RunRepDicDlg(wxWindow* parent, const std::string& folder, const std::string& currentName, bool& changed);

}  // namespace tessaro
