#pragma once
// The editor's main window: the quick-access bar and the ribbon at the top, the canvas above
// the page list in a splitter, the search pane and the property pane docked at the right, and
// the status bar with its seven panes. It applies and remembers the visual style, keeps itself
// at least 400 x 300 pixels, leaves the insert mode whenever another ribbon category is chosen,
// and when it goes it stores the splitter height and the display settings and removes the
// program's temporary files.
#include <memory>
#include <string>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "frame/MainCommands.h"
#include "frame/PageListController.h"
#include "view/CommandTable.h"
#include "view/EditorCore.h"
#include "view/clipboard/ObjectClipboard.h"

class wxPanel;

namespace tessaro {
class CSearchWnd;
}

namespace tessaro::frame {

class CMainStatusBar;
class CMyRibbonBar;
class CMySplitterWnd;

inline constexpr int kSearchPaneId = 317;
inline constexpr int kPropertyPaneId = 150;
inline constexpr int kMinFrameWidth = 400;
inline constexpr int kMinFrameHeight = 300;

class CMainFrame : public wxFrame, public FrameActions {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window and everything in it (hidden). False when a part could not be made;
    // the caller then destroys the frame.
    bool CreateFrame();

    CMyRibbonBar* Ribbon() const { return ribbon_; }
    CMainStatusBar* MainStatusBar() const { return statusBar_; }
    CMySplitterWnd* Splitter() const { return splitter_; }
    wxAuiManager& DockManager() { return dock_; }
    wxWindow* SearchPane() const { return searchPane_; }
    CSearchWnd* SearchWnd() const { return searchWnd_; }
    wxWindow* PropertiesPane() const { return propertiesPane_; }
    // The canvas window (row 0 of the splitter).
    wxWindow* Canvas() const;
    // The page list (row 1 of the splitter) and its rules.
    wxWindow* PageListView() const;
    PageListController& PageList() { return *pageList_; }
    // The editing core of the open document and the command table every command runs through.
    EditorCore& Core() { return *core_; }
    const CommandTable& Commands() const { return commands_; }

    // Applies and stores a visual style (commands 205 to 219).
    void OnApplicationLook(int id);

    // Document commands. The open and save steps show their own messages.
    bool NewDocumentNow();
    bool OpenDocumentFile(const std::string& path);
    bool SaveDocumentAs(bool askForName);
    // Asks whether to save a modified document; false when the user cancels.
    bool SaveModified();
    // An opened or saved document goes first in the profile's recent list and the ribbon's.
    void RememberRecentFile(const std::string& path);
    void UpdateTitle();

    // ---- FrameActions --------------------------------------------------------------------
    void NewDocument() override;
    void OpenDocument() override;
    void SaveDocument(bool askForName) override { SaveDocumentAs(askForName); }
    void ShowAbout() override;
    void ShowEnvironmentSettings() override;
    void ManageRecentFiles() override;
    void ShowManual() override;
    void Exit() override { Close(); }
    void TogglePane(Pane pane) override;
    bool IsPaneShown(Pane pane) override;
    void TogglePageList() override;
    bool IsPageListOpen() override;
    void ToggleStatusBar() override;
    bool IsStatusBarShown() override;
    void ToggleRibbonPanels() override;
    void ApplyLook(int id) override { OnApplicationLook(id); }
    int RunPlusLibrary() override;
    void DockPane(Pane pane, bool right) override;
    void ClearInformationLater(int milliseconds) override;
    std::optional<std::string> RunTextDialog(const std::string& text) override;
    void RunNodeDialog(int objectIndex) override;

private:
    bool CreateDockingWindows();
    void SetDockingWindowIcons();
    bool OnCreateClient();
    void CreateQuickAccessBar();
    void SaveStateOnDestroy();
    // Remembers the window's rectangle while it is neither maximised nor minimised.
    void NoteNormalRect();
    // Puts the window where it was opened once a window manager has mapped and sized it.
    void FinishPlacing();
    wxWindow* PaneWindow(Pane pane) const;
    // The command of one of the window's own keys (MainAccelerators), 0 for any other key.
    static int FrameKeyCommand(const wxKeyEvent& event);
    bool DropInsertButtonAt(int commandId, const wxPoint& screen);

    void OnClose(wxCloseEvent& event);

    std::unique_ptr<EditorCore> core_;
    std::unique_ptr<OutputWindows> output_;
    // The window's own keys while a window of it holds the mouse (a drag on the canvas): the
    // toolkit sends no char hook then, only the key itself to the captured window.
    std::unique_ptr<wxEventFilter> capturedKeys_;
    // The page list's rules; its window (row 1 of the splitter) forwards to it.
    std::unique_ptr<PageListController> pageList_;
    CommandTable commands_;
    DesktopClipboard clipboard_;  // the copy and paste commands' desktop clipboard
    wxAuiManager dock_;
    wxTimer informationTimer_;  // clears the status bar's notice (ClearInformationLater)
    wxPanel* dockHost_ = nullptr;
    CMyRibbonBar* ribbon_ = nullptr;
    CMainStatusBar* statusBar_ = nullptr;
    CMySplitterWnd* splitter_ = nullptr;
    wxWindow* searchPane_ = nullptr;
    CSearchWnd* searchWnd_ = nullptr;
    wxWindow* propertiesPane_ = nullptr;
    int officeColour_;
    Rect normalRect_;  // the outer rectangle when not maximised, saved at exit
    // Until the shown window has the size it was opened at, it may not yet be where it was put.
    enum class Placing { NotShown, Shown, Maximized, Done };
    Placing placing_ = Placing::NotShown;
    bool stateSaved_ = false;
};

}  // namespace tessaro::frame
