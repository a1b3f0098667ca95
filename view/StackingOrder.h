#pragma once
// The stacking order of the objects: the object array's order is the drawing order, so the
// front of the page is the end of the array.
#include "app/DocumentData.h"
#include "diagram/ObjectWork.h"

namespace tessaro {

class EditorCore;

// Rewrites the object records (and their work records) so that the selected objects of every
// page come after the others (to front) or before them (to back), each group keeping its
// order. The focus goes to the last index (to front) or to 0 (to back). Records only: no
// refresh. False when no object is selected.
bool ReorderObjectsBySelection(DocumentData& doc, ObjectWorkArray& work, bool toFront);

// The bring-to-front and send-to-back commands on the selection, taking no undo step: nothing
// when no object is focused; otherwise the objects are reordered and the edit refreshed
// (redraw, modified, status bar, panes told). A focused table is left to the table part, which
// keeps the tables' selection. True when the order was rewritten.
bool ChangeZOrder(EditorCore& core, bool toFront);

}  // namespace tessaro
