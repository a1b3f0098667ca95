#pragma once
// The page list's commands in the command table (its context menus and keys: paste, add,
// copy, delete, move, centre, the four page steps, the slide transitions, the two colours),
// the items of its three pop-ups with their rules, and its keys. The pop-ups open through the
// pop-up helper, which runs their commands through the one table; the keys send command ids to
// the main window like every other key.
#include <vector>

#include "frame/PageListLayout.h"
#include "view/CommandTable.h"
#include "view/MenuEntry.h"

namespace tessaro {
class EditorCore;
}

namespace tessaro::frame {

class PageListController;

void RegisterPageListCommands(CommandTable& table, EditorCore& core, PageListController& list);

// The items of a pop-up (empty for None).
const std::vector<MenuEntry>& PageListMenuEntries(PageListPopup popup);
// The pop-up's number in the command table, under which its items' rules are kept: paste is
// grey while nothing was copied or at 100 pages, adding and copying at 100 pages, deleting on
// the only page; every other item is offered whenever its command is built.
MenuId PageListMenuId(PageListPopup popup);

// A key of the page list: a letter with Ctrl, or one of the special keys. They come before the
// main window's keys while the page list has the keyboard focus.
struct PageListKey {
    enum Key : int { kDelete = -1, kHome = -2, kEnd = -3 };
    int key = 0;
    bool ctrl = false;
    int command = 0;
};
const std::vector<PageListKey>& PageListKeys();

}  // namespace tessaro::frame
