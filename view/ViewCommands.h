#pragma once
// The canvas's commands in the command table: zoom, undo and redo, cancel mode (Esc), the
// insert modes of the ribbon's insert buttons (with their check marks) and the person-icon
// settings the person-icon buttons insert with.
#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

void RegisterViewCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro
