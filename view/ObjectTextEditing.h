#pragma once
// Editing an object's text in place: a double-click on an object opens the canvas's in-place
// editor over its text; closing the editor stores the text and the editor's rectangle, which
// the user may have resized, as the text rectangle (one undo step when either changed).
//
// The editor is laid out from the record at every zoom, as the canvas lays out the text: a
// zoom moves and sizes it with its text and never changes the rectangle closing stores. Only
// a drag of the editor's frame gives it a rectangle of its own, kept in page units.
#include <optional>

#include "app/Geometry.h"
#include "view/InPlaceTextEditor.h"

namespace tessaro {

class EditorCore;

// The editor's rectangle for object `index` (zoomed page pixels): a separated text rectangle
// as it lies, a node's box, or for an arc a box of its text rectangle's size (at least
// 100 x 100 zoomed pixels) centred between its ends; the bottom grown by 5.
Rect InPlaceTextEditRect(EditorCore& core, int index);

// The rectangle of the editor open on an object at the canvas's zoom: InPlaceTextEditRect, or
// the rectangle the user dragged the frame to, zoomed.
Rect ObjectEditorRectAtZoom(EditorCore& core);

// The editor's setup for object `index` lying over `rect` (zoomed page pixels) at the canvas's
// zoom: font, colours, text, and where the text goes in it.
std::optional<InPlaceEditorSetup> ObjectEditorSetup(EditorCore& core, int index, const Rect& rect);

// The user dragged the frame of the editor open on an object to `rect` (zoomed page pixels):
// the editor lies there from now on, at every zoom, and closing stores it.
void ResizeObjectEditor(EditorCore& core, const Rect& rect);

// Opens the editor over object `index` (an editor still open is closed first). False when
// there is no editor window or nothing to edit.
bool BeginInPlaceTextEdit(EditorCore& core, int index);

// Closes the editor open on an object and stores what it holds. False, the editor still
// open, while the text holds a character the document cannot store (after the message).
// True when no object was being edited.
bool EndObjectTextEdit(EditorCore& core);

// A double-click at zoomed page point `z` in edit mode: the object under it is selected,
// focused and opened in the editor (locked objects too). False when no object is there.
bool ObjectDoubleClick(EditorCore& core, Point z);

}  // namespace tessaro
