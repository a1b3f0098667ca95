#pragma once
// The portable show export dialog: where the file goes, a summary of the settings it will
// play with, the list of slides with their times and transitions, and the buttons to browse,
// change the settings and write the file. Every rule is in output/PortableShowExport.h.
#include <string>

#include <wx/dialog.h>

#include "output/OutputCommands.h"
#include "view/DrawPage.h"

class wxGauge;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

namespace tessaro {

class EditorCore;

class COutDlg : public wxDialog {
public:
    // Exports the core's document, drawn by `renderer`, with the player at `playerPath`.
    COutDlg(wxWindow* parent, EditorCore& core, OutputWindows& windows, PageRenderer& renderer, std::string playerPath);

    // Controls by their ids (1002 destination, 1003 browse, 1004 settings, 1028 list ...), for
    // the tests.
    wxWindow* Control(int id) const { return FindWindow(id); }

private:
    void Build();
    void ShowSettingsSummary();
    void FillSlideList();
    void OnBrowse();
    void OnChangeSettings();
    void OnOk();

    EditorCore& core_;
    OutputWindows& windows_;
    PageRenderer& renderer_;
    std::string playerPath_;

    wxTextCtrl* destination_ = nullptr;
    wxGauge* progress_ = nullptr;
    wxStaticText* values_[6] = {};
    wxListCtrl* list_ = nullptr;
};

// Runs the export dialog on the core's document with the canvas's renderer.
void RunShowExport(wxWindow* parent, EditorCore& core, OutputWindows& windows);

}  // namespace tessaro
