#pragma once
// The ribbon of the main window as plain data: the quick-access commands, the commands beside
// the tabs, the application ("ファイル") page and the categories with their panels, elements and
// drop-down menus. The window (CMyRibbonBar) builds itself from this table and holds no layout
// of its own, so the layout can be checked without a display.
//
// Texts are UTF-8. A label may carry a mnemonic such as "(&N)"; menus show it, ribbon buttons
// drop it (RibbonButtonLabel).
#include <string>
#include <string_view>
#include <vector>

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
    bool enabled = false;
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
    bool enabled = false;          // false while the command has no handler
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

// True for commands that have a handler; every other element is shown disabled.
bool RibbonCommandHasHandler(int id);

// Every element with this id in the layout (the same command may appear several times, e.g.
// 1610 in four categories). Searches quick access, beside-tab elements, the application menu
// and the categories, including menu items (returned as elements with their text as label).
std::vector<const RibbonElement*> FindRibbonElements(int id);

// "新規作成(&N)" -> "新規作成", "開く(&O)..." -> "開く...", "A&B" -> "AB": the text a ribbon
// button shows (buttons have no mnemonics).
std::string RibbonButtonLabel(std::string_view label);

// Command ids used by the frame itself.
inline constexpr int kCmdFileNew = 57600;
inline constexpr int kCmdFileOpen = 57601;
inline constexpr int kCmdFileSave = 57603;
inline constexpr int kCmdFileSaveAs = 57604;
inline constexpr int kCmdFilePrintDirect = 57608;
inline constexpr int kCmdAppAbout = 57664;
inline constexpr int kCmdAppExit = 57665;
inline constexpr int kCmdViewStatusBar = 59393;
inline constexpr int kCmdViewSearchPane = 354;
inline constexpr int kCmdViewPropertyPane = 355;
inline constexpr int kCmdViewPagePane = 410;
inline constexpr int kCmdStyleMenu = 32806;
inline constexpr int kCmdLookFirst = 205;
inline constexpr int kCmdLookLast = 219;
inline constexpr int kCmdUndo = 336;
inline constexpr int kCmdRedo = 337;
inline constexpr int kCmdShowMenu = 338;
inline constexpr int kCmdDspGuide = 698;
inline constexpr int kCmdDspAnime = 699;
inline constexpr int kCmdCancelMode = 704;
inline constexpr int kCmdSelectAllText = 412;
inline constexpr int kCmdHelp = 310;

}  // namespace tessaro::frame
