#pragma once
// The one pop-up menu helper. Every pop-up menu of the editor - the ribbon's drop-downs, the
// quick-access bar's, the canvas's and the page list's context menus and the dialogs' menus -
// is shown through PopupCommandMenu: it builds the menu from its entries (view/MenuEntry.h),
// gives each item the enabled and checked state the command table reports as the menu opens,
// and runs the chosen command through that table. No menu keeps rules of its own.
//
// The items carry ids of the helper's own while the menu is open, never the command ids: wx
// takes item ids below 32767 only (several commands are numbered above, e.g. 57604 and 59393),
// and update events that wx sends for a menu's ids cannot change what the table said.
#include <vector>

#include <wx/window.h>

#include "view/CommandTable.h"
#include "view/MenuEntry.h"

namespace tessaro {

// Shows the menu at `at` (a client point of `owner`; wxDefaultPosition: at the pointer) until
// the user chooses or dismisses it, then runs the chosen command. The items follow the rules
// of `menu` in the table (CommandTable::IsEnabled(id, menu)). Returns the command chosen (0
// when none; a chosen command runs only while the menu still offers it).
int PopupCommandMenu(wxWindow& owner, const wxPoint& at, const std::vector<MenuEntry>& entries,
                     const CommandTable& commands, MenuId menu = kMainMenus);

// The text a menu item shows for `label`: the text with its mnemonic, a key after a tab (shown
// in the menu's key column), a hint after a few blanks (never given to wx as a key).
wxString MenuItemText(const std::string& label);

}  // namespace tessaro
