#pragma once
// The main window's command table: the main window's own commands (files, panes, ribbon, visual
// styles), those of the canvas (view/ViewCommands.h) and, as later parts are built, theirs; every
// other id of the ribbon is reserved, so it is present and shown disabled until its part
// registers it. Also the keys the main window turns into commands.
#include <optional>
#include <string>
#include <vector>

#include "view/CommandTable.h"

namespace tessaro {
class EditorCore;
class OutputWindows;
}

namespace tessaro {
struct DesktopClipboard;
}

namespace tessaro::frame {

class PageListController;

// What only the main window can do for its commands (implemented by CMainFrame).
class FrameActions {
public:
    virtual ~FrameActions() = default;
    // The document commands; each asks to save a modified document first where it replaces it.
    virtual void NewDocument() = 0;
    virtual void OpenDocument() = 0;
    virtual void SaveDocument(bool askForName) = 0;
    virtual void ShowAbout() = 0;
    // The environment settings (427) and recent files (426) dialogs.
    virtual void ShowEnvironmentSettings() {}
    virtual void ManageRecentFiles() {}
    // The manual viewer (310, F1).
    virtual void ShowManual() {}
    virtual void Exit() = 0;

    enum class Pane { Search, Properties };
    virtual void TogglePane(Pane pane) = 0;
    virtual bool IsPaneShown(Pane pane) = 0;
    virtual void TogglePageList() = 0;
    virtual bool IsPageListOpen() = 0;
    virtual void ToggleStatusBar() = 0;
    virtual bool IsStatusBarShown() = 0;
    // Ribbon panels shown or minimised.
    virtual void ToggleRibbonPanels() = 0;
    // Applies and stores a visual style (205..219).
    virtual void ApplyLook(int id) = 0;
    // Runs the plus-object library; the definition to insert, or -1.
    virtual int RunPlusLibrary() { return -1; }
    // Docks the pane at the left or right edge of the window, after the panes already there.
    virtual void DockPane(Pane /*pane*/, bool /*right*/) {}
    // Clears the status bar's information text after the time, without holding up the window.
    virtual void ClearInformationLater(int /*milliseconds*/) {}
    // The text dialog on a stored text (CP932, CR LF); the edited text, or nothing when cancelled.
    virtual std::optional<std::string> RunTextDialog(const std::string& text) { return std::nullopt; }
    // The image and node dialog on an object, run until the user closes it.
    virtual void RunNodeDialog(int objectIndex) {}
};

// Fills `table` for the main window. Without `output` the slideshow commands stay reserved;
// without `pageList` the page list's. `clipboard` is the desktop clipboard of the copy and paste
// commands (null: the editor's own buffers only).
void BuildMainCommandTable(CommandTable& table, EditorCore& core, FrameActions& frame,
                           OutputWindows* output = nullptr, PageListController* pageList = nullptr,
                           DesktopClipboard* clipboard = nullptr);

// A key of the main window: a letter ('A'..'Z') or one of the special keys, with or without Ctrl.
struct Accelerator {
    enum Key : int { kEscape = -1, kF1 = -2, kF2 = -3, kF10 = -4 };
    int key = 0;
    bool ctrl = false;
    int command = 0;
};
const std::vector<Accelerator>& MainAccelerators();

// Every command id the ribbon layout shows (quick access, beside the tabs, the application
// page, the categories and their menus), each once.
std::vector<int> RibbonCommandIds();

}  // namespace tessaro::frame
