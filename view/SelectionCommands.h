#pragma once
// The selection commands of the canvas (select all, all nodes, all arcs, all tables, all text
// rectangles, the object instead of its text) and the two delete commands, in the command
// table; and the canvas's own keys, which send them.
#include <vector>

#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

void RegisterSelectionCommands(CommandTable& table, EditorCore& core);

// A key of the canvas window: a letter ('A'..'Z') with Ctrl, Delete, or Ctrl+Home and Ctrl+End.
// While the canvas has the keyboard focus its keys come before the main window's (Ctrl+A
// selects the page's objects there, the text of the in-place editor in the editor; Ctrl+N and
// Ctrl+P turn the pages).
struct CanvasAccelerator {
    enum Key : int { kDelete = -1, kHome = -2, kEnd = -3 };
    int key = 0;
    bool ctrl = false;
    int command = 0;
};
const std::vector<CanvasAccelerator>& CanvasAccelerators();

}  // namespace tessaro
