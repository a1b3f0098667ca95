#pragma once
// Commands that change the texts of the selected objects of the current page, or where their
// text rectangles sit: bold on and off (also for the selected cell range), alignment to the top
// left, text without fill and frame, a detached text rectangle back onto its object's centre
// (both axes, or one), a node or text rectangle fitted to its text, and font-size steps.
#include "app/Geometry.h"
#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

// The font sizes a step may reach; a size already outside them is not moved further out.
inline constexpr int kMinStepFontSize = 8;
inline constexpr int kMaxStepFontSize = 72;

// Each returns true when it changed the document (and then refreshed it as one edit).
// With no focus: the cell range (first cell decides, no undo step); with an object focused:
// every selected object with text takes the opposite of the focused object's bold.
bool ToggleBold(EditorCore& core);
bool SetTextLeftTop(EditorCore& core);
// A detached text loses its rectangle's fill and frame; any other its object's fill and frame.
bool SetTextOnly(EditorCore& core);
// Detached text rectangles centred on their objects (node centre, arc midpoint).
bool CentreDetachedText(EditorCore& core);
// The same along one axis only.
bool CentreTextOnObject(EditorCore& core, bool horizontal);
// The node's box (centre kept) or the detached text rectangle as large as the laid-out text
// plus the text margins.
bool FitToText(EditorCore& core);
// Font size of every selected object with text plus `delta`, kept within the step sizes; no
// undo step.
bool StepFontSize(EditorCore& core, int delta);
// Ctrl + wheel: when the client point lies on the text of a selected object of the page,
// steps the font size (up: +1) and returns true.
bool StepFontSizeAt(EditorCore& core, Point client, bool up);

void RegisterTextCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro
