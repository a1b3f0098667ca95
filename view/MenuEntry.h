#pragma once
// The items of a pop-up menu as plain data: commands (by command id), separators, headings and
// submenus. Every pop-up of the editor - the ribbon's drop-downs, the canvas's and the page
// list's context menus, the dialogs' menus - is described this way and shown by the one pop-up
// helper (view/ui/PopupMenu.h), which asks a command table for each item's state and runs the
// chosen command through it. A menu holds no rules of its own.
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

struct MenuEntry {
    // A command: its id (never 0). Separators, headings and submenus have none.
    int id = 0;
    // The text with its mnemonic ("コピー(&C)"), and after a tab the key or hint shown beside
    // it ("コピー(&C)\tCtrl+C", "テキストの編集(&T)\tWClick"). Empty for a separator.
    std::string label;
    // A submenu's items.
    std::vector<MenuEntry> items;
    // A command shown with a check box, ticked while the command is checked.
    bool check = false;
    // A title inside the menu: shown grey, never chosen.
    bool heading = false;

    bool IsCommand() const { return id != 0; }
    bool IsSeparator() const { return id == 0 && label.empty(); }
    bool IsHeading() const { return id == 0 && heading; }
    bool IsSubmenu() const { return id == 0 && !label.empty() && !heading; }
};

MenuEntry MenuCommand(int id, std::string label);
MenuEntry MenuCheck(int id, std::string label);
MenuEntry MenuSeparator();
MenuEntry MenuHeading(std::string label);
MenuEntry MenuSubmenu(std::string label, std::vector<MenuEntry> items);

// The commands of a menu and of its submenus, in menu order.
std::vector<int> MenuCommandIds(const std::vector<MenuEntry>& entries);

// A label split at its tab. What follows the tab is either a key of the command ("Ctrl+C",
// "Delete", "Ctrl+Home", "F2"), which menus show in their key column, or a hint in words or
// signs ("WClick", "【等倍】", "Drag&&Drop"), which is shown beside the text and is never a key.
struct MenuLabel {
    std::string text;  // before the tab
    std::string key;   // after the tab when it names a key
    std::string hint;  // after the tab otherwise
};
MenuLabel SplitMenuLabel(std::string_view label);

}  // namespace tessaro
