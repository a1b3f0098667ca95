#pragma once
// Connects a window to a command table: every menu command that reaches the window runs through
// CommandTable::Execute, and every update-UI request takes its enabled and checked state from the
// table. One handler each; ids the table does not know go on to the next handler.
#include <wx/window.h>

#include "view/CommandTable.h"

namespace tessaro {

void BindCommandTable(wxWindow& window, const CommandTable& table);

}  // namespace tessaro
