#pragma once
// The main window's own document settings given as commands: the grid.
#include "view/CommandTable.h"

namespace tessaro {
class EditorCore;
}

namespace tessaro::frame {

// Grid button 678 and "なし" 679 switch the grid off and on by negating GridMode (the mode is
// kept for switching back on); 680 the centre cross, 681-684 the four spacings. Each repaints
// and marks the document modified, without an undo step.
void RegisterFrameCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro::frame
