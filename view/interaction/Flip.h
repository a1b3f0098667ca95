#pragma once
// Mirroring the selection of the current page left to right or top to bottom (the ribbon's
// two flip buttons). A node toggles its flip flag (its outline is mirrored when it is laid out;
// an image node is never mirrored) and the ends of the arcs attached to it follow; a free arc
// is mirrored about the middle of its ends, its stored curve points with it; an arc attached
// to something stays as it is. Mirroring twice gives back the records as they were.
namespace tessaro {

class CommandTable;
class EditorCore;

// One undo step; false (and no step) when nothing is focused or a table is.
bool FlipSelection(EditorCore& core, bool vertical);

// The two flip commands, for the main command table.
void RegisterFlipCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro
