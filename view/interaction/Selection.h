#pragma once

#include <functional>
// Selection on the canvas: what a press on an object selects and which drag it starts, the
// rubber band's selection, Tab through the objects of the page, deleting the selection, and
// the selection commands (select all, all nodes, all arcs, all tables, all text rectangles).
//
// Selection lives in ObjectWork::Selected and TableWork::Selected (any number of objects and
// tables), the header's FocusedObject (-1 none, 0..9,999 an object, 10,000 + t table t) and
// FocusedPart (the part of a focused arc), and the canvas's TextMode (the separated text
// rectangles rather than the objects are the selected part). Selecting changes no record, takes
// no undo snapshot and does not mark the document modified.
#include "app/Geometry.h"
#include "view/interaction/InputEvent.h"

namespace tessaro {

class EditorCore;

// The drag a press on an object starts.
enum class PressDrag { None, Node, TextRect, Arc, ArcEnd };

// A press on object `index` (textHit: on its separated text rectangle), with the modifiers of
// the press: Ctrl adds an unselected object without a drag, Shift takes a selected one out
// (both together count as neither). Returns the drag to start.
PressDrag SelectForPress(EditorCore& core, int index, const Modifiers& modifiers, bool textHit);

// Band selection (zoomed page rectangle, normalised). Texts first: a separated text rectangle
// wholly in the band whose object is not wholly in it. True when one was selected.
bool BandSelectTexts(EditorCore& core, const Rect& band);
// Nodes whose four box corners and arcs whose whole polyline lie in the band.
void BandSelectObjects(EditorCore& core, const Rect& band);
// Tables whose four corners lie in the band.
void BandSelectTables(EditorCore& core, const Rect& band);
// The band of a release in edit mode: texts, or else objects and tables.
void SelectInBand(EditorCore& core, const Rect& band);

// Tab (forward) and Shift+Tab: the next object of the current page in array order, wrapping,
// becomes the only selected object and the focus; the view centres on it. Nothing unless an
// object is focused and the document has two objects or more; never stops on another page.
void SelectNextObject(EditorCore& core, bool backward);

// Removes the tables `drop` picks by index, inside the caller's edit: the tables left close up
// with their work entries, and the cell range and the cell being edited are cleared.
void RemoveTables(EditorCore& core, const std::function<bool(int table)>& drop);
// Removes the objects `drop` picks by index, inside the caller's edit: the records left close up
// with their work entries and the slots behind them are emptied. Arc ends attached to a removed
// object come free where they are (a later object reusing the id must not capture them). Every
// object left is deselected, the focus cleared, text mode ended and cached text layouts dropped.
void RemoveObjects(EditorCore& core, const std::function<bool(int object)>& drop);

// Removes the selected objects and tables as one undo step. Arc ends attached to a removed
// object come free where they are (a later object reusing the id must not capture them).
// False when nothing was selected (nothing changed, no snapshot).
bool DeleteSelection(EditorCore& core);
// Removes the texts of the selected separated text rectangles of the page.
void DeleteSelectedTexts(EditorCore& core);
// The Delete key: in text mode the texts, otherwise the selection after the question 30022.
void OnDeleteCommand(EditorCore& core);

// The selection commands of the page (no snapshot, nothing modified).
void SelectAllItems(EditorCore& core);                 // every object, then every table
void SelectAllObjectsOfType(EditorCore& core, int objectType);  // nodes or arcs only
void SelectAllTables(EditorCore& core);
void SelectAllTextRects(EditorCore& core);
void SelectObjectsNotTexts(EditorCore& core);          // TextMode off, flags kept

// Counts of selected items of the current page.
int SelectedObjectCount(EditorCore& core);
int SelectedTableCount(EditorCore& core);

}  // namespace tessaro
