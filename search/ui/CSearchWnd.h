#pragma once
// The search pane "検索・置換": the window of SearchController. It has two faces the mode
// button switches: the search face (destination, search button, result toolbar and the ten
// result lists under their tabs) and the replace face (replacement phrase, the two replace
// buttons, the dictionary list and the dictionary manager button). The phrase box, the scope
// and the case box are in both.
//
// The window only reports what the user does to the controller and shows what the controller
// holds; the document and the canvas are reached through the SearchHost it is given. In the
// main window that is the editing core's (EditorSearchHost), and the pane enters itself in the
// application object as its SearchPane: start-up hands it the dictionary, and the main
// window's command table runs its commands through it.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <wx/panel.h>

#include "app/WindowInterfaces.h"
#include "platform/Profile.h"
#include "search/SearchController.h"

class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxToolBar;

namespace tessaro {

class CGokuCombo;
class CResultList;
class EditorCore;
class EditorSearchHost;

// Window ids of the pane's controls.
inline constexpr int kIdPhraseLabel = 330;
inline constexpr int kIdSearchBox = 322;
inline constexpr int kIdReplaceBox = 323;
inline constexpr int kIdScopeLabel = 1009;
inline constexpr int kIdScopeList = 331;
inline constexpr int kIdCaseBox = 1001;
inline constexpr int kIdDestinationLabel = 332;
inline constexpr int kIdDestinationList = 334;
inline constexpr int kIdDictionaryLabel = 333;
inline constexpr int kIdDictionaryList = 334;
inline constexpr int kIdResultTabs = 1;
inline constexpr int kIdResultToolBar = 388;

class CSearchWnd : public wxPanel, public SearchPane, public SearchPaneObserver {
public:
    // The main window's pane: the document and the canvas of `core`, the program's settings
    // and the user's dictionary folder.
    CSearchWnd(wxWindow* parent, wxWindowID id, EditorCore& core);
    // A pane over any host (tests).
    CSearchWnd(wxWindow* parent, wxWindowID id, SearchHost& host, Profile& profile, std::string dictionaryFolder);
    ~CSearchWnd() override;

    // ---- SearchPane -------------------------------------------------------------------------
    std::string SearchPhrase() const override { return controller_->HighlightPhrase(); }
    bool MatchCase() const override { return controller_->MatchCase != 0; }
    void SetDictionary(const std::string& name) override { controller_->SetStartupDictionary(name); }
    void RunCommand(int command) override;
    bool IsCommandEnabled(int command) const override { return controller_->IsCommandEnabled(command); }

    SearchController& Controller() { return *controller_; }

    // The phrase boxes get the phrase font (Meiryo UI, 12 points), everything else the
    // regular user-interface font; called again after every change of the visual style.
    void ApplyControlFont();
    // Shows the controls of the current face and hides the others.
    void ShowModeControls();
    void LayoutControls();
    // The start-up's dictionary (`Search`/`RepDic`).
    void SetStartupDictionary(const std::string& name) { controller_->SetStartupDictionary(name); }

    // ---- the controls (window tests drive them) ------------------------------------------------
    CGokuCombo* SearchBox() const { return searchBox_; }
    CGokuCombo* ReplaceBox() const { return replaceBox_; }
    wxChoice* ScopeList() const { return scopeList_; }
    wxCheckBox* CaseBox() const { return caseBox_; }
    wxChoice* DestinationList() const { return destinationList_; }
    wxChoice* DictionaryList() const { return dictionaryList_; }
    wxButton* Button(int id) const;
    wxAuiNotebook* Tabs() const { return tabs_; }
    wxToolBar* ToolBar() const { return toolBar_; }
    CResultList* ResultListWindow(int index) const { return lists_[static_cast<std::size_t>(index)]; }

protected:
    // Wide enough for the widest row of either face: the destination list with the search
    // button beside it, or the replace buttons.
    wxSize DoGetBestClientSize() const override;

private:
    // ---- SearchPaneObserver ---------------------------------------------------------------------
    void PhraseBoxesChanged() override;
    void ResultListChanged(int index) override;
    void ShowResultList(int index) override;
    void DictionaryListChanged() override;
    void FaceChanged() override;

    void Init();
    void CreateControls();
    void CreateResultToolBar();
    void FillFromController();
    int FindTabByNumber(int number) const;
    void UpdateActiveList();
    void RunDictionaryManager();

    void OnButton(wxCommandEvent& event);
    void OnTool(wxCommandEvent& event);
    // A button's or tool's command through the main window's command table when the pane has
    // one above it (which first stores an open in-place editor's text), else on the pane.
    void SendCommand(int command);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnTabChanged(wxAuiNotebookEvent& event);
    void OnSize(wxSizeEvent& event);

    // The host the main window's pane makes for itself; null for a pane given its host.
    std::unique_ptr<EditorSearchHost> ownHost_;
    std::unique_ptr<SearchController> controller_;
    std::optional<WindowSlot<SearchPane>> slot_;
    // Set while the window shows the controller's state: the controls' own change
    // notifications are not the user's doing then.
    bool showing_ = false;

    wxStaticText* phraseLabel_ = nullptr;
    wxButton* modeButton_ = nullptr;
    CGokuCombo* searchBox_ = nullptr;
    wxStaticText* replaceLabel_ = nullptr;
    CGokuCombo* replaceBox_ = nullptr;
    wxStaticText* scopeLabel_ = nullptr;
    wxChoice* scopeList_ = nullptr;
    wxCheckBox* caseBox_ = nullptr;
    wxStaticText* destinationLabel_ = nullptr;
    wxChoice* destinationList_ = nullptr;
    wxButton* searchButton_ = nullptr;
    wxButton* bulkButton_ = nullptr;
    wxButton* dictionaryButton_ = nullptr;
    wxStaticText* dictionaryLabel_ = nullptr;
    wxChoice* dictionaryList_ = nullptr;
    wxButton* managerButton_ = nullptr;
    wxAuiNotebook* tabs_ = nullptr;
    std::array<CResultList*, kResultListCount> lists_{};
    wxToolBar* toolBar_ = nullptr;
};

}  // namespace tessaro
