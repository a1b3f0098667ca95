#pragma once
// Commands on the ends of arcs: holding the focused arc's two end shapes and applying them to
// the selected arcs, choosing which end the property pane shows, copying and exchanging end
// shapes, and reversing the direction of the selected arcs.
#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

// Holds the focused arc's end shapes in the core (EditorCore::HeldArcEnds) and empties the
// object clipboard, so that a paste cannot follow. False without a focused arc.
bool HoldArcEnds(EditorCore& core);
// Whether held end shapes can be applied: some are held and nothing was copied since.
bool CanApplyArcEnds(EditorCore& core);
// Gives every selected arc of the page the held end shapes and ends the holding.
bool ApplyArcEnds(EditorCore& core);
// The property pane shows the start end (0), the end end (9) or the other end (-1).
bool SelectArcEnd(EditorCore& core, int end);
// Copies the focused arc's focused end shape onto its other end (`toOther`) or the other way.
bool CopyArcEnd(EditorCore& core, bool toOther);
// Exchanges the two end shapes of the focused arc, or (`allOnPage`) of every arc of the
// current page, selected or not.
bool SwapArcEnds(EditorCore& core, bool allOnPage);
// Every selected arc runs the other way: attachments, connections, end points and control
// points exchanged; the end shapes stay where they are.
bool ReverseArcDirection(EditorCore& core);

void RegisterArcEndCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro
