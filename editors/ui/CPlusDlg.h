#pragma once
// The plus-object library's window ("プラスオブジェクトの挿入・作成"): the 10 x 10 grid of
// previews, new and modify through the shape editor, delete, delete all, import from files
// and from the catalogue, export. The rules are PlusLibrary's; this window shows them.
//
// Modal run: wxID_OK ("ビューへ挿入", or a double click on a definition) or wxID_CANCEL;
// after wxID_OK the caller inserts SelectedIndex() when it names a definition.
#include <functional>

#include <wx/dialog.h>

#include "editors/PlusImportMenu.h"
#include "editors/PlusLibrary.h"
#include "view/CommandTable.h"

class wxButton;
class wxPanel;
class wxStaticText;

namespace tessaro::editors {

class CObjEditDlg;

class CPlusDlg : public wxDialog {
public:
    CPlusDlg(wxWindow* parent, DocumentData& doc);

    int SelectedIndex() const { return library_.SelectedIndex; }
    PlusLibrary& Library() { return library_; }
    wxWindow* GridWindow() const;

    // Shows the first object that uses a definition (the dialog stays open).
    std::function<void(int objectIndex)> GoToObject;
    // Around each command that may change the document (PlusLibrary::BeforeChange and
    // AfterChange): the caller records undo steps and marks the document modified.
    std::function<void()> BeforeChange;
    std::function<void(bool changed)> AfterChange;
    // Runs the shape editor; tests replace it to drive the editor window themselves.
    std::function<int(CObjEditDlg&)> RunEditor;

    void RunCommand(int id);
    void RefreshLibrary();

private:
    void OnGridMouse(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void ShowImportMenu();
    void NewDefinition();
    void ModifyDefinition();

    PlusLibrary library_;
    // The import menu's commands (editors/PlusImportMenu.h).
    CommandTable importMenu_;
    wxPanel* grid_ = nullptr;
    wxStaticText* countLabel_ = nullptr;
    wxButton* buttons_[6] = {};  // export, new, modify, delete, delete all, import
};

}  // namespace tessaro::editors
