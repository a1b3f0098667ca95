#pragma once
// The open in-place editor and the rest of the program. Whatever reads or replaces the
// document - saving, opening, a new document, exit, a page change, search and replace, the
// slideshow, printing, the exports, the page operations - first ends the editor and stores
// what was typed (one edit, one undo step when the text changed), so nothing typed is lost or
// left behind in a document that went. The command table takes this step before every command
// (CommandTable::SetBeforeExecute); the ways in that are not commands (the window manager's
// close button, a recent file, the property pane's values and buttons, the page list's drags,
// drops, a ribbon button dropped on the canvas, going to an object) call EndOpenEditors
// themselves and do nothing when it fails.
//
// While the editor stays open it follows its text: a scroll moves it, a zoom moves, sizes and
// refonts it.
namespace tessaro {

class EditorCore;

// The commands that leave an open editor as it is: they only show, hide, move or restyle
// windows, open a group button's list or leave a drag (Esc), and never touch the document.
bool CommandKeepsOpenEditors(int commandId);

// Stores a value typed into the property pane and not yet entered, then ends the open
// in-place editor, on an object or on a table cell, storing its text. True when
// no editor is open afterwards; false, the editor still open and its text kept, after the
// message about a character the document cannot store.
bool EndOpenEditors(EditorCore& core);

// The command table's step before command `id`: EndOpenEditors unless the command keeps the
// editor. False (the command does not run) when the editor could not be closed.
bool EndOpenEditorsBefore(EditorCore& core, int commandId);

// After the canvas scrolled or zoomed: the open editor is laid over its text again (its cell's
// block, or its rectangle at the new zoom) in the font of the new zoom. Nothing when no editor
// is open.
void FollowInPlaceEditor(EditorCore& core);

}  // namespace tessaro
