#pragma once
// The search pane's commands in the main window's command table: search (318), bulk replace
// (319), dictionary replace (320), the dictionary manager (321), the result commands on the
// active list (324..329) and the main window's clear button (461). Each runs on the pane the
// application object holds and is disabled while there is none. The pane's face button keeps
// its id 424 to itself: in the table 424 is the zoom console's "fit".
#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

void RegisterSearchCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro
