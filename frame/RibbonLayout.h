#pragma once
// The ribbon of the main window as plain data: the quick-access commands, the commands beside
// the tabs, the application ("ファイル") page and the categories with their panels, elements and
// drop-down menus. The window (CMyRibbonBar) builds itself from this table and holds no layout
// of its own, so the layout can be checked without a display.
//
// Texts are UTF-8. A label may carry a mnemonic such as "(&N)"; menus show it, ribbon buttons
// drop it (RibbonButtonLabel). Whether a command is enabled or checked is the command table's
// business (view/CommandTable.h), not the layout's.
#include <string>
#include <string_view>
#include <vector>

#include "app/Geometry.h"
#include "view/CommandIds.h"
#include "view/MenuEntry.h"

namespace tessaro::frame {

// How an element reacts to a click.
enum class RibbonElementKind {
    Button,    // runs its command
    Dropdown,  // only opens its menu (a group button)
    Hybrid,    // runs its command; its arrow opens the menu
};

// Preferred size on the ribbon; the bar shrinks elements further when space runs out.
enum class RibbonElementSize { Large, Medium, Small };

struct RibbonMenuItem {
    enum class Kind { Command, Label, Separator };
    Kind kind = Kind::Command;
    int id = 0;          // Command only
    std::string text;    // Command and Label
    bool checkable = false;  // shows a check mark (styles, panes, grid modes, sizes)
};

struct RibbonElement {
    int id = 0;
    std::string label;   // text on the ribbon (may hold a mnemonic)
    std::string tip;     // tool-tip title
    RibbonElementKind kind = RibbonElementKind::Button;
    RibbonElementSize size = RibbonElementSize::Large;
    bool checkable = false;        // shows a check (pressed) state
    bool separatorBefore = false;  // starts a new group inside its panel
    std::vector<RibbonMenuItem> menu;
};

struct RibbonPanel {
    std::string name;
    std::vector<RibbonElement> elements;
};

struct RibbonCategory {
    std::string name;  // as stored: its first four CP932 bytes identify it
    std::vector<RibbonPanel> panels;
};

struct RibbonLayout {
    std::vector<RibbonElement> quickAccess;   // new, open, save, quick print
    std::vector<RibbonElement> besideTabs;    // undo, redo, guide, animation, menu, style, help
    RibbonCategory applicationMenu;           // "ファイル", opened by the application button
    std::string recentFilesCaption;           // caption of the recent-file list in that menu
    int recentFilesWidth = 0;                 // its width in pixels
    std::vector<RibbonCategory> categories;   // the real categories, in tab order
};

// The main window's ribbon.
const RibbonLayout& MainRibbonLayout();

// Every element with this id in the layout (the same command may appear several times, e.g.
// 1610 in four categories). Searches quick access, beside-tab elements, the application menu
// and the categories, including menu items (returned as elements with their text as label).
std::vector<const RibbonElement*> FindRibbonElements(int id);

// The drop-down menu of an element as the pop-up menus show it: its commands (check boxes where
// the layout says so), its headings and separators.
std::vector<MenuEntry> RibbonMenuEntries(const RibbonElement& element);

// Where the pop-up of a folded panel opens, as a screen rectangle of `size`: centred under the
// panel (`anchor`), moved sideways to lie within the main window (`window`) when it is wide
// enough and on the screen (`screen`) whole in any case, above the panel when there is no room
// below it. A pop-up larger than the screen keeps its top left corner on the screen.
Rect PlaceFoldedPanelPopup(const Rect& anchor, Size size, const Rect& window, const Rect& screen);

// "新規作成(&N)" -> "新規作成", "開く(&O)..." -> "開く...", "A&B" -> "AB": the text a ribbon
// button shows (buttons have no mnemonics).
std::string RibbonButtonLabel(std::string_view label);

}  // namespace tessaro::frame
