#pragma once
// The main window's own settings given as commands: the grid of the document, the display
// switches of the program (rotation circles, link icons, locking, the grid in front, the
// operation guide, the hover animation) and where the panes are docked.
#include <string>

#include "view/CommandTable.h"

namespace tessaro {
class EditorCore;
}

namespace tessaro::frame {

class FrameActions;

// The guide's notice stays this long when the guide is switched off.
inline constexpr int kGuideOffNoticeMilliseconds = 1000;

// Grid button 678 and "なし" 679 switch the grid off and on by negating GridMode (the mode is
// kept for switching back on); 680 the centre cross, 681-684 the four spacings. Each repaints
// and marks the document modified, without an undo step. The display switches change the
// program's settings only (kept at exit), never the document.
void RegisterFrameCommands(CommandTable& table, EditorCore& core, FrameActions& frame);

// The status bar's notice after the operation guide was switched on or off.
std::string GuideNotice(bool on);

}  // namespace tessaro::frame
