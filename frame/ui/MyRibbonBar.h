#pragma once
// The ribbon of the main window, built from MainRibbonLayout(): the application page
// "ファイル" first, then the categories. Button clicks become menu commands of the main window,
// so every command has one handler whether it comes from the ribbon, a menu or a key; the
// buttons' enabled and checked states come from the main window's command table. A drop-down
// list opens through the pop-up helper (view/ui/PopupMenu.h), which shows its items in the
// table's state and runs the chosen command through the table.
//
// An insert button can also be dragged onto the canvas: released there, it inserts its object
// at the drop point (onDropInsertButton); released on the button itself it is an ordinary click.
#include <functional>
#include <string>
#include <vector>

#include <wx/eventfilter.h>
#include <wx/ribbon/bar.h>

#include "frame/RibbonLayout.h"
#include "frame/VisualStyle.h"
#include "view/CommandTable.h"

class wxListBox;
class wxMouseCaptureLostEvent;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxRibbonPanel;

namespace tessaro::frame {

class CMyRibbonBar : public wxRibbonBar, private wxEventFilter {
public:
    explicit CMyRibbonBar(wxWindow* parent);
    ~CMyRibbonBar() override;

    // Builds the pages from `layout` (once); buttons start enabled as `commands` says.
    void Build(const RibbonLayout& layout, const CommandTable& commands);

    // Number of categories (the application page is not one).
    int CategoryCount() const { return static_cast<int>(categoryNames_.size()); }
    const std::vector<std::string>& CategoryNames() const { return categoryNames_; }

    // False after message 30010 when there is no category.
    bool CheckRibbonCategories();
    // Activates the first category whose name starts with the saved four-byte prefix, showing
    // the panels when the ribbon was minimised. False, changing nothing, when none matches.
    bool ActivateRibbonCategory(const std::string& savedPrefix);
    // The category in use: the active one, or the one left for the application page.
    std::string ActiveCategoryName() const;
    int ActiveCategoryIndex() const { return lastCategory_; }

    void ApplyStyle(const VisualStyle& style);

    // The recent-file list of the application page; a click opens the file through `onOpen`.
    void SetRecentFiles(const std::vector<std::string>& paths);
    const std::vector<std::string>& RecentFiles() const { return recentPaths_; }
    std::function<void(const std::string&)> onOpenRecent;

    // An insert button (command id) was dragged and released at a screen point; true when the
    // point was on the canvas (the button's object was inserted there).
    std::function<bool(int commandId, const wxPoint& screen)> onDropInsertButton;

    // The drag of an insert button, at client points of one of the ribbon's button bars (also
    // called by the mouse handlers).
    void InsertButtonDown(wxRibbonButtonBar* bar, const wxPoint& at);
    void InsertButtonDrag(wxRibbonButtonBar* bar, const wxPoint& at);
    // True when the release dropped the button on the canvas.
    bool InsertButtonUp(wxRibbonButtonBar* bar, const wxPoint& at);
    bool IsDraggingInsertButton() const { return drag_.active; }

private:
    void OnButtonClicked(wxRibbonButtonBarEvent& event);
    void OnDropdownClicked(wxRibbonButtonBarEvent& event);
    void OnPageChanged(wxRibbonBarEvent& event);
    const RibbonElement* ElementFor(wxObject* bar, int id) const;
    void SendCommand(int id);
    // The pop-up of a folded panel: opened sized to its buttons and placed on the screen whole;
    // closed once one of its controls was used, by a press elsewhere in the program, or by Esc.
    void OpenFoldedPanel(wxRibbonPanel* panel);
    void CloseFoldedPanelPopup(wxWindow* control);
    // While a pop-up is open: the presses and keys that close it.
    int FilterEvent(wxEvent& event) override;
    void BindInsertDrag(wxRibbonButtonBar* bar);
    void EndInsertDrag();

    const RibbonLayout* layout_ = nullptr;
    const CommandTable* commands_ = nullptr;
    std::vector<std::string> categoryNames_;
    int firstCategoryPage_ = 1;  // page index of category 0
    int lastCategory_ = -1;
    wxListBox* recent_ = nullptr;
    std::vector<std::string> recentPaths_;
    // Which layout element each button of each bar stands for.
    struct BarElements {
        wxObject* bar;
        std::vector<const RibbonElement*> elements;
    };
    std::vector<BarElements> bars_;
    // A press on an insert button and, once the mouse moved far enough, its drag.
    struct InsertDrag {
        wxRibbonButtonBar* bar = nullptr;
        int id = 0;
        wxPoint pressedAt;
        bool active = false;
    };
    InsertDrag drag_;
    wxRibbonPanel* openPanel_ = nullptr;  // the folded panel whose pop-up is open
    bool closerInstalled_ = false;
};

}  // namespace tessaro::frame
