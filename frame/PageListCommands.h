#pragma once
// The page list's commands in the command table (its context menus and keys: paste, add,
// copy, delete, move, centre, the four page steps, the slide transitions, the two colours),
// the items of its three pop-ups and its keys. The pop-ups and keys send command ids like every
// other menu; the main window runs them through the one table.
#include <vector>

#include "frame/PageListLayout.h"
#include "view/CommandTable.h"

namespace tessaro {
class EditorCore;
}

namespace tessaro::frame {

class PageListController;

void RegisterPageListCommands(CommandTable& table, EditorCore& core, PageListController& list);

// One item of a page-list pop-up.
struct PageMenuItem {
    enum class Kind { Command, Check, Separator, Title };
    Kind kind = Kind::Command;
    int id = 0;
    const char* text = "";
};
// The items of a pop-up (empty for None).
const std::vector<PageMenuItem>& PageListMenuItems(PageListPopup popup);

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
